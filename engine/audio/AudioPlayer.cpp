/*
 * Turns play and stop requests into AudioSystem calls, with flags that keep what was asked apart
 * from what the mixer sounds. Play starts a ready clip at once; otherwise the clip waits and
 * Update starts it once ready. Stopping, disabling or destroying the player silences its one-shots
 * too.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"

namespace engine {

AudioPlayer::AudioPlayer(const AudioPlayer& other)
    : Component(other), clip_(other.clip_), volume_(other.volume_), loop_(other.loop_) {}

AudioPlayer::~AudioPlayer() {
    // The device observes its players: it must forget this one before it is gone.
    AudioSystem::StopOwn(*this);
    AudioSystem::StopOneShots(*this);
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == clip_) return;
    AudioSystem::StopOwn(*this);
    playing_ = sounding_ = waiting_ = false;
    clip_ = std::move(clip);
}

void AudioPlayer::SetVolume(float volume) {
    // std::clamp would let NaN through, as its comparisons are all false.
    if (std::isnan(volume)) {
        Log::Warning("AudioPlayer on \"{}\": volume NaN refused; it stays {}", GetNode().Name(), volume_);
        return;
    }
    volume_ = std::clamp(volume, 0.f, 1.f);
    AudioSystem::ApplyVolume(*this);
}

bool AudioPlayer::IsPlaying() const {
    // With no channel sounding, the request alone decides, so a looping or one-time clip counts as
    // playing until paused or stopped.
    return playing_ && (!sounding_ || AudioSystem::OwnIsPlaying(*this));
}

double AudioPlayer::Time() const {
    if (!sounding_ || !clip_ || clip_->Length() <= 0) return 0;
    // A clip that does not loop stops at its end, so only a looping one wraps here.
    return std::fmod(AudioSystem::OwnPlayedSeconds(*this), clip_->Length());
}

void AudioPlayer::Play() {
    if (!clip_ || RefusedWhileInactive("Play")) return;
    playing_ = true;
    waiting_ = !clip_->Ready();
    if (waiting_) AudioSystem::StopOwn(*this);
    sounding_ = !waiting_ && AudioSystem::PlayOwn(*this, *clip_, loop_);
}

void AudioPlayer::Update() {
    // waiting_ implies a clip: Play sets it only with one, and SetClip clears it.
    if (!waiting_ || !clip_->Ready()) return;
    waiting_ = false;
    sounding_ = AudioSystem::PlayOwn(*this, *clip_, loop_);
}

void AudioPlayer::Pause() {
    // sounding_ stays set, so Time still reports the held position.
    playing_ = waiting_ = false;
    AudioSystem::PauseOwn(*this);
}

void AudioPlayer::Stop() {
    playing_ = sounding_ = waiting_ = false;
    AudioSystem::StopOwn(*this);
    AudioSystem::StopOneShots(*this);
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip) {
    if (!clip || RefusedWhileInactive("PlayOneShot")) return;
    AudioSystem::PlayOneShot(*this, std::move(clip));
}

void AudioPlayer::OnDisable() {
    Stop();
}

bool AudioPlayer::RefusedWhileInactive(const char* what) const {
    if (IsActiveAndEnabled()) return false;
    Log::Warning("AudioPlayer on \"{}\" is not active: {} ignored", GetNode().Name(), what);
    return true;
}

}  // namespace engine
