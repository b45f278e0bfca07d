/*
 * Runs the static SoundManager calls against a real SDL_mixer device on SDL's dummy driver, and
 * checks which channels sound, at what volume, and what the preference store holds. The fixture
 * gives each test generated WAV files, an empty store, an open device and a scene without a
 * manager. The first static call mounts the manager in that scene, unless a test has placed one
 * itself, and the helpers then find its two players by node name and order. Fades follow scene
 * time, so tests step the scene for them; decoding and the play position follow real time, so
 * tests sleep for those.
 */
#include "services/SoundManager.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/scene/Scene.h"
#include "tests/engine/audio/ToneWav.h"

namespace {

using engine::AudioListener;
using engine::AudioPlayer;
using engine::LogLevel;

using audiotest::ToneWav;

// Gives volumes on the mixer's scale of 0 to 128, in channel order. Idle channels are left out, so
// the length of the result is also the number of sounds playing. Passing -1 to Mix_Volume reads
// the volume without changing it.
std::vector<int> VolumesOfPlayingChannels() {
    std::vector<int> volumes;
    for (int channel = 0; channel < engine::AudioSystem::kMixChannels; ++channel)
        if (Mix_Playing(channel)) volumes.push_back(Mix_Volume(channel, -1));
    return volumes;
}

// A fresh install (empty preference store, nothing cached) with the dummy sound device open. The effects
// last long enough to be still sounding whenever a test looks.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        // SDL picks its driver from this variable when audio is initialised, so it must be set
        // before Open below.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        assets_.WriteFile("sfx/button.wav", ToneWav(0.5));
        assets_.WriteFile("sfx/success.wav", ToneWav(0.6));
        assets_.WriteFile("music/theme.wav", ToneWav(2.0));
        engine::Resources::SetRoot(assets_.Path());
        engine::InstallPrefs(nullptr);
        SoundManager::ResetForTests();
        audio_ = std::make_unique<engine::AudioSystem>();
        engine::AudioSystem::Open();
        // The ASSERT macros return from the enclosing function and cannot be used in a
        // constructor, so this only records the failure and the test body still runs.
        if (!engine::AudioSystem::IsOpen()) ADD_FAILURE() << "the dummy audio driver did not open";
        NewScene();
    }
    ~SoundManagerTest() override {
        // The scene goes before the audio system, so that its players are destroyed while that
        // system still exists.
        scene_.reset();
        SoundManager::ResetForTests();
        audio_.reset();
        engine::Resources::SetRoot({});
        // The listener's volume is static and a test may have left it at 0; the next test in the
        // same process must not inherit that.
        AudioListener::SetVolume(1);
    }

    // A scene without a manager. The old scene goes first, so it never stays behind as the current one.
    void NewScene() {
        // Assigning the new scene alone would construct it while the old one still existed, hence
        // the explicit reset first.
        scene_.reset();
        SoundManager::ResetForTests();
        scene_ = std::make_unique<engine::Scene>();
    }

    // The manager's players, in the order it adds them.
    AudioPlayer& Music() const { return *Players().at(0); }
    // With no manager mounted, at() throws instead of reading past an empty list. The player is
    // looked up on each call, so the result fits the current scene even after NewScene.
    AudioPlayer& Effects() const { return *Players().at(1); }
    // Searches by the name the node gets when a static call creates it. A manager on a node with
    // another name is not found and gives an empty list.
    std::vector<AudioPlayer*> Players() const {
        engine::Node* node = scene_->Find("SoundManager");
        return node ? node->GetComponents<AudioPlayer>() : std::vector<AudioPlayer*>{};
    }

    // The music decodes on a worker and sounds from the frame after it is ready.
    void LetTheMusicStart() {
        // Waits at most 600 times 5 ms, so 3 s. The player must already have a clip, so a track
        // has to be started before this is called.
        for (int i = 0; i < 600 && !Music().Clip()->Ready(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A failing ASSERT returns from this helper only: the step is skipped, but the calling
        // test carries on.
        ASSERT_TRUE(Music().Clip()->Ready());
        scene_->Step(1.0 / 60);
    }

    // Members are destroyed in reverse order, so the folder with the WAV files goes last, after
    // whatever may still read from it.
    engine::TemporaryFolder assets_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::Scene> scene_;
};

TEST_F(SoundManagerTest, FirstUseMountsItUnderKorvalenWithAMusicThenAnEffectsPlayer) {
    // Both rounds must end alike: an existing mount object is used and a missing one is created,
    // so there is one top-level node either way.
    for (bool mountExists : {false, true}) {
        SCOPED_TRACE(mountExists ? "the mount object exists" : "no mount object yet");
        NewScene();
        if (mountExists) scene_->CreateNode("[KORVALEN]");
        // Neither the muted nor the unmuted state gives 0.3, so finding 1 afterwards proves that
        // making the manager set the volume.
        AudioListener::SetVolume(0.3f);

        SoundManager::PlaySFX("sfx/button");
        EXPECT_EQ(scene_->TopLevelCount(), 1u);
        engine::Node* node = scene_->Find("SoundManager");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Parent()->Name(), "[KORVALEN]");
        ASSERT_EQ(Players().size(), 2u);
        EXPECT_FALSE(SoundManager::isMute());
        EXPECT_EQ(AudioListener::Volume(), 1.f) << "a fresh install is not muted";
        EXPECT_FALSE(Music().IsPlaying());
        EXPECT_EQ(Mix_Playing(-1), 1) << "the effect sounds in the very call that made the manager";

        // A fade of 0 reaches the target volume within the call, so the default can be compared
        // exactly without stepping the scene.
        SoundManager::PlayBGM("music/theme", 0);
        EXPECT_TRUE(Music().IsPlaying());
        EXPECT_TRUE(Music().Loop());
        EXPECT_EQ(Music().Clip()->Name(), "music/theme");
        EXPECT_EQ(Music().Volume(), SoundManager::kDefaultMusicVolume);
        EXPECT_EQ(SoundManager::bgmPlayingClip(), "music/theme");

        LetTheMusicStart();  // Start runs now too, and must not add more players
        EXPECT_EQ(Players().size(), 2u);
        EXPECT_EQ(Mix_Playing(-1), 2);
    }
}

