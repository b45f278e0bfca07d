#include "engine/ui/ParticleEffect.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/input/Camera.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr int kDotPixels = 32;
constexpr int kLargestSizedDot = 128;  // pixels; larger dots are the dot picture stretched
constexpr float kCoreSize = 0.45f;     // of the dot's size
constexpr float kTrailShrink = 0.5f;   // the oldest trail copy's size, relative to the dot's
// Keeps the division of age by lifetime in Fill away from zero.
constexpr float kShortestLifetime = 1e-3f;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A white disc whose alpha falls smoothly from the centre to nothing at the rim.
SDL_Surface* MakeDotSurface() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kDotPixels, kDotPixels, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("ParticleEffect: cannot make the dot picture: {}", SDL_GetError());
        return nullptr;
    }
    constexpr float kRadius = kDotPixels / 2.f;
    for (int y = 0; y < kDotPixels; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < kDotPixels; ++x) {
            const float dx = (x + 0.5f - kRadius) / kRadius, dy = (y + 0.5f - kRadius) / kRadius;
            const float falloff = std::max(0.f, 1 - (dx * dx + dy * dy));
            Uint8* pixel = row + x * 4;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<Uint8>(std::lround(falloff * falloff * 255));
        }
    }
    return surface;
}

// The dot picture, and copies of it at whole sizes in pixels, each made the first time a dot is drawn at
// that size: on a software renderer a dot drawn at its own size is a plain copy, blended far faster than a
// stretched picture. A copy is made by the same linear scaling SDL gives a stretched draw, so the dots look
// as they did stretched. Made again for a new device or after a renderer reset.
class DotPictures {
public:
    // The dot picture of `pixels` × `pixels`, or the one to stretch for sizes that have none.
    const Texture* Get(RenderDevice& device, int pixels) {
        if (generation_ != device.TextureGeneration()) {
            generation_ = device.TextureGeneration();
            sized_.clear();
            if (!surface_) surface_.reset(MakeDotSurface());
            dot_ = surface_ ? device.CreateTexture(surface_.get()) : nullptr;
        }
        if (!surface_ || pixels < 1 || pixels > kLargestSizedDot) return dot_.get();
        if (sized_.size() <= static_cast<std::size_t>(pixels)) sized_.resize(kLargestSizedDot + 1);
        std::unique_ptr<Texture>& sized = sized_[static_cast<std::size_t>(pixels)];
        if (!sized) sized = Scaled(device, pixels);
        return sized ? sized.get() : dot_.get();
    }

private:
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };

    std::unique_ptr<Texture> Scaled(RenderDevice& device, int pixels) const {
        const std::unique_ptr<SDL_Surface, FreeSurface> scaled(
            SDL_CreateRGBSurfaceWithFormat(0, pixels, pixels, 32, surface_->format->format));
        if (!scaled || SDL_SoftStretchLinear(surface_.get(), nullptr, scaled.get(), nullptr) != 0) {
            Log::Error("ParticleEffect: cannot make a {}-pixel dot: {}", pixels, SDL_GetError());
            return nullptr;
        }
        return device.CreateTexture(scaled.get());
    }

    std::uint64_t generation_ = 0;
    std::unique_ptr<SDL_Surface, FreeSurface> surface_;
    std::unique_ptr<Texture> dot_;
    std::vector<std::unique_ptr<Texture>> sized_;  // by size in pixels
};

// Where the particle was `back` trail points ago; 0 is where it is now.
Vec3 PathPoint(const ParticleEffect::Particle& p, int back) {
    if (back == 0) return p.position;
    // Adding kMaxTrail keeps the index from going negative: with trailHead 1, three points back is
    // (1 − 2 + 8) % 8 = slot 7. `back` must not exceed the particle's trailCount, or the slot
    // holds no recorded point.
    const int slot = (p.trailHead - (back - 1) + ParticleEffect::kMaxTrail) % ParticleEffect::kMaxTrail;
    return p.trail[static_cast<std::size_t>(slot)];
}

// Adds the dot at its size in whole pixels, where it has a picture of that size. `pixelsPerUnit` is 0 when
// the dots are not drawn square on the screen.
void AddDot(DrawList& list, RenderDevice& device, DotPictures& pictures, float pixelsPerUnit, Vec3 centre,
            float size, Color tint) {
    if (tint.a * 255 < 0.5f) return;  // rounds to nothing, whatever alpha the widget inherits
    const Texture* picture = nullptr;
    if (pixelsPerUnit > 0) {
        const long pixels = std::lround(size * pixelsPerUnit);
        if (pixels == 0) return;  // smaller than half a pixel
        if (pixels <= kLargestSizedDot) {
            picture = pictures.Get(device, static_cast<int>(pixels));
            size = static_cast<float>(pixels) / pixelsPerUnit;
        }
    }
    if (!picture) picture = pictures.Get(device, 0);
    if (!picture) return;
    list.Add({picture, {centre.x - size / 2, centre.y - size / 2, size, size}, {}, tint});
}

