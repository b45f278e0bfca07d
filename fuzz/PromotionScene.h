#pragma once
// A scene for the promotion banner to join, and a last showing so far ahead that no positive interval is
// due: the settings are read in full, and next to nothing is downloaded. What is (a negative interval) goes
// through a proxy that refuses at once, so no harness ever reaches the network.

#include <cstdlib>

#include "engine/io/Prefs.h"
#include "engine/scene/Scene.h"
#include "services/Promotion.h"

namespace fuzz {

inline void NothingDue() {
    setenv("all_proxy", "http://127.0.0.1:9", 1);
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    unsetenv("no_proxy");
    engine::Prefs().SetString(Promotion::kDateKey, "12/31/2261 23:59:59");
}

}  // namespace fuzz
