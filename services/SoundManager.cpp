#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/AudioListener.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeName.h"

namespace {

constexpr std::string_view kMountName = "[KORVALEN]";
constexpr std::string_view kMuteKey = "Mute";
constexpr std::string_view kMusicOnKey = "MusicOn";
constexpr std::string_view kMusicVolumeKey = "MusicVolume";
constexpr std::string_view kSoundVolumeKey = "SoundVolume";

constexpr double kStepSeconds = 0.1;
// Frame times are sums of frame steps, so they miss multiples of 0.1 s by rounding: a step is due a hair
// early rather than a whole frame late.
constexpr double kStepTolerance = 1e-6;
constexpr float kMostSteps = 1e9f;  // keeps the count inside an int, whatever fade time comes in

// The whole number of 0.1 s steps in `duration`, counted in float as the fade times are given.
int StepCount(float duration) {
    const float steps = duration / static_cast<float>(kStepSeconds);
    return steps >= 1 ? static_cast<int>(std::min(steps, kMostSteps)) : 0;
}

// A stored volume out of 0..1 (a store edited by hand) is brought inside it.
float StoredVolume(std::string_view key, float fallback) {
    const float stored = engine::Prefs().GetFloat(key, fallback);
    if (stored >= 0 && stored <= 1) return stored;
    engine::Log::Warning("SoundManager: preference \"{}\" holds {}, outside 0 to 1", key, stored);
    return std::clamp(stored, 0.f, 1.f);
}

void StoreVolume(std::string_view key, float volume) {
    if (std::isnan(volume)) {
        engine::Log::Warning("SoundManager: a volume that is no number for \"{}\" is not stored", key);
        return;
    }
    engine::Prefs().SetFloat(key, std::clamp(volume, 0.f, 1.f));
}

}  // namespace

void SoundManager::PlaySFX(const std::string& name) {
    PlaySFX(GetClip(name));
}

void SoundManager::PlaySFX(std::shared_ptr<const engine::AudioClip> clip) {
    SoundManager* manager = Instance();
    if (!manager || !manager->sfx) return;
    manager->sfx->SetVolume(soundVolume());
    manager->sfx->PlayOneShot(std::move(clip));
}

void SoundManager::PlayBGM(const std::string& name, float fadeTime) {
    SoundManager* manager = Instance();
    if (!manager || !manager->bgm) return;
    engine::AudioPlayer& music = *manager->bgm;
    bgmPlayingClip_ = name;
    // A track is long to decode and fades in from silence: it starts a few frames late rather than
    // holding up the frame that asked for it.
    music.SetClip(GetClip(name, engine::AudioClip::Decoding::InBackground));
    music.SetLoop(true);
    // The volume is set before the clip starts, so it never sounds for a moment at the old volume.
    if (fadeTime == 0)
        music.SetVolume(musicVolume());
    else
        manager->StartSequence(FadeSound(manager->bgm, 0, musicVolume(), fadeTime));
    music.Play();
}

void SoundManager::StopBGM(float fadeTime) {
    SoundManager* manager = Instance();
    if (!manager || !manager->bgm) return;
    engine::AudioPlayer& music = *manager->bgm;
    if (fadeTime == 0)
        music.Pause();
    else
        manager->StartSequence(FadeSound(manager->bgm, music.Volume(), 0, fadeTime));
}

std::shared_ptr<const engine::AudioClip> SoundManager::GetClip(const std::string& name,
                                                               engine::AudioClip::Decoding decoding) {
    auto found = clips.find(name);
    if (found == clips.end()) found = clips.emplace(name, engine::AudioClip::Load(name, decoding)).first;
    return found->second;
}

bool SoundManager::isMute() {
    return engine::Prefs().GetInt(kMuteKey, 0) == 1;
}

void SoundManager::isMute(bool mute) {
    engine::Prefs().SetInt(kMuteKey, mute ? 1 : 0);
    engine::AudioListener::SetVolume(mute ? 0.f : 1.f);
}

bool SoundManager::musicOn() {
    return engine::Prefs().GetInt(kMusicOnKey, 1) != 0;
}

void SoundManager::musicOn(bool on) {
    engine::Prefs().SetInt(kMusicOnKey, on ? 1 : 0);
    if (on)
        StartMusic();
    else
        StopBGM(0);
}

void SoundManager::StartMusic() {
    if (!musicOn()) return;
    SoundManager* manager = Instance();
    if (!manager || !manager->bgm) return;
    if (manager->bgm->IsPlaying() && bgmPlayingClip_ == kMusic) return;
    PlayBGM(kMusic, 1.0f);
}

float SoundManager::musicVolume() {
    return StoredVolume(kMusicVolumeKey, kDefaultMusicVolume);
}

void SoundManager::musicVolume(float volume) {
    StoreVolume(kMusicVolumeKey, volume);
    if (SoundManager* manager = instance.Get(); manager && manager->bgm && manager->bgm->IsPlaying())
        manager->bgm->SetVolume(musicVolume());
}

float SoundManager::soundVolume() {
    return StoredVolume(kSoundVolumeKey, kDefaultSoundVolume);
}

void SoundManager::soundVolume(float volume) {
    StoreVolume(kSoundVolumeKey, volume);
}

void SoundManager::ResetForTests() {
    instance.Reset();
    clips.clear();
    bgmPlayingClip_.clear();
}

void SoundManager::Start() {
    StartUp();
}

SoundManager* SoundManager::Instance() {
    if (SoundManager* existing = instance.Get()) return existing;
    if (!engine::Scene::HasCurrent()) {
        engine::Log::Error("SoundManager: there is no scene to live in, so nothing plays");
        return nullptr;
    }
    engine::Scene& scene = engine::Scene::Current();
    engine::Node* mount = scene.Find(kMountName);
    if (!mount) mount = scene.CreateNode(std::string(kMountName));
    engine::Node* node = mount->CreateChild(std::string(engine::TypeName<SoundManager>()));
    auto& created = node->AddComponent<SoundManager>();
    // Start comes only with the next frame, and the call that made the component must sound already.
    created.StartUp();
    return &created;
}

void SoundManager::StartUp() {
    instance = this;
    engine::AudioListener::SetVolume(isMute() ? 0.f : 1.f);
    if (!bgm) bgm = &GetNode().AddComponent<engine::AudioPlayer>();
    if (!sfx) sfx = &GetNode().AddComponent<engine::AudioPlayer>();
}

// Sets `from`, then adds one step at once and one every 0.1 s after it, relative to the volume the player
// has then (two fades on one player add up); the last step lands on `to`. The steps keep to the fade's
// start, so frames that are not a multiple of 0.1 s do not stretch the fade. A fade too short for one
// step goes to `to` at once.
engine::Sequence SoundManager::FadeSound(engine::Ref<engine::AudioPlayer> source, float from, float to,
                                         float duration) {
    if (!source) co_return;
    source->SetVolume(from);
    const int steps = StepCount(duration);
    if (steps == 0) {
        source->SetVolume(to);
        co_return;
    }
    const float stepSize = (to - from) / static_cast<float>(steps);
    const engine::Clock& clock = source->GetScene().GetClock();
    const double begin = clock.Time();
    for (int done = 1; done <= steps; ++done) {
        source->SetVolume(source->Volume() + stepSize);
        const double due = begin + done * kStepSeconds;
        co_await engine::WaitSeconds{due - clock.Time() - kStepTolerance};
        if (!source) co_return;
    }
}
