// startup_bench: the game's start-up against a bare SDL2 + SDL_ttf program (reference_sdl), run in
// pairs (reference, game, reference, game …) on the same machine, headless and, when DISPLAY names an X
// server (xvfb-run), in a window. For each: the time from starting the process to its first presented
// frame, the time from that frame to the end of the process, and the peak resident memory, both programs
// drawing one frame and exiting; medians, spread and the game's ratio to the reference.
//
//   xvfb-run -a build/release/bench/startup_bench [--runs N] [--game PATH]
//
// The game starts warm, as a player's second start does: its data folder and its cache folder
// (XDG_CACHE_HOME) are made by one run before the timed ones. A last line times cold starts (both
// folders new every run).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ChildRun.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/render/FontLibrary.h"

namespace {

using namespace tallyfern_bench;

struct Sample {
    std::vector<double> firstFrameMs;
    std::vector<double> peakRssMiB;
    std::vector<double> exitMs;
    int failures = 0;

    void Add(const ChildResult& result) {
        if (result.exitCode != 0 || !result.FirstFrameMs()) {
            ++failures;
            return;
        }
        firstFrameMs.push_back(*result.FirstFrameMs());
        peakRssMiB.push_back(result.peakRssMiB);
        exitMs.push_back(result.ExitMs().value_or(0));
    }
};

void PrintRow(const char* what, const Sample& reference, const Sample& game) {
    const Spread rt = SpreadOf(reference.firstFrameMs), gt = SpreadOf(game.firstFrameMs);
    const Spread rm = SpreadOf(reference.peakRssMiB), gm = SpreadOf(game.peakRssMiB);
    std::printf("%-9s first frame  reference %7.1f ms (%.1f–%.1f)  game %7.1f ms (%.1f–%.1f)  ratio %.2f×\n",
                what, rt.median, rt.min, rt.max, gt.median, gt.min, gt.max,
                rt.median > 0 ? gt.median / rt.median : 0);
    std::printf("%-9s peak RSS     reference %7.1f MiB          game %7.1f MiB (%.1f–%.1f)  ratio %.2f×\n",
                what, rm.median, gm.median, gm.min, gm.max, rm.median > 0 ? gm.median / rm.median : 0);
    const Spread re = SpreadOf(reference.exitMs), ge = SpreadOf(game.exitMs);
    std::printf(
        "%-9s exit         reference %7.1f ms          game %7.1f ms (%.1f–%.1f), from the frame to the "
        "end\n",
        what, re.median, ge.median, ge.min, ge.max);
    if (reference.failures || game.failures)
        std::printf("%-9s failed runs: reference %d, game %d\n", what, reference.failures, game.failures);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    const BuildPrograms build = FindBuildPrograms(argc, argv);
    const auto face = engine::FindChineseFace();
    if (!face) {
        std::fprintf(stderr, "startup_bench: no CJK font found (fonts-noto-cjk)\n");
        return 1;
    }
    const engine::TemporaryFolder folder;
    const std::string data = (folder.Path() / "data").string();
    const std::string cache = "XDG_CACHE_HOME=" + (folder.Path() / "cache").string();

    struct Mode {
        const char* name;
        bool headless;
    };
    std::vector<Mode> modes{{"headless", true}};
    if (std::getenv("DISPLAY")) modes.push_back({"window", false});
    for (const Mode& mode : modes) {
        ChildOptions reference{{"--font", face->file, "--face", std::to_string(face->index)}, {}, {}};
        ChildOptions game{{"--frames", "1", "--data-dir", data}, {cache}, {}};
        if (mode.headless) {
            reference.arguments.push_back("--headless");
            game.arguments.push_back("--headless");
        }
        RunToEnd(build, build.reference, reference);  // warm-up: page cache, data and cache folders
        RunToEnd(build, build.game, game);
        Sample referenceSample, gameSample;
        for (int run = 0; run < runs; ++run) {
            referenceSample.Add(RunToEnd(build, build.reference, reference));
            gameSample.Add(RunToEnd(build, build.game, game));
        }
        PrintRow(mode.name, referenceSample, gameSample);
    }

    Sample cold;
    for (int run = 0; run < std::min(runs, 5); ++run) {
        const engine::TemporaryFolder fresh;
        cold.Add(RunToEnd(build, build.game,
                          {{"--headless", "--frames", "1", "--data-dir", (fresh.Path() / "data").string()},
                           {"XDG_CACHE_HOME=" + (fresh.Path() / "cache").string()},
                           {}}));
    }
    const Spread spread = SpreadOf(cold.firstFrameMs);
    std::printf("cold      first frame  game %.1f ms (%.1f–%.1f), new data and cache folders, headless\n",
                spread.median, spread.min, spread.max);
    return 0;
}
