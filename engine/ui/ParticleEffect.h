#pragma once
// ParticleEffect: a widget that emits, moves and draws many small glowing dots with fading trails.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/ui/Widget.h"

namespace engine {

// Particles live in the node's local units (the node's transform moves, scales and turns the whole
// effect) and run on the scene clock's scaled game time, so a paused game pauses them.
//
// An effect plays in cycles of `duration` seconds: each cycle starts with `burstCount` particles and
// emits `emissionRate` more per second until it ends; a looping effect starts the next cycle, a one-shot
// one stops emitting. Once a one-shot effect has nothing left alive it disables itself (no per-frame
// work) and, with destroyWhenDone, destroys its node. Disabling an effect clears its particles.
//
// Each particle draws as a soft dot (size and colour over its life, from its start colour to that colour
// times endTint), with a whiter core, after `trailLength` fainter, smaller copies along its recent path.
// Colours multiply with the widget's colour. The drawer blends by alpha, so brightness comes from light
// colours and overlapping dots.
//
// Randomness comes from a generator of the effect's own, seeded from engine::Random at each Play: the
// game's random sequence moves by one draw per play, however many particles there are. Storage for the
// most particles the settings can have alive at once is reserved at Play; an emission beyond it is
// dropped, so a running effect never allocates. A copy starts without particles.
class ParticleEffect : public Widget {
public:
    static constexpr int kMaxTrail = 8;
    static constexpr int kMaxParticles = 4096;

    struct Particle {
        Vec3 position;  // local units; z unused
        Vec3 velocity;  // local units per second
        float age = 0;
        float lifetime = 1;
        float size = 1;  // the diameter at birth
        Color startColor;
        std::array<Vec3, kMaxTrail> trail{};  // recent positions, a ring, newest at trailHead
        int trailHead = 0;
        int trailCount = 0;
        float sinceTrailPoint = 0;
    };

    // --- Emission ----------------------------------------------------------------------------------
    int burstCount = 30;
    float emissionRate = 0;  // particles per second during a cycle
    float duration = 1;      // seconds per cycle
    bool loop = false;
    bool playOnEnable = false;  // templates set it, so their copies play as they go live
    bool destroyWhenDone = false;

    // --- Launch ------------------------------------------------------------------------------------
    float direction = 90;                  // degrees from +x, counter-clockwise: 90 is straight up
    float spreadAngle = 360;               // the width of the cone around `direction`, degrees
    float minSpeed = 100, maxSpeed = 200;  // local units per second
    float minLifetime = 0.8f, maxLifetime = 1.2f;

    // --- Motion ------------------------------------------------------------------------------------
    float gravity = 0;  // local units per second², towards −y
    float drag = 0;     // per second: with no gravity a velocity falls to e^(−drag·t) of itself

    // --- Look --------------------------------------------------------------------------------------
    float minSize = 10, maxSize = 10;     // local units
    float endSizeScale = 0.3f;            // the size at the end of life, relative to the size at birth
    std::vector<Color> palette{Color{}};  // each particle starts with one of these (repeat one to favour it)
    Color endTint{1, 1, 1, 0};            // the colour at the end of life is the start colour times this
    float coreWhiteness = 0.6f;           // how white the core dot is; 0 draws no core
    int trailLength = 0;                  // fading copies along the path, up to kMaxTrail
    float trailSpacing = 1.f / 60;        // seconds between the trail's points

    // Starts a new cycle from scratch (particles of an earlier play are cleared), enabling the effect.
    // On a node that is not active it starts when the node becomes active.
    void Play();
    // Emits no more; the particles alive live out their lives.
    void Stop();
    // Emitting, or particles alive.
    bool IsAlive() const { return run_.emitting || !run_.particles.empty(); }
    const std::vector<Particle>& Particles() const { return run_.particles; }

    void Fill(DrawList& list, RenderDevice* device) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // What a play has under way. Copies start empty.
    struct Run {
        Run() = default;
        Run(const Run&) : Run() {}
        Run& operator=(const Run&) = delete;

        std::vector<Particle> particles;
        std::size_t capacity = 0;
        std::uint64_t random = 0;  // the generator's state
        bool emitting = false;
        bool playPending = false;  // Play() was called while the effect was not live
        float cycleTime = 0;
        float owedEmissions = 0;  // fractional particles carried from frame to frame
    };

    void Restart();
    void Emit(int count);
    void Advance(float seconds);
    void Finish();
    float RandomValue();
    float RandomRange(float min, float max) { return min + (max - min) * RandomValue(); }
    std::size_t Capacity() const;

    Run run_;
};

}  // namespace engine