DotPictures& Pictures() {
    static DotPictures pictures;
    return pictures;
}

}  // namespace

void ParticleEffect::Play() {
    // Set before enabling so that OnEnable sees it. Restart clears it, which keeps the last line
    // from starting the effect a second time; on an inactive node it stays set until OnEnable
    // runs.
    run_.playPending = true;
    if (!Enabled()) SetEnabled(true);  // OnEnable starts it when the effect becomes live
    if (IsActiveAndEnabled() && run_.playPending) Restart();
}

void ParticleEffect::Stop() {
    run_.emitting = false;
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) run_.playPending = true;
    if (run_.playPending) Restart();
}

void ParticleEffect::OnDisable() {
    // Clearing a vector keeps its storage. A pending play is left alone here.
    run_.particles.clear();
    run_.emitting = false;
}

void ParticleEffect::Update() {
    Advance(static_cast<float>(GetScene().GetClock().DeltaTime()));
    if (!IsAlive()) Finish();
}

void ParticleEffect::Restart() {
    run_.playPending = false;
    run_.random = Random::Generator()();
    // The capacity must be set before the burst, because Emit stops at it.
    run_.capacity = Capacity();
    run_.particles.clear();
    run_.particles.reserve(run_.capacity);
    run_.cycleTime = 0;
    run_.owedEmissions = 0;
    run_.emitting = true;
    Emit(burstCount);
    // A one-shot burst has nothing more to emit.
    if (!loop && (duration <= 0 || emissionRate <= 0)) run_.emitting = false;
}

std::size_t ParticleEffect::Capacity() const {
    const float longest = std::max({minLifetime, maxLifetime, kShortestLifetime});
    // Looping bursts overlap when particles outlive a cycle.
    const float cycles = loop && duration > 0 ? std::ceil(longest / duration) + 1 : 1;
    // The most particles that can overlap, plus one for rounding. Looping with a burst of 30, a
    // rate of 10, a cycle of 1 s and lifetimes up to 1.5 s gives 3 cycles: 30 × 3 + 15 + 1 = 106.
    const float most = static_cast<float>(std::max(burstCount, 0)) * cycles +
                       std::ceil(std::max(emissionRate, 0.f) * longest) + 1;
    if (most > kMaxParticles) {
        Log::Warning("ParticleEffect on '{}': the settings keep up to {} particles alive; only {} are drawn",
                     GetNode().Name(), most, kMaxParticles);
        return kMaxParticles;
    }
    return static_cast<std::size_t>(most);
}

// Launches up to `count` particles from the local origin and drops those beyond the capacity. The
// order of the random draws is part of the result: a draw added or moved changes every later value
// for the same seed.
void ParticleEffect::Emit(int count) {
    const float degrees = std::numbers::pi_v<float> / 180;
    for (int i = 0; i < count && run_.particles.size() < run_.capacity; ++i) {
        Particle& particle = run_.particles.emplace_back();
        // The random value is centred on zero, so direction 90 with a spread of 60 gives angles
        // from 60 to 120 degrees.
        const float angle = (direction + (RandomValue() - 0.5f) * spreadAngle) * degrees;
        const float speed = RandomRange(minSpeed, maxSpeed);
        particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        particle.lifetime = std::max(RandomRange(minLifetime, maxLifetime), kShortestLifetime);
        particle.size = RandomRange(minSize, maxSize);
        if (!palette.empty()) {
            const auto pick = static_cast<std::size_t>(RandomValue() * static_cast<float>(palette.size()));
            // The limit guards the index should the product round up to the palette's size.
            particle.startColor = palette[std::min(pick, palette.size() - 1)];
        }
    }
}

