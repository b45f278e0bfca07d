#include "engine/render/ProbeHook.h"

// Null unless a loaded library defines it.
extern "C" void tallyfern_probe_counter(int slot, engine::ProbeReader read) __attribute__((weak));

namespace engine {

void PublishToProbe(ProbeCounter counter, ProbeReader read) {
    if (tallyfern_probe_counter) tallyfern_probe_counter(static_cast<int>(counter), read);
}

}  // namespace engine
