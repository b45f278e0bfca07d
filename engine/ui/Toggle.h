#pragma once
// Toggle: a button that is on or off, alone or as one of a group of which one is on (radio buttons).

#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace engine {

// A click turns a toggle on when it is off; it turns it off again only when it has no group, so one
// toggle of a group always stays on once one was chosen. Turning a toggle of group g (not 0) on turns
// off the other toggles of group g on active nodes of the scene. The check mark node, if any, is active
// exactly while the toggle is on. A copy starts without onChange subscribers.
class Toggle : public Button {
public:
    Ref<Node> checkmark;
    int group = 0;  // 0: no group

    // Raised with the new value whenever it changes through a click or SetValue with notify.
    Event<bool> onChange;

    Toggle() = default;
    Toggle(const Toggle& other);
    ~Toggle() override = default;

    bool value() const { return value_; }
    // Sets the value and shows it on the check mark; turning on turns the group's others off. With
    // `notify`, each toggle whose value changes raises its onChange.
    void SetValue(bool value, bool notify = true);

protected:
    void Clicked() override;
    void Start() override;

private:
    void ShowCheckmark() const;

    bool value_ = false;
};

}  // namespace engine
