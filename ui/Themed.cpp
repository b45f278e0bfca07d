/*
 * Works out a widget's current colour and sprite name from the light values noted on its node, so
 * switching the look back and forth loses nothing. ForLabel and ForSprite note the light value in
 * the node's Themed and apply it at once; ApplyAll walks the scene from its top-level nodes and
 * applies again.
 */
#include "ui/Themed.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/Theme.h"

namespace {

void ApplyBelow(engine::Node& node) {
    // A hidden node ends the walk for its whole subtree; OnEnable applies the look when those
    // nodes are shown again.
    if (!node.ActiveInHierarchy()) return;
    if (auto* themed = node.GetComponent<Themed>(); themed && themed->IsActiveAndEnabled()) themed->Apply();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ApplyBelow(*node.GetChild(i));
}

}  // namespace

Themed& Themed::On(engine::Component& widget) {
    engine::Node& node = widget.GetNode();
    // A label and a sprite on one node share this component, each through its own optional.
    if (auto* themed = node.GetComponent<Themed>()) return *themed;
    return node.AddComponent<Themed>();
}

void Themed::ForLabel(engine::Label& label) {
    if (!theme::HasDarkText(label.color)) return;
    Themed& themed = On(label);
    themed.lightText_ = label.color;
    themed.Apply();
}

void Themed::ForSprite(engine::Sprite& sprite) {
    const auto& dark = theme::DarkSprites();
    if (std::find(dark.begin(), dark.end(), sprite.spriteName) == dark.end()) return;
    Themed& themed = On(sprite);
    themed.lightSprite_ = sprite.spriteName;
    themed.Apply();
}

void Themed::ApplyAll(engine::Scene& scene) {
    for (std::size_t i = 0; i < scene.TopLevelCount(); ++i) ApplyBelow(*scene.TopLevelAt(i));
}

void Themed::Apply() {
    if (lightText_)
        if (auto* label = GetComponent<engine::Label>()) label->color = theme::TextColour(*lightText_);
    if (lightSprite_)
        if (auto* sprite = GetComponent<engine::Sprite>())
            sprite->spriteName = theme::SpriteName(*lightSprite_);
}
