// The shipped sprites keep to what SDL_image's SVG reader draws the same way every time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kSprites =
    std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets" / "sprites";

// Its stroke dashing reads memory it never set: a dashed border came out differently from one
// rasterisation to the next, and the disk cache kept whichever came first. Dashes are drawn as paths.
TEST(SpriteAssetsTest, NoSpriteDashesItsStrokes) {
    int sprites = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSprites)) {
        if (entry.path().extension() != ".svg") continue;
        ++sprites;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find("stroke-dash"), std::string::npos) << entry.path().filename();
    }
    EXPECT_GT(sprites, 100) << "the sprites were not found in " << kSprites;
}

}  // namespace
