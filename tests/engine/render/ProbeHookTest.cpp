/*
 * Plays the probe's part in a test of the engine's counter hook. The C function below receives a
 * reader for a slot and keeps it in a table; the test then calls those readers and compares them
 * with what the shared sprite atlas and text renderer report. The shared objects are asked for
 * first, since the readers are expected in the table from then on.
 */
#include "engine/render/ProbeHook.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/io/Resources.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextRenderer.h"

// This test program stands in for the probe: its definition is the one the engine's weak reference finds.
namespace {
// Zero-initialised, so a slot that nobody has filled holds null.
std::array<engine::ProbeReader, engine::kProbeCounters> readers{};
}

extern "C" void tallyfern_probe_counter(int slot, engine::ProbeReader read) {
    if (slot >= 0 && slot < engine::kProbeCounters) readers[static_cast<std::size_t>(slot)] = read;
}

namespace engine {
namespace {

// An unfilled slot reads as the largest 64-bit number, so it cannot pass for a true count of 0.
std::uint64_t Read(ProbeCounter counter) {
    const ProbeReader read = readers[static_cast<std::size_t>(counter)];
    return read ? read() : ~std::uint64_t{0};
}

TEST(ProbeHookTest, TheSharedAtlasAndTextRendererHandTheirCountersToAProbe) {
    TemporaryFolder folder;
    folder.WriteFile("assets/sprites/dot.svg",
                     R"(<svg width="4" height="4"><circle cx="2" cy="2" r="2"/></svg>)");
    Resources::SetRoot(folder / "assets");
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    atlas.Clear();
    TextRenderer& text = TextRenderer::Shared();
    for (const ProbeCounter counter : {ProbeCounter::SpriteRasterisations, ProbeCounter::PrefetchesWaited,
                                       ProbeCounter::TextLayouts, ProbeCounter::TextRasterisations})
        ASSERT_NE(readers[static_cast<std::size_t>(counter)], nullptr) << static_cast<int>(counter);

    ASSERT_TRUE(atlas.Rasterise("dot", 8, 8));
    EXPECT_EQ(Read(ProbeCounter::SpriteRasterisations), 1u);
    text.Measure("字林", {.pixelSize = 17});
    EXPECT_EQ(Read(ProbeCounter::TextLayouts), text.GetStats().layouts);
    EXPECT_EQ(Read(ProbeCounter::TextRasterisations), text.GetStats().rasterisations);

    TextRenderer::ResetShared();
    EXPECT_EQ(Read(ProbeCounter::TextLayouts), 0u) << "read, not made again";
    atlas.Clear();
    Resources::SetRoot({});
}

}  // namespace
}  // namespace engine
