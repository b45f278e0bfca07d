/*
 * Builds one static page that shows the UI kit's widgets: a header and five cards for labels,
 * sprites, controls, a scrolling list and clipping. Small helpers create a node, add a component
 * and return a reference, which the card builders then adjust. Positions are worked out by hand
 * from each card's centre, with kTop and kLeft as its top edge and padded left edge. Only the
 * controls react to input, through callbacks that hold references to nodes and test them before
 * use. The firework template is registered before any of this, since a click loads it by name.
 */
#include "app/demo/WidgetGallery.h"

#include "app/demo/DemoParts.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Fireworks.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::Color;
using engine::Label;
using engine::LabelOverflow;
using engine::Node;
using engine::Pivot;
using engine::Sprite;
using engine::TextAlignment;

using demo::AddSprite;
using demo::Child;
using demo::kDeepBlue;
using demo::kInk;
using demo::kMist;
using demo::kSecondary;
using demo::kTeal;
using demo::kWhite;

// The distance kept between a card's edge and its content; the left edges and the usable widths
// below derive from it.
constexpr float kCardPadding = 28;
constexpr float kFireworkScale = 200;  // design units per unit of the firework, as the round places it

// Returns the sprite and not its node, so that a caller can tint it, grey it or move its pivot in
// the same statement.
Sprite& SpriteNode(Node& parent, std::string name, std::string_view sprite, float x, float y, float width,
                   float height, Sprite::Type type = Sprite::Type::Simple) {
    return AddSprite(Child(parent, std::move(name), x, y), sprite, width, height, type);
}

// A caller names just the fields that differ, as in {.size = 22, .color = kMist}; the rest stay
// white, regular and centred.
struct TextLook {
    float size = 28;
    Color color = kWhite;
    bool bold = false;
    Pivot pivot = Pivot::Center;
};

// A one-line label as wide as its text.
Label& Text(Node& parent, std::string name, std::string text, float x, float y, const TextLook& style) {
    auto& label = Child(parent, std::move(name), x, y).AddComponent<Label>();
    label.fontSize = style.size;
    label.color = style.color;
    label.bold = style.bold;
    label.pivot = style.pivot;
    label.overflow = LabelOverflow::ResizeFreely;
    // The text goes in last, when size, weight and overflow are known. The returned label's width
    // can then be used for layout, as BuildLabelCard does.
    label.SetText(std::move(text));
    return label;
}

// A label of a fixed width; its lines wrap and it grows downwards from its top left corner.
Label& Paragraph(Node& parent, std::string name, std::string text, float left, float top, float width,
                 const TextLook& style) {
    auto& label = Child(parent, std::move(name), left, top).AddComponent<Label>();
    // Only size and color are taken from the style; its pivot and bold are not read, as the
    // paragraph is pinned to its top left.
    label.fontSize = style.size;
    label.color = style.color;
    label.pivot = Pivot::TopLeft;
    label.alignment = TextAlignment::Left;
    label.overflow = LabelOverflow::ResizeHeight;
    label.spacingY = 6;
    // The width has to be set before the text, because the lines wrap to it and the height follows
    // from them.
    label.width = width;
    label.SetText(std::move(text));
    return label;
}

// A nine-sliced card with a bold title at its top left and a caption at its top right. Children are
// placed from the card's centre.
Node& Card(Node& page, std::string name, bool dark, float x, float y, float width, float height,
           std::string title, std::string caption) {
    Node& card = Child(page, std::move(name), x, y);
    AddSprite(card, dark ? "panel_dark" : "panel", width, height, Sprite::Type::Sliced);
    // The title's centre line lies 16 below the padding: a card 340 high has its top edge at 170
    // and the title at 126.
    const float top = height / 2 - kCardPadding - 16;
    Text(card, "Title", std::move(title), -width / 2 + kCardPadding, top,
         {.size = 28, .color = dark ? kWhite : kDeepBlue, .bold = true, .pivot = Pivot::Left});
    // An empty caption makes no node at all, so nothing may look for "Caption" on such a card.
    if (!caption.empty())
        Text(card, "Caption", std::move(caption), width / 2 - kCardPadding, top,
             {.size = 20, .color = kSecondary, .pivot = Pivot::Right});
    return card;
}

