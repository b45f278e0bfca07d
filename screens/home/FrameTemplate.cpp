#include "screens/home/FrameTemplate.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "play/game/CompletePageTemplate.h"
#include "screens/home/Frame.h"
#include "screens/home/ResourceBar.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

using engine::Node;
using engine::Pivot;
using engine::Sprite;
using PB = PageBuilder;

// Design units. The backdrops are wide enough for every screen up to 3:4 (the frame stretches them over
// wider ones) and tall enough to reach the bottom edge from where they wait above the screen.
constexpr float kBackdropWidth = 1000, kBackdropHeight = 1984;
constexpr float kTop = 640;
// The logo band and the resource bar share the top edge: the band ends at x = 108, the bar starts at 117.
constexpr float kLogoWidth = 216, kLogoHeight = 110;
constexpr float kBarWidth = 216, kBarHeight = 60;
constexpr int kFrameDepth = -20;  // behind every page
constexpr int kBarDepth = 20;     // above the pages, below the dialogs
constexpr int kLogoDepth = 5;     // above both backdrops, whichever is in front

Sprite& Backdrop(Node& frame, const char* name, const char* sprite, float y, int depth) {
    Sprite& backdrop = PB::SpriteNode(frame, name, sprite, 0, y, kBackdropWidth, kBackdropHeight,
                                      Sprite::Type::Simple, depth);
    backdrop.pivot = Pivot::Top;
    return backdrop;
}

// The band hanging from the top edge on inner pages, with the hidden tap area of the debug switch.
Node& BuildLogo(Node& frame, Frame& component) {
    Sprite& band = PB::SpriteNode(frame, "logo", "frame_logo", 0, kTop + kLogoHeight, kLogoWidth, kLogoHeight,
                                  Sprite::Type::Simple, kLogoDepth);
    band.pivot = Pivot::Top;
    Node& logo = band.GetNode();
    PB::SpriteNode(logo, "mark", "logo_leaf", -70, -46, 38, 38, Sprite::Type::Simple, kLogoDepth + 1);
    PB::Text(logo, "name", "字林奇旅", 20, -44,
             {.size = 32, .color = palette::kCream, .bold = true, .depth = kLogoDepth + 1});
    Node& debug = PB::Child(logo, "debug", 0, -kLogoHeight / 2);
    debug.AddComponent<engine::BoxCollider2D>().size = {kLogoWidth, kLogoHeight, 0};
    component.debug = &debug;
    return logo;
}

// One pill at the top right: the coins, then the stars.
Node& BuildResourceBar(Node& frame) {
    Node& bar = PB::Child(frame, "resourceBar", 225, 585);
    bar.AddComponent<engine::Panel>().depth = kBarDepth;
    auto& resources = bar.AddComponent<ResourceBar>();
    PB::AddSprite(bar, "toast", kBarWidth, kBarHeight, Sprite::Type::Sliced);
    const PB::TextLook number{
        .size = 28, .color = palette::kWhite, .bold = true, .pivot = Pivot::Left, .depth = 2};
    PB::SpriteNode(bar, "coin", "icon_coin", -80, 0, 42, 42, Sprite::Type::Simple, 1);
    resources.gold_num = &PB::Text(bar, "gold_num", "0", -55, 1, number);
    PB::SpriteNode(bar, "star", "icon_star", 22, 1, 40, 40, Sprite::Type::Simple, 1);
    resources.star_num = &PB::Text(bar, "star_num", "0", 46, 1, number);
    return bar;
}

}  // namespace

Node& FrameTemplate::Build(Node& uiRoot) {
    Node& frame = *uiRoot.CreateChild("Frame");
    frame.SetActive(false);
    frame.AddComponent<engine::Panel>().depth = kFrameDepth;
    auto& area = frame.AddComponent<engine::Widget>();  // sized by the frame to the visible area
    area.width = 720;
    area.height = 1280;
    auto& component = frame.AddComponent<Frame>();

    // Home layout at first: blue in front. Blue's decorations share the front depth and, drawn before
    // green_bg in scene order, drop behind it with blue. The hills along the bottom edge reach past the
    // widest window; waves stretch well, so they are drawn wider than their picture.
    Sprite& blue = Backdrop(frame, "blue", "frame_blue", kTop, 1);
    PB::SpriteNode(blue.GetNode(), "decoration", "frame_blue_deco", 0, -kTop, 1800, 1280,
                   Sprite::Type::Simple, 1);
    PB::SpriteNode(blue.GetNode(), "hills", "frame_blue_hills", 0, -2 * kTop + 150, 4000, 300,
                   Sprite::Type::Simple, 1);
    component.blue = &blue.GetNode();
    component.green_bg = &Backdrop(frame, "green_bg", "frame_green", kTop + 280, 0).GetNode();
    component.logo = &BuildLogo(frame, component);
    component.resourceBar = &BuildResourceBar(frame);

    CompletePageTemplate::BuildAward(frame);
    CompletePageTemplate::BuildTransition(frame);
    return frame;
}
