// tallyfern: boots the engine and runs the game.

#include <SDL.h>
#include <fmt/core.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdDebugOverlay.h"
#include "app/FrameLoop.h"
#include "app/HugePages.h"
#include "app/Options.h"
#include "app/WindowMemory.h"
#include "app/demo/Demos.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/input/Camera.h"
#include "engine/io/DataFolder.h"
#include "engine/io/InstanceLock.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteDiskCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Fireworks.h"
#include "engine/ui/UIRoot.h"
#include "screens/scene/GameScene.h"
#include "services/GameCenter.h"
#include "services/Promotion.h"

namespace {

constexpr int kAnotherCopyRunning = 4;

// The folder's log belongs to the copy that holds it, so this goes to stderr only.
void ReportAnotherCopy(const engine::InstanceLock& lock, const std::filesystem::path& dataFolder) {
    const std::string holder = lock.Holder() ? fmt::format(" (process {})", *lock.Holder()) : "";
    engine::Log::Error(
        "tallyfern: another copy of the game{} is already running with the data folder {}; close it first",
        holder, dataFolder.string());
}

// The UI root with its camera, and below it the game or the demo asked for.
void BuildScene(engine::Scene& scene, const Options& options) {
    engine::Node* root = scene.CreateNode("UI Root");
    root->AddComponent<engine::Camera>();
    root->AddComponent<engine::UIRoot>();
    if (options.demo)
        BuildDemo(*options.demo, *root,
                  {.stage = options.stage,
                   .group = options.group,
                   .level = options.level,
                   .category = options.category,
                   .size = options.size,
                   .word = options.word});
    else
        GameScene::Build(*root);
}

// Opens the window (or the headless surface), runs the frames and returns the exit code. The scene goes
// before the device, so no widget outlives the renderer of its textures. A script is read in full before
// anything opens, so a malformed one fails at once.
int Play(const Options& options) {
    std::optional<engine::Script> script;
    if (options.script) {
        engine::ScriptError error;
        script = engine::Script::Load(*options.script, error);
        if (!script) {
            engine::Log::Error("{}:{}: {}", *options.script, error.line, error.reason);
            return FrameLoop::kScriptFailed;
        }
    }
    const auto device = engine::RenderDevice::Create(
        options.headless ? engine::DeviceOptions{.headless = true, .width = 720, .height = 1280}
                         : engine::DeviceOptions{.remembered = WindowMemory::Load()});
    if (!device) {
        engine::Log::Error("tallyfern: nothing to draw into{}",
                           options.headless ? "" : "; --headless runs without a window");
        return 1;
    }
    // Declared in the order they may be torn down: the scene's players and widgets go first, then the
    // overlay, the sound and the device.
    engine::AudioSystem audio;  // opened by the frame loop once the first frame is presented
    engine::ImGuiLayer overlay(*device);
    engine::Fireworks::Register();
    engine::Scene scene;
    BuildScene(scene, options);
    std::optional<engine::ScriptRunner> runner;
    if (script) runner.emplace(std::move(*script), scene);
    AdDebugOverlay::UseLayer(&overlay);
    GameCenter::UseLayer(&overlay);
    Promotion::UseLayer(&overlay);
    const int exitCode = FrameLoop(*device, scene, overlay, options, runner ? &*runner : nullptr).Run();
    Promotion::UseLayer(nullptr);
    GameCenter::UseLayer(nullptr);
    AdDebugOverlay::UseLayer(nullptr);
    audio.LeaveOpenForExit();  // the process ends next: closing the device would wait for it to drain
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A fixed threshold: glibc otherwise raises it to the size of each large block freed, so the next
    // sprite's pixels come from the heap and stay in memory after the texture is made from them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
#if !defined(__EMSCRIPTEN__)
    UseHugePagesForLargeSdlBlocks();
#endif
    std::string error;
    const Options options = Options::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!error.empty()) {
        std::fprintf(stderr, "tallyfern: %s\n%s", error.c_str(), Options::Usage());
        return 2;
    }

    if (options.dataDir) engine::SetDataFolder(*options.dataDir);
    const auto dataFolder = engine::DataFolder();
    // Taken before anything is written there, and held until the process ends.
    const engine::InstanceLock instanceLock(dataFolder);
    if (instanceLock.GetStatus() == engine::InstanceLock::Status::Busy) {
        ReportAnotherCopy(instanceLock, dataFolder);
        return kAnotherCopyRunning;
    }
    engine::Log::SetMinimumLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
    engine::Log::OpenFile(dataFolder / "tallyfern.log");
    if (instanceLock.GetStatus() == engine::InstanceLock::Status::Failed)
        engine::Log::Warning(
            "tallyfern: cannot lock {} ({}); nothing stops a second copy from using this data folder",
            instanceLock.File().string(), instanceLock.Problem());
    engine::InstallPrefs(engine::PreferenceStore::Open(dataFolder / "prefs.db"));
    if (options.assets) engine::Resources::SetRoot(*options.assets);
    engine::SpriteAtlas::Shared().UseDiskCache(engine::SpriteDiskCache::DefaultFolder());
#if !defined(__EMSCRIPTEN__)
    if (const auto cache = engine::CacheFolder()) engine::FontLibrary::RememberFacesIn(*cache / "faces");
#endif
    const std::uint64_t seed = options.seed ? *options.seed : engine::Random::SeedFromClock();
    if (options.seed) engine::Random::Seed(seed);

    engine::Log::Info("tallyfern {} booted: data folder {}, assets {}, seed {}", TALLYFERN_VERSION,
                      dataFolder.string(), engine::Resources::Root().string(), seed);

    // A headless run must never reach for the sound card.
    if (options.headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("tallyfern: cannot start SDL: {}", SDL_GetError());
        return 1;
    }
    const int exitCode = Play(options);
    // With the sound device left to the exit, SDL_Quit would wait for it; the rest of SDL has nothing
    // that the end of the process does not undo.
    if (!engine::AudioSystem::LeftOpenForExit()) SDL_Quit();
    return exitCode;
}
