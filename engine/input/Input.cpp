/*
 * Keeps one frame's worth of pointer, key and wheel input in a single static State that every
 * Input method reads or changes. Feed() first records an event in frameEvents, then passes it to
 * FeedFinger() or FeedMouse(), which update the state that the getters report. BeginFrame() must
 * run before the frame's events are fed, because it clears what belongs to one frame only; held
 * touches, mouseHeld and mousePosition carry over.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>

namespace engine {
namespace {

struct State {
    std::vector<Touch> touches;
    std::vector<PointerEvent> frameEvents;
    ScreenPoint mousePosition;
    bool mouseHeld = false;
    bool mouseWentDown = false;
    bool mouseWentUp = false;
    // One bit for each of the eight Key values; a ninth key needs a wider set, since set() and
    // test() throw std::out_of_range past the end.
    std::bitset<8> keysDown;  // indexed by Key
    float wheel = 0;
};

State& Get() {
    static State state;
    return state;
}

// The pointer goes straight into the touches vector, so it holds only until a touch is added or
// erased.
Touch* FindTouch(int fingerId) {
    auto& touches = Get().touches;
    const auto it =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches.end() ? nullptr : &*it;
}

void FeedFinger(const PointerEvent& event) {
    Touch* touch = FindTouch(event.fingerId);
    switch (event.kind) {
        case PointerEvent::Kind::Down:
            // A finger lifted and put down again within one frame starts a new touch.
            if (!touch) touch = &Get().touches.emplace_back();
            *touch = {event.fingerId, event.position, TouchPhase::Began};
            break;
        case PointerEvent::Kind::Move:
            // A move or lift of a finger that has no touch, for example after Reset(), changes no
            // touch, though Feed() has already recorded the event.
            if (!touch) return;
            touch->position = event.position;
            // A touch keeps Began for the whole frame it started in, so no one misses its start.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            break;
        case PointerEvent::Kind::Up:
            if (!touch) return;
            touch->position = event.position;
            touch->phase = TouchPhase::Ended;
            break;
    }
}

// The flags are set independently, so a click that starts and ends within one frame leaves
// mouseWentDown and mouseWentUp both true and mouseHeld false.
void FeedMouse(const PointerEvent& event) {
    State& state = Get();
    state.mousePosition = event.position;
    if (event.kind == PointerEvent::Kind::Down) {
        state.mouseHeld = true;
        state.mouseWentDown = true;
    } else if (event.kind == PointerEvent::Kind::Up) {
        state.mouseHeld = false;
        state.mouseWentUp = true;
    }
}

}  // namespace

void Input::BeginFrame() {
    State& state = Get();
    std::erase_if(state.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Runs after the ended touches are gone; a finger that sends no move in the coming frame
    // therefore reads Stationary.
    for (Touch& touch : state.touches) touch.phase = TouchPhase::Stationary;
    state.frameEvents.clear();
    state.mouseWentDown = false;
    state.mouseWentUp = false;
    state.keysDown.reset();
    state.wheel = 0;
}

void Input::Feed(const PointerEvent& event) {
    Get().frameEvents.push_back(event);
    if (event.device == PointerEvent::Device::Finger)
        FeedFinger(event);
    else
        FeedMouse(event);
}

void Input::FeedKey(Key key) {
    Get().keysDown.set(static_cast<std::size_t>(key));
}

bool Input::GetKeyDown(Key key) {
    return Get().keysDown.test(static_cast<std::size_t>(key));
}

bool Input::TakeKeyDown(Key key) {
    const bool down = GetKeyDown(key);
    Get().keysDown.reset(static_cast<std::size_t>(key));
    return down;
}

void Input::FeedWheel(float notches) {
    // Adds up, so events of 1 and 2 notches in one frame read as 3.
    Get().wheel += notches;
}

float Input::WheelDelta() {
    return Get().wheel;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Get().mouseWentDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Get().mouseHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Get().mouseWentUp;
}
ScreenPoint Input::MousePosition() {
    return Get().mousePosition;
}

int Input::TouchCount() {
    return static_cast<int>(Get().touches.size());
}

const Touch& Input::GetTouch(int index) {
    // Static because the method returns a reference, which must outlive the call.
    static const Touch none{};
    const auto& touches = Get().touches;
    return index >= 0 && index < TouchCount() ? touches[static_cast<std::size_t>(index)] : none;
}

const std::vector<PointerEvent>& Input::FrameEvents() {
    return Get().frameEvents;
}

void Input::Reset() {
    Get() = State{};
}

}  // namespace engine
