/*
 * Tests clip lookup and decoding, players, one-shots and volumes by running the engine's audio
 * classes against SDL's dummy driver. A fixture writes small WAV files into a temporary asset
 * folder and owns a scene; players are components on that scene's nodes, and a derived fixture
 * also opens the device. Expectations are read from two sides, the players' own state and
 * SDL_mixer's channels, so a player that merely claims to play is told from one that sounds.
 * Starts that were put off, by a closed device or a background decode, take effect only when the
 * scene is stepped. Driver name, asset root and listener volume are process-wide, so the fixture
 * sets them anew for each test.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/scene/Scene.h"
#include "tests/engine/audio/ToneWav.h"

namespace engine {

namespace {

using audiotest::ToneWav;

// The dummy device plays in real time on the mixer's thread: wait (bounded) for what it does.
bool WaitFor(const std::function<bool()>& condition) {
    // At least three seconds of sleeping (600 times 5 ms) before giving up. The condition is
    // tested ahead of each sleep, so one that already holds costs no wait.
    for (int i = 0; i < 600; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more look, since the condition may have come true during the last sleep.
    return condition();
}

// Gives volumes in channel order, not in the order the sounds were started, so a caller expecting
// different values has to sort them. Passing -1 to Mix_Volume reads the volume without changing
// it.
std::vector<int> VolumesOfPlayingChannels() {
    std::vector<int> volumes;
    for (int channel = 0; channel < AudioSystem::kMixChannels; ++channel)
        if (Mix_Playing(channel)) volumes.push_back(Mix_Volume(channel, -1));
    return volumes;
}

// Assets: a one-second tone, a 50 ms blip and a file that is no sound at all.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        // Has to be set before a device is opened. The final 1 overwrites an existing value, which
        // also undoes the "nonexistent" driver that one of the tests leaves in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        assets_.WriteFile("sfx/tone.wav", ToneWav(1.0));
        assets_.WriteFile("sfx/blip.wav", ToneWav(0.05));
        // Found by name like the others, so what fails is the decoding and not the lookup.
        assets_.WriteFile("sfx/broken.wav", "RIFF, but nothing after it");
        Resources::SetRoot(assets_.Path());
        AudioListener::SetVolume(1);
    }
    ~AudioTest() override {
        Resources::SetRoot({});
        AudioListener::SetVolume(1);
    }

    // The node belongs to scene_, so the reference holds only while that node lives. The node's
    // name matters too: the inactive player's warning is expected to quote "player".
    AudioPlayer& NewPlayer(std::shared_ptr<const AudioClip> clip = nullptr) {
        auto& player = scene_.CreateNode("player")->AddComponent<AudioPlayer>();
        player.SetClip(std::move(clip));
        return player;
    }

    // Members are destroyed in reverse order, so the scene and its players go before the folder
    // their clips came from.
    TemporaryFolder assets_;
    Scene scene_;
};

// The device is open for these tests.
class AudioDeviceTest : public AudioTest {
protected:
    // The base constructor has already chosen the driver and the asset root by the time the device
    // opens. ASSERT macros cannot be used in a constructor, so a failed open is recorded with
    // ADD_FAILURE and the test body still runs.
    AudioDeviceTest() : audio_(std::make_unique<AudioSystem>()) {
        AudioSystem::Open();
        if (!AudioSystem::IsOpen()) ADD_FAILURE() << "the dummy audio driver did not open";
    }

    // A derived class's members are destroyed before its base's, so the AudioSystem goes first and
    // the players in scene_ outlive it. Their teardown has to cope with that.
    std::unique_ptr<AudioSystem> audio_;
};

TEST_F(AudioTest, ClipsAreFoundByNameWithoutExtensionOggFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* asked;
        const char* found;  // nullptr: no clip
    };
    const Case cases[] = {
        {".wav", {"sfx/button.wav"}, "sfx/button", "sfx/button.wav"},
        {".ogg", {"sfx/button.ogg"}, "sfx/button", "sfx/button.ogg"},
        {".ogg before .wav", {"sfx/button.wav", "sfx/button.ogg"}, "sfx/button", "sfx/button.ogg"},
        {"other kinds are not sounds", {"sfx/button.mp3", "sfx/button"}, "sfx/button", nullptr},
        {"a folder of that name is skipped",
         {"sfx/button.ogg/inner.wav", "sfx/button.wav"},
         "sfx/button",
         "sfx/button.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps one case's files from answering the next one's
        // lookup.
        TemporaryFolder folder;
        Resources::SetRoot(folder.Path());
        for (const auto& file : c.files) folder.WriteFile(file, "not decoded: no device is open");
        LogCapture log;
        const auto clip = AudioClip::Load(c.asked);
        if (!c.found) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.asked));
            // With no clip expected there is nothing to inspect, and the checks below would
            // dereference null.
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.asked);
        EXPECT_EQ(clip->File(), folder / c.found);
        EXPECT_EQ(clip->Chunk(), nullptr) << "without a device a clip plays nothing";
    }
}

TEST_F(AudioDeviceTest, ClipsAreDecodedWhileTheDeviceIsOpen) {
    const auto tone = AudioClip::Load("sfx/tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_NE(tone->Chunk(), nullptr);
    EXPECT_NEAR(tone->Length(), 1.0, 0.001);

    // Decoded on the calling thread, a broken file gives no clip at all. In the background the
    // caller already holds the clip by then, so there the failure shows as a null chunk instead.
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("sfx/broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, (assets_ / "sfx/broken.wav").string()));
}

// A WAV file goes to the device's format a slice at a time, and comes out as the mixer's own loader makes
// it: the same length and, within the resampler's rounding, the same samples.
TEST_F(AudioDeviceTest, WavFilesOfEveryLayoutDecodeAsTheMixersOwnLoaderHasThem) {
    const struct {
        const char* name;
        std::uint32_t rate;
        std::uint16_t channels, bits;
        double seconds = 0.5;
    } cases[] = {
        {"the device's own layout", 44100, 2, 16},
        {"mono", 44100, 1, 16},
        {"22050 Hz mono, in slices", 22050, 1, 16, 2.0},
        {"22050 Hz, shorter than a slice of the resampler", 22050, 1, 16, 0.004},
        {"48000 Hz stereo", 48000, 2, 16},
        {"8-bit 11025 Hz", 11025, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so both loaders must read it within the same pass of
        // the loop.
        const auto file = assets_.WriteFile("sfx/layout.wav", ToneWav(c.seconds, c.rate, c.channels, c.bits));
        const auto clip = AudioClip::Load("sfx/layout");
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(clip->Chunk(), nullptr);
        EXPECT_NEAR(clip->Length(), c.seconds, 0.001);
        // The deleter frees the mixer's chunk even when an ASSERT leaves the test early.
        const std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> mixers(Mix_LoadWAV(file.c_str()),
                                                                      Mix_FreeChunk);
        ASSERT_NE(mixers, nullptr);
        EXPECT_EQ(clip->Chunk()->alen, mixers->alen);
        const auto* ours = reinterpret_cast<const std::int16_t*>(clip->Chunk()->abuf);
        const auto* theirs = reinterpret_cast<const std::int16_t*>(mixers->abuf);
        int largest = 0, loudest = 0;
        // alen counts bytes and a sample takes two, hence the halving: half a second at 44100 Hz
        // in 16-bit stereo is 88200 bytes, or 44100 samples over both channels. The smaller length
        // bounds the loop because the EXPECT_EQ on the lengths does not stop the test when they
        // differ.
        for (std::size_t i = 0; i < std::min(clip->Chunk()->alen, mixers->alen) / 2; ++i) {
            largest = std::max(largest, std::abs(ours[i] - theirs[i]));
            loudest = std::max(loudest, std::abs(static_cast<int>(ours[i])));
        }
        EXPECT_LE(largest, 8);
        // Two silent buffers would agree perfectly, so the comparison above means something only
        // if the tone is loud enough to be seen.
        EXPECT_GT(loudest, 2500) << "the tone is there";
    }
}

// A clip decoded on a worker is returned at once; its player counts as playing and starts it with the
// first frame after it is ready. One stopped meanwhile never starts; one that cannot be decoded says so.
TEST_F(AudioDeviceTest, AClipDecodedInTheBackgroundSoundsFromTheFrameAfterItIsReady) {
    constexpr auto kBackground = AudioClip::Decoding::InBackground;
    LogCapture log;
    AudioPlayer& music = NewPlayer(AudioClip::Load("sfx/tone", kBackground));
    AudioPlayer& stopped = NewPlayer(AudioClip::Load("sfx/blip", kBackground));
    AudioPlayer& broken = NewPlayer(AudioClip::Load("sfx/broken", kBackground));
    ASSERT_NE(broken.Clip(), nullptr) << "the file is found; decoding it fails later";
    // Looping keeps the one-second tone from running out while the waits below, which may take
    // longer than that, are going on.
    music.SetLoop(true);
    for (AudioPlayer* player : {&music, &stopped, &broken}) player->Play();
    EXPECT_TRUE(music.IsPlaying());
    // Stopped before any frame is stepped, so its pending start has to be forgotten even though
    // the clip still becomes ready.
    stopped.Stop();

    ASSERT_TRUE(
        WaitFor([&] { return music.Clip()->Ready() && stopped.Clip()->Ready() && broken.Clip()->Ready(); }));
    // Ready only says that the worker is done; this step is what lets the waiting player start its
    // channel.
    scene_.Step(1.0 / 60);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(music.Clip()->Length(), 1.0, 0.001);
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the music sounds";
    ASSERT_TRUE(WaitFor([&] { return music.Time() > 0.05; }));
    EXPECT_FALSE(stopped.IsPlaying());
    EXPECT_EQ(broken.Clip()->Chunk(), nullptr);
    // The capture began before the clips were loaded, so this one error covers the whole run: the
    // broken file is reported once, not again by the player.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, (assets_ / "sfx/broken.wav").string()));
}

// The frame loop's way: no frame waits for SDL_mixer's libraries to load.
TEST_F(AudioTest, OpeningWithoutWaitingLoadsTheMixerFirstAndOpensOnALaterCall) {
    AudioSystem audio;
    AudioSystem::OpenWithoutWaiting();
    EXPECT_FALSE(AudioSystem::IsOpen()) << "the first call only starts the loading";
    // The condition itself calls OpenWithoutWaiting on each poll, because the device is opened
    // inside such a later call and not by the loading alone.
    ASSERT_TRUE(WaitFor([] {
        AudioSystem::OpenWithoutWaiting();
        return AudioSystem::IsOpen();
    }));
}

TEST_F(AudioTest, ADeviceThatFailsToOpenWarnsOnceAndTheGameGoesOnSilent) {
    // Replaces the fixture's dummy driver, so this has to come before the first Open.
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    LogCapture log;
    AudioSystem audio;
    // Loaded and played before the device is asked to open, as the game's start does.
    AudioPlayer& early = NewPlayer(AudioClip::Load("sfx/blip", AudioClip::Decoding::InBackground));
    early.Play();
    AudioSystem::Open();
    // The second attempt fails as well but must not warn again, which the count of one below
    // checks.
    AudioSystem::Open();
    EXPECT_FALSE(AudioSystem::IsOpen());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound"));
    // After the failed open a clip that was waiting for the device counts as ready with a null
    // chunk. Ready therefore means that nothing more is to come, not that there are samples.
    scene_.Step(1.0 / 60);
    EXPECT_TRUE(early.Clip()->Ready());
    EXPECT_EQ(early.Clip()->Chunk(), nullptr);

    const auto tone = AudioClip::Load("sfx/tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->Chunk(), nullptr);
    AudioPlayer& player = NewPlayer(tone);
    player.Play();
    player.PlayOneShot(tone);
    // Without a device both players still report that they play, while their position stays at
    // zero. Code that waits for Time to advance would wait for ever here.
    for (AudioPlayer* p : {&early, &player}) {
        EXPECT_TRUE(p->IsPlaying());
        EXPECT_EQ(p->Time(), 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The game makes its AudioSystem at start and opens the device after its first frame. What was loaded
// and asked to play meanwhile sounds once it opens: a clip decoded now or on a worker, a player that
// played (at the volume in force when it starts); a player paused meanwhile stays silent, and a
// one-shot asked for before the device opened is dropped.
TEST_F(AudioTest, WhatWasAskedBeforeTheDeviceOpenedSoundsOnceItOpens) {
    // Constructing the system opens nothing; it only makes OpensLater true, which is why clips
    // loaded now stay unready instead of settling for silence.
    AudioSystem audio;
    EXPECT_TRUE(AudioSystem::OpensLater());
    const auto tone = AudioClip::Load("sfx/tone");
    AudioPlayer& music = NewPlayer(AudioClip::Load("sfx/tone", AudioClip::Decoding::InBackground));
    AudioPlayer& effect = NewPlayer(tone);
    AudioPlayer& paused = NewPlayer(tone);
    music.SetLoop(true);
    for (AudioPlayer* player : {&music, &effect, &paused}) player->Play();
    // Pausing before the device opens withdraws the pending start, so this player takes no channel
    // later.
    paused.Pause();
    effect.PlayOneShot(tone);
    // Changed after Play on purpose: the channel must start at 0.5 of 128, the 64 expected below,
    // and not at the volume Play was called with.
    music.SetVolume(0.5f);
    EXPECT_FALSE(tone->Ready());
    EXPECT_EQ(tone->Chunk(), nullptr);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(effect.IsPlaying());

    AudioSystem::Open();
    ASSERT_TRUE(AudioSystem::IsOpen());
    EXPECT_FALSE(AudioSystem::OpensLater());
    EXPECT_EQ(Mix_Playing(-1), 0) << "nothing sounds before the next frame";
    scene_.Step(1.0 / 60);
    ASSERT_TRUE(WaitFor([&] { return music.Clip()->Ready(); }));
    // The background clip may have become ready only after the first step, so a second one is
    // needed to be sure that the music has started.
    scene_.Step(1.0 / 60);
    EXPECT_NE(tone->Chunk(), nullptr);
    EXPECT_NEAR(tone->Length(), 1.0, 0.001);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 2) << "the music and the effect's clip; no one-shot, nothing paused";
    std::vector<int> volumes = VolumesOfPlayingChannels();
    // Which player gets the lower channel is not part of the rule, so the volumes are compared in
    // sorted order.
    std::sort(volumes.begin(), volumes.end());
    EXPECT_EQ(volumes, (std::vector<int>{64, 128}));
    EXPECT_TRUE(WaitFor([&] { return music.Time() > 0.05 && effect.Time() > 0.05; }));
}

TEST_F(AudioTest, APlayerKeepsItsStateWithoutADevice) {
    AudioPlayer& player = NewPlayer();
    player.Play();
    EXPECT_FALSE(player.IsPlaying()) << "nothing to play";

    player.SetClip(AudioClip::Load("sfx/tone"));
    player.SetLoop(true);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    player.SetClip(AudioClip::Load("sfx/blip"));
    EXPECT_FALSE(player.IsPlaying()) << "a new clip stops the old one";
    player.Play();
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.Loop());

    // Volumes are clamped to 0 to 1: -0.5 is kept as 0 and 2 as 1. The last pair leaves player and
    // listener at 1, the value the NaN checks below expect to find unchanged.
    for (auto [asked, kept] : {std::pair{-0.5f, 0.f}, {0.25f, 0.25f}, {2.f, 1.f}}) {
        player.SetVolume(asked);
        EXPECT_EQ(player.Volume(), kept) << asked;
        AudioListener::SetVolume(asked);
        EXPECT_EQ(AudioListener::Volume(), kept) << asked;
    }
    LogCapture log;
    // NaN compares false with both bounds, so plain clamping would let it through. It is refused
    // instead, with one warning from each setter.
    player.SetVolume(std::numeric_limits<float>::quiet_NaN());
    AudioListener::SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(player.Volume(), 1.f);
    EXPECT_EQ(AudioListener::Volume(), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    // The copy shares the clip, as the pointers compare equal, and takes over loop flag and
    // volume.
    Node* copy = scene_.Instantiate(player.GetNode());
    const auto* copied = copy->GetComponent<AudioPlayer>();
    EXPECT_EQ(copied->Clip(), player.Clip());
    EXPECT_TRUE(copied->Loop());
    EXPECT_EQ(copied->Volume(), 1.f);
}

TEST_F(AudioTest, AnInactivePlayerRefusesToPlay) {
    AudioPlayer& player = NewPlayer(AudioClip::Load("sfx/tone"));
    player.GetNode().SetActive(false);
    LogCapture log;
    player.Play();
    player.PlayOneShot(player.Clip());
    EXPECT_FALSE(player.IsPlaying());
    // One warning for Play and one for PlayOneShot; neither is refused silently.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"player\" is not active"));
}

TEST_F(AudioDeviceTest, PlayStartsFromTheBeginningAndPauseHoldsThePosition) {
    AudioPlayer& player = NewPlayer(AudioClip::Load("sfx/tone"));
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);
    // Lets the position get well past zero, so that the later check can tell a restart from a
    // resume.
    ASSERT_TRUE(WaitFor([&] { return player.Time() > 0.1; }));

    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    const double pausedAt = player.Time();
    // The dummy device runs in real time, so a position that was not really held would have moved
    // on by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(player.Time(), pausedAt);

    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    // Play after Pause starts over: resuming would give at least pausedAt, while a restart is back
    // near zero.
    EXPECT_LT(player.Time(), pausedAt);
    player.Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(player.Time(), 0);
}

TEST_F(AudioDeviceTest, AClipPlaysOutUnlessItLoops) {
    AudioPlayer& once = NewPlayer(AudioClip::Load("sfx/blip"));
    AudioPlayer& looping = NewPlayer(once.Clip());
    looping.SetLoop(true);
    once.Play();
    looping.Play();
    EXPECT_TRUE(WaitFor([&] { return !once.IsPlaying(); }));
    // Twice the blip's 50 ms on top of the wait above, so the looping player is well past its
    // first end.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_LT(looping.Time(), looping.Clip()->Length()) << "the position wraps round";
}

TEST_F(AudioDeviceTest, OneShotsOverlapEachOtherAndThePlayersClip) {
    const auto tone = AudioClip::Load("sfx/tone");
    AudioPlayer& player = NewPlayer(tone);
    AudioPlayer& other = NewPlayer();
    player.Play();
    player.PlayOneShot(tone);
    player.PlayOneShot(tone);
    other.PlayOneShot(tone);
    // The player's clip, its two one-shots and the other player's one-shot, which needs no clip of
    // its own. Stop below silences the first three.
    EXPECT_EQ(Mix_Playing(-1), 4);

    player.Stop();
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the other player's one-shot is left";
}

TEST_F(AudioDeviceTest, AOneShotWithEveryChannelBusyIsSkipped) {
    const auto tone = AudioClip::Load("sfx/tone");
    AudioPlayer& player = NewPlayer();
    // Mixer channels are split between players' clips and one-shots, so one-shots can fill their
    // share only. The one-second tone keeps the earlier ones sounding until the extra one is asked
    // for.
    constexpr int oneShotChannels = AudioSystem::kMixChannels - AudioSystem::kPlayerChannels;
    for (int i = 0; i < oneShotChannels; ++i) player.PlayOneShot(tone);
    EXPECT_EQ(Mix_Playing(-1), oneShotChannels);

    LogCapture log;
    player.PlayOneShot(tone);
    EXPECT_EQ(Mix_Playing(-1), oneShotChannels);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "busy"));
    // A skipped one-shot is ordinary in a busy scene, so it must not be logged above debug level.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(AudioDeviceTest, EachPlayerHasItsOwnChannelUntilItStops) {
    const auto tone = AudioClip::Load("sfx/tone");
    std::vector<AudioPlayer*> players;
    for (int i = 0; i < AudioSystem::kPlayerChannels; ++i) {
        players.push_back(&NewPlayer(tone));
        players.back()->Play();
    }
    players.front()->Play();  // again: on the channel it has
    EXPECT_EQ(Mix_Playing(-1), AudioSystem::kPlayerChannels);

    AudioPlayer& oneTooMany = NewPlayer(tone);
    LogCapture log;
    oneTooMany.Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "player channels are taken"));
    EXPECT_EQ(Mix_Playing(-1), AudioSystem::kPlayerChannels);

    // Frees one channel. The refused player has to be asked again, and the total stays the same
    // because one sound left and one came.
    players[3]->Stop();
    oneTooMany.Play();
    EXPECT_EQ(Mix_Playing(-1), AudioSystem::kPlayerChannels);
    // The count alone cannot show who sounds; an advancing position proves that the late player
    // got the freed channel.
    EXPECT_TRUE(WaitFor([&] { return oneTooMany.Time() > 0; }));
}

TEST_F(AudioDeviceTest, DeactivatingOrDestroyingAPlayerStopsItsSounds) {
    const auto tone = AudioClip::Load("sfx/tone");
    AudioPlayer& player = NewPlayer(tone);
    player.Play();
    player.PlayOneShot(tone);
    player.GetNode().SetActive(false);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(player.IsPlaying());

    player.GetNode().SetActive(true);
    player.Play();
    player.PlayOneShot(tone);
    player.GetNode().Destroy();
    // From here only the mixer is asked, since the reference to the destroyed player may no longer
    // be valid.
    scene_.EndFrame();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioDeviceTest, EverySoundIsAtThePlayersVolumeTimesTheListeners) {
    struct Case {
        float player;
        float listener;
        int mixer;  // of MIX_MAX_VOLUME 128
    };
    // The mixer's value is 128 times both volumes, so 0.5 and 0.5 give 32, and a zero on either
    // side silences the sound.
    const Case cases[] = {{1, 1, 128}, {0.5f, 1, 64}, {0.5f, 0.5f, 32}, {1, 0, 0}, {0, 1, 0}};
    const auto tone = AudioClip::Load("sfx/tone");
    AudioPlayer& player = NewPlayer(tone);
    player.Play();
    player.PlayOneShot(tone);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << ", listener " << c.listener);
        player.SetVolume(c.player);
        // No frame is stepped before the check, so a change of either volume has to reach sounds
        // already playing at once, the one-shot included.
        AudioListener::SetVolume(c.listener);
        EXPECT_EQ(VolumesOfPlayingChannels(), (std::vector<int>{c.mixer, c.mixer}));
    }

    // The last case left the player at 0. The two running sounds must come back up to 64 and the
    // new one-shot must join them there.
    player.SetVolume(0.5f);
    AudioListener::SetVolume(1);
    player.PlayOneShot(tone);  // starts at the volume in force
    EXPECT_EQ(VolumesOfPlayingChannels(), (std::vector<int>{64, 64, 64}));
}

}  // namespace
}  // namespace engine
