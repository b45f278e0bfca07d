/*
 * Builds and runs one reusable advert card. Build assembles the node tree once and leaves it
 * inactive; Open refills the countdown and activates it, Update runs the time down, and Close
 * deactivates it and reports. The root node's active flag is the only record of being open, and
 * remaining_ decides both the text shown and whether the advert counts as watched.
 */
#include "engine/platform/TestAdvertCard.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"

namespace engine::platform {
namespace {

// The network's own look: a dark veil, a light card, a dark "video" screen.
const Color kVeil{0, 0, 0, 0.8f};
const Color kCard = Color::FromBytes(0xF4, 0xF6, 0xF8);
const Color kScreen = Color::FromBytes(0x1B, 0x24, 0x30);
const Color kTitleInk = Color::FromBytes(0x1B, 0x24, 0x30);
const Color kBodyInk = Color::FromBytes(0x5C, 0x6B, 0x78);
const Color kWhite{1, 1, 1, 1};

constexpr float kVeilSize = 2000;  // past the edges of the widest window

Node& Child(Node& parent, std::string name, float y) {
    Node& node = *parent.CreateChild(std::move(name));
    node.SetLocalPosition({0, y, 0});
    return node;
}

// Size and depth are set by hand for every box; depths rise from the veil (0) through the card (1)
// and the screen and button (2) to the texts (3), which keeps each layer over the one behind it.
Sprite& Box(Node& node, std::string_view sprite, float width, float height, Color color, int depth) {
    auto& box = node.AddComponent<Sprite>();
    box.spriteName = sprite;
    box.type = Sprite::Type::Sliced;
    box.width = width;
    box.height = height;
    box.color = color;
    box.depth = depth;
    return box;
}

Label& Text(Node& parent, std::string name, std::string text, float y, float size, Color color, int depth) {
    auto& label = Child(parent, std::move(name), y).AddComponent<Label>();
    label.fontSize = size;
    label.color = color;
    label.depth = depth;
    label.overflow = LabelOverflow::ResizeFreely;
    label.SetText(std::move(text));
    return label;
}

}  // namespace

TestAdvertCard& TestAdvertCard::Build(Node& uiRoot) {
    Node& root = *uiRoot.CreateChild("TestAdvert");
    root.AddComponent<Panel>().depth = kPanelDepth;
    auto& advert = root.AddComponent<TestAdvertCard>();

    Node& veil = Child(root, "veil", 0);
    Box(veil, "white", kVeilSize, kVeilSize, kVeil, 0);
    veil.AddComponent<BoxCollider2D>().size = {kVeilSize, kVeilSize, 0};

    Node& card = Child(root, "card", 0);
    Box(card, "panel", 640, 1000, kCard, 1);
    Text(card, "title", "测试广告", 400, 56, kTitleInk, 3).bold = true;
    Text(card, "text", "这是桌面版的测试广告，不是真的广告", 320, 28, kBodyInk, 3);
    // Offsets are from the card's centre, whose 1000 units span -500 to 500: the screen covers
    // -210 to 250 and the close button -430 to -330, so they do not overlap.
    Node& screen = Child(card, "screen", 20);
    Box(screen, "white", 560, 460, kScreen, 2);
    Label& countdown = Text(screen, "countdown", "", 0, 140, kWhite, 3);
    countdown.bold = true;
    // The digits at full size; the closing words shrink to the screen's width.
    countdown.overflow = LabelOverflow::ShrinkContent;
    countdown.width = 500;
    countdown.height = 200;
    advert.countdown_ = &countdown;

    Node& close = Child(card, "close_btn", -380);
    Box(close, "btn_primary", 280, 100, kWhite, 2);
    close.AddComponent<BoxCollider2D>().size = {280, 100, 0};
    // The reference to the card is captured, which holds because the button sits below the card's
    // own node.
    close.AddComponent<Button>().onClick.Add([&advert] { advert.Close(); });
    Text(close, "label", "关闭", 4, 38, kWhite, 3).bold = true;

    // Inactive means closed to IsOpen, so a new card does not block the first show.
    root.SetActive(false);
    return advert;
}

void TestAdvertCard::Open(ClosedCallback onClosed) {
    // The state and text are reset before the node is activated, so a reused card does not appear
    // with the last advert's closing words.
    onClosed_ = std::move(onClosed);
    remaining_ = kCountdownSeconds;
    ShowCountdown();
    // Last among its siblings, so its veil is hit before anything the game put there since.
    Node& node = GetNode();
    if (Node* parent = node.Parent()) node.SetSiblingIndex(parent->ChildCount() - 1);
    node.SetActive(true);
}

bool TestAdvertCard::IsOpen() const {
    return GetNode().ActiveSelf();
}

void TestAdvertCard::Update() {
    // The update that crosses zero has already put up the closing words. The remainder may end a
    // little below zero, hence the comparisons with <= 0.
    if (remaining_ <= 0) return;
    remaining_ -= GetScene().GetClock().DeltaTime();
    ShowCountdown();
}

void TestAdvertCard::Close() {
    if (!IsOpen()) return;
    // Deactivated before reporting, so the callback finds the card closed and may open it again.
    GetNode().SetActive(false);
    // The member is emptied before the call: the callback runs once, and one that reopens the card
    // can store its successor without it being lost.
    if (ClosedCallback onClosed = std::exchange(onClosed_, {})) onClosed(remaining_ <= 0);
}

void TestAdvertCard::ShowCountdown() {
    if (!countdown_) return;
    // Rounding up shows 4.2 seconds as "5" and 0.3 as "1", so "0" does not appear before the
    // closing words.
    std::string text =
        remaining_ > 0 ? std::to_string(static_cast<int>(std::ceil(remaining_))) : std::string(kWatchedText);
    // Called on each update while counting, but the label is set only when its text changes.
    if (text != countdown_->text()) countdown_->SetText(std::move(text));
}

}  // namespace engine::platform