// A board tile: its background, an optional glow layer over it, and a bold character sized the way the
// board sizes them.
Node& Tile(Node& parent, std::string name, std::string_view layer, std::string character, float x, float y,
           float size, std::string_view glow = {}) {
    Node& tile = Child(parent, std::move(name), x, y);
    AddSprite(tile, layer, size, size);
    // The glow covers the whole tile and is added between background and character. Without a name
    // there is no "Glow" node.
    if (!glow.empty()) SpriteNode(tile, "Glow", glow, 0, 0, size, size);
    // The font follows the tile: 84 gives 46.2 and 68 gives 37.4. The character sits 2 above the
    // centre.
    Text(tile, "Character", std::move(character), 0, 2, {.size = size * 0.55f, .color = kInk, .bold = true});
    return tile;
}

void BuildHeader(Node& page) {
    Node& header = Child(page, "Header", 0, 560);
    // The logo covers -320 to -240, which leaves 12 before the title and subtitle that share the
    // left edge -228.
    SpriteNode(header, "Logo", "logo_leaf", -280, 0, 80, 80);
    Text(header, "Title", "组件一览", -228, 14, {.size = 44, .bold = true, .pivot = Pivot::Left});
    Text(header, "Subtitle", "字林奇旅 · 界面组件与文字", -228, -28,
         {.size = 22, .color = kMist, .pivot = Pivot::Left});
    Node& coins = Child(header, "Coins", 236, 0);
    AddSprite(coins, "toast", 168, 64, Sprite::Type::Sliced);
    SpriteNode(coins, "Icon", "icon_coin", -52, 0, 48, 48);
    // The amount carries its colour in the text: the hex code in brackets holds until [-], so the
    // style sets no colour.
    Text(coins, "Amount", "[E7D72E]1,280[-]", -16, 1, {.size = 30, .bold = true, .pivot = Pivot::Left});
}

void BuildLabelCard(Node& page) {
    // With these sizes kTop is 170 and kLeft is -292; the padded width between the side edges is
    // 584.
    constexpr float kWidth = 640, kHeight = 340, kTop = kHeight / 2, kLeft = -kWidth / 2 + kCardPadding;
    Node& card =
        Card(page, "Labels", true, 0, 338, kWidth, kHeight, "文字 Label", "字号 · 颜色 · 换行 · 对齐");

    // Three sizes on one baseline, each as wide as its text.
    float x = kLeft;
    for (const auto& [name, text, size, bold] : {std::tuple{"Small", "小字 24", 24.f, false},
                                                 {"Body", "正文 32", 32.f, false},
                                                 {"Heading", "标题 44", 44.f, true}}) {
        // The bottom left pivot puts different sizes on one line and makes x the left edge of the
        // text.
        const Label& label =
            Text(card, name, text, x, kTop - 110, {.size = size, .bold = bold, .pivot = Pivot::BottomLeft});
        // Works because Text has already set the string, so width is that of this sample; the next
        // starts 32 further right.
        x += label.width + 32;
    }
    // The second and third codes are kTeal and kSecondary written out in hex, so a change to the
    // palette does not reach this string.
    Text(card, "Markup", "获得 [E7D72E]金币 ×120[-]，[2EB9BF]已完成[-] 3 关，[87949F]下一关未解锁[-]", kLeft,
         kTop - 150, {.size = 26, .pivot = Pivot::Left});
    Paragraph(card, "Wrapped",
              "自动换行：长句在宽度内折行，标点“，。”不落在行首；English words stay whole when a line wraps.",
              kLeft, kTop - 176, kWidth - 2 * kCardPadding, {.size = 23, .color = kMist});

    const std::tuple<const char*, const char*, TextAlignment> alignments[] = {
        {"Left", "左对齐", TextAlignment::Left},
        {"Center", "居中", TextAlignment::Center},
        {"Right", "右对齐", TextAlignment::Right}};
    // Three boxes of 184 and two gaps of 16 add up to 584, the padded width exactly. Their centres
    // fall at -200, 0 and 200.
    constexpr float kBoxWidth = 184, kGap = 16;
    for (int i = 0; i < 3; ++i) {
        const auto& [name, text, alignment] = alignments[i];
        // The shade is the label's sibling, not its parent: a parent's alpha would fade the text too.
        Node& box = Child(card, std::string("Align") + name, kLeft + kBoxWidth / 2 + i * (kBoxWidth + kGap),
                          kTop - 290);
        SpriteNode(box, "Shade", "white", 0, 0, kBoxWidth, 48).color = {1, 1, 1, 0.08f};
        auto& label = Child(box, "Text", 0, 0).AddComponent<Label>();
        // The label gets a fixed size, 12 narrower than the box on either side. If it shrank to
        // its text, the three alignments would look the same.
        label.width = kBoxWidth - 24;
        label.height = 40;
        label.fontSize = 24;
        label.color = kMist;
        label.alignment = alignment;
        label.overflow = LabelOverflow::ClampContent;
        label.SetText(text);
    }
}

