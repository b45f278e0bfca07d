#pragma once
// AudioSystem: the sound device and its mixer channels, opened once the first frame is on the screen.

#include <memory>

namespace engine {

class AudioClip;
class AudioPlayer;

// The app makes one AudioSystem at start-up and keeps it until exit. Making it opens nothing: the frame
// loop calls Open once the first frame is presented, so neither the mixer's library nor the device holds
// up the start. Until then clips load undecoded and are decoded when it opens, and players asked to play
// wait for it (see AudioClip and AudioPlayer). A device that fails to open (no sound card, a bad
// SDL_AUDIODRIVER) logs one warning, a missing SDL_mixer one error naming it, and the game goes on silent:
// clips then load without samples and players keep their state but sound nothing. Main thread only; the
// mixer's own thread only ever touches the play counters.
//
// Channels 0 to kPlayerChannels − 1 each carry one player's own clip (held from its Play to its Stop);
// the rest carry one-shots, taken first come first served.
class AudioSystem {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kOutputChannels = 2;
    static constexpr int kBufferSamples = 1024;  // about 23 ms: short enough for effects to feel immediate
    static constexpr int kMixChannels = 24;
    static constexpr int kPlayerChannels = 8;

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens SDL_mixer, the audio driver and the device for the AudioSystem that lives; later calls, and
    // calls while none lives, do nothing.
    static void Open();
    // Open for the frame loop, which calls it once a frame from the first frame on the screen: the first
    // call starts loading SDL_mixer on a worker thread (its libraries take milliseconds to load, which
    // would all land on one frame), and the first call after it has loaded opens as Open does.
    static void OpenWithoutWaiting();

    // For the end of the process: halts every channel and leaves the device to the process's exit, so
    // that destroying this object does not wait on the mixer's thread (SDL lets a closing device play
    // out two buffers first). SDL_Quit would close it all the same, so it must not be called after this.
    void LeaveOpenForExit();
    // True once LeaveOpenForExit left a device open.
    static bool LeftOpenForExit();

    static bool IsOpen();
    // True from the making of the AudioSystem until its Open: what is asked of the sound meanwhile waits.
    static bool OpensLater();
    // Bytes of decoded sound per second in the device's format; 0 while closed.
    static int BytesPerSecond();

private:
    friend class AudioPlayer;
    friend class AudioListener;

    // --- A player's own clip, on its player channel -------------------------------------------------
    // Starts the clip from its beginning; false when nothing sounds (closed, no samples, no free channel).
    static bool PlayOwn(const AudioPlayer& player, const AudioClip& clip, bool loop);
    static void PauseOwn(const AudioPlayer& player);
    // Halts the clip and frees the player channel.
    static void StopOwn(const AudioPlayer& player);
    // False once the clip has played out or the device has closed.
    static bool OwnIsPlaying(const AudioPlayer& player);
    // Seconds of the clip the mixer has played since PlayOwn, pauses excluded (not wrapped for loops).
    static double OwnPlayedSeconds(const AudioPlayer& player);

    // --- One-shots ----------------------------------------------------------------------------------
    // Plays the clip once on a free one-shot channel, keeping the clip alive while it sounds. With every
    // one-shot channel busy the sound is skipped (a debug line).
    static void PlayOneShot(const AudioPlayer& player, std::shared_ptr<const AudioClip> clip);
    static void StopOneShots(const AudioPlayer& player);

    // --- Volume -------------------------------------------------------------------------------------
    // The mixer volume of every channel the player sounds on becomes its volume times the listener's.
    static void ApplyVolume(const AudioPlayer& player);
    static void ApplyVolumes();

    bool ownsDevice_ = false;  // false for a second AudioSystem made while the first lives
};

}  // namespace engine