TEST_F(SoundManagerTest, TheListenerStartsAtTheStoredMuteSwitch) {
    struct Case {
        // Empty means that there is no "Mute" entry at all, which must behave like a stored 0.
        std::optional<int> stored;
        bool muted;
    };
    // Only 1 mutes. The 2 shows that the stored value is not read as "anything but zero".
    for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        NewScene();
        // Empties the store, so that a case does not see the value of the one before. It has to
        // happen before the manager is made, since that is when the switch is applied.
        engine::InstallPrefs(nullptr);
        if (c.stored) engine::Prefs().SetInt("Mute", *c.stored);
        AudioListener::SetVolume(0.5f);

        // Serves only to make the manager; no music is playing that it could stop.
        SoundManager::StopBGM(0);
        EXPECT_EQ(SoundManager::isMute(), c.muted);
        EXPECT_EQ(AudioListener::Volume(), c.muted ? 0.f : 1.f);
    }
}

TEST_F(SoundManagerTest, MutingSilencesEverythingAtOnceAndUnmutingRestoresIt) {
    SoundManager::PlayBGM("music/theme", 0);
    LetTheMusicStart();
    SoundManager::PlaySFX("sfx/button");

    SoundManager::isMute(true);
    EXPECT_EQ(AudioListener::Volume(), 0.f);
    // One entry for the music and one for the effect. No scene step lies in between, so the
    // channels already playing must change within the call itself.
    EXPECT_EQ(VolumesOfPlayingChannels(), (std::vector<int>{0, 0}));
    // The default of -1 tells a stored value from a missing one.
    EXPECT_EQ(engine::Prefs().GetInt("Mute", -1), 1);
    EXPECT_TRUE(Music().IsPlaying()) << "muting silences, it does not stop";

    SoundManager::isMute(false);
    EXPECT_EQ(AudioListener::Volume(), 1.f);
    // 128 is SDL_mixer's full volume.
    EXPECT_EQ(VolumesOfPlayingChannels(), (std::vector<int>{128, 128}));
    EXPECT_EQ(engine::Prefs().GetInt("Mute", -1), 0);
}

