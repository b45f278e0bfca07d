// The install-a-current-implementation pattern, on an interface of its own and on the four of
// engine/platform: the desktop's until another is installed, a fresh desktop one after nullptr.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/AndroidInterop.h"
#include "engine/platform/Installable.h"
#include "engine/platform/Leaderboard.h"
#include "engine/platform/SystemServices.h"
#include "engine/platform/UnityAdsPlugin.h"
#include "engine/scene/Scene.h"
#include "tests/engine/platform/RecordingAndroidInterop.h"
#include "tests/engine/platform/RecordingLeaderboard.h"
#include "tests/engine/platform/RecordingSystemServices.h"
#include "tests/engine/platform/RecordingUnityAds.h"

namespace {

using engine::platform::AndroidInterop;
using engine::platform::Leaderboard;
using engine::platform::SystemServices;
using engine::platform::UnityAdsPlugin;

// Counts the constructions and destructions of the services that point to it, so a test can tell
// when Installable makes and drops one.
struct Lives {
    int made = 0;
    int ended = 0;
};
// Global because Desktop() takes no arguments; its address also marks a service as the desktop's.
Lives desktopLives;

// A minimal interface to install: Installable gets the default from the private Desktop(), which
// is why it is a friend. A service made without a Lives counts nothing.
class Service : public engine::platform::Installable<Service> {
public:
    explicit Service(Lives* lives = nullptr) : lives_(lives) {
        if (lives_) ++lives_->made;
    }
    virtual ~Service() {
        if (lives_) ++lives_->ended;
    }
    bool IsDesktop() const { return lives_ == &desktopLives; }

private:
    friend class engine::platform::Installable<Service>;
    static std::unique_ptr<Service> Desktop() { return std::make_unique<Service>(&desktopLives); }

    Lives* lives_;
};

TEST(InstallableTest, KeepsWhatIsInstalledUntilTheNextInstallAndMakesAFreshDesktopOneForNullptr) {
    Service& desktop = Service::Current();
    EXPECT_TRUE(desktop.IsDesktop());
    EXPECT_EQ(&Service::Current(), &desktop) << "one implementation until the next install";
    // Copied after the first Current(), which may have made a desktop service. The checks below
    // compare with this copy, so services from earlier use do not matter.
    const Lives before = desktopLives;

    Lives ownLives;
    auto own = std::make_unique<Service>(&ownLives);
    // Taken before the move, which leaves own null; the address then identifies the installed
    // service.
    const Service* installed = own.get();
    Service::Install(std::move(own));
    EXPECT_EQ(&Service::Current(), installed);
    EXPECT_EQ(desktopLives.ended, before.ended + 1) << "the desktop's goes when replaced";

    Service::Install(nullptr);
    // Current() comes before the count, so the check holds whether the fresh service is made by
    // Install or on first use.
    EXPECT_TRUE(Service::Current().IsDesktop());
    EXPECT_EQ(desktopLives.made, before.made + 1) << "a fresh one";
    EXPECT_EQ(ownLives.ended, 1) << "the installed one goes when replaced";
}

TEST(InstallableTest, EachPlatformInterfaceGivesItsInstalledFakeAndAfterNullptrTheDesktopsAgain) {
    // The recorder keeps a reference to calls, so calls has to outlive it; Install(nullptr) below
    // replaces the recorder before the test ends.
    std::vector<platformtest::JavaCall> calls;
    auto& java = platformtest::RecordingAndroidInterop::Install(calls);
    EXPECT_EQ(&AndroidInterop::Current(), &java);
    AndroidInterop::Install(nullptr);
    // The recorder was installed as available, so false can only come from the desktop's.
    EXPECT_FALSE(AndroidInterop::Current().Available());

    auto& leaderboard = platformtest::RecordingLeaderboard::Install();
    EXPECT_EQ(&Leaderboard::Current(), &leaderboard);
    Leaderboard::Install(nullptr);
    EXPECT_FALSE(Leaderboard::Current().Available());

    platformtest::FakeDesktop desktop{.language = "Japanese"};
    platformtest::RecordingSystemServices::Install(desktop);
    EXPECT_EQ(SystemServices::Current().Language(), "Japanese");
    SystemServices::Install(nullptr);
    EXPECT_FALSE(SystemServices::Current().Windowed()) << "SDL's, with no window here";

    auto& plugin = platformtest::RecordingUnityAds::Install();
    EXPECT_EQ(&UnityAdsPlugin::Current(), &plugin);
    UnityAdsPlugin::Install(nullptr);
    engine::Scene scene;  // whose clock the test network loads on
    UnityAdsPlugin::Current().Initialize("4721092", true);
    EXPECT_TRUE(UnityAdsPlugin::Current().IsSupported() && UnityAdsPlugin::Current().IsInitialized());
    // Replaced while the scene is still alive; the new one has not been initialized.
    UnityAdsPlugin::Install(nullptr);
    EXPECT_FALSE(UnityAdsPlugin::Current().IsInitialized()) << "a fresh test network";
}

}  // namespace
