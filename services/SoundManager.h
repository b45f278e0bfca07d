#pragma once
// SoundManager: plays the game's effects and its one looping music track, and keeps the mute switch.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

// Static from the callers' side. The first call that needs to sound makes the component, on a node named
// "SoundManager" under "[KORVALEN]" (found by name, or made); a SoundManager placed in a scene by hand
// becomes the instance when it starts, the same way. Its node carries two players: the music's, then the
// effects'. Clips are cached by path for the life of the process, a path without a clip too. Main thread
// only; calls that need the component while no scene exists are logged and play nothing.
class SoundManager : public engine::Component {
public:
    // The game's own looping track, started by StartMusic.
    static constexpr const char* kMusic = "sfx/music";
    static constexpr float kDefaultMusicVolume = 1;
    static constexpr float kDefaultSoundVolume = 1;

    // Plays the clip at resource path `name` (or the given clip) once, over any effect still sounding.
    static void PlaySFX(const std::string& name);
    static void PlaySFX(std::shared_ptr<const engine::AudioClip> clip);
    // Starts the looping music `name` from its beginning, fading in over `fadeTime` seconds (0: none).
    // The track is decoded in the background on its first use and sounds from the frame it is ready.
    static void PlayBGM(const std::string& name, float fadeTime);
    // Pauses the music at once (0), or fades it out over `fadeTime` seconds; it then keeps running at
    // volume 0.
    static void StopBGM(float fadeTime);
    // The clip at resource path `name`, loaded (decoded as `decoding` says) on first request; null, and
    // never looked up again, when the assets have none.
    static std::shared_ptr<const engine::AudioClip> GetClip(
        const std::string& name, engine::AudioClip::Decoding decoding = engine::AudioClip::Decoding::Now);

    // Preference "Mute": muted only when it holds 1. Setting it stores it and sets the listener volume to 0
    // (muted) or 1 at once, for music and effects alike.
    static bool isMute();
    static void isMute(bool mute);

    // Preference "MusicOn": on unless it holds 0. Switching it stores it and starts the game's track
    // (StartMusic) or pauses the music.
    static bool musicOn();
    static void musicOn(bool on);
    // Starts the game's track when the music is on; nothing when it is off or already playing.
    static void StartMusic();

    // Preferences "MusicVolume" and "SoundVolume", from 0 to 1 (a stored value outside is brought
    // inside): the volumes music and effects play at, under the mute switch. Setting one stores it and
    // applies it at once to the music playing.
    static float musicVolume();
    static void musicVolume(float volume);
    static float soundVolume();
    static void soundVolume(float volume);

    // The path of the music last started; empty before.
    static const std::string& bgmPlayingClip() { return bgmPlayingClip_; }

    // Tests only: forget the instance, the clip cache and the music path.
    static void ResetForTests();

protected:
    void Start() override;

private:
    // The component, made on first need; null when there is no scene to put it in.
    static SoundManager* Instance();
    // Becomes the instance, sets the listener volume from the mute switch and adds the players.
    void StartUp();
    // Moves the player's volume from `from` to `to` in steps of 0.1 s of game time; see the .cpp.
    static engine::Sequence FadeSound(engine::Ref<engine::AudioPlayer> source, float from, float to,
                                      float duration);

    static inline engine::Ref<SoundManager> instance;
    static inline std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips;
    static inline std::string bgmPlayingClip_;

    engine::Ref<engine::AudioPlayer> bgm;
    engine::Ref<engine::AudioPlayer> sfx;
};
