#pragma once
// Prefs(): the process-wide preference store that the game reads and writes.

#include <memory>

#include "engine/io/PreferenceStore.h"

namespace engine {

// The installed store; an in-memory one until InstallPrefs is called. Main thread only.
PreferenceStore& Prefs();

// Replaces the store (the app installs PreferenceStore::Open at start-up; tests install InMemory() for a
// clean state). A null store installs a fresh in-memory one. References from Prefs() to the previous
// store dangle from here on.
void InstallPrefs(std::unique_ptr<PreferenceStore> store);

}  // namespace engine