void BuildSpriteCard(Node& page) {
    constexpr float kWidth = 640, kHeight = 330, kTop = kHeight / 2, kLeft = -kWidth / 2 + kCardPadding;
    Node& card = Card(page, "Sprites", false, 0, -9, kWidth, kHeight, "图片 Sprite", "SVG · 九宫格 · 置灰");

    // Background, character and printed name. The name also decides the glow: the last row reuses
    // "tile_bg" as background and asks for "tile_tip" on top.
    const std::tuple<const char*, const char*, const char*> tiles[] = {{"tile_bg", "字", "tile_bg"},
                                                                       {"tile_bg0", "林", "tile_bg0"},
                                                                       {"tile_bg2", "奇", "tile_bg2"},
                                                                       {"tile_bg3", "旅", "tile_bg3"},
                                                                       {"tile_bg", "途", "tile_tip"}};
    constexpr float kTile = 84, kTileStep = 100;
    for (int i = 0; i < 5; ++i) {
        const auto& [layer, character, caption] = tiles[i];
        // Adding half a tile turns the left edge into a centre: the five tiles stand at -250,
        // -150, -50, 50 and 150.
        const float x = kLeft + kTile / 2 + i * kTileStep;
        const std::string_view glow = std::string_view(caption) == "tile_tip" ? "tile_tip" : "";
        Tile(card, "Tile", layer, character, x, kTop - 114, kTile, glow);
        Text(card, "TileName", caption, x, kTop - 174, {.size = 16, .color = kSecondary});
    }
    // Takes the sixth place in the row. Centred at 228 and 64 wide, it starts at 196, just right
    // of the last tile's edge at 192.
    SpriteNode(card, "Hand", "hand", kLeft + 5 * kTileStep + 20, kTop - 118, 64, 75);

    // A three-star result, then the icons at their own size.
    for (int i = 0; i < 3; ++i)
        SpriteNode(card, "Star", i < 2 ? "star_yellow_s" : "star_dark_s", kLeft + 20 + i * 44, kTop - 218, 40,
                   40);
    const char* icons[] = {"icon_star",      "icon_coin",     "icon_lock",    "icon_sound_on",
                           "icon_sound_off", "icon-complete", "icon-progress"};
    // The last icon is centred at 268 and ends at 292, the card's padded right edge, so a further
    // icon needs a smaller step. The loop's 7 must match the array's length.
    for (int i = 0; i < 7; ++i) SpriteNode(card, "Icon", icons[i], -104 + i * 62, kTop - 218, 48, 48);

    const char* buttons[] = {"btn_back", "btn_close", "btn_hint", "btn_settings", "btn_share", "btn_ads"};
    for (int i = 0; i < 6; ++i)
        SpriteNode(card, "RoundButton", buttons[i], kLeft + 30 + i * 80, kTop - 278, 60, 60);
    // The seventh place in the row repeats the third button's sprite, so the greyed look can be
    // compared with the normal one.
    SpriteNode(card, "Greyed", "btn_hint", kLeft + 30 + 6 * 80, kTop - 278, 60, 60).greyed = true;
}

