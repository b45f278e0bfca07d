#pragma once
// Singleton<T>: one process-wide instance of a plain service, made on first use and never destroyed.

#include <atomic>
#include <mutex>
#include <string_view>
#include <type_traits>

// One text for both forms of the rule: the compile-time check below and ErrorMessage.
#define TALLYFERN_SINGLETON_RULE \
    " must have a parameterless constructor and all constructors have to be NonPublic."

// A service derives from Singleton<Service>, keeps its constructors private and befriends Singleton<Service>:
//
//     class NotificationCenter : public Singleton<NotificationCenter> {
//         friend class Singleton<NotificationCenter>;
//         NotificationCenter() = default;
//     };
template <class T>
class Singleton {
public:
    static constexpr std::string_view ErrorMessage = TALLYFERN_SINGLETON_RULE;

    // Safe to call from any thread; the first call constructs T under the per-type lock.
    static T& Instance() {
        static_assert(!std::is_constructible_v<T>, "a singleton type" TALLYFERN_SINGLETON_RULE);
        static_assert(!std::is_copy_constructible_v<T>, "a singleton type must not be copyable");
        if (T* existing = _instance.load(std::memory_order_acquire)) return *existing;
        std::lock_guard lock(syncObject);
        T* instance = _instance.load(std::memory_order_relaxed);
        if (!instance) {
            instance = new T();
            _instance.store(instance, std::memory_order_release);
        }
        return *instance;
    }

    // Tests only: drop the instance so the next access starts from a clean state. Not thread-safe.
    static void ResetForTests() { delete _instance.exchange(nullptr); }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
    ~Singleton() = default;

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex syncObject;
};
