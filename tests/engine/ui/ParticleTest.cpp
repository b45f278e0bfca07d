/*
 * Plays particle effects in a headless scene, steps time with RunFor, and checks the live
 * particles, the quads they fill and the pixels they leave. An effect made by Burst stays idle
 * until Play, so each test sets its fields, seeds the shared random generator where the outcome
 * must repeat, and then plays. The times are chosen around the particles' shortest and longest
 * lives: before the shortest all are still there, after the longest none are. The shared template
 * library is reset after each test.
 */
#include "engine/ui/ParticleEffect.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/HeadlessScreen.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/io/Random.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Fireworks.h"
#include "engine/ui/UIDrawer.h"
#include "engine/ui/UIRoot.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

struct Lit {
    int pixels = 0;
    int reddish = 0;  // of those, the ones whose red clearly leads
};

// Pixels brighter than the black background.
Lit CountLit(const RgbImage& image) {
    Lit lit;
    // Three bytes a pixel; the bound keeps the reads of i + 1 and i + 2 inside the buffer.
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        const int r = image.rgb[i], g = image.rgb[i + 1], b = image.rgb[i + 2];
        // A sum below 60 counts as background: (20, 20, 20) is lit, (19, 20, 20) is not. Very
        // faint trails are thereby ignored.
        if (r + g + b < 60) continue;
        ++lit.pixels;
        // The palette colour (255, 60, 40) passes with ease; a white or grey pixel has no leading
        // channel and fails.
        if (r > g + 30 && r > b + 30) ++lit.reddish;
    }
    return lit;
}

// Needs at least one live particle, since the sum is divided by their number.
float MeanY(const ParticleEffect& effect) {
    float sum = 0;
    for (const auto& particle : effect.Particles()) sum += particle.position.y;
    return sum / static_cast<float>(effect.Particles().size());
}

// A 720×1280 headless screen under a UI root: one world unit is one pixel, the origin at (360, 640).
struct ParticleTest : HeadlessScreen {
    // The library is static and would otherwise carry a registered template into the next test;
    // the base then restores the screen size.
    void TearDown() override {
        TemplateLibrary::ResetForTests();
        HeadlessScreen::TearDown();
    }

    // A one-shot burst of `count` particles living 0.5 to 1 s, flying out in every direction.
    ParticleEffect& Burst(int count, Node* parent = nullptr) {
        // Only sets the effect up. The caller may still change fields and then calls Play itself.
        auto& effect = scene.CreateNode("Burst", parent ? parent : root)->AddComponent<ParticleEffect>();
        effect.burstCount = count;
        effect.duration = 0;
        effect.minSpeed = 100;
        effect.maxSpeed = 300;
        effect.minLifetime = 0.5f;
        effect.maxLifetime = 1;
        effect.minSize = effect.maxSize = 12;
        effect.trailLength = 4;
        return effect;
    }
    // Draws the scene as it stands without advancing time, so RunFor has to come first.
    RgbImage Draw() {
        device->Clear({0, 0, 0, 1});
        UIDrawer::Draw(scene, *device);
        return device->Capture();
    }
};

TEST_F(ParticleTest, ASeedGivesTheSameParticlesAndThePlayTakesOneDrawFromTheGame) {
    ParticleEffect& effect = Burst(40);
    effect.gravity = 200;
    effect.drag = 1;
    // Plays the same effect again from a given seed and returns where its particles are. 0.3 s is
    // below the shortest life of 0.5 s, so all 40 are still there; a replay starts afresh instead
    // of adding to the old ones.
    const auto run = [&](std::uint64_t seed) {
        Random::Seed(seed);
        effect.Play();
        scene.RunFor(0.3);
        std::vector<Vec3> positions;
        for (const auto& particle : effect.Particles()) positions.push_back(particle.position);
        return positions;
    };
    const std::vector<Vec3> first = run(7);
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);

    Random::Seed(7);
    effect.Play();
    const float afterPlay = Random::Value();
    Random::Seed(7);
    // Throws away one raw draw, standing in for the one Play takes. If Play took one per particle,
    // the next values would differ and a burst's size would change the game's later random events.
    Random::Generator()();
    EXPECT_EQ(afterPlay, Random::Value()) << "however many particles, the game's sequence moves by one";
}

TEST_F(ParticleTest, AOneShotBurstDiesWithinItsLifetimeAndSwitchesItselfOff) {
    ParticleEffect& kept = Burst(25);
    ParticleEffect& destroyed = Burst(25);
    destroyed.destroyWhenDone = true;
    // Turns false once the node is destroyed. The plain reference `destroyed` must not be used
    // after that, so the last check goes through this.
    const Ref<Node> destroyedNode = &destroyed.GetNode();
    kept.Play();
    destroyed.Play();
    EXPECT_EQ(kept.Particles().size(), 25u);

    scene.RunFor(0.45);
    EXPECT_EQ(kept.Particles().size(), 25u) << "none lives less than half a second";
    EXPECT_TRUE(kept.IsAlive());

    // 1.05 s in all, just past the longest life of 1 s.
    scene.RunFor(0.6);
    EXPECT_FALSE(kept.IsAlive());
    EXPECT_TRUE(kept.Particles().empty());
    EXPECT_FALSE(kept.Enabled()) << "no per-frame work once done";
    EXPECT_FALSE(destroyedNode) << "destroyWhenDone takes the node with it";
}

