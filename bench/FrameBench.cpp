// frame_bench: the game's frames, measured from outside by frame_probe (LD_PRELOAD) in the real binary.
//
//   xvfb-run -a -s "-screen 0 1280x1400x24" build/release/bench/frame_bench [--game PATH]
//
// - The CPU time of each frame (the whole process's, between two presents) over a scripted solve of an
//   8x8 challenge board: the board's entry, every word dragged and flown off, the completion page, the
//   next board. Median, 99th percentile, maximum and the frames over 16.7 ms; headless on the software
//   renderer at 720×1280, and in a 720×1280 window (software renderer too) when DISPLAY names an X server.
// - Heap allocations per idle frame, counted over the whole process (SDL and the drivers included), on
//   the home page and on an 8x8 game page left alone. The counter is first checked on the reference
//   program with an allocation planted in every frame: it must read at least one.
// - A windowed game left on its home page and on an 8x8 game page, drawing on its own clock (no
//   --fixed-dt), as a player leaves it: its CPU share, and its allocations per turn of the frame loop.
//   The --fixed-dt rows above present every frame; in a window each present allocates in the X11 or GL
//   driver, which an idle window on its own clock does not do (it presents only what changed).
// Runs use a fixed frame time and seed, so every run plays the same frames.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/ChildRun.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ProbeHook.h"

