/*
 * Draws small scenes into a headless 720×1280 device and compares the captured pixels, covering
 * draw order, inherited alpha, clipping, transforms, textures and the partial redraw of a kept
 * picture. Tests build widgets and panels through the fixture's helpers, step the scene so that
 * transforms and the camera are current, and then draw. Render draws a frame whole through
 * UIDrawer::Draw; the redraw tests call Prepare and then Redraw, whose flag says whether the last
 * picture may be kept. The main check of those tests is that a kept picture equals a whole redraw
 * of the same scene.
 */
#include "engine/ui/UIDrawer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/engine/ui/HeadlessScreen.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/io/LogCapture.h"
#include "engine/io/Random.h"
#include "engine/render/Coverage.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/DamageRegion.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// A widget that fills its rectangle with its colour, and counts how often it was asked to.
struct FlatWidget : Widget {
    void Fill(DrawList& list, RenderDevice*) override {
        ++fills;
        // Without a texture the quad is filled with the plain colour, so tests can look for exact
        // pixel values.
        list.Add({nullptr, LocalRect(), {}, color});
    }
    int fills = 0;
};

// A widget showing a texture it owns.
struct PictureWidget : Widget {
    void Fill(DrawList& list, RenderDevice*) override { list.Add({texture.get(), LocalRect(), uv, color}); }
    // The draw list gets the bare pointer, so the texture must stay alive until the list has been
    // drawn.
    std::unique_ptr<Texture> texture;
    UvRect uv;
};

const Rgb kBackground{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

Color ToColor(Rgb c) {
    return Color::FromBytes(c.r, c.g, c.b);
}

using Box = std::array<int, 4>;  // x, y, width, height in pixels

// The bounding box of every pixel of exactly this colour ({0, 0, 0, 0} when there is none).
Box Extent(const RgbImage& image, Rgb colour) {
    // Starts inside out, so the first matching pixel sets all four sides; right stays at -1 if
    // there is none.
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (PixelAt(image, x, y) == colour) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {0, 0, 0, 0};
    // Both ends are inclusive, hence the + 1: columns 310 to 409 make a width of 100.
    return {left, top, right - left + 1, bottom - top + 1};
}

// A 720×1280 headless screen under a UI root, so one world unit is one pixel, the origin at (360, 640).
struct DrawerTest : HeadlessScreen {
    // Adds a square widget centred on the given position; without a parent it goes directly below
    // the UI root. A position of (0, 0) and a size of 100 cover pixels 310 to 409 across and 590
    // to 689 down.
    FlatWidget& Flat(const std::string& name, Node* parent, Rgb colour, Vec3 position = {},
                     float size = 100) {
        Node* node = scene.CreateNode(name, parent ? parent : root);
        node->SetLocalPosition(position);
        auto& widget = node->AddComponent<FlatWidget>();
        widget.width = widget.height = size;
        widget.color = ToColor(colour);
        return widget;
    }
    Panel& AddPanel(const std::string& name, Node* parent, int depth = 0) {
        auto& panel = scene.CreateNode(name, parent ? parent : root)->AddComponent<Panel>();
        panel.depth = depth;
        return panel;
    }
    RgbImage Render() {
        // Stepping comes first because the UI root fits the camera during the step; drawing before
        // it would use the camera of the previous state.
        scene.Step(1.0 / 60);
        device->Clear({0, 0, 0, 1});
        UIDrawer::Draw(scene, *device);
        return device->Capture();
    }
};

TEST_F(DrawerTest, TheRootScalesWithTheScreenHeightAndKeepsTheCameraFitted) {
    struct Case {
        int width, height;
        float pixelScale, visibleWidth, visibleHeight;
    };
    // The scale is the smaller of width / 720 and height / 1280, so the whole design stays
    // visible. For 1080x2400 that is min(1.5, 1.875) = 1.5, which shows 2400 / 1.5 = 1600 units of
    // height; for 1920x1080 it is 0.84375, which shows 1920 / 0.84375 = 2275.56 units of width.
    const Case cases[] = {
        {720, 1280, 1, 720, 1280},
        {1080, 2400, 1.5f, 720, 1600},  // a tall phone: the design's width fits, more shows above and below
        {1920, 1080, 0.84375f, 2275.56f, 1280},  // a wide desktop window: more of the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(uiRoot.PixelScale(), c.pixelScale);
        EXPECT_NEAR(uiRoot.VisibleWidth(), c.visibleWidth, 0.01);
        EXPECT_NEAR(uiRoot.VisibleHeight(), c.visibleHeight, 0.01);
        scene.Step(1.0 / 60);
        EXPECT_NEAR(camera.PixelsPerUnit(), c.pixelScale, 1e-5) << "world units are design units";
    }
    EXPECT_EQ(UIRoot::Current(), &uiRoot);
    // A deliberately wrong size: the next step must overwrite it with half the visible height,
    // 1000 / 2 = 500.
    camera.orthographicSize = 10;
    uiRoot.manualHeight = 1000;
    scene.Step(1.0 / 60);
    EXPECT_EQ(camera.orthographicSize, 500);
}

TEST_F(DrawerTest, OrdersByPanelDepthThenWidgetDepthThenSceneOrder) {
    Flat("loose", nullptr, kRed, {-60, 0, 0}).depth = 9;  // below no panel: in the root's group
    Panel& a = AddPanel("A", nullptr, 1);
    Flat("a1", &a.GetNode(), kGreen, {60, 0, 0}).depth = 0;
    Flat("a2", &a.GetNode(), kRed).depth = -1;
    Panel& c = AddPanel("C", &a.GetNode(), 0);  // nested, yet ordered by its own depth
    Flat("c1", &c.GetNode(), kRed);
    // Has the same depth as C, so scene order decides: C lies below A, which was created earlier,
    // and so c1 is drawn before b1.
    Panel& b = AddPanel("B", nullptr, 0);
    Flat("b1", &b.GetNode(), kBlue).depth = 5;
    Flat("b2", &b.GetNode(), kRed).depth = 5;
    Flat("hidden", &b.GetNode(), kRed).GetNode().SetActive(false);
    Flat("off", &b.GetNode(), kRed).SetEnabled(false);

    std::vector<std::string> order;
    for (Widget* widget : UIDrawer::Collect(scene)) order.push_back(widget->GetNode().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"loose", "c1", "b1", "b2", "a2", "a1"}));

    // These are red and lie over the middle, where they would hide the colours sampled below.
    for (const char* name : {"b2", "c1", "a2"}) scene.Find(name)->SetActive(false);
    // Across, loose covers pixels 310 to 349 together with b1, and b1 covers 370 to 409 together
    // with a1. Pixel 330 therefore decides between loose and b1, pixel 390 between b1 and a1, and
    // 260 belongs to loose alone.
    const RgbImage frame = Render();  // loose, b1 and a1 side by side, half overlapping
    EXPECT_EQ(PixelAt(frame, 390, 640), kGreen) << "the deepest panel's widget on top";
    EXPECT_EQ(PixelAt(frame, 330, 640), kBlue) << "a panel over the root's widgets, whatever their depth";
    EXPECT_EQ(PixelAt(frame, 260, 640), kRed);
}

