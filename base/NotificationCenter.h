#pragma once
// NotificationCenter: the game's one broadcast channel; a posting calls every listener of its id at once.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Notification.h"
#include "base/NotificationID.h"
#include "base/Singleton.h"

// The class a member function pointer belongs to.
template <class Method>
struct MemberOwner;
template <class Signature, class Owner>
struct MemberOwner<Signature Owner::*> {
    using type = Owner;
};
template <class Method>
using MemberOwnerOf = typename MemberOwner<Method>::type;

// What a posting may carry: anything a NotificationInfo is made from.
template <class T>
concept NotificationInfoValue = std::constructible_from<NotificationInfo, const T&>;

// A handler: a method of its receiver's class that takes Notification& or const Notification&.
template <class Method>
concept NotificationHandler = std::is_member_function_pointer_v<Method> &&
    (std::invocable<Method, MemberOwnerOf<Method>*, Notification&>);

// Main thread only: posting, registration and delivery take no lock.
//
// A listener is a receiver object and one of its handler methods. Registering the same pair twice for one
// id keeps one; removal matches the pair, so a receiver names the same `this, &Receiver::OnSomething` to
// subscribe and to unsubscribe.
//
// Delivery walks the live list: a listener added during a delivery is called in that delivery, and a
// listener removed during it makes the one right after it be passed over. An exception thrown by a
// listener ends the delivery and reaches the poster.
class NotificationCenter : public Singleton<NotificationCenter> {
public:
    // The receiver must stay alive until it removes itself (components do so when deactivated).
    template <NotificationHandler Method>
    void AddListener(NotificationID id, MemberOwnerOf<Method>* receiver, Method handler) {
        Add(id, Listener::For(receiver, handler));
    }
    // Does nothing when the pair is not registered for id.
    template <NotificationHandler Method>
    void RemoveListener(NotificationID id, MemberOwnerOf<Method>* receiver, Method handler) {
        Remove(id, Listener::For(receiver, handler));
    }
    // Removes every listener of id; does nothing for an id never used.
    void RemoveListener(NotificationID id);
    bool HasListener(NotificationID id) const;

    // Posts id with infos (int32, float or object pointer), kept in order. Without listeners this is one
    // map lookup and takes no record; once the pool is warm it allocates nothing.
    template <NotificationInfoValue... Infos>
    void Notify(NotificationID id, const Infos&... infos) {
        const std::vector<Listener>* listeners = LiveListeners(id);
        if (!listeners) return;
        const Notification::Lease record = Notification::CreateNotification(id, {NotificationInfo(infos)...});
        Deliver(*listeners, *record);
    }

private:
    friend class Singleton<NotificationCenter>;
    NotificationCenter() = default;

    // A receiver and its handler, stored without allocating: the method pointer's bytes in a fixed buffer
    // and one stateless thunk per method type that turns them back into a call.
    class Listener {
    public:
        template <class Method>
        static Listener For(MemberOwnerOf<Method>* receiver, Method handler) {
            static_assert(sizeof(Method) <= sizeof(MethodBytes), "method pointer larger than the buffer");
            Listener listener;
            listener.receiver_ = receiver;
            listener.thunk_ = &Call<Method>;
            std::memcpy(listener.method_.data(), &handler, sizeof(Method));
            return listener;
        }

        void operator()(Notification& note) const { thunk_(receiver_, method_, note); }

        friend bool operator==(const Listener&, const Listener&) = default;

    private:
        // Room for a member function pointer of this ABI: a code pointer and an adjustment.
        using MethodBytes = std::array<std::byte, 2 * sizeof(void*)>;
        using Thunk = void (*)(void* receiver, const MethodBytes& method, Notification& note);

        template <class Method>
        static void Call(void* receiver, const MethodBytes& method, Notification& note) {
            Method handler;
            std::memcpy(&handler, method.data(), sizeof(Method));
            std::invoke(handler, static_cast<MemberOwnerOf<Method>*>(receiver), note);
        }

        void* receiver_ = nullptr;
        Thunk thunk_ = nullptr;
        MethodBytes method_{};  // zero past sizeof(Method), so equal methods compare equal bytewise
    };

    void Add(NotificationID id, const Listener& listener);
    void Remove(NotificationID id, const Listener& listener);
    // The list of id when it has listeners, else nullptr; one lookup either way.
    const std::vector<Listener>* LiveListeners(NotificationID id) const;
    static void Deliver(const std::vector<Listener>& listeners, Notification& note);

    // An entry, once made, stays for the life of the centre, even when its list is empty.
    // Node-based, so a list stays where it is while a listener adds entries for other ids.
    std::unordered_map<NotificationID, std::vector<Listener>> _listenerGroups;
};