void BuildControlCard(Node& page) {
    // Here kTop is 207 and kLeft is -128, which leaves 256 units of padded width.
    constexpr float kWidth = 312, kHeight = 414, kTop = kHeight / 2, kLeft = -kWidth / 2 + kCardPadding;
    Node& card = Card(page, "Controls", false, -164, -393, kWidth, kHeight, "控件", "按钮 · 开关 · 输入");

    Node& buttonNode = Child(card, "Button", 0, kTop - 118);
    AddSprite(buttonNode, "btn_primary", 248, 92, Sprite::Type::Sliced);
    // The collider matches the button's sprite; the caption on it has no touch area of its own.
    buttonNode.AddComponent<engine::BoxCollider2D>().size = {248, 92, 0};
    auto& button = buttonNode.AddComponent<engine::Button>();
    Text(buttonNode, "Label", "开始游戏", 0, 6, {.size = 32, .bold = true});

    Node& toast = Child(card, "Toast", 0, kTop - 190);
    AddSprite(toast, "toast", 200, 44, Sprite::Type::Sliced);
    // A click counts in the toast and sets off a firework over the button. The state is shared, not
    // captured by value: an event may run a copy of its callback.
    struct Clicks {
        // Raised before it is printed, so the first click shows 1.
        int count = 0;
        engine::Ref<Node> firework;  // the last one, spent or not
    };
    // The counter label is created inside the capture list, once, while the callback is being
    // built. Label and button are held as references that can be tested, not as plain pointers.
    button.onClick.Add([label = engine::Ref<Label>(&Text(toast, "Label", "点击了 0 次", 0, 1, {.size = 22})),
                        at = engine::Ref<Node>(&buttonNode), clicks = std::make_shared<Clicks>()] {
        // Either node may be gone by the time a click is handled; the click is then ignored and
        // not counted.
        if (!label || !at) return;
        label->SetText("点击了 " + std::to_string(++clicks->count) + " 次");
        // The previous firework goes before a new one is made, so quick clicks do not pile them
        // up. The reference is tested first, since the node may already be gone.
        if (clicks->firework) clicks->firework->Destroy();
        Node* firework = nullptr;
        if (const Node* original = engine::TemplateLibrary::Load(engine::Fireworks::kTemplateName))
            firework = at->GetScene().Instantiate(*original, at.Get());
        // Without the template, or if no copy was made, the click has still been counted and
        // shown.
        if (!firework) return;
        firework->SetName("Firework");
        firework->SetLocalScale({kFireworkScale, kFireworkScale, 1});
        clicks->firework = firework;
    });

    // The whole row is the toggle's touch area: the box alone would be smaller than a finger.
    Node& toggleNode = Child(card, "Toggle", 0, kTop - 268);
    toggleNode.AddComponent<engine::BoxCollider2D>().size = {kWidth - 2 * kCardPadding, 88, 0};
    // Centred at -96 and 64 wide, the box starts at -128, on the card's padded left edge. The
    // checkmark shares its centre but is a sibling, not a child.
    Node& box = Child(toggleNode, "Box", kLeft + 32, 0);
    AddSprite(box, "tile_bg0", 64, 64);
    Node& checkmark = Child(toggleNode, "Checkmark", kLeft + 32, 0);
    AddSprite(checkmark, "icon-complete", 44, 44);
    Text(toggleNode, "Label", "音效", kLeft + 84, 0, {.size = 30, .color = kInk, .pivot = Pivot::Left});
    // -kLeft is the padded right edge, 128; the right pivot keeps the word against it when the
    // text changes.
    const engine::Ref<Label> state = &Text(toggleNode, "State", "开", -kLeft, 0,
                                           {.size = 26, .color = kTeal, .bold = true, .pivot = Pivot::Right});
    auto& toggle = toggleNode.AddComponent<engine::Toggle>();
    // The toggle is told which nodes to use: the box as its tween target and the checkmark as its
    // mark, so both must exist by now.
    toggle.tweenTarget = &box;
    toggle.checkmark = &checkmark;
    // Set before the handler below is added. The label was created with the matching word and
    // colour, so the first picture agrees without a call to it.
    toggle.SetValue(true, false);
    // Captures the label's reference by value, because the local variable is gone when the toggle
    // is used. Word and colour change together.
    toggle.onChange.Add([state](bool on) {
        if (!state) return;
        state->SetText(on ? "开" : "关");
        state->color = on ? kTeal : kSecondary;
    });

    Text(card, "NameCaption", "昵称", kLeft, kTop - 352,
         {.size = 24, .color = kSecondary, .pivot = Pivot::Left});
    // The field is 188 wide and centred at 34, so it runs from -60 to the card's padded right edge
    // at 128.
    Node& field = Child(card, "Name", 34, kTop - 352);
    SpriteNode(field, "Background", "bar_bg", 0, 0, 188, 60, Sprite::Type::Sliced).color = {1, 1, 1, 0.4f};
    field.AddComponent<engine::BoxCollider2D>().size = {188, 60, 0};
    auto& text = Child(field, "Text", -78, 0).AddComponent<Label>();
    text.pivot = Pivot::Left;
    text.alignment = TextAlignment::Left;
    text.overflow = LabelOverflow::ClampContent;
    // Starting at -78 with a width of 156, the text keeps 16 free at both ends of the 188-wide
    // field. ClampContent holds it to that area.
    text.width = 156;
    text.height = 40;
    text.fontSize = 26;
    text.color = kDeepBlue;
    auto& input = field.AddComponent<engine::TextInput>();
    // The starting value has two characters, well within the limit.
    input.characterLimit = 6;
    input.SetValue("小林");
}

