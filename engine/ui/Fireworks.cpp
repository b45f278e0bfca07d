/*
 * Builds the firework as a template with two one-shot particle effects, a trailing burst on the
 * root and a flash on a child node. Register only hands the library a name and the builder; Build
 * runs later, and the settings it writes are what copies start from. Both effects set
 * playOnEnable, so nobody has to call Play on a copy.
 */
#include "engine/ui/Fireworks.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/ParticleEffect.h"

namespace engine {
namespace {

const Color kGold = Color::FromBytes(0xe7, 0xd7, 0x2e);
const Color kWhite = Color::FromBytes(0xff, 0xff, 0xff);
const Color kTeal = Color::FromBytes(0x2e, 0xb9, 0xbf);
const Color kCoral = Color::FromBytes(0xff, 0x7f, 0x66);

constexpr int kAboveTiles = 100;  // widget depth: over the board's tiles in the same panel

void SetUpTrails(ParticleEffect& trails) {
    trails.playOnEnable = true;
    trails.depth = kAboveTiles;
    trails.width = trails.height = 2;
    trails.burstCount = 48;
    // With no cycle length and no emission rate, Restart emits all 48 at once and then stops
    // emitting.
    trails.duration = 0;
    trails.spreadAngle = 360;
    trails.minSpeed = 1.4f;
    trails.maxSpeed = 2.8f;
    trails.minLifetime = 0.7f;
    trails.maxLifetime = 1.25f;
    trails.gravity = 1.6f;
    // Against this gravity the drag limits the fall to about 1.6 / 2.2 = 0.73 units per second.
    trails.drag = 2.2f;
    trails.minSize = 0.05f;
    trails.maxSize = 0.08f;
    trails.endSizeScale = 0.35f;
    // Gold leads; coral is an accent.
    trails.palette = {kGold, kGold, kGold, kWhite, kWhite, kTeal, kTeal, kCoral};
    trails.endTint = {1, 0.85f, 0.6f, 0};  // warms as it fades
    trails.coreWhiteness = 0.6f;
    // At one point per 1/60 s this covers about the last 0.1 s of flight; values above kMaxTrail
    // (8) are clamped when drawn.
    trails.trailLength = 6;
    trails.trailSpacing = 1.f / 60;
}

void SetUpFlash(ParticleEffect& flash) {
    flash.playOnEnable = true;
    flash.depth = kAboveTiles + 1;
    flash.width = flash.height = 1;
    flash.burstCount = 10;
    flash.duration = 0;
    flash.spreadAngle = 360;
    flash.minSpeed = 0.1f;
    flash.maxSpeed = 0.5f;
    flash.minLifetime = 0.15f;
    flash.maxLifetime = 0.3f;
    flash.drag = 4;
    flash.minSize = 0.15f;
    flash.maxSize = 0.3f;
    // Above 1 the dots swell as they fade: one born at 0.3 ends at 0.48.
    flash.endSizeScale = 1.6f;
    flash.palette = {kWhite, kGold};
    flash.endTint = {1, 1, 1, 0};
    flash.coreWhiteness = 0.8f;
}

}  // namespace

void Fireworks::Register() {
    TemplateLibrary::Register(std::string(kTemplateName), &Build);
}

void Fireworks::Build(Node& root) {
    SetUpTrails(root.AddComponent<ParticleEffect>());
    SetUpFlash(root.CreateChild("Flash")->AddComponent<ParticleEffect>());
}

}  // namespace engine