TEST_F(SoundManagerTest, EffectsInQuickSuccessionAllSound) {
    SoundManager::PlaySFX("sfx/button");
    SoundManager::PlaySFX("sfx/button");
    // Uses the overload that takes a clip instead of a path; both go to the same effects player.
    SoundManager::PlaySFX(SoundManager::GetClip("sfx/success"));
    // One player sounds all three on channels of their own, so a new effect does not cut off the
    // one before.
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(Effects().Volume(), SoundManager::kDefaultSoundVolume);
    EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(SoundManagerTest, TheMusicSwitchStartsAndPausesTheGamesTrackAndIsKept) {
    // Written before the first StartMusic, because a lookup that fails is cached and the file
    // would not be found later.
    assets_.WriteFile(std::string(SoundManager::kMusic) + ".wav", ToneWav(2.0));
    EXPECT_TRUE(SoundManager::musicOn()) << "a fresh install plays music";
    SoundManager::StartMusic();
    ASSERT_TRUE(Music().IsPlaying());
    EXPECT_EQ(SoundManager::bgmPlayingClip(), SoundManager::kMusic);
    EXPECT_TRUE(Music().Loop());
    scene_->RunFor(1.2, 1.0 / 60);  // the fade-in
    EXPECT_NEAR(Music().Volume(), SoundManager::kDefaultMusicVolume, 1e-4);

    SoundManager::musicOn(false);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(engine::Prefs().GetInt("MusicOn", -1), 0);
    SoundManager::StartMusic();
    EXPECT_FALSE(Music().IsPlaying()) << "switched off, the track stays silent";

    // Switching on starts the track by itself, without another StartMusic.
    SoundManager::musicOn(true);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(engine::Prefs().GetInt("MusicOn", -1), 1);
}

// The home page starts the track before the device opens (after the first frame): it fades in and sounds
// once the device is open and the track decoded; an effect asked for meanwhile is dropped.
TEST_F(SoundManagerTest, TheTrackStartedBeforeTheDeviceOpensSoundsOnceItOpens) {
    // Clears the scene before the open audio system is replaced with one that has not been opened.
    NewScene();
    audio_.reset();
    audio_ = std::make_unique<engine::AudioSystem>();
    assets_.WriteFile(std::string(SoundManager::kMusic) + ".wav", ToneWav(2.0));
    SoundManager::StartMusic();
    SoundManager::PlaySFX("sfx/button");
    EXPECT_TRUE(Music().IsPlaying());
    scene_->RunFor(0.5, 1.0 / 60);  // frames drawn before the device opens
    EXPECT_FALSE(engine::AudioSystem::IsOpen());
    // The player counts as playing although nothing is heard: its position moves only once the
    // device plays it.
    EXPECT_EQ(Music().Time(), 0);

    engine::AudioSystem::Open();
    ASSERT_TRUE(engine::AudioSystem::IsOpen());
    scene_->Step(1.0 / 60);
    LetTheMusicStart();
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1) << "the track; not the effect asked for before";
    scene_->RunFor(1.0, 1.0 / 60);
    EXPECT_NEAR(Music().Volume(), SoundManager::kDefaultMusicVolume, 1e-4);
    EXPECT_EQ(VolumesOfPlayingChannels(), (std::vector<int>{128}));
    // The position follows the device's real time, so the simulated second above may have passed
    // before it moved.
    for (int i = 0; i < 600 && Music().Time() <= 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(Music().Time(), 0);
}

TEST_F(SoundManagerTest, VolumesAreKeptWithinZeroToOneAndApplied) {
    SoundManager::PlayBGM("music/theme", 0);
    SoundManager::musicVolume(0.3f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.3f) << "the music playing follows at once";
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("MusicVolume", -1), 0.3f);
    SoundManager::soundVolume(0.5f);
    SoundManager::PlaySFX("sfx/button");
    EXPECT_FLOAT_EQ(Effects().Volume(), 0.5f);

    // Set or stored out of range, each is brought inside; a volume that is no number is not taken.
    engine::LogCapture log;
    SoundManager::musicVolume(1.7f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume(), 1.f);
    SoundManager::soundVolume(-2.f);
    EXPECT_FLOAT_EQ(SoundManager::soundVolume(), 0.f);
    // Written past the setter, so here it is the reader that turns 4 into 1 and warns. The store
    // keeps the 4, which the last check relies on.
    engine::Prefs().SetFloat("MusicVolume", 4.f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume(), 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"MusicVolume\" holds 4"));
    // NaN compares false with both limits, so clamping alone would not stop it. The call leaves
    // the stored 4 alone.
    SoundManager::musicVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("MusicVolume", -1), 4.f) << "no number is not stored";
}