TEST_F(ParticleTest, GravityPullsParticlesDownAndDragSlowsThem) {
    struct Run {
        float gravity, drag;
        std::vector<Vec3> positions;
        std::vector<float> meanY;  // every 0.1 s
    };
    // In order: undisturbed, gravity alone, drag alone. The references below rely on this order.
    Run runs[] = {{0, 0, {}, {}}, {400, 0, {}, {}}, {0, 3, {}, {}}};
    for (Run& run : runs) {
        ParticleEffect& effect = Burst(200);
        effect.gravity = run.gravity;
        effect.drag = run.drag;
        // The same seed for each run gives particle i the same start in all three, so the runs can
        // be compared index by index.
        Random::Seed(11);
        effect.Play();
        // Four steps end at 0.4 s, before the first particle can die; a death would shift the
        // indices.
        for (int step = 0; step < 4; ++step) {
            scene.RunFor(0.1);
            run.meanY.push_back(MeanY(effect));
        }
        for (const auto& particle : effect.Particles()) run.positions.push_back(particle.position);
        // Gone before the next run, so that only one effect is alive at a time.
        effect.GetNode().Destroy();
    }
    const Run& free = runs[0];
    const Run& falling = runs[1];
    const Run& dragged = runs[2];
    ASSERT_EQ(free.positions.size(), 200u);
    ASSERT_EQ(falling.positions.size(), 200u);
    ASSERT_EQ(dragged.positions.size(), 200u);
    for (std::size_t i = 0; i < free.positions.size(); ++i) {
        // Gravity of 400 over 0.4 s pulls a particle down by about 400 × 0.4² / 2 = 32 units, so
        // 20 leaves a margin for stepping in frames.
        EXPECT_LT(falling.positions[i].y, free.positions[i].y - 20) << "particle " << i;
        // Gravity acts on y alone, so x must match the undisturbed run.
        EXPECT_NEAR(falling.positions[i].x, free.positions[i].x, 1e-3) << "particle " << i;
        EXPECT_LT(dragged.positions[i].Length(), free.positions[i].Length() * 0.8f) << "particle " << i;
    }
    for (std::size_t step = 1; step < falling.meanY.size(); ++step)
        EXPECT_LT(falling.meanY[step], falling.meanY[step - 1]) << "mean y falls, at " << step * 0.1 << " s";
}

TEST_F(ParticleTest, TheDrawerDrawsThemInTheirColoursUntilTheyAreGone) {
    ParticleEffect& effect = Burst(40);
    effect.palette = {Color::FromBytes(255, 60, 40)};
    // Before Play there is nothing to draw, which also shows that the background itself counts as
    // unlit.
    EXPECT_EQ(CountLit(Draw()).pixels, 0);

    effect.Play();
    scene.RunFor(0.2);
    const Lit lit = CountLit(Draw());
    // At least 20 pixels for each of the 40 particles, 800 together.
    EXPECT_GT(lit.pixels, 40 * 20) << "every particle and its trail leave ink";
    EXPECT_GT(lit.reddish, lit.pixels / 2) << "in the palette's colour, save for the whiter cores";

    scene.RunFor(1.1);
    EXPECT_EQ(CountLit(Draw()).pixels, 0);
}