void ParticleEffect::Advance(float seconds) {
    if (seconds <= 0) return;  // paused
    // The exponential makes damping independent of the frame rate: two half steps multiply to the
    // same factor as one whole step.
    const float damping = drag > 0 ? std::exp(-drag * seconds) : 1;
    auto& particles = run_.particles;
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put so that the moved particle gets its own step.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        if (trailLength > 0 && (p.sinceTrailPoint += seconds) >= trailSpacing) {
            // At most one point is recorded per step. The remainder carries over: 0.04 s at a
            // spacing of 1/60 leaves about 0.007 s.
            p.sinceTrailPoint = trailSpacing > 0 ? std::fmod(p.sinceTrailPoint, trailSpacing) : 0;
            p.trailHead = (p.trailHead + 1) % kMaxTrail;
            p.trail[static_cast<std::size_t>(p.trailHead)] = p.position;  // the trail lies behind the dot
            p.trailCount = std::min(p.trailCount + 1, kMaxTrail);
        }
        p.velocity.y -= gravity * seconds;
        // Velocity changes before position, so this step's gravity and drag already act on the
        // move below.
        p.velocity = p.velocity * damping;
        p.position = p.position + p.velocity * seconds;
        ++i;
    }

    // Emission comes after the movement, so new particles are first drawn at the origin with age
    // 0.
    if (!run_.emitting) return;
    run_.cycleTime += seconds;
    run_.owedEmissions += std::max(emissionRate, 0.f) * seconds;
    if (run_.cycleTime >= duration) {
        if (loop && duration > 0) {
            // Keeps the overshoot so that cycles do not drift; a step longer than several cycles
            // still starts one burst.
            run_.cycleTime = std::fmod(run_.cycleTime, duration);
            Emit(burstCount);
        } else {
            run_.emitting = false;
        }
    }
    // Only whole particles are emitted and the fraction waits. At 1.5 per frame the counts
    // alternate between 1 and 2. What is owed from a cycle's last step is still emitted after
    // emitting was switched off above.
    const int due = static_cast<int>(run_.owedEmissions);
    run_.owedEmissions -= static_cast<float>(due);
    Emit(due);
}

void ParticleEffect::Finish() {
    // Disabling clears the particles through OnDisable. Update touches nothing after this call,
    // since the node may be on its way out.
    SetEnabled(false);
    if (destroyWhenDone) GetNode().Destroy();
}

// SplitMix64: small, fast and the same on every platform.
float ParticleEffect::RandomValue() {
    std::uint64_t z = (run_.random += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is just below 1 and does not
    // round up to it.
    return static_cast<float>(z >> 40) / static_cast<float>(std::uint64_t{1} << 24);  // [0, 1)
}

void ParticleEffect::Fill(DrawList& list, RenderDevice* device) {
    if (!device || run_.particles.empty()) return;
    DotPictures& pictures = Pictures();
    // Device pixels per local unit, where the node is scaled alike on both axes and the renderer draws in
    // software (a GPU stretches the one picture for free, and draws the dots of one picture in one batch).
    const Camera* camera = Camera::Main();
    const Vec3 scale = GetNode().LossyScale();
    const bool square = std::abs(std::abs(scale.x) - std::abs(scale.y)) <= 1e-4f * std::abs(scale.x);
    const float pixelsPerUnit =
        camera && square && device->PictureIsScreen() ? camera->PixelsPerUnit() * std::abs(scale.x) : 0;
    const int trail = std::clamp(trailLength, 0, kMaxTrail);
    const Color white{1, 1, 1, 1};
    for (const Particle& p : run_.particles) {
        const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const Color tint = Multiply(Color::Lerp(p.startColor, Multiply(p.startColor, endTint), life), color);
        const float size = p.size * std::lerp(1.f, endSizeScale, life);
        // Oldest copy first, so newer ones and the dot lie on top. Each step back along the path gets a
        // second copy halfway to the next newer point, so a fast particle draws a streak, not beads.
        for (int k = std::min(p.trailCount, trail); k >= 1; --k) {
            for (const float half : {0.f, 0.5f}) {
                const float along = (static_cast<float>(k) - half) / static_cast<float>(trail + 1);
                Color faded = tint;
                faded.a *= 1 - along;
                AddDot(list, *device, pictures, pixelsPerUnit,
                       Vec3::Lerp(PathPoint(p, k), PathPoint(p, k - 1), half),
                       size * (1 - kTrailShrink * along), faded);
            }
        }
        AddDot(list, *device, pictures, pixelsPerUnit, p.position, size, tint);
        if (coreWhiteness > 0) {
            Color core = Color::Lerp(tint, white, coreWhiteness);
            core.a = tint.a;
            AddDot(list, *device, pictures, pixelsPerUnit, p.position, size * kCoreSize, core);
        }
    }
}

}  // namespace engine
