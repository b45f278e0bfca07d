#include "base/NotificationCenter.h"

#include <algorithm>

void NotificationCenter::Add(NotificationID id, const Listener& listener) {
    std::vector<Listener>& listeners = _listenerGroups[id];
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return;
    listeners.push_back(listener);
}

void NotificationCenter::Remove(NotificationID id, const Listener& listener) {
    const auto group = _listenerGroups.find(id);
    if (group == _listenerGroups.end()) return;
    std::vector<Listener>& listeners = group->second;
    const auto registered = std::find(listeners.begin(), listeners.end(), listener);
    if (registered != listeners.end()) listeners.erase(registered);
}

void NotificationCenter::RemoveListener(NotificationID id) {
    const auto group = _listenerGroups.find(id);
    if (group != _listenerGroups.end()) group->second.clear();
}

bool NotificationCenter::HasListener(NotificationID id) const {
    return LiveListeners(id) != nullptr;
}

const std::vector<NotificationCenter::Listener>* NotificationCenter::LiveListeners(NotificationID id) const {
    const auto group = _listenerGroups.find(id);
    if (group == _listenerGroups.end() || group->second.empty()) return nullptr;
    return &group->second;
}

void NotificationCenter::Deliver(const std::vector<Listener>& listeners, Notification& note) {
    // By index over the live list, re-reading its length each step, so changes made by listeners take
    // effect within this delivery.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        // A copy: the listener may grow the list and move the original while it runs.
        const Listener listener = listeners[i];
        listener(note);
    }
}