TEST_F(DrawerTest, AlphaIsInheritedDownTheTree) {
    Panel& panel = AddPanel("panel", nullptr);
    panel.alpha = 0.5f;
    FlatWidget& parent = Flat("parent", &panel.GetNode(), {255, 255, 255}, {-200, 0, 0});
    parent.SetAlpha(0.5f);
    // A node without a widget must pass the alpha on and not break the chain.
    Node* plain = scene.CreateNode("no widget here", &parent.GetNode());
    FlatWidget& child = Flat("child", plain, {255, 255, 255}, {400, 0, 0});
    child.SetAlpha(0.8f);
    // A panel on the widget's own node counts for that widget as well. The chain is 0.5 for the
    // panel, 0.25 for the parent, 0.125 for this panel and 0.125 * 0.8 = 0.1 for the child.
    auto& ownPanel = child.GetNode().AddComponent<Panel>();
    ownPanel.alpha = 0.5f;

    EXPECT_FLOAT_EQ(panel.FinalAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(parent.FinalAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(ownPanel.FinalAlpha(), 0.125f);
    EXPECT_FLOAT_EQ(child.InheritedAlpha(), 0.125f);
    EXPECT_FLOAT_EQ(child.FinalAlpha(), 0.1f);

    const RgbImage frame = Render();
    // Over black a white widget shows its alpha directly: 255 * 0.25 is about 64.
    EXPECT_NEAR(PixelAt(frame, 360 - 200, 640).g, 255 * 0.25, 2);
    EXPECT_NEAR(PixelAt(frame, 360 + 200, 640).g, 255 * 0.1, 2);

    panel.alpha = 0;
    Render();
    // The one fill comes from the earlier Render; the one with alpha 0 added none.
    EXPECT_EQ(parent.fills, 1) << "an invisible widget is not asked to fill";
}

TEST_F(DrawerTest, AClippingPanelDrawsItsWidgetsOnlyInsideItsRegion) {
    Panel& outer = AddPanel("outer", nullptr);
    outer.clipping = Panel::Clipping::Clip;
    // The region is a centre and a size, so this spans -100 to 100 both ways. The widget below
    // reaches from 0 to 200 in x, which leaves 0 to 100, or pixels 360 to 459.
    outer.baseClipRegion = {0, 0, 200, 200};
    FlatWidget& halfOut = Flat("half out", &outer.GetNode(), kRed, {100, 0, 0}, 200);
    EXPECT_EQ(Extent(Render(), kRed), (Box{360, 540, 100, 200}));

    halfOut.GetNode().SetActive(false);
    Panel& inner = AddPanel("inner", &outer.GetNode());
    inner.clipping = Panel::Clipping::Clip;
    inner.baseClipRegion = {50, 50, 100, 100};
    // The offset moves the region and not the content: its centre goes from (50, 50) to (25, 50).
    inner.clipOffset = {-25, 0, 0};
    Flat("big", &inner.GetNode(), kGreen, {}, 400);
    EXPECT_EQ(Extent(Render(), kGreen), (Box{335, 540, 100, 100}));  // x -25..75, y 0..100 inside -100..100

    // Moves the inner region to x 500 to 600, which has nothing in common with the outer one, so
    // the intersection is empty.
    inner.clipOffset = {500, 0, 0};
    const FlatWidget& big = *scene.Find("big")->GetComponent<FlatWidget>();
    const int fillsBefore = big.fills;
    EXPECT_EQ(Extent(Render(), kGreen), (Box{0, 0, 0, 0}));
    EXPECT_EQ(big.fills, fillsBefore) << "a widget clipped away entirely is not asked to fill";
}

TEST_F(DrawerTest, QuadsFollowTheFullTransformAndTheCamera) {
    FlatWidget& tile = Flat("tile", nullptr, kGreen, {}, 200);
    // A height of 200 seen at 60 degrees is 200 * cos 60 = 100.
    tile.GetNode().SetLocalEulerAngles({60, 0, 0});
    EXPECT_EQ(Extent(Render(), kGreen), (Box{260, 590, 200, 100})) << "turned about x: half its height";

    tile.GetNode().SetLocalEulerAngles({0, 0, 90});
    // The widget is now 100 wide and 200 high, so only a turn on its side can give the 200 by 100
    // box.
    tile.width = 100;
    EXPECT_EQ(Extent(Render(), kGreen), (Box{260, 590, 200, 100})) << "turned about z: on its side";

    tile.GetNode().SetLocalEulerAngles({});
    tile.pivot = Pivot::BottomLeft;
    tile.GetNode().SetLocalPosition({100, 100, 0});
    tile.GetNode().SetLocalScale({2, 1, 1});
    // The root would fit the camera again on the next step and undo the size set here.
    root->RemoveComponent(uiRoot);
    camera.orthographicSize = 1280;  // half a pixel a unit
    root->SetLocalPosition({100, 0, 0});
    // The tile spans world x 200..400 (the root moved it too) and y 100..300; the camera looks at (100, 0).
    EXPECT_EQ(Extent(Render(), kGreen), (Box{410, 490, 100, 100}));
}

TEST_F(DrawerTest, TexturedQuadsMapTheirUvsAndTint) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const auto rgba = [&](Rgb c) {
        return SDL_MapRGBA(surface->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255);
    };
    pixels[0] = rgba(kRed);
    pixels[1] = rgba(kGreen);
    // The pitch is in bytes and may include padding, so the second row starts at pitch / 4 pixels
    // and not at the width.
    pixels[surface->pitch / 4] = rgba(kBlue);
    pixels[surface->pitch / 4 + 1] = rgba({255, 255, 255});
    auto& picture = root->CreateChild("picture")->AddComponent<PictureWidget>();
    picture.width = picture.height = 200;
    picture.texture = device->CreateTexture(surface);
    SDL_FreeSurface(surface);

    RgbImage frame = Render();
    // The quad covers 260 to 459 across and 540 to 739 down; the samples lie five pixels inside
    // its corners, far from where texels meet.
    EXPECT_EQ(PixelAt(frame, 265, 545), kRed) << "the texture's top left at the quad's top left";
    EXPECT_EQ(PixelAt(frame, 455, 545), kGreen);
    EXPECT_EQ(PixelAt(frame, 265, 735), kBlue);
    EXPECT_EQ(PixelAt(frame, 455, 735), (Rgb{255, 255, 255}));

    // The range 0.5 to 1 both ways picks the white texel, and white times the tint (1, 0, 1) gives
    // magenta.
    picture.uv = {0.5f, 0.5f, 1, 1};
    picture.color = {1, 0, 1, 1};
    frame = Render();
    EXPECT_EQ(PixelAt(frame, 360, 640), (Rgb{255, 0, 255})) << "the lower right texel, tinted";
}

// A large picture drawn at its own size goes by tiles: opaque ones unblended, empty ones skipped. Whatever
// its coverage, moved partly off the screen, clipped, tinted or mirrored, it must draw what it draws
// without.
TEST_F(DrawerTest, APictureDrawnByItsTilesLooksAsItDoesWhole) {
    // 300×200: opaque red on the left, nothing in the middle, half see-through green on the right.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0);
    const SDL_Rect left{0, 0, 128, 200}, right{192, 0, 108, 200};
    SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 255, 0, 128));
    auto& picture = root->CreateChild("picture")->AddComponent<PictureWidget>();
    picture.width = 300;
    picture.height = 200;
    picture.texture = device->CreateTexture(surface);
    // The same pixels as in the first picture; the coverage set below is the one difference
    // between the two, so differing output can only come from drawing by tiles.
    auto& tiled = root->CreateChild("tiled")->AddComponent<PictureWidget>();
    tiled.width = 300;
    tiled.height = 200;
    tiled.texture = device->CreateTexture(surface);
    tiled.texture->SetCoverage(Coverage::Of(*surface));
    SDL_FreeSurface(surface);

    Flat("under", nullptr, kBlue, {}, 1000).depth = -1;  // something to blend over
    // Applies one change to both pictures and renders them one at a time in the same place. The
    // changes add up: the tint stays on for the later rounds, and so does the position.
    const auto both = [&](const std::string& what, const std::function<void(PictureWidget&)>& change) {
        SCOPED_TRACE(what);
        change(picture);
        change(tiled);
        tiled.SetEnabled(false);
        const RgbImage whole = Render();
        tiled.SetEnabled(true);
        picture.SetEnabled(false);
        const RgbImage byTiles = Render();
        picture.SetEnabled(true);
        EXPECT_EQ(whole.rgb, byTiles.rgb);
        return byTiles;
    };
    const RgbImage frame = both("as it is", [](PictureWidget&) {});
    // The picture starts at pixel 210, so 220 is its column 10, in the red; 360 is column 150, in
    // the empty middle; 480 is column 270, in the green.
    EXPECT_EQ(PixelAt(frame, 220, 640), kRed);
    EXPECT_EQ(PixelAt(frame, 360, 640), kBlue) << "nothing drawn where the picture is empty";
    EXPECT_NEAR(PixelAt(frame, 480, 640).g, 128, 2);
    both("tinted and see-through", [](PictureWidget& p) { p.color = {1, 0.5f, 1, 0.5f}; });
    // Spans x -450 to -150 and y 480 to 680 while the screen ends at -360 and 640, so it is cut on
    // the left and at the top.
    both("partly off the screen", [](PictureWidget& p) { p.GetNode().SetLocalPosition({-300, 580, 0}); });
    both("mirrored", [](PictureWidget& p) { p.GetNode().SetLocalScale({-1, 1, 1}); });
    Panel& panel = AddPanel("clip", nullptr);
    panel.clipping = Panel::Clipping::Clip;
    // Spans x -325 to -175 and y 530 to 630, wholly inside the picture, so the clip cuts it on all
    // four sides.
    panel.baseClipRegion = {-250, 580, 150, 100};
    picture.GetNode().SetParent(&panel.GetNode());
    tiled.GetNode().SetParent(&panel.GetNode());
    both("clipped", [](PictureWidget& p) { p.GetNode().SetLocalScale({1, 1, 1}); });
}