TEST_F(SoundManagerTest, StopBGMAtOnceThenPlayBGMOfTheSamePathStartsItFromTheBeginning) {
    SoundManager::PlayBGM("music/theme", 0);
    LetTheMusicStart();
    // The dummy device plays in real time: let it get into the music.
    for (int i = 0; i < 600 && Music().Time() < 0.1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(Music().Time(), 0.1);

    SoundManager::StopBGM(0);
    EXPECT_FALSE(Music().IsPlaying());
    const double stoppedAt = Music().Time();

    SoundManager::PlayBGM("music/theme", 0);
    EXPECT_TRUE(Music().IsPlaying());
    // The device runs on in real time after the restart, so the position can be above 0; it only
    // has to be earlier than where the music stopped.
    EXPECT_LT(Music().Time(), stoppedAt);
}

TEST_F(SoundManagerTest, StopBGMWithAFadeLeavesTheMusicPlayingAtVolumeZero) {
    SoundManager::PlayBGM("music/theme", 0);
    SoundManager::StopBGM(1);
    scene_->RunFor(1.0);
    EXPECT_NEAR(Music().Volume(), 0, 1e-5);
    // Unlike StopBGM(0), which stops the player, a fade only brings the volume down.
    EXPECT_TRUE(Music().IsPlaying());
}

// A fade changes the volume once at the call, then every 0.1 s of game time, relative to where the
// volume is: frames of 10 ms show each change and when it came.
TEST_F(SoundManagerTest, FadesStepEveryTenthOfASecond) {
    struct Case {
        const char* name;
        std::function<void()> fade;
        float atOnce;  // the volume right after the call
        int laterChanges;
        float end;
    };
    // Over 1 s there are ten steps of 0.1: one at the call gives 0.1, nine more give 1. Over 0.3 s
    // there are three steps of 1/3: 1 drops to 2/3 at once, then twice more to 0. A fade of 0.05 s
    // is shorter than one step, so the whole change comes at the call.
    const Case cases[] = {
        {"PlayBGM over 1 s", [] { SoundManager::PlayBGM("music/theme", 1); }, 0.1f, 9, 1},
        {"StopBGM over 0.3 s", [] { SoundManager::StopBGM(0.3f); }, 2 / 3.f, 2, 0},
        {"StopBGM over 0.05 s: too short for a step", [] { SoundManager::StopBGM(0.05f); }, 0, 0, 0},
        {"a fade-out during a fade-in adds to it",
         [] {
             // The fade-in has put the volume at 0.1 when the fade-out starts, so the latter takes
             // a tenth of that, 0.01, per step: 0.09 at once. Each of the nine later steps adds
             // 0.1 and takes 0.01, so it ends at 0.09 + 9 * 0.09 = 0.9.
             SoundManager::PlayBGM("music/theme", 1);
             SoundManager::StopBGM(1);
         },
         0.09f, 9, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        // Gives the StopBGM cases a known start at full volume.
        SoundManager::PlayBGM("music/theme", 0);

        c.fade();
        EXPECT_NEAR(Music().Volume(), c.atOnce, 1e-5);
        std::vector<double> changedAt;
        // The new scene's clock starts at 0 and the fade was called before any step, so clock
        // times are also times since the call. Running to 1.5 s would expose changes after a fade
        // should be over.
        for (float last = Music().Volume(); scene_->GetClock().Time() < 1.5;) {
            scene_->Step(0.01);
            // Two fades that step in the same frame show as one change, so the combined case also
            // counts nine.
            if (Music().Volume() != last) changedAt.push_back(scene_->GetClock().Time());
            last = Music().Volume();
        }
        ASSERT_EQ(changedAt.size(), static_cast<std::size_t>(c.laterChanges));
        for (std::size_t i = 0; i < changedAt.size(); ++i) EXPECT_NEAR(changedAt[i], 0.1 * (i + 1), 1e-3);
        EXPECT_NEAR(Music().Volume(), c.end, 1e-5);
        EXPECT_TRUE(Music().IsPlaying());
    }
}

TEST_F(SoundManagerTest, AMissingClipIsCachedEmptyAndNeverLookedUpAgain) {
    EXPECT_EQ(SoundManager::GetClip("sfx/button"), SoundManager::GetClip("sfx/button"));

    engine::LogCapture log;
    EXPECT_EQ(SoundManager::GetClip("sfx/missing"), nullptr);
    // The file exists from here on, so a second lookup would succeed; getting null again shows
    // that the cached miss is used.
    assets_.WriteFile("sfx/missing.wav", ToneWav(0.5));
    EXPECT_EQ(SoundManager::GetClip("sfx/missing"), nullptr);
    SoundManager::PlaySFX("sfx/missing");
    SoundManager::PlayBGM("sfx/missing", 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "one warning, at the one lookup";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SoundManagerTest, AManagerPlacedByHandBecomesTheInstanceWhenItStarts) {
    engine::Prefs().SetInt("Mute", 1);
    engine::Node* placed = scene_->CreateNode("Audio");
    placed->AddComponent<SoundManager>();
    // This step runs the component's start, which makes it the instance, applies the stored switch
    // and adds its two players.
    scene_->Step(1.0 / 60);
    EXPECT_EQ(AudioListener::Volume(), 0.f);
    EXPECT_EQ(placed->GetComponents<AudioPlayer>().size(), 2u);

    SoundManager::PlaySFX("sfx/button");
    EXPECT_EQ(scene_->Find("[KORVALEN]"), nullptr) << "no second manager was made";
    // The effect takes a channel although the game is muted, since muting only brings the volume
    // to 0.
    EXPECT_EQ(Mix_Playing(-1), 1);
}

}  // namespace
