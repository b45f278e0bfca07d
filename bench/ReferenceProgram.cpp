// reference_sdl: the bare SDL2 + SDL_ttf program the start-up benchmark holds the game against. It opens
// a window (or, with --headless, a software renderer on a 720×1280 surface), loads the CJK font, draws
// one line of text and presents it, --frames times (1 by default), then exits.
//
//   reference_sdl --font FILE [--face N] [--headless] [--frames N] [--plant-allocation]
//
// --plant-allocation makes one heap allocation in every frame: the frame benchmark runs it that way to
// show that its allocation counter sees one.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Arguments {
    std::string font;
    int face = 0;
    bool headless = false;
    int frames = 1;
    bool plantAllocation = false;
};

bool Parse(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--font" && hasValue) {
            out.font = argv[++i];
        } else if (flag == "--face" && hasValue) {
            out.face = std::atoi(argv[++i]);
        } else if (flag == "--frames" && hasValue) {
            out.frames = std::atoi(argv[++i]);
        } else if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--plant-allocation") {
            out.plantAllocation = true;
        } else {
            std::fprintf(stderr, "reference_sdl: unknown or incomplete flag '%s'\n", flag.c_str());
            return false;
        }
    }
    if (out.font.empty() || out.frames < 1) {
        std::fprintf(stderr, "reference_sdl: --font FILE is needed, and --frames must be positive\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) return 2;
    if (SDL_Init(arguments.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "reference_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (arguments.headless) {
        target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    } else {
        window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        renderer = window
                       ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                       : nullptr;
    }
    TTF_Font* font = renderer ? TTF_OpenFontIndex(arguments.font.c_str(), 40, arguments.face) : nullptr;
    SDL_Surface* text =
        font ? TTF_RenderUTF8_Blended(font, "字林奇旅 一行中文", {255, 255, 255, 255}) : nullptr;
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "reference_sdl: %s\n", SDL_GetError());
        return 1;
    }
    const SDL_Rect where{40, 40, text->w, text->h};
    for (int frame = 0; frame < arguments.frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        if (arguments.plantAllocation) {
            void* volatile planted = std::malloc(64);
            std::free(planted);
        }
        SDL_SetRenderDrawColor(renderer, 36, 76, 101, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &where);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
