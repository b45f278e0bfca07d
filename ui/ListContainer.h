#pragma once
// ListContainer<T>: turns one template item of a list into as many reusable item views as a refresh needs.

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeName.h"
#include "ui/NodePool.h"

// T is the item's component. Items are filled from the start on every refresh:
//     container.Reset();
//     for (each entry) { T* item = container.GetObject(); container.MoveNext(); activate, fill, place item; }
//     container.UnifyRest([](T& rest) { rest.GetNode().SetActive(false); });
// Element 0 is the template item itself. New items come from the object pool (keyed by the template's
// node name) or are plain copies; either way they appear at the template's world position and are
// parked at awayPos (local position) when freed. Items are held by Ref, so a copied container (the view
// owning it was instantiated) points at the copy's items. An item destroyed from outside is replaced
// when next handed out. Main thread only.
template <class T>
class ListContainer {
public:
    static constexpr engine::Vec3 awayPos{500000, 500000, 0};

    // `source` is the template item; it is activated and its parent becomes the list's parent.
    explicit ListContainer(T& source, bool usePool = true);

    int UsingCount() const { return index; }
    const std::vector<engine::Ref<T>>& list() const { return container; }

    // The item at the current position, made when there is none yet; does not advance. nullptr, logged,
    // once the template item is gone.
    T* GetObject();
    void MoveNext() { ++index; }
    void Reset() { index = 0; }
    // The items from the current position to the end: given to `handler`, or without one parked at
    // awayPos (and, when no item is in use, the template item deactivated).
    void UnifyRest(const std::function<void(T&)>& handler = {});
    // The first item in use that passes `handler`; nullptr without a handler.
    T* Find(const std::function<bool(T&)>& handler) const;
    // Takes an item out of use: it moves to the end of the list, parked and inactive. An item that is not
    // in the list is left alone.
    void FreeObject(T& obj);
    // Gives every item back to the pool by its node name (or destroys it without the pool), then empties
    // the list; the container hands nothing out after that.
    void Clear();

private:
    T* MakeItem();

    int index = 0;
    std::vector<engine::Ref<T>> container;
    engine::Ref<engine::Node> parent;
    bool usePool;
};

template <class T>
ListContainer<T>::ListContainer(T& source, bool usePool)
    : parent(source.GetNode().Parent()), usePool(usePool) {
    source.GetNode().SetActive(true);
    container.emplace_back(&source);
}

template <class T>
T* ListContainer<T>::GetObject() {
    if (container.empty() || !container.front()) {
        engine::Log::Error("ListContainer<{}>: the template item is gone; nothing handed out",
                           engine::TypeName<T>());
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(std::max(index, 0));
    while (at >= container.size()) {
        T* made = MakeItem();
        if (!made) return nullptr;
        container.emplace_back(made);
    }
    if (!container[at]) {
        T* made = MakeItem();
        if (!made) return nullptr;
        container[at] = made;
    }
    T& item = *container[at];
    item.GetNode().SetParent(parent.Get(), true);
    if (index == 0) container.front()->GetNode().SetActive(true);
    return &item;
}

template <class T>
T* ListContainer<T>::MakeItem() {
    engine::Node& source = container.front()->GetNode();
    engine::Node* node = nullptr;
    if (usePool) {
        node = NodePool::Instantiate(source, parent.Get(), {});
    } else {
        node = source.GetScene().Instantiate(source, parent.Get());
        node->SetLocalScale(engine::Vec3::One());
    }
    if (!node) return nullptr;
    node->SetWorldPosition(source.WorldPosition());
    T* item = node->GetComponent<T>();
    if (!item)
        engine::Log::Error("ListContainer: item \"{}\" has no {}", node->Name(), engine::TypeName<T>());
    return item;
}

template <class T>
void ListContainer<T>::UnifyRest(const std::function<void(T&)>& handler) {
    for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); i < container.size(); ++i) {
        T* item = container[i].Get();
        if (!item) continue;
        if (handler)
            handler(*item);
        else
            item->GetNode().SetLocalPosition(awayPos);
    }
    if (!handler && index == 0 && !container.empty() && container.front())
        container.front()->GetNode().SetActive(false);
}

template <class T>
T* ListContainer<T>::Find(const std::function<bool(T&)>& handler) const {
    if (!handler) return nullptr;
    const std::size_t inUse = std::min(static_cast<std::size_t>(std::max(index, 0)), container.size());
    for (std::size_t i = 0; i < inUse; ++i)
        if (T* item = container[i].Get(); item && handler(*item)) return item;
    return nullptr;
}

template <class T>
void ListContainer<T>::FreeObject(T& obj) {
    const auto it = std::find_if(container.begin(), container.end(),
                                 [&obj](const auto& item) { return item.Get() == &obj; });
    if (it == container.end()) return;
    const bool inUse = it - container.begin() < index;
    std::rotate(it, it + 1, container.end());
    if (inUse) --index;
    obj.GetNode().SetLocalPosition(awayPos);
    obj.GetNode().SetActive(false);
}

template <class T>
void ListContainer<T>::Clear() {
    for (const engine::Ref<T>& item : container) {
        if (!item) continue;
        if (usePool)
            NodePool::Recycle(item->GetNode());
        else
            item->GetNode().Destroy();
    }
    container.clear();
    parent.Reset();
    index = 0;
}
