/*
 * Opens a library with dlopen and finds its functions with dlsym, logging each failure with the
 * consequence the caller gave.
 */
#include "engine/io/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/io/Log.h"

namespace engine {

std::optional<SharedLibrary> SharedLibrary::Open(const char* file, std::string consequence) {
    // RTLD_NOW resolves undefined functions here, so an unresolved one fails the open, not a later
    // call.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        Log::Error("cannot load {}: {}; {}", file, dlerror(), consequence);
        return std::nullopt;
    }
    return SharedLibrary(handle, file, std::move(consequence));
}

void* SharedLibrary::Symbol(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (!symbol) Log::Error("{} has no {}; {}", file_, name, consequence_);
    return symbol;
}

}  // namespace engine
