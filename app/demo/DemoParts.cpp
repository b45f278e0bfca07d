/*
 * Creates the child nodes and sprites the demo pages are assembled from; each helper returns a
 * reference to what it made, so the caller can go on setting it up.
 */
#include "app/demo/DemoParts.h"

namespace demo {

engine::Node& Child(engine::Node& parent, std::string name, float x, float y) {
    engine::Node& node = *parent.CreateChild(std::move(name));
    node.SetLocalPosition({x, y, 0});
    return node;
}

engine::Sprite& AddSprite(engine::Node& node, std::string_view sprite, float width, float height,
                          engine::Sprite::Type type) {
    auto& widget = node.AddComponent<engine::Sprite>();
    widget.spriteName = sprite;
    widget.width = width;
    widget.height = height;
    widget.type = type;
    return widget;
}

}  // namespace demo
