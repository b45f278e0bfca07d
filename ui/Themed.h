#pragma once
// Themed: carries a node's label colour and sprite, as the light look has them, into the current look.
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class Label;
class Scene;
class Sprite;
}  // namespace engine

// PageBuilder adds one wherever a label's colour or a sprite has a dark counterpart (see theme::TextColour
// and theme::SpriteName); pages that colour a label themselves call ForLabel. It applies the look each time
// the node is shown, and ApplyAll applies a switch of look to the nodes on screen at once.
class Themed : public engine::Component {
public:
    // Notes the label's colour as its light one and applies the current look; no-op when the colour has no
    // dark counterpart.
    static void ForLabel(engine::Label& label);
    // The same for the sprite on the node, by its name.
    static void ForSprite(engine::Sprite& sprite);
    // Every Themed node of the scene that is shown takes the current look.
    static void ApplyAll(engine::Scene& scene);

    void Apply();

protected:
    void OnEnable() override { Apply(); }

private:
    static Themed& On(engine::Component& widget);

    std::optional<engine::Color> lightText_;
    std::optional<std::string> lightSprite_;
};
