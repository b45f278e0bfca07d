#include "overlays/canvas/TutorialCanvasTemplate.h"

#include "engine/tween/TweenPosition.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "overlays/canvas/TutorialCanvas.h"
#include "ui/PageBuilder.h"
#include "ui/Palette.h"

namespace {

// Pages draw in the UI root's group at depth 0; the canvas draws over them.
constexpr int kCanvasDepth = 20;
// Tutorial content goes under the hand and the bar, still over the pages.
constexpr int kContainerDepth = kCanvasDepth - 1;

// The bar rests 40 units below the top of the 1280-unit design and slides in from just above it.
constexpr float kBarWidth = 640;
constexpr float kBarHeight = 96;
constexpr float kBarRestY = 640 - 40 - kBarHeight / 2;
constexpr float kBarHiddenY = 640 + kBarHeight / 2 + 8;
constexpr float kBarSlideSeconds = 0.3f;

// hand.svg is 120 × 140 with the fingertip at (46, 4) from its top left corner; the picture is moved so
// that the tip sits on the hand's node.
constexpr float kHandWidth = 120;
constexpr float kHandHeight = 140;
constexpr engine::Vec3 kHandPictureOffset{kHandWidth / 2 - 46, 4 - kHandHeight / 2, 0};

void BuildTopBar(engine::Node& root, TutorialCanvas& canvas) {
    engine::Node& bar = PageBuilder::SpriteNode(root, "top_bar", "toast", 0, kBarHiddenY, kBarWidth,
                                                kBarHeight, engine::Sprite::Type::Sliced)
                            .GetNode();
    canvas.lbl_top_bar =
        &PageBuilder::FittedText(bar, "lbl_top_bar", "", 0, 0, kBarWidth - 60, kBarHeight - 24,
                                 {.size = 34, .color = palette::kWhite, .bold = true, .depth = 1});
    auto& slide = bar.AddComponent<engine::TweenPosition>();
    slide.from = {0, kBarHiddenY, 0};
    slide.to = {0, kBarRestY, 0};
    slide.duration = kBarSlideSeconds;
    slide.ease = engine::Ease::EaseOut;
    slide.SetEnabled(false);
    bar.SetActive(false);
    canvas.tween_top_bar = &slide;
}

engine::Widget& BuildHand(engine::Node& root) {
    engine::Node& hand = PageBuilder::Child(root, "widget_hand", 0, 0);
    // The hand's own widget draws nothing; it is the point of the fingertip, and fades the picture with it.
    auto& point = hand.AddComponent<engine::Widget>();
    point.width = 0;
    point.height = 0;
    PageBuilder::SpriteNode(hand, "image", "hand", kHandPictureOffset.x, kHandPictureOffset.y, kHandWidth,
                            kHandHeight, engine::Sprite::Type::Simple, 2);
    hand.SetActive(false);
    return point;
}

}  // namespace

void TutorialCanvasTemplate::Build(engine::Node& parent) {
    engine::Node& root = PageBuilder::Child(parent, "TutorialCanvas", 0, 0);
    root.AddComponent<engine::Panel>().depth = kCanvasDepth;
    auto& canvas = root.AddComponent<TutorialCanvas>();

    auto& container = PageBuilder::Child(root, "ui_container", 0, 0).AddComponent<engine::Panel>();
    container.depth = kContainerDepth;
    canvas.ui_container = &container;
    BuildTopBar(root, canvas);
    canvas.widget_hand = &BuildHand(root);
}