TEST_F(DrawerTest, TheSignatureChangesExactlyWhenThePictureDoes) {
    FlatWidget& flat = Flat("flat", nullptr, kRed);
    auto& picture = root->CreateChild("picture")->AddComponent<PictureWidget>();
    picture.width = picture.height = 50;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    picture.texture = device->CreateTexture(surface);
    // Prepare computes the signature of the frame that Submit then draws, so the two are called in
    // this order for each frame.
    const auto signature = [&] {
        scene.Step(1.0 / 60);
        const std::uint64_t value = UIDrawer::Prepare(scene, *device);
        UIDrawer::Submit(*device);
        return value;
    };
    const std::uint64_t still = signature();
    EXPECT_EQ(signature(), still) << "nothing moved";

    flat.GetNode().SetLocalPosition({1, 0, 0});
    EXPECT_NE(signature(), still) << "moved a pixel";
    flat.GetNode().SetLocalPosition({});
    // Going back to the old place must give the old value: the signature depends on what is drawn
    // and not on how often something changed.
    EXPECT_EQ(signature(), still);
    flat.color.a = 0.9f;
    EXPECT_NE(signature(), still) << "another alpha";
    flat.color.a = 1;
    EXPECT_EQ(signature(), still);

    // A new texture may take the old one's address: the picture changed all the same.
    picture.texture.reset();
    // Made from the same surface, so the pixels are equal and only the texture itself is new.
    picture.texture = device->CreateTexture(surface);
    SDL_FreeSurface(surface);
    EXPECT_NE(signature(), still) << "a new texture";
    picture.SetEnabled(false);
    EXPECT_NE(signature(), still) << "a widget fewer";
}

