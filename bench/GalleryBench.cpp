// The widget gallery (--demo widgets) at 720×1280 on the headless software renderer: the CPU time of a
// frame, steady and with a label's text changing every frame; the time from nothing to the first frame,
// in process and as the real binary started from scratch; and the peak memory.
//
// A frame here is the game loop's frame without SDL's event queue: input, the UI event router, the
// scene's update, clear, the UI drawer, present, end of frame. Counters: svgRasters and textRasters per
// timed frame, and peakRssMiB, the benchmark process's ru_maxrss after the frames ran (all gallery
// benchmarks before it included).
// BM_BinaryFirstFrame starts `tallyfern --headless --demo widgets --frames 1` (the binary built next to
// this benchmark, in ../app) and times it until it exits: process start, SDL, fonts, SVG rasterising,
// one frame, and the shutdown. BM_BinaryPeakMemory runs it for 600 frames and reports the child's
// ru_maxrss.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/demo/WidgetGallery.h"
#include "engine/automation/NodePath.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIDrawer.h"
#include "engine/ui/UIRoot.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
const engine::Color kBackground = engine::Color::FromBytes(36, 76, 101);

// The gallery on its own headless device. The scene is declared after the device, so it goes first.
struct Gallery {
    std::unique_ptr<engine::RenderDevice> device =
        engine::RenderDevice::Create({.headless = true, .width = 720, .height = 1280});
    engine::Scene scene;

    Gallery() {
        engine::Node* root = scene.CreateNode("UI Root");
        root->AddComponent<engine::Camera>();
        root->AddComponent<engine::UIRoot>();
        BuildWidgetGallery(*root);
    }

    void Frame() {
        engine::Input::BeginFrame();
        engine::EventRouter::Process(scene);
        scene.Frame(1.0 / 60);
        device->Clear(kBackground);
        engine::UIDrawer::Draw(scene, *device);
        device->Present();
        scene.EndFrame();
    }
};

// The game binary of the same build: build/<preset>/app/tallyfern.
fs::path BinaryNextDoor() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "tallyfern";
}

double PeakRssMiB(const rusage& usage) {
    return static_cast<double>(usage.ru_maxrss) / 1024;  // Linux reports kilobytes
}

double OwnPeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return PeakRssMiB(usage);
}

// Counts the SVG and text rasterisations of the timed frames, per frame: a steady frame makes none.
struct RasterCount {
    std::size_t sprites = engine::SpriteAtlas::Shared().RasteriseCount();
    std::size_t texts = engine::TextRenderer::Shared().GetStats().rasterisations;

    void Report(benchmark::State& state) const {
        const auto perFrame = [&](std::size_t now, std::size_t before) {
            return benchmark::Counter(static_cast<double>(now - before) /
                                      static_cast<double>(state.iterations()));
        };
        state.counters["svgRasters"] = perFrame(engine::SpriteAtlas::Shared().RasteriseCount(), sprites);
        state.counters["textRasters"] =
            perFrame(engine::TextRenderer::Shared().GetStats().rasterisations, texts);
        state.counters["peakRssMiB"] = OwnPeakRssMiB();
    }
};

void BM_GalleryFrame(benchmark::State& state) {
    Gallery gallery;
    if (!gallery.device) return state.SkipWithError("no headless device");
    for (int i = 0; i < 10; ++i) gallery.Frame();  // textures made, tweens settled
    const RasterCount before;
    for (auto _ : state) gallery.Frame();
    before.Report(state);
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMicrosecond);

void BM_GalleryFrameWithChangingLabel(benchmark::State& state) {
    Gallery gallery;
    if (!gallery.device) return state.SkipWithError("no headless device");
    std::string error;
    engine::Node* node = engine::NodePath::Find(gallery.scene, "UI Root/Gallery/Controls/Toast/Label", error);
    if (!node) return state.SkipWithError(error.c_str());
    auto* counter = node->GetComponent<engine::Label>();
    for (int i = 0; i < 10; ++i) gallery.Frame();
    const RasterCount before;
    static int frame = 0;  // across runs too, so no text repeats and the text cache never helps
    for (auto _ : state) {
        counter->SetText("第 " + std::to_string(++frame) + " 帧");
        gallery.Frame();
    }
    before.Report(state);
}
BENCHMARK(BM_GalleryFrameWithChangingLabel)->Unit(benchmark::kMicrosecond);

// Device, scene and first frame with every cache cold: fonts opened and sprites rasterised afresh.
void BM_InProcessFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::SpriteAtlas::Shared().Clear();
        engine::TextRenderer::ResetShared();
        Gallery gallery;
        if (!gallery.device) return state.SkipWithError("no headless device");
        gallery.Frame();
    }
}
BENCHMARK(BM_InProcessFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Runs the binary with `arguments`, waits for it and fills `usage`; its exit code, or -1.
int RunBinary(const std::vector<std::string>& arguments, rusage& usage) {
    std::vector<std::string> words{BinaryNextDoor().string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (wait4(child, &status, 0, &usage) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_BinaryFirstFrame(benchmark::State& state) {
    const engine::TemporaryFolder data;
    rusage usage{};
    for (auto _ : state) {
        if (RunBinary(
                {"--headless", "--demo", "widgets", "--frames", "1", "--data-dir", data.Path().string()},
                usage) != 0)
            return state.SkipWithError("the binary did not run (build the tallyfern target)");
    }
}
BENCHMARK(BM_BinaryFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_BinaryPeakMemory(benchmark::State& state) {
    const engine::TemporaryFolder data;
    rusage usage{};
    for (auto _ : state) {
        if (RunBinary({"--headless", "--demo", "widgets", "--frames", "600", "--fixed-dt", "0.016",
                       "--data-dir", data.Path().string()},
                      usage) != 0)
            return state.SkipWithError("the binary did not run (build the tallyfern target)");
    }
    state.counters["peakRssMiB"] = PeakRssMiB(usage);
}
BENCHMARK(BM_BinaryPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    // The assets the game binary next door reads, unless TALLYFERN_ASSETS says otherwise.
    if (!std::getenv("TALLYFERN_ASSETS"))
        engine::Resources::SetRoot(BinaryNextDoor().parent_path() / "assets");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
