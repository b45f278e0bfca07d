#pragma once
// SystemServices: what the desktop's own system offers the game directly: its language, message boxes,
// the clipboard and opening an address. The phone reaches its equivalents through AndroidInterop.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Installable.h"

namespace engine::platform {

// One modal box: its buttons left to right, with the one that Esc (or closing the box) stands for.
struct MessageBoxContent {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    std::size_t escapeButton = 0;
};

// The process's one is Current(); a phone build or a test Install()s its own (Installable).
class SystemServices : public Installable<SystemServices> {
public:
    virtual ~SystemServices() = default;

    // Whether the game runs in a window on the player's desktop. A headless run has nobody to answer a
    // box and no desktop to open an address on: callers show and open nothing there.
    virtual bool Windowed() const = 0;
    // The system's language as the game names languages (LanguageName); "Unknown" when it gives none.
    virtual std::string Language() const = 0;
    // Shows the box over the game's window and waits for the player: the frame loop stands still until
    // it closes. The index of the pressed button; nullopt (logged) when the box could not be shown.
    virtual std::optional<std::size_t> ShowMessageBox(const MessageBoxContent& box) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Hands the address to the system's handler for it. Opens whatever it is given: callers pass only
    // addresses that engine::Http::IsOpenableAddress accepts. What went wrong, or empty once handed over.
    virtual std::string OpenAddress(const std::string& url) = 0;

private:
    friend class Installable<SystemServices>;
    // The desktop's, which Current() gives until another is installed: SDL's.
    static std::unique_ptr<SystemServices> Desktop();
};

// A locale's language as the game names it: "English", "Japanese" ... from its ISO 639 language code;
// Chinese as "ChineseSimplified" or "ChineseTraditional" by its ISO 3166 country code (Taiwan, Hong Kong
// and Macau write the traditional characters), or "Chinese" without one. "Unknown" for languages the
// game has no name for.
std::string LanguageName(std::string_view language, std::string_view country);

}  // namespace engine::platform