void BuildListCard(Node& page) {
    constexpr float kWidth = 312, kHeight = 240, kTop = kHeight / 2;
    Node& card = Card(page, "List", false, 164, -306, kWidth, kHeight, "列表", "上下拖动");
    Node& scroll = Child(card, "Scroll", 0, kTop - 140);
    auto& panel = scroll.AddComponent<engine::Panel>();
    panel.depth = 1;
    panel.clipping = engine::Panel::Clipping::Clip;
    // Centred on the scroll node, so the view reaches 80 above and below it and 136 to either
    // side.
    panel.baseClipRegion = {0, 0, 272, 160};
    // Rows 48 high at a step of 54 leave gaps of 6. Eight of them take 426 units against a view of
    // 160, so there is something to scroll.
    constexpr float kRowHeight = 48, kRowStep = 54;
    // Chapters with their finished levels out of eight; the last ones are still locked.
    const std::pair<const char*, int> chapters[] = {{"春", 8}, {"夏", 8}, {"秋", 7}, {"冬", 6},
                                                    {"山", 5}, {"水", 4}, {"风", 0}, {"月", 0}};
    for (int i = 0; i < 8; ++i) {
        const auto& [name, done] = chapters[i];
        // The first row's top edge lies at 0 and the rows run downwards, with centres at -24, -78
        // and so on to -402.
        Node& row = Child(scroll, "Row", 0, -kRowHeight / 2 - i * kRowStep);
        SpriteNode(row, "Background", "white", 0, 0, 272, kRowHeight).color =
            Color::FromBytes(0xEE, 0xF3, 0xF6);
        row.AddComponent<engine::BoxCollider2D>().size = {272, kRowHeight, 0};
        // Locked is derived from the count, so a chapter with no finished level shows as locked;
        // there is no separate flag.
        const bool locked = done == 0;
        Text(row, "Label", "第 " + std::to_string(i + 1) + " 章 · " + name, -124, 0,
             {.size = 22, .color = locked ? kSecondary : kDeepBlue, .pivot = Pivot::Left});
        if (locked) {
            SpriteNode(row, "Lock", "icon_lock", 104, 0, 36, 36);
            // A locked row ends here with its lock in place of the bar and the count.
            continue;
        }
        constexpr float kBar = 80;
        // Adding half the width makes 10 the bar's left edge, as its pivot is the centre.
        SpriteNode(row, "Bar", "bar_bg", 10 + kBar / 2, 0, kBar, 20, Sprite::Type::Sliced);
        // The width is the finished share of the bar: 7 of 8 gives 70 of 80 units, and 8 of 8
        // covers it fully.
        Sprite& fill = SpriteNode(row, "Fill", "bar_fill", 10, 0, kBar * static_cast<float>(done) / 8, 20,
                                  Sprite::Type::Sliced);
        // With the pivot on the left, x = 10 becomes the fill's left edge, the same as the bar's.
        // A centred fill would grow to both sides.
        fill.pivot = Pivot::Left;
        Text(row, "Count", std::to_string(done) + "/8", 124, 0,
             {.size = 18, .color = kSecondary, .pivot = Pivot::Right});
    }
    // Done last, when the clip region and the rows are in place.
    scroll.AddComponent<engine::ScrollView>().ResetPosition();
}

