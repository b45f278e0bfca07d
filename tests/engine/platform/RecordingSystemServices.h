#pragma once
// RecordingSystemServices: a desktop whose boxes, clipboard and browser are the test's: it writes down
// what the game shows and opens, and answers as the test says. Nothing reaches the real desktop.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SystemServices.h"

namespace platformtest {

// The test's side: what the desktop is like, and what reached it.
struct FakeDesktop {
    bool windowed = true;
    std::string language = "English";
    // The button the player presses in the next box; nullopt: the box cannot be shown.
    std::optional<std::size_t> press = 0;
    std::string openError{};  // what opening an address gives; empty: it opens

    // Initialised, so that designated initialisers may leave them out.
    std::vector<engine::platform::MessageBoxContent> boxes{};
    std::vector<std::string> opened{};
    std::string clipboard{};
};

class RecordingSystemServices final : public engine::platform::SystemServices {
public:
    // Installs a recorder over `desktop` (the test's) until another is installed.
    static void Install(FakeDesktop& desktop) {
        SystemServices::Install(std::unique_ptr<SystemServices>(new RecordingSystemServices(desktop)));
    }

    bool Windowed() const override { return desktop_.windowed; }
    std::string Language() const override { return desktop_.language; }
    std::optional<std::size_t> ShowMessageBox(const engine::platform::MessageBoxContent& box) override {
        desktop_.boxes.push_back(box);
        return desktop_.press;
    }
    std::string ClipboardText() override { return desktop_.clipboard; }
    void SetClipboardText(const std::string& text) override { desktop_.clipboard = text; }
    std::string OpenAddress(const std::string& url) override {
        desktop_.opened.push_back(url);
        return desktop_.openError;
    }

private:
    explicit RecordingSystemServices(FakeDesktop& desktop) : desktop_(desktop) {}
    FakeDesktop& desktop_;
};

}  // namespace platformtest