// Each dot goes to the drawer at its size in whole device pixels with a picture of that size, so that it is
// copied rather than stretched; where the node is scaled unevenly there is no such size, and the one
// picture is stretched. Dots too faint or too small to leave a pixel are left out.
TEST_F(ParticleTest, DotsComeAtWholePixelSizesWithPicturesOfThatSize) {
    ParticleEffect& effect = Burst(30);
    effect.minSize = 3;
    effect.maxSize = 9;
    // Fades each particle to fully transparent by the end of its life, so that some dots become
    // too faint to draw.
    effect.endTint = {1, 1, 1, 0};
    effect.Play();
    scene.RunFor(0.3);
    struct Case {
        Vec3 scale;
        bool sized;
    };
    // The first scale is even, so a dot has one size in pixels. The second is twice as high as
    // wide, so no square picture could match it.
    for (const Case& test : {Case{{1.5f, 1.5f, 1}, true}, Case{{1, 2, 1}, false}}) {
        SCOPED_TRACE(testing::Message() << "scale " << test.scale.x << "×" << test.scale.y);
        effect.GetNode().SetLocalScale(test.scale);
        DrawList list;
        effect.Fill(list, device.get());
        ASSERT_FALSE(list.Quads().empty());
        for (const Quad& quad : list.Quads()) {
            ASSERT_TRUE(quad.texture);
            // Half a step of a 255-step channel: anything fainter would round to zero.
            EXPECT_GE(quad.color.a * 255, 0.5f);
            // The rectangle is in the node's own units: a dot 4 units wide at scale 1.5 covers 6
            // pixels and must come with a 6×6 picture.
            const float pixels = quad.rect.width * test.scale.x;
            if (test.sized) {
                EXPECT_NEAR(pixels, std::round(pixels), 1e-3f);
                EXPECT_EQ(quad.texture->Width(), std::lround(pixels));
                EXPECT_EQ(quad.texture->Height(), std::lround(pixels));
            } else {
                EXPECT_EQ(quad.texture->Width(), 32) << "the one picture, stretched";
            }
        }
    }
    // Near the end of their lives, faded and shrunk: fewer quads, none of them invisible.
    effect.GetNode().SetLocalScale({1, 1, 1});
    DrawList early;
    effect.Fill(early, device.get());
    // Now at 0.75 s, when some particles have died and the rest have faded further; both lower the
    // number of quads.
    scene.RunFor(0.45);
    DrawList late;
    effect.Fill(late, device.get());
    EXPECT_LT(late.Quads().size(), early.Quads().size());
    for (const Quad& quad : late.Quads()) EXPECT_GE(quad.color.a * 255, 0.5f);
}

TEST_F(ParticleTest, ALoopingEffectEmitsWithoutGrowingItsStorageUntilStopped) {
    Node* holder = scene.CreateNode("Holder", root);
    // Switched off before the effect is added, so Play finds an inactive node and has to wait.
    holder->SetActive(false);
    ParticleEffect& effect = Burst(20, holder);
    effect.loop = true;
    effect.duration = 0.5f;
    effect.emissionRate = 300;
    effect.minLifetime = 0.3f;
    effect.maxLifetime = 0.6f;
    effect.Play();
    EXPECT_TRUE(effect.Particles().empty()) << "on an inactive node it waits";
    holder->SetActive(true);
    ASSERT_EQ(effect.Particles().size(), 20u) << "and starts when the node goes live";

    // The address of the particle buffer. If it is the same after three seconds of emitting, the
    // room was set aside at the start.
    const ParticleEffect::Particle* storage = effect.Particles().data();
    scene.RunFor(3);
    EXPECT_TRUE(effect.IsAlive());
    // 300 a second living 0.45 s on average keep about 135 alive at once.
    EXPECT_GT(effect.Particles().size(), 100u);
    EXPECT_EQ(effect.Particles().data(), storage) << "no reallocation while running";

    effect.Stop();
    EXPECT_TRUE(effect.IsAlive()) << "the particles alive live out their lives";
    // Just past the longest life of 0.6 s, so even a particle born right before Stop is gone.
    scene.RunFor(0.65);
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_FALSE(effect.Enabled());
}

TEST_F(ParticleTest, TheFireworkTemplatePlaysInItsCopiesAndFinishesInAboutASecond) {
    // Must come before Load, which finds the template by its name.
    Fireworks::Register();
    Node* firework = TemplateLibrary::Load(Fireworks::kTemplateName);
    ASSERT_NE(firework, nullptr);
    // Collects the effects of the node and of its direct children; deeper levels are not searched.
    const auto effects = [](const Node& node) {
        std::vector<ParticleEffect*> found = node.GetComponents<ParticleEffect>();
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            for (ParticleEffect* effect : node.GetChild(i)->GetComponents<ParticleEffect>())
                found.push_back(effect);
        return found;
    };
    ASSERT_FALSE(effects(*firework).empty());
    for (const ParticleEffect* effect : effects(*firework))
        EXPECT_FALSE(effect->IsAlive()) << "templates never play";

    // The copy starts playing by itself when it is instantiated, so the seed has to be set before
    // that.
    Random::Seed(3);
    Node* copy = scene.Instantiate(*firework, root);
    copy->SetLocalScale({200, 200, 200});  // as the round places it
    const std::vector<ParticleEffect*> playing = effects(*copy);
    for (const ParticleEffect* effect : playing) EXPECT_TRUE(effect->IsAlive());

    scene.RunFor(0.3);
    const Lit lit = CountLit(Draw());
    EXPECT_GT(lit.pixels, 3000) << "bright trails across the screen";
    scene.RunFor(0.6);
    EXPECT_TRUE(playing.front()->IsAlive()) << "the trails are still falling at 0.9 s";
    // 1.5 s in all, by which time every effect must have finished and switched itself off.
    scene.RunFor(0.6);
    for (const ParticleEffect* effect : playing) {
        EXPECT_FALSE(effect->IsAlive());
        EXPECT_FALSE(effect->Enabled());
    }
    EXPECT_FALSE(copy->IsDestroyed()) << "the copy is its maker's to destroy";
    EXPECT_EQ(CountLit(Draw()).pixels, 0);
}

}  // namespace
}  // namespace engine