void BuildClipCard(Node& page) {
    constexpr float kWidth = 312, kHeight = 162, kTop = kHeight / 2;
    Node& card = Card(page, "Clip", false, 164, -519, kWidth, kHeight, "裁剪", "超出部分不显示");
    // The region itself, faintly, so the cut edges read as intended.
    SpriteNode(card, "Region", "white", 0, kTop - 112, 272, 80).color = {kDeepBlue.r, kDeepBlue.g,
                                                                         kDeepBlue.b, 0.1f};
    Node& window = Child(card, "Window", 0, kTop - 112);
    auto& panel = window.AddComponent<engine::Panel>();
    panel.depth = 1;
    panel.clipping = engine::Panel::Clipping::Clip;
    // The same size and centre as the faint region above, so the two must be changed together.
    panel.baseClipRegion = {0, 0, 272, 80};
    const char* characters[] = {"一", "字", "千", "金", "之", "旅"};
    // The row is wider than the window, which ends at -136 and 136. The tiles at -38 and 38 show
    // whole, those at -114 and 114 lose 12 units at the outer edge, and those at -190 and 190 lie
    // fully outside.
    for (int i = 0; i < 6; ++i) Tile(window, "Tile", "tile_bg", characters[i], -190 + i * 76, 0, 68);
}

}  // namespace

void BuildWidgetGallery(Node& uiRoot) {
    engine::Fireworks::Register();
    Node& page = Child(uiRoot, "Gallery", 0, 0);
    // The background is the page's first child, ahead of the header and the cards.
    SpriteNode(page, "Background", "bg_home", 0, 0, 720, 1280);
    BuildHeader(page);
    // The cards are placed by fixed numbers that depend on each other. The first two span the
    // width with 12 between them; below, the list and clip cards with their gap of 12 are together
    // as high as the control card beside them, from -186 to -600. A change of one height means
    // moving its neighbours.
    BuildLabelCard(page);
    BuildSpriteCard(page);
    BuildControlCard(page);
    BuildListCard(page);
    BuildClipCard(page);
}
