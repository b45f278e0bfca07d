/*
 * Tests the headless render device: its size, frame capture, PNG output, textures and the texture
 * generation. Drawing goes through Clear or FillRect and is read back with Capture, so the pixel
 * checks rest on both. Only one device can exist at a time, so a test that wants a new one resets
 * the fixture's device first. Creating a device also sets the static Screen size, which the
 * fixture puts back after the test.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/io/LogCapture.h"
#include "engine/io/TemporaryFolder.h"

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

// The first byte of a pixel is at (y * width + x) * 3, as rows have no padding: (10, 5) in a frame
// 64 wide starts at byte 990.
Rgb PixelAt(const RgbImage& image, int x, int y) {
    const auto* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

bool AllPixelsAre(const RgbImage& image, Rgb colour) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!(PixelAt(image, x, y) == colour)) return false;
    // The loops find nothing wrong in an image without pixels, so an empty one has to be turned
    // down here.
    return !image.Empty();
}

// What SDL_image reads back from PNG bytes, as RGB.
RgbImage DecodePng(const std::vector<std::uint8_t>& png) {
    // The final 1 lets SDL_image close the stream. The stream only refers to the bytes in png,
    // which must stay alive during the call.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    if (!loaded) return {};
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    RgbImage image{rgb->w, rgb->h, {}};
    for (int y = 0; y < rgb->h; ++y) {
        // SDL may pad a row, for example from 15 bytes to 16 when it is 5 pixels wide. Rows are
        // therefore found by pitch and copied without the padding, which RgbImage does not have.
        const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
        image.rgb.insert(image.rgb.end(), row, row + rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return image;
}

struct RenderDeviceTest : testing::Test {
    std::unique_ptr<RenderDevice> device =
        RenderDevice::Create({.headless = true, .width = 64, .height = 48});
    void TearDown() override { Screen::SetSize(720, 1280); }

    // Draws straight through SDL, fully opaque, and leaves the renderer's draw colour changed.
    void FillRect(SDL_Rect rect, Rgb colour) {
        SDL_SetRenderDrawColor(device->Renderer(), static_cast<Uint8>(colour.r), static_cast<Uint8>(colour.g),
                               static_cast<Uint8>(colour.b), 255);
        SDL_RenderFillRect(device->Renderer(), &rect);
    }
};

TEST_F(RenderDeviceTest, HeadlessDrawsOnASurfaceOfTheGivenSizeAndSetsTheScreen) {
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->Headless());
    EXPECT_EQ(device->Window(), nullptr);
    EXPECT_FALSE(device->Idle());
    EXPECT_EQ(RenderDevice::Current(), device.get());
    EXPECT_EQ(device->PixelWidth(), 64);
    EXPECT_EQ(device->PixelHeight(), 48);
    EXPECT_EQ(device->PixelDensity(), 1);
    EXPECT_EQ(Screen::Width(), 64);
    EXPECT_EQ(Screen::Height(), 48);

    device->Clear(Color::FromBytes(36, 76, 101));
    const RgbImage frame = device->Capture();
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
    EXPECT_TRUE(AllPixelsAre(frame, {36, 76, 101}));
}

TEST_F(RenderDeviceTest, CapturesARegionCutToTheFrame) {
    device->Clear({0, 0, 0, 1});
    FillRect({10, 5, 4, 3}, {255, 0, 0});
    // Ends exactly at the frame's corner, as 60 + 4 = 64 and 40 + 8 = 48. The 20 × 20 region
    // captured at (60, 40) is cut to these 4 × 8 pixels.
    FillRect({60, 40, 4, 8}, {0, 255, 0});

    EXPECT_TRUE(AllPixelsAre(device->Capture(Rect{10, 5, 4, 3}), {255, 0, 0}));
    const RgbImage corner = device->Capture(Rect{60, 40, 20, 20});
    EXPECT_EQ(corner.width, 4);
    EXPECT_EQ(corner.height, 8);
    EXPECT_TRUE(AllPixelsAre(corner, {0, 255, 0}));

    LogCapture log;
    EXPECT_TRUE(device->Capture(Rect{100, 100, 5, 5}).Empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside the 64×48 frame"));
}

TEST_F(RenderDeviceTest, ACaptureSurvivesAPngRoundTrip) {
    device->Clear({0, 0, 0, 1});
    FillRect({0, 0, 32, 48}, {250, 128, 3});
    // Overlaps the first rectangle from x = 20 to 31 and runs on to 49. With three different
    // colours in the frame, swapped channels or shifted rows would show after decoding.
    FillRect({20, 10, 30, 5}, {1, 2, 254});
    const RgbImage frame = device->Capture();

    const std::vector<std::uint8_t> png = frame.EncodePng();
    ASSERT_GT(png.size(), 8u);
    // The letters of the PNG signature start at its second byte. The size check above keeps this
    // index in range.
    EXPECT_EQ(png[1], 'P');
    const RgbImage decoded = DecodePng(png);
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 48);
    EXPECT_EQ(decoded.rgb, frame.rgb);

    TemporaryFolder folder;
    ASSERT_TRUE(frame.SavePng(folder / "frame.png"));
    const std::string saved = folder.ReadFile("frame.png");
    // The file comes back as chars, so it is converted to unsigned bytes; otherwise values above
    // 127 might not compare equal.
    EXPECT_EQ(std::vector<std::uint8_t>(saved.begin(), saved.end()), png);
}

TEST_F(RenderDeviceTest, PngFailuresAreLoggedAndReported) {
    LogCapture log;
    TemporaryFolder folder;
    // 2 × 2 pixels of 3 bytes make 12, so the image is valid and the missing folder alone makes
    // the save fail.
    const RgbImage image{2, 2, std::vector<std::uint8_t>(12, 100)};
    EXPECT_FALSE(image.SavePng(folder / "no such folder" / "frame.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no such folder/frame.png"));

    // 4 × 4 pixels need 48 bytes. The size has to be compared before any pixel is read, or the
    // encoder would run past the five that are there.
    const RgbImage broken{4, 4, std::vector<std::uint8_t>(5)};
    EXPECT_TRUE(broken.EncodePng().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "4×4 image holding 5 bytes"));
    EXPECT_TRUE(RgbImage{}.EncodePng().empty());
}

TEST_F(RenderDeviceTest, TexturesAreMadeFromSurfacesAndOutliveTheirDeviceSafely) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    auto texture = device->CreateTexture(surface);
    // The texture has its own copy of the pixels by now, so the surface can go.
    SDL_FreeSurface(surface);
    ASSERT_TRUE(texture);
    EXPECT_NE(texture->Get(), nullptr);
    EXPECT_EQ(texture->Width(), 5);
    EXPECT_EQ(texture->Height(), 3);

    LogCapture log;
    EXPECT_EQ(device->CreateTexture(nullptr), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no surface"));

    device.reset();
    EXPECT_EQ(texture->Get(), nullptr)
        << "the renderer freed it; destroying the Texture now frees nothing twice";
}

TEST_F(RenderDeviceTest, TheTextureGenerationChangesOnResetsAndWithEveryDevice) {
    const auto first = device->TextureGeneration();
    EXPECT_NE(first, 0u);
    SDL_Event event{};
    for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        // Read anew for each event, so each has to change the number itself. Compared with first
        // alone, the second event would pass without doing anything.
        const auto before = device->TextureGeneration();
        event.type = type;
        EXPECT_TRUE(device->HandleEvent(event));
        EXPECT_NE(device->TextureGeneration(), before);
    }
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F11;
    EXPECT_FALSE(device->HandleEvent(event)) << "no window to make fullscreen";

    const auto last = device->TextureGeneration();
    // Has to come before the assignment below, which calls Create while device still holds its old
    // value; Create returns null as long as a device exists.
    device.reset();
    device = RenderDevice::Create({.headless = true, .width = 8, .height = 8});
    ASSERT_TRUE(device);
    // Differing from the old device's numbers keeps a cache that outlives a device from taking its
    // textures for current ones.
    EXPECT_NE(device->TextureGeneration(), last);
    EXPECT_NE(device->TextureGeneration(), first);
}

TEST_F(RenderDeviceTest, OnlyOneDeviceAtATimeAndBadSizesAreRefused) {
    LogCapture log;
    EXPECT_EQ(RenderDevice::Create({.headless = true, .width = 8, .height = 8}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already exists"));
    // With the first device still there, the zero width below would not be the only reason to
    // refuse.
    device.reset();
    EXPECT_EQ(RenderDevice::Current(), nullptr);
    EXPECT_EQ(RenderDevice::Create({.headless = true, .width = 0, .height = 8}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "0×8"));
}

}  // namespace
}  // namespace engine
