#pragma once
// CallbackList: an event's callbacks without arguments, called in the order they were added.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Main thread only.
class CallbackList {
public:
    using Handle = std::uint64_t;

    // The handle removes this callback again.
    Handle Add(std::function<void()> callback) {
        callbacks_.emplace_back(++lastHandle_, std::move(callback));
        return lastHandle_;
    }
    // Does nothing for a handle that is not registered.
    void Remove(Handle handle) {
        std::erase_if(callbacks_, [handle](const auto& entry) { return entry.first == handle; });
    }
    bool empty() const { return callbacks_.empty(); }

    // Calls the callbacks registered when the call starts, so a callback may add or remove callbacks.
    void Invoke() const {
        const std::vector<Entry> snapshot = callbacks_;
        for (const Entry& entry : snapshot) entry.second();
    }

private:
    using Entry = std::pair<Handle, std::function<void()>>;
    std::vector<Entry> callbacks_;
    Handle lastHandle_ = 0;
};
