/*
 * Keeps the process's one preference store in a function-local static and fills an empty slot with
 * an in-memory store at the next use.
 */
#include "engine/io/Prefs.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& Installed() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

PreferenceStore& Prefs() {
    std::unique_ptr<PreferenceStore>& store = Installed();
    if (!store) store = PreferenceStore::InMemory();
    return *store;
}

void InstallPrefs(std::unique_ptr<PreferenceStore> store) {
    Installed() = std::move(store);
}

}  // namespace engine
