#pragma once
// AudioPlayer: a component that plays its clip, looping or once, and one-shots that overlap it.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

// Music is a looping player. Everything a player sounds is scaled by its volume times the listener's
// (AudioListener). The player keeps its state (clip, volume, loop, playing) whether or not a device is
// open, so the rules built on it hold, and can be tested, without one. Deactivating its node or
// destroying it stops everything it sounds. Main thread only.
class AudioPlayer : public Component {
public:
    AudioPlayer() = default;
    // A copy takes the settings (clip, volume, loop), not what is playing.
    AudioPlayer(const AudioPlayer& other);
    ~AudioPlayer() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return volume_; }
    // Clamped to 0–1, applied at once to the clip and the one-shots playing. NaN is refused (a warning).
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }

    // From Play until Pause or Stop, or until a clip that does not loop has played out (with a device).
    bool IsPlaying() const;
    // Seconds into the clip as the mixer plays it, pauses excluded; 0 when stopped or without a device.
    double Time() const;

    // Plays the clip from its beginning on the player's own channel, whatever it was doing. Refused, with
    // a warning, while the player is not active; nothing happens without a clip. A clip still decoding
    // in the background, or waiting for the device to open, starts sounding with the first frame after
    // it is ready; the player counts as playing meanwhile.
    void Play();
    // Holds the clip where it is; the next Play starts it from the beginning again.
    void Pause();
    // Stops the clip and the one-shots.
    void Stop();
    // Plays `clip` once, over whatever the player sounds already; one-shots never cut each other. Skipped
    // when every one-shot channel is busy, and before the device opens.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip);

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool RefusedWhileInactive(const char* what) const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playing_ = false;   // asked to play, and neither paused nor stopped since
    bool sounding_ = false;  // the mixer started the clip at the last Play
    bool waiting_ = false;   // Play came while the clip was still decoding
};

}  // namespace engine
