#pragma once
// BuildAssets: a fresh install for tests of the build's settings: an empty in-memory preference store,
// and an assets folder of the test's own that the settings and texts are read from.

#include <string>

#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "services/Localization.h"
#include "services/VersionSetting.h"

namespace servicestest {

class BuildAssets {
public:
    BuildAssets() {
        engine::Resources::SetRoot(folder_.Path());
        engine::InstallPrefs(engine::PreferenceStore::InMemory());
        ForgetWhatWasRead();
    }
    ~BuildAssets() {
        ForgetWhatWasRead();
        engine::Resources::SetRoot({});
    }
    BuildAssets(const BuildAssets&) = delete;
    BuildAssets& operator=(const BuildAssets&) = delete;

    // Writes an asset (read afresh on next use).
    void Write(const std::string& name, const std::string& content) {
        folder_.WriteFile(name, content);
        ForgetWhatWasRead();
    }
    void WriteVersionSetting(const std::string& channel, const std::string& bundleVersion) {
        Write("Settings/VersionSetting.json",
              R"({"channel": ")" + channel + R"(", "bundleVersion": ")" + bundleVersion + R"("})");
    }

private:
    static void ForgetWhatWasRead() {
        engine::Settings<VersionSetting>::ResetForTests();
        Localization::ResetForTests();
    }

    engine::TemporaryFolder folder_;
};

}  // namespace servicestest
