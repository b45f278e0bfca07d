/*
 * Keeps a toggle's value, its check mark and the other toggles of its group in step, whether the
 * change comes from a click or from SetValue.
 */
#include "engine/ui/Toggle.h"

#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

void CollectGroup(const Node& node, int group, const Toggle& except, std::vector<Ref<Toggle>>& out) {
    if (!node.ActiveInHierarchy()) return;
    for (Toggle* toggle : node.GetComponents<Toggle>())
        if (toggle != &except && toggle->group == group) out.emplace_back(toggle);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectGroup(*node.GetChild(i), group, except, out);
}

}  // namespace

Toggle::Toggle(const Toggle& other)
    : Button(other), checkmark(other.checkmark), group(other.group), value_(other.value_) {}

void Toggle::SetValue(bool value, bool notify) {
    // No event and no pass over the group, but the check mark is still brought in line with the
    // value.
    if (value == value_) {
        ShowCheckmark();
        return;
    }
    // Held by Ref: any onChange subscriber may destroy this toggle or others.
    const Ref<Toggle> self = this;
    // Gathered in full before any is changed, since subscribers may alter the scene during the
    // walk.
    std::vector<Ref<Toggle>> others;
    if (value && group != 0) {
        const Scene& scene = GetScene();
        for (std::size_t i = 0; i < scene.TopLevelCount(); ++i)
            CollectGroup(*scene.TopLevelAt(i), group, *this, others);
    }
    // Passing false skips the group search, so this goes one level deep. The others' subscribers
    // run while this toggle still holds its old value.
    for (const Ref<Toggle>& other : others)
        if (other) other->SetValue(false, notify);
    if (!self) return;
    value_ = value;
    ShowCheckmark();
    if (notify) onChange(value);
}

void Toggle::Clicked() {
    if (value_ && group != 0) return;
    SetValue(!value_);
}

void Toggle::Start() {
    ShowCheckmark();
}

void Toggle::ShowCheckmark() const {
    if (checkmark) checkmark->SetActive(value_);
}

}  // namespace engine
