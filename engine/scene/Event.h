#pragma once
// Event<Args...>: a list of callbacks that a component raises, with tokens to unsubscribe.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Raising calls the callbacks in the order they were added; a callback may add or remove callbacks while
// the event is being raised: added ones wait for the next raise, removed ones are not called.
template <class... Args>
class Event {
public:
    using Token = std::uint64_t;

    Token Add(std::function<void(Args...)> callback) {
        callbacks_.push_back({nextToken_, std::move(callback)});
        return nextToken_++;
    }
    void Remove(Token token) {
        for (auto& entry : callbacks_)
            if (entry.token == token) entry.callback = nullptr;
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& entry : callbacks_) entry.callback = nullptr;
        if (raising_ == 0) Compact();
    }
    bool Empty() const {
        for (const auto& entry : callbacks_)
            if (entry.callback) return false;
        return true;
    }

    void operator()(Args... args) {
        ++raising_;
        const std::size_t count = callbacks_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (callbacks_[i].callback) {
                auto callback = callbacks_[i].callback;  // it may remove itself while running
                callback(args...);
            }
        if (--raising_ == 0) Compact();
    }

private:
    struct Entry {
        Token token;
        std::function<void(Args...)> callback;
    };
    void Compact() {
        std::erase_if(callbacks_, [](const Entry& entry) { return !entry.callback; });
    }

    std::vector<Entry> callbacks_;
    Token nextToken_ = 1;
    int raising_ = 0;
};

}  // namespace engine
