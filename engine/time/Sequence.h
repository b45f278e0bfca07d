#pragma once
// Sequence: a timed sequence of steps, written as a C++ coroutine and run by a Sequencer.
//
//     Sequence Blink(Ref<Node> node) {
//         co_await WaitSeconds{0.5};
//         if (node) node->SetActive(false);
//     }
//
// Write sequences as functions that take their inputs by value: the coroutine frame keeps the
// parameters, while a capturing lambda used as a coroutine would leave its captures dangling.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended sequence waits for. The awaitables below fill in the request; the Sequencer arms it
// (turns seconds into a deadline, notes the frame) when the sequence suspends.
struct SequenceWait {
    enum class Kind { Seconds, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> condition;

    double deadline = 0;          // game time at which a Seconds wait is over
    std::int64_t armedFrame = 0;  // frame in which the wait began
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        // A sequence does nothing until its Sequencer starts it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // A step that throws ends its sequence; the Sequencer logs it.
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to whoever runs it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
template <class Self>
struct WaitAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    void await_suspend(Sequence::Handle handle) noexcept {
        handle.promise().wait = static_cast<Self*>(this)->Request();
    }
};
}  // namespace detail

// Resume after this many seconds of game time (scaled by the clock's time scale), and never before the
// next frame, even for 0 seconds.
struct WaitSeconds : detail::WaitAwaitable<WaitSeconds> {
    explicit WaitSeconds(double s) : seconds(s) {}
    SequenceWait Request() const { return {SequenceWait::Kind::Seconds, seconds, {}}; }
    double seconds;
};

// Resume in the next frame.
struct NextFrame : detail::WaitAwaitable<NextFrame> {
    SequenceWait Request() const { return {SequenceWait::Kind::NextFrame, 0, {}}; }
};

// Resume at the end of this frame, after every update and after drawing.
struct EndOfFrame : detail::WaitAwaitable<EndOfFrame> {
    SequenceWait Request() const { return {SequenceWait::Kind::EndOfFrame, 0, {}}; }
};

// Resume in the first frame after this one in which the condition holds; checked once a frame.
// Name the wait before awaiting it (`WaitUntil ready(...); co_await ready;`) when the condition is a
// capturing lambda: GCC 12 destroys a lambda written inside the co_await expression twice.
struct WaitUntil : detail::WaitAwaitable<WaitUntil> {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    SequenceWait Request() const { return {SequenceWait::Kind::Until, 0, condition}; }
    std::function<bool()> condition;
};

}  // namespace engine
