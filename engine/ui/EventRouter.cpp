#include "engine/ui/EventRouter.h"

#include <algorithm>
#include <vector>

#include "engine/input/Camera.h"
#include "engine/input/Physics2D.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIEventListener.h"

namespace engine {
namespace {

// A held pointer. Nodes are held by Ref: any callback may destroy them.
struct Pointer {
    PointerEvent::Device device;
    int fingerId;
    Ref<Node> pressed;
    Ref<Node> hovered;
    bool left = false;  // has been off the pressed node since it went down
};

struct State {
    std::vector<Pointer> pointers;  // in the order they went down
    Ref<Node> mouseHovered;         // under the mouse while no button is held
    Vec3 lastWorldPosition;
};

State& Get() {
    static State state;
    return state;
}

bool SamePointer(const Pointer& pointer, const PointerEvent& event) {
    return pointer.device == event.device &&
           (event.device == PointerEvent::Device::Mouse || pointer.fingerId == event.fingerId);
}

std::vector<Pointer>::iterator FindPointer(const PointerEvent& event) {
    auto& pointers = Get().pointers;
    return std::find_if(pointers.begin(), pointers.end(),
                        [&](const Pointer& p) { return SamePointer(p, event); });
}

UIEventListener* ListenerOf(const Ref<Node>& node) {
    return node ? node->GetComponent<UIEventListener>() : nullptr;
}

// The nearest collider under the point that its panels do not clip away: a row scrolled out of a list's
// sight takes no tap there, and what is drawn in its place does.
Node* HitNode(const Scene& scene, Vec3 world) {
    for (BoxCollider2D* collider : Physics2D::OverlapPointAll(scene, world)) {
        Node& node = collider->GetNode();
        const Panel* panel = Panel::Find(node);
        if (!panel || panel->FinalClipRect().Contains(world.x, world.y)) return &node;
    }
    return nullptr;
}

// Callbacks may change the pointers (and the tree), so no reference into the list survives a callback.
void Release(Pointer pointer, const Ref<Node>& hit) {
    if (auto* listener = ListenerOf(pointer.pressed)) listener->onPress(*pointer.pressed, false);
    if (pointer.pressed && hit == pointer.pressed && !pointer.left)
        if (auto* listener = ListenerOf(pointer.pressed)) listener->onClick(*pointer.pressed);
}

// The mouse moved with no button held, or a press begins (hover then ends until the next free move).
void Hover(const Ref<Node>& hit) {
    const Ref<Node> previous = Get().mouseHovered;
    if (hit == previous) return;
    Get().mouseHovered = hit;
    if (auto* listener = ListenerOf(previous)) listener->onHover(*previous, false);
    if (auto* listener = ListenerOf(hit)) listener->onHover(*hit, true);
}

void Down(const PointerEvent& event, const Ref<Node>& hit) {
    if (event.device == PointerEvent::Device::Mouse) Hover({});
    if (auto held = FindPointer(event); held != Get().pointers.end()) {
        // The release went missing (the window lost the pointer): end that press without a click.
        const Pointer lost = *held;
        Get().pointers.erase(held);
        Release(lost, {});
    }
    Get().pointers.push_back({event.device, event.fingerId, hit, hit});
    if (auto* listener = ListenerOf(hit)) listener->onPress(*hit, true);
}

void Move(const PointerEvent& event, const Scene& scene, Vec3 world) {
    const auto held = FindPointer(event);
    if (held == Get().pointers.end()) {
        if (event.device == PointerEvent::Device::Mouse) Hover(HitNode(scene, world));
        return;
    }
    const Ref<Node> hit = HitNode(scene, world);
    if (hit == held->hovered) return;
    const Ref<Node> previous = held->hovered;
    const Ref<Node> pressed = held->pressed;
    held->hovered = hit;
    held->left = true;
    if (auto* listener = ListenerOf(previous)) listener->onDragOut(*previous, pressed.Get());
    if (auto* listener = ListenerOf(hit)) listener->onDragOver(*hit, pressed.Get());
}

void Up(const PointerEvent& event, const Scene& scene, Vec3 world) {
    const auto held = FindPointer(event);
    if (held == Get().pointers.end()) return;
    const Pointer released = *held;
    Get().pointers.erase(held);
    Release(released, HitNode(scene, world));
}

}  // namespace

void EventRouter::Process(Scene& scene) {
    const auto& events = Input::FrameEvents();
    // By index, on a copy: a callback may feed further events, which are then routed too.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const PointerEvent event = events[i];
        const Camera* camera = Camera::Main();  // a callback may have replaced it
        if (!camera) return;
        const Vec3 world = camera->ScreenToWorld(event.position);
        Get().lastWorldPosition = world;
        switch (event.kind) {
            case PointerEvent::Kind::Down: Down(event, HitNode(scene, world)); break;
            case PointerEvent::Kind::Move: Move(event, scene, world); break;
            case PointerEvent::Kind::Up: Up(event, scene, world); break;
        }
    }
}

Vec3 EventRouter::LastWorldPosition() {
    return Get().lastWorldPosition;
}

Node* EventRouter::PressedNode() {
    const auto& pointers = Get().pointers;
    return pointers.empty() ? nullptr : pointers.front().pressed.Get();
}

void EventRouter::Reset() {
    Get() = State{};
}

}  // namespace engine
