#pragma once
// Installable: the process's current implementation of a platform interface, the desktop's until another
// is installed (a phone build installs its own, tests install recording fakes).

#include <memory>
#include <utility>

namespace engine::platform {

// Derive the interface from Installable<Interface> and give it a private static
// `std::unique_ptr<Interface> Desktop()` (with this class as a friend): the implementation made at first
// use and whenever nullptr is installed. Main thread only.
template <class Interface>
class Installable {
public:
    static Interface& Current() { return *Slot(); }
    // Installs `implementation`, which the process keeps until the next install; nullptr goes back to
    // a fresh desktop implementation.
    static void Install(std::unique_ptr<Interface> implementation) {
        Slot() = implementation ? std::move(implementation) : Interface::Desktop();
    }

protected:
    Installable() = default;

private:
    static std::unique_ptr<Interface>& Slot() {
        static std::unique_ptr<Interface> installed = Interface::Desktop();
        return installed;
    }
};

}  // namespace engine::platform