namespace {

using namespace tallyfern_bench;
static_assert(kEngineCounters == engine::kProbeCounters, "the probe records every engine counter");
namespace fs = std::filesystem;

constexpr const char* kFrameTime = "0.0166667";
constexpr const char* kTile = "UI Root/Pages/GamePage/wordSpace/Word";
constexpr double kFrameBudgetMs = 1000.0 / 60;
const std::vector<std::string> kBoard{"--demo", "challenge", "--category", "动物",
                                      "--size", "8x8",       "--seed",     "1"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Allocations per frame over the last `frames` frames of the run; -1 when it drew fewer.
double AllocationsPerFrame(const ChildResult& result, std::size_t frames) {
    if (result.frames.size() <= frames) return -1;
    const auto& last = result.frames.back();
    const auto& first = result.frames[result.frames.size() - 1 - frames];
    return static_cast<double>(last.allocations - first.allocations) / static_cast<double>(frames);
}

struct IdleWindow {
    double cpuShare = 0;
    double allocationsPerFrame = -1;  // -1 when the loop ran no frame
    std::uint64_t framesRun = 0;
    std::size_t presented = 0;
};

// A window drawing on its own clock, measured over 5 s after 3 s to settle: it presents only what changes,
// so its idle frames are counted by the loop's frame counter between two records asked of the probe.
IdleWindow LeftIdle(const BuildPrograms& build, const ChildOptions& options) {
    RunningChild game(build, build.game, options);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double cpuBefore = game.CpuSeconds();
    game.AskForRecord();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    game.AskForRecord();
    const double cpuUsed = game.CpuSeconds() - cpuBefore;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the second record lands
    const ChildResult result = game.Stop();
    IdleWindow idle{.cpuShare = cpuUsed / 5};
    if (result.asked.size() < 2) return idle;
    const ProbeRecord& from = result.asked[0];
    const ProbeRecord& to = result.asked[1];
    const auto framesRun = static_cast<std::size_t>(engine::ProbeCounter::FramesRun);
    idle.framesRun = to.counters[framesRun] - from.counters[framesRun];
    idle.presented = static_cast<std::size_t>(std::count_if(
        result.frames.begin(), result.frames.end(),
        [&](const ProbeRecord& frame) { return frame.wallNs > from.wallNs && frame.wallNs < to.wallNs; }));
    if (idle.framesRun > 0)
        idle.allocationsPerFrame =
            static_cast<double>(to.allocations - from.allocations) / static_cast<double>(idle.framesRun);
    return idle;
}

// The script that solves the board the log tells of, then waits for the next one.
std::string SolveScript(const std::vector<std::vector<int>>& words) {
    std::string script = "wait 1.2\n";
    for (const auto& cells : words) {
        script += "drag-nodes";
        for (const int cell : cells)
            script += " \"" + std::string(kTile) + "[" + std::to_string(cell) + "]\"";
        script += "\nwait 1.4\n";
    }
    script +=
        "expect-active \"UI Root/Pages/CompletePage\" 1\n"
        "wait 4\n"  // the completion page gives way to the next board by itself
        "expect-active \"UI Root/Pages/CompletePage\" 0\n"
        "expect-active \"UI Root/Pages/GamePage\" 1\n"
        "quit\n";
    return script;
}

void PrintFrames(const char* what, const ChildResult& result) {
    if (result.exitCode != 0 || result.frames.size() < 2) {
        std::printf("%-9s solve: the run failed (exit code %d, %zu frames)\n", what, result.exitCode,
                    result.frames.size());
        return;
    }
    std::vector<double> cpuMs;
    for (std::size_t i = 1; i < result.frames.size(); ++i)
        cpuMs.push_back(static_cast<double>(result.frames[i].cpuNs - result.frames[i - 1].cpuNs) / 1e6);
    const Spread spread = SpreadOf(cpuMs);
    const auto over =
        std::count_if(cpuMs.begin(), cpuMs.end(), [](double ms) { return ms > kFrameBudgetMs; });
    std::printf(
        "%-9s solve: %zu frames, CPU per frame median %.2f ms, p99 %.2f ms, max %.1f ms, %ld over 16.7 ms\n",
        what, spread.count, spread.median, spread.p99, spread.max, static_cast<long>(over));
    // The slowest frames, with what the engine made in them: where the time went.
    std::vector<std::size_t> order(cpuMs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::size_t shown = std::min<std::size_t>(5, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                      [&](std::size_t a, std::size_t b) { return cpuMs[a] > cpuMs[b]; });
    for (std::size_t k = 0; k < shown; ++k) {
        const ProbeRecord& now = result.frames[order[k] + 1];
        const ProbeRecord& before = result.frames[order[k]];
        const auto made = [&](engine::ProbeCounter counter) {
            const auto slot = static_cast<std::size_t>(counter);
            return static_cast<unsigned long long>(now.counters[slot] - before.counters[slot]);
        };
        std::printf(
            "          frame %zu: %.1f ms, %llu sprite rasterisations (%llu waited for), %llu text layouts, "
            "%llu text rasterisations\n",
            order[k] + 1, cpuMs[order[k]], made(engine::ProbeCounter::SpriteRasterisations),
            made(engine::ProbeCounter::PrefetchesWaited), made(engine::ProbeCounter::TextLayouts),
            made(engine::ProbeCounter::TextRasterisations));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const BuildPrograms build = FindBuildPrograms(argc, argv);
    const engine::TemporaryFolder folder;
    const std::string cache = "XDG_CACHE_HOME=" + (folder.Path() / "cache").string();
    const auto dataFolder = [&](const std::string& name) { return (folder.Path() / name).string(); };
    const bool window = std::getenv("DISPLAY") != nullptr;

    // The counter itself: a planted allocation per frame must show.
    if (const auto face = engine::FindChineseFace()) {
        const std::vector<std::string> reference{
            "--font", face->file, "--face", std::to_string(face->index), "--headless", "--frames", "120"};
        const double bare = AllocationsPerFrame(RunToEnd(build, build.reference, {reference, {}, {}}), 60);
        const double planted = AllocationsPerFrame(
            RunToEnd(build, build.reference, {Join(reference, {"--plant-allocation"}), {}, {}}), 60);
        std::printf("counter   reference program: %.2f allocations per frame, %.2f with one planted%s\n",
                    bare, planted,
                    planted >= bare + 1 ? "" : "  <-- THE COUNTER MISSES THE PLANTED ALLOCATION");
    }

    // The board's words, from the log of a run that only opens it.
    const std::string peek = dataFolder("peek");
    RunToEnd(build, build.game,
             {Join({"--headless", "--frames", "1", "--data-dir", peek}, kBoard), {cache}, {}});
    const auto words = WordCellsFromLog(ReadFile(fs::path(peek) / "tallyfern.log"), 8);
    if (words.empty()) {
        std::fprintf(stderr, "frame_bench: the game logged no 8x8 round in %s\n", peek.c_str());
        return 1;
    }
    const fs::path script = folder.Path() / "solve.txt";
    WriteFile(script, SolveScript(words));
    std::printf("board     8x8, %zu words\n", words.size());

    struct Mode {
        const char* name;
        bool headless;
        bool software;  // else the renderer SDL picks first, as for a player with a GPU
    };
    std::vector<Mode> modes{{"headless", true, true}};
    if (window) {
        modes.push_back({"window", false, true});
        modes.push_back({"window-gl", false, false});
    }
    for (const Mode& mode : modes) {
        const std::vector<std::string> kind =
            mode.headless ? std::vector<std::string>{"--headless"} : std::vector<std::string>{};
        const std::optional<std::string> size =
            mode.headless ? std::nullopt : std::optional<std::string>("720x1280");
        // The window draws in software too, so the first two rows time the same drawing code.
        const std::vector<std::string> environment =
            mode.software ? std::vector<std::string>{cache, "SDL_RENDER_DRIVER=software"}
                          : std::vector<std::string>{cache};
        // Warm the sprite cache once, as a player's second start finds it.
        RunToEnd(build, build.game,
                 {Join(kind, {"--frames", "2", "--fixed-dt", kFrameTime, "--data-dir", dataFolder("warm")}),
                  environment, size});
        const ChildResult solve =
            RunToEnd(build, build.game,
                     {Join(Join(kind, {"--fixed-dt", kFrameTime, "--script", script.string(), "--data-dir",
                                       dataFolder(std::string("solve-") + mode.name)}),
                           kBoard),
                      environment, size});
        PrintFrames(mode.name, solve);

        const auto idle = [&](const std::vector<std::string>& page, const std::string& data) {
            return AllocationsPerFrame(
                RunToEnd(build, build.game,
                         {Join(Join(kind, {"--frames", "240", "--fixed-dt", kFrameTime, "--data-dir", data}),
                               page),
                          environment, size}),
                60);
        };
        const double home = idle({}, dataFolder(std::string("home-") + mode.name));
        const double board = idle(kBoard, dataFolder(std::string("board-") + mode.name));
        // --fixed-dt presents every frame, changed or not: in a window that is the present's own cost.
        std::printf("%-9s %s: home page %.2f, 8x8 game page %.2f\n", mode.name,
                    mode.headless ? "idle allocations per frame" : "allocations per presented idle frame",
                    home, board);
    }

    if (window) {
        for (const auto& [name, page] :
             {std::pair<const char*, std::vector<std::string>>{"home page", {}}, {"8x8 game page", kBoard}}) {
            const IdleWindow idle =
                LeftIdle(build, {Join({"--data-dir", dataFolder(std::string("idle-") + name)}, page),
                                 {cache, "SDL_RENDER_DRIVER=software"},
                                 "720x1280"});
            std::printf(
                "window    left idle on the %s, on its own clock: %.1f %% of a core, %.2f allocations per "
                "frame "
                "(%llu frames run, %zu presented in the last 5 s)\n",
                name, idle.cpuShare * 100, idle.allocationsPerFrame,
                static_cast<unsigned long long>(idle.framesRun), idle.presented);
        }
    }
    return 0;
}
