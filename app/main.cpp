// tallyfern: boots the engine and runs the game.

#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/scene/Scene.h"

int main(int argc, char** argv) {
    std::string error;
    const Options options = Options::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!error.empty()) {
        std::fprintf(stderr, "tallyfern: %s\n%s", error.c_str(), Options::Usage());
        return 2;
    }

    if (options.dataDir) engine::SetDataFolder(*options.dataDir);
    const auto dataFolder = engine::DataFolder();
    engine::Log::SetMinimumLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
    engine::Log::OpenFile(dataFolder / "tallyfern.log");
    engine::InstallPrefs(engine::PreferenceStore::Open(dataFolder / "prefs.db"));
    if (options.assets) engine::Resources::SetRoot(*options.assets);
    const std::uint64_t seed = options.seed ? *options.seed : engine::Random::SeedFromClock();
    if (options.seed) engine::Random::Seed(seed);

    engine::Scene scene;
    scene.Step(options.fixedDt.value_or(1.0 / 60.0));
    engine::Log::Info("tallyfern {} booted: data folder {}, assets {}, seed {}", TALLYFERN_VERSION,
                      dataFolder.string(), engine::Resources::Root().string(), seed);
    return 0;
}