// A picture of noise with every alpha, so that a texel off or a blend done twice shows.
std::unique_ptr<Texture> NoiseTexture(RenderDevice& device, int width, int height, bool opaque = false,
                                      bool plain = false) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    std::uint32_t state = 12345;
    // The seed is fixed, so textures of equal size and flags come out alike in every run. With
    // plain set, every channel is 90.
    const auto next = [&] {
        return plain ? Uint8{90} : static_cast<Uint8>((state = state * 1103515245u + 12345u) >> 16);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] =
                SDL_MapRGBA(surface->format, next(), next(), next(), opaque ? 255 : next());
    auto texture = device.CreateTexture(surface);
    // Only large pictures get a coverage and are drawn by tiles: 300 by 260 makes 78000 pixels,
    // above the limit of 65536, while 90 by 70 makes 6300.
    if (width * height >= 256 * 256) texture->SetCoverage(Coverage::Of(*surface));
    SDL_FreeSurface(surface);
    return texture;
}

// A frame drawn over the last one's picture, only where it changed, must look exactly as one drawn whole,
// whatever changed and whichever way its quads are drawn; and it must draw only about what changed.
TEST_F(DrawerTest, ARedrawOfTheDamageLooksAsAWholeRedraw) {
    const Color background = Color::FromBytes(36, 76, 101);
    FlatWidget& flat = Flat("flat", nullptr, kRed, {-200, 300, 0}, 120);
    FlatWidget& glass = Flat("glass", nullptr, kGreen, {-150, 330, 0}, 100);
    glass.color.a = 0.5f;
    const auto picture = [&](const std::string& name, int width, int height, Vec3 position, float drawnWidth,
                             float drawnHeight) -> PictureWidget& {
        Node* node = scene.CreateNode(name, root);
        node->SetLocalPosition(position);
        auto& widget = node->AddComponent<PictureWidget>();
        widget.texture = NoiseTexture(*device, width, height);
        widget.width = drawnWidth;
        widget.height = drawnHeight;
        return widget;
    };
    PictureWidget& copied = picture("copied", 90, 70, {100, 300, 0}, 90, 70);
    PictureWidget& stretched = picture("stretched", 30, 20, {0, 0, 0}, 287, 171);  // a sliced panel's band
    stretched.uv = {0.1f, 0.1f, 0.9f, 0.9f};
    // One colour throughout, stretched: not a band to redraw whole.
    PictureWidget& plain = picture("plain", 20, 20, {-200, 100, 0}, 200, 100);
    plain.texture = NoiseTexture(*device, 20, 20, true, true);
    PictureWidget& turned = picture("turned", 60, 60, {150, -250, 0}, 60, 60);
    turned.GetNode().SetLocalEulerAngles({0, 0, 30});
    PictureWidget& mirrored = picture("mirrored", 50, 40, {-150, -250, 0}, 50, 40);
    mirrored.GetNode().SetLocalScale({-1, 1, 1});
    // A few pixels above the limit in NoiseTexture, so this one has a coverage.
    PictureWidget& large = picture("large", 300, 260, {-200, -500, 0}, 300, 260);  // drawn by its tiles
    Panel& panel = AddPanel("scroller", nullptr, 1);
    panel.clipping = Panel::Clipping::Clip;
    panel.baseClipRegion = {150, -500, 200, 150};
    FlatWidget& scrolled = Flat("scrolled", &panel.GetNode(), kBlue, {150, -500, 0}, 180);
    FlatWidget& wide = Flat("wide", nullptr, kRed, {200, -200, 0}, 200);
    wide.color.a = 0.5f;
    // A wipe: an opaque cover, and a mark on it, shown through a clip that grows over the rest.
    Panel& wipe = AddPanel("wipe", nullptr, 2);
    wipe.clipping = Panel::Clipping::Clip;
    // An empty region hides the cover and the mark until a case opens it.
    wipe.baseClipRegion = {0, 0, 0, 0};
    Flat("cover", &wipe.GetNode(), kBlue, {}, 2000);
    FlatWidget& mark = Flat("mark", &wipe.GetNode(), kGreen, {0, 150, 0}, 150);
    mark.color.a = 0.5f;
    mark.depth = 1;
    // Small see-through quads, parked off the screen: scattered, they mark more rectangles than are drawn.
    std::vector<FlatWidget*> dots;
    for (int i = 0; i < 60; ++i) {
        // The screen ends at x -360, so at -1000 the dots are out of sight and add no damage to
        // the cases before theirs.
        dots.push_back(&Flat("dot" + std::to_string(i), nullptr, kGreen, {-1000, 0, 0}, 7));
        dots.back()->color.a = 0.4f;
    }
    // Lays the 60 dots out in six rows of ten. With a step of 70 the rows lie 77 apart; a step of
    // 0 stacks all of them on one point, which serves to park them again.
    const auto scatter = [&](float x, float y, float step) {
        for (std::size_t i = 0; i < dots.size(); ++i)
            dots[i]->GetNode().SetLocalPosition(
                {x + static_cast<float>(i % 10) * step, y + static_cast<float>(i / 10) * step * 1.1f, 0});
    };
    FlatWidget& backdrop = Flat("backdrop", nullptr, {255, 255, 255}, {}, 2000);
    backdrop.depth = -1;
    backdrop.SetEnabled(false);

    const auto redraw = [&](bool kept) {
        scene.Step(1.0 / 60);
        UIDrawer::Prepare(scene, *device);
        return UIDrawer::Redraw(*device, background, kept);
    };
    // Draws the first frame whole, so that the first case has a picture to keep.
    redraw(false);
    // The most a change may redraw: the cells of the grid a w × h rectangle can touch (see DamageRegion);
    // the sliced band, whole, when a change meets it.
    const auto cells = [](int w, int h) -> std::int64_t {
        constexpr int cell = DamageRegion::kCell;
        // A width is rounded up to whole cells, plus one cell because the rectangle need not start
        // on a cell's edge. A rectangle exactly one cell wide can touch two: (cell + cell - 1) /
        // cell + 1 = 2.
        return std::int64_t{(w + cell - 1) / cell + 1} * cell * ((h + cell - 1) / cell + 1) * cell;
    };
    // The stretched picture is drawn 287 by 171, rounded up a little here.
    const std::int64_t band = 290 * 175;
    struct Case {
        const char* what;
        std::int64_t mostPixels;
        std::function<void()> change;
    };
    // The cases run in order on one scene, and each starts from what the ones before it left.
    // Their limits are worked out from that state, so moving, adding or removing a case may change
    // the limits of those after it.
    const Case cases[] = {
        {"nothing", 0, [] {}},
        {"a quad moves", cells(130, 130),
         [&] {
             // The 120 pixel square moves by 10 both ways, so its old and new places together fit
             // in 130 by 130.
             flat.GetNode().SetLocalPosition({-190, 290, 0});
         }},
        {"a see-through quad moves over another", cells(120, 120),
         [&] {
             glass.GetNode().SetLocalPosition({-170, 310, 0});
         }},
        {"its alpha changes", cells(100, 100), [&] { glass.color.a = 0.3f; }},
        {"it goes below the other", 2 * cells(100, 100), [&] { glass.depth = -1; }},
        {"a quad vanishes", cells(120, 120), [&] { flat.SetEnabled(false); }},
        {"a quad appears", cells(120, 120), [&] { flat.SetEnabled(true); }},
        {"a copied picture moves onto the stretched one", 2 * cells(90, 70) + band,
         [&] {
             // The old and new places lie far apart and are counted separately, plus the band,
             // which the new place overlaps.
             copied.GetNode().SetLocalPosition({100, 60, 0});
         }},
        {"a see-through quad moves across the stretched one's edge", cells(200, 340) + band,
         [&] {
             // Moves up by 140, so a square of 200 sweeps an area of 200 by 340.
             wide.GetNode().SetLocalPosition({200, -60, 0});
         }},
        {"a turned picture turns", cells(90, 90),
         [&] {
             // A 60 pixel square at 45 degrees is 60 * 1.414, about 85 pixels across, which fits
             // in 90.
             turned.GetNode().SetLocalEulerAngles({0, 0, 45});
         }},
        {"a turned picture moves over the stretched one's corner", 2 * cells(90, 90) + band,
         [&] {
             turned.GetNode().SetLocalPosition({140, 80, 0});
         }},
        {"a quad moves across a turned picture", 2 * cells(120, 120) + band,
         [&] {
             flat.GetNode().SetLocalPosition({150, 20, 0});
         }},
        {"a quad moves across the plain stretched picture", 2 * cells(120, 120) + band,
         [&] {
             flat.GetNode().SetLocalPosition({-120, 80, 0});
         }},
        {"a mirrored picture moves", cells(60, 50),
         [&] {
             mirrored.GetNode().SetLocalPosition({-140, -240, 0});
         }},
        {"a quad moves over the tiled picture", 2 * cells(120, 120) + band,
         [&] {
             flat.GetNode().SetLocalPosition({-200, -480, 0});
         }},
        {"the tiled picture moves", cells(310, 280),
         [&] {
             large.GetNode().SetLocalPosition({-190, -520, 0});
         }},
        {"the clipped content scrolls", cells(200, 150),
         [&] {
             // The widget is 180 high, but its damage cannot exceed the clip region of 200 by 150.
             scrolled.GetNode().SetLocalPosition({150, -450, 0});
         }},
        {"a texture is replaced", cells(90, 70) + band,
         [&] { copied.texture = NoiseTexture(*device, 90, 70, true); }},
        // Its edges cut the see-through, the tiled and the flat quads, then the stretched one.
        {"an opaque cover grows over most of the screen", 720 * 1280,
         [&] {
             wipe.baseClipRegion = {0, 0, 400, 1000};
         }},
        {"it grows", 720 * 1280,
         [&] {
             wipe.baseClipRegion = {0, 0, 500, 1100};
         }},
        {"it shrinks to cut the stretched picture", 720 * 1280,
         [&] {
             wipe.baseClipRegion = {0, 0, 200, 700};
         }},
        {"many small quads scattered about", 60 * cells(7, 7), [&] { scatter(-340, 180, 70); }},
        {"they move", 2 * 60 * cells(7, 7), [&] { scatter(-333, 185, 69.2f); }},
        {"they go", 60 * cells(7, 7), [&] { scatter(-1000, 0, 0); }},
        {"the stretched picture is scaled by a fraction", cells(290, 175),
         [&] {
             stretched.GetNode().SetLocalScale({0.77f, 0.83f, 1});
         }},
        {"a turned picture is scaled", cells(110, 110) + band,
         [&] {
             turned.GetNode().SetLocalScale({1.37f, 0.61f, 1});
         }},
        {"it lies nearly level, between pixels", cells(110, 110) + band,
         [&] {
             turned.GetNode().SetLocalEulerAngles({0, 0, 0.01f});
             turned.GetNode().SetLocalPosition({150.3f, -230.6f, 0});
         }},
        {"it lies on its side, stretched", 2 * cells(160, 160) + band,
         [&] {
             turned.GetNode().SetLocalEulerAngles({0, 0, 90});
             turned.GetNode().SetLocalScale({2.3f, 1.7f, 1});
         }},
        {"a quad moves across it", 2 * cells(160, 160) + band,
         [&] {
             flat.GetNode().SetLocalPosition({140, -200, 0});
         }},
        {"an opaque backdrop covers all", 720 * 1280, [&] { backdrop.SetEnabled(true); }},
        {"the backdrop goes", 720 * 1280, [&] { backdrop.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The partial redraw has to come first: it builds on the picture of the case before. The
        // whole one after it is the reference and also gives the next case a correct picture to
        // start from, so an error does not carry over.
        const UIDrawer::Redrawn damaged = redraw(true);
        const RgbImage partly = device->Capture();
        EXPECT_LE(damaged.pixels, c.mostPixels);
        redraw(false);
        const RgbImage whole = device->Capture();
        ASSERT_EQ(partly.rgb.size(), whole.rgb.size());
        // A plain truth check, so that a failure does not print two whole images; the loop below
        // names the first pixel that differs instead.
        EXPECT_TRUE(partly.rgb == whole.rgb);
        if (partly.rgb != whole.rgb)
            for (int y = 0; y < whole.height; ++y)
                for (int x = 0; x < whole.width; ++x)
                    if (!(PixelAt(partly, x, y) == PixelAt(whole, x, y))) {
                        ADD_FAILURE() << "first differing pixel at (" << x << ", " << y << ")";
                        // The break leaves the inner loop only, so y is moved to the end to stop
                        // the outer one too.
                        y = whole.height;
                        break;
                    }
    }
}

// Particles flying over a still picture are drawn over a copy of what lies below them: frame after frame
// the picture must be the one a whole redraw gives, while what is below changes too, and when a quad
// crosses over the particles (which then cannot be drawn over a copy), and after they are gone.
TEST_F(DrawerTest, ParticlesOverAStillPictureLookAsAWholeRedraw) {
    const Color background = Color::FromBytes(36, 76, 101);
    Node* backdropNode = scene.CreateNode("backdrop", root);
    auto& backdrop = backdropNode->AddComponent<PictureWidget>();
    backdrop.texture = NoiseTexture(*device, 120, 100);
    backdrop.width = 120;
    backdrop.height = 100;
    FlatWidget& below = Flat("below", nullptr, kGreen, {}, 80);
    below.color.a = 0.6f;
    auto& effect = scene.CreateNode("burst", root)->AddComponent<ParticleEffect>();
    effect.depth = 10;
    effect.burstCount = 40;
    effect.duration = 0;
    effect.minSpeed = 60;
    effect.maxSpeed = 240;
    effect.minLifetime = 0.3f;
    effect.maxLifetime = 0.6f;
    effect.minSize = 4;
    effect.maxSize = 30;
    effect.trailLength = 4;
    effect.palette = {Color::FromBytes(231, 215, 46), Color::FromBytes(46, 185, 191)};
    // At x 400 it lies beyond the right edge at 360, so it is out of sight until the run brings it
    // to the middle.
    FlatWidget& over = Flat("over", nullptr, kRed, {400, 0, 0}, 60);
    over.depth = 20;

    // The same frames, drawn over the last one's picture or whole; a digest of each.
    const auto run = [&](bool kept) {
        // The same seed for both runs gives the same burst, without which the frames could not be
        // compared.
        Random::Seed(5);
        effect.Play();
        std::vector<std::size_t> frames;
        for (int frame = 0; frame < 48; ++frame) {
            const float t = static_cast<float>(frame);
            // Still for frames 0 to 11, then moving every frame: (-12, 12) at frame 12, (-47, 47)
            // at frame 47. This covers particles over a still picture as well as over a changing
            // one.
            below.GetNode().SetLocalPosition({frame < 12 ? 0 : -t, frame < 12 ? 0 : t, 0});
            // For six frames the quad lies above the particles, whose depth is 10 against its 20.
            over.GetNode().SetLocalPosition({frame >= 20 && frame < 26 ? 0.f : 400.f, 0, 0});
            scene.Step(1.0 / 60);
            UIDrawer::Prepare(scene, *device);
            // The first frame is drawn whole in either run, since the picture left from before
            // does not belong to this run.
            UIDrawer::Redraw(*device, background, kept && frame > 0);
            const RgbImage image = device->Capture();
            frames.push_back(std::hash<std::string_view>{}(
                {reinterpret_cast<const char*>(image.rgb.data()), image.rgb.size()}));
        }
        return frames;
    };
    const std::vector<std::size_t> whole = run(false);
    const std::vector<std::size_t> kept = run(true);
    ASSERT_EQ(kept.size(), whole.size());
    for (std::size_t frame = 0; frame < whole.size(); ++frame)
        EXPECT_EQ(kept[frame], whole[frame]) << "frame " << frame;
    // 48 frames at 60 a second are 0.8 s, longer than the longest lifetime of 0.6 s, so the last
    // frames check the picture after the particles are gone.
    EXPECT_FALSE(effect.IsAlive()) << "the run outlives the particles";
}

// A page over a see-through veil, animating over a still page, is drawn over a copy of that page: frame after
// frame the picture must be the one a whole redraw gives, while the veil fades in, the card on it grows,
// something below moves, a cover grows over it all and the veil goes; and once the veil is still, a frame
// in which only the card changes draws about the card alone.
TEST_F(DrawerTest, AVeiledPageOverAStillPageLooksAsAWholeRedraw) {
    const Color background = Color::FromBytes(36, 76, 101);
    Node* backdropNode = scene.CreateNode("backdrop", root);
    auto& backdrop = backdropNode->AddComponent<PictureWidget>();
    backdrop.texture = NoiseTexture(*device, 120, 100);
    backdrop.width = 300;
    backdrop.height = 250;
    FlatWidget& below = Flat("below", nullptr, kGreen, {0, -300, 0}, 80);
    Panel& page = AddPanel("page", nullptr, 1);
    // Larger than the screen, so while its alpha changes the whole screen changes with it.
    FlatWidget& veil = Flat("veil", &page.GetNode(), {0, 0, 0}, {}, 3000);
    Node* cardNode = scene.CreateNode("card", &page.GetNode());
    auto& card = cardNode->AddComponent<PictureWidget>();  // stretched: drawn whole
    card.texture = NoiseTexture(*device, 30, 40);
    card.width = 200;
    card.height = 260;
    card.depth = 1;
    Panel& wipe = AddPanel("wipe", nullptr, 2);
    wipe.clipping = Panel::Clipping::Clip;
    Flat("cover", &wipe.GetNode(), kBlue, {}, 2000);

    std::vector<std::int64_t> redrawn;
    const auto run = [&](bool kept) {
        std::vector<std::size_t> frames;
        // Each run starts the list anew, so after both runs it holds the counts of the kept one,
        // which is why that run comes last.
        redrawn.clear();
        for (int frame = 0; frame < 40; ++frame) {
            const float t = static_cast<float>(frame);
            // Reaches 0.6 at frame 12 and stays there, while the card's scale keeps growing until
            // frame 20. Between the two the card is the one thing that changes.
            veil.color.a = std::min(0.6f, 0.05f * t);
            cardNode->SetLocalScale(Vec3::One() * std::min(1.f, 0.5f + 0.025f * t));
            // Moves during frames 8 to 11 and jumps back at frame 12, so from frame 13 on nothing
            // below the veil moves.
            below.GetNode().SetLocalPosition({frame >= 8 && frame < 12 ? 10 * t : 0, -300, 0});
            // Opens at frame 28 with 90 units and grows by 90 a frame, up to 1080 at frame 39. The
            // veil goes at frame 36, while the cover is still growing.
            wipe.baseClipRegion = {0, 0, frame < 28 ? 0 : 90 * (t - 27), frame < 28 ? 0 : 90 * (t - 27)};
            veil.SetEnabled(frame < 36);
            scene.Step(1.0 / 60);
            UIDrawer::Prepare(scene, *device);
            redrawn.push_back(UIDrawer::Redraw(*device, background, kept && frame > 0).pixels);
            const RgbImage image = device->Capture();
            frames.push_back(std::hash<std::string_view>{}(
                {reinterpret_cast<const char*>(image.rgb.data()), image.rgb.size()}));
        }
        return frames;
    };
    const std::vector<std::size_t> whole = run(false);
    const std::vector<std::size_t> kept = run(true);
    ASSERT_EQ(kept.size(), whole.size());
    for (std::size_t frame = 0; frame < whole.size(); ++frame)
        EXPECT_EQ(kept[frame], whole[frame]) << "frame " << frame;
    // Frame 13: the veil still, the card growing, nothing below moving.
    EXPECT_LT(redrawn[13], std::int64_t{device->PixelWidth()} * device->PixelHeight() / 4);
    EXPECT_GT(redrawn[13], 0);
}

// What the caller draws over the kept picture must be drawn again exactly when it changed or what lies
// below it was redrawn; else it is still there.
TEST_F(DrawerTest, ALayerOverThePictureIsDrawnAgainWhenItOrWhatIsBelowChanges) {
    FlatWidget& below = Flat("below", nullptr, kRed, {0, 0, 0}, 100);
    Flat("aside", nullptr, kGreen, {0, 400, 0}, 100);
    // Its second value stands for what the layer draws: changing 7 to 8 over the same area is
    // enough to have it drawn again.
    const UIDrawer::Layer layer{{300, 600, 120, 80}, 7};
    const auto redraw = [&](std::optional<UIDrawer::Layer> over) {
        scene.Step(1.0 / 60);
        UIDrawer::Prepare(scene, *device);
        return UIDrawer::Redraw(*device, {0, 0, 0, 1}, true, over).layerDrawn;
    };
    // Goes without a layer, so that the next call meets one that was not there before.
    redraw(std::nullopt);
    EXPECT_TRUE(redraw(layer)) << "a new layer";
    EXPECT_FALSE(redraw(layer)) << "nothing changed";
    scene.Find("aside")->SetLocalPosition({10, 400, 0});
    EXPECT_FALSE(redraw(layer)) << "a change away from it";
    below.color = ToColor(kBlue);
    EXPECT_TRUE(redraw(layer)) << "a change below it";
    EXPECT_TRUE(redraw(UIDrawer::Layer{layer.area, 8})) << "it draws something else";
    EXPECT_FALSE(redraw(std::nullopt)) << "gone: nothing to draw";
}

TEST_F(DrawerTest, WithoutACameraNothingIsDrawnAndTheReasonIsLogged) {
    Flat("lost", nullptr, kRed);
    camera.SetEnabled(false);
    // Set up before the first frame without a camera, because the warning comes once and would
    // otherwise be missed.
    LogCapture log;
    EXPECT_EQ(Extent(Render(), kRed), (Box{0, 0, 0, 0}));
    Render();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no live camera"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "once, not every frame";
    camera.SetEnabled(true);
    // Drawing resumes as soon as the camera is back, with the widget in its usual place.
    EXPECT_EQ(Extent(Render(), kRed), (Box{310, 590, 100, 100}));
}

}  // namespace
}  // namespace engine
