#pragma once
// SharedLibrary: a library opened while the game runs instead of linked, and its functions found by name.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// For libraries that the start of the game does not need: loading them with the program costs every
// start their loading time, most of it in the libraries they pull in. A library once opened stays loaded
// until the process ends (none of these expects to be unloaded). Any thread.
class SharedLibrary {
public:
    // The library `file` (its soname), or nullopt after an error naming it and `consequence` ("every
    // request will fail").
    static std::optional<SharedLibrary> Open(const char* file, std::string consequence);

    // A table of the library's functions: opens `file` and calls fill(api, find), where find(function,
    // name) sets one of them; nullopt when the library or any of the functions is missing (each logged).
    template <typename Api, typename Fill>
    static std::optional<Api> Table(const char* file, std::string consequence, Fill fill) {
        const std::optional<SharedLibrary> library = Open(file, std::move(consequence));
        if (!library) return std::nullopt;
        Api api{};
        bool complete = true;
        fill(api, [&](auto& function, const char* name) { complete &= library->Find(function, name); });
        if (!complete) return std::nullopt;
        return api;
    }

    // Sets `function` to the library's function `name`; false, after an error naming both, when the
    // library has none.
    template <typename Function>
    bool Find(Function& function, const char* name) const {
        static_assert(std::is_pointer_v<Function>);
        function = reinterpret_cast<Function>(Symbol(name));
        return function != nullptr;
    }

private:
    SharedLibrary(void* handle, const char* file, std::string consequence)
        : handle_(handle), file_(file), consequence_(std::move(consequence)) {}
    void* Symbol(const char* name) const;

    void* handle_;
    const char* file_;
    std::string consequence_;
};

}  // namespace engine
