/*
 * Builds the nodes of page templates from a few steps that rest on each other. Child makes and
 * places a node, AddSprite or StyledLabel puts a widget on it, and the public builders combine
 * these and return the new component for further changes. Each sprite and label built here is also
 * passed to Themed, so pages need not do that themselves.
 */
#include "ui/PageBuilder.h"

#include "engine/input/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "ui/Themed.h"

using engine::Node;

Node& PageBuilder::Child(Node& parent, std::string name, float x, float y) {
    Node& node = *parent.CreateChild(std::move(name));
    // Local position, so the child moves along with its parent; z is 0.
    node.SetLocalPosition({x, y, 0});
    return node;
}

engine::Sprite& PageBuilder::AddSprite(Node& node, std::string_view sprite, float width, float height,
                                       engine::Sprite::Type type, int depth) {
    auto& widget = node.AddComponent<engine::Sprite>();
    widget.spriteName = sprite;
    widget.width = width;
    widget.height = height;
    widget.type = type;
    widget.depth = depth;
    // Comes after the fields are filled in, so Themed is given the sprite with its name and size
    // in place.
    Themed::ForSprite(widget);
    return widget;
}

engine::Sprite& PageBuilder::SpriteNode(Node& parent, std::string name, std::string_view sprite, float x,
                                        float y, float width, float height, engine::Sprite::Type type,
                                        int depth) {
    return AddSprite(Child(parent, std::move(name), x, y), sprite, width, height, type, depth);
}

namespace {

engine::Label& StyledLabel(Node& node, const PageBuilder::TextLook& look) {
    auto& label = node.AddComponent<engine::Label>();
    label.fontSize = look.size;
    label.color = look.color;
    label.bold = look.bold;
    label.pivot = look.pivot;
    label.depth = look.depth;
    // Themed gets the label with its colour set, but before the callers choose the overflow mode
    // and the text.
    Themed::ForLabel(label);
    return label;
}

}  // namespace

engine::Label& PageBuilder::Text(Node& parent, std::string name, std::string text, float x, float y,
                                 const TextLook& look) {
    auto& label = StyledLabel(Child(parent, std::move(name), x, y), look);
    label.overflow = engine::LabelOverflow::ResizeFreely;
    label.SetText(std::move(text));
    return label;
}

engine::Label& PageBuilder::FittedText(Node& parent, std::string name, std::string text, float x, float y,
                                       float width, float height, const TextLook& look) {
    auto& label = StyledLabel(Child(parent, std::move(name), x, y), look);
    // Mode and box are set before the text, so the text arrives on a label that already has its
    // limits.
    label.overflow = engine::LabelOverflow::ShrinkContent;
    label.width = width;
    label.height = height;
    label.SetText(std::move(text));
    return label;
}

engine::Button& PageBuilder::ButtonNode(Node& parent, std::string name, std::string_view sprite, float x,
                                        float y, float width, float height, int depth) {
    Node& node = Child(parent, std::move(name), x, y);
    // The Button is added last, when the node already carries its sprite and collider. Both get
    // the same width and height, so the touch area matches the picture: a 92 by 92 button has a 92
    // by 92 collider.
    AddSprite(node, sprite, width, height, engine::Sprite::Type::Sliced, depth);
    node.AddComponent<engine::BoxCollider2D>().size = {width, height, 0};
    return node.AddComponent<engine::Button>();
}
