#pragma once
// ProbeHook: the engine's counters, handed to a measuring tool loaded into the process (the frame
// benchmark's probe) so it can note them with every presented frame. Without such a tool it does nothing.

#include <cstdint>

namespace engine {

// The counters by slot: the probe records them by these numbers.
enum class ProbeCounter : int {
    SpriteRasterisations = 0,  // SVG rasterisations, the worker's included
    PrefetchesWaited = 1,      // sprites drawn before their prefetch had finished
    TextLayouts = 2,           // texts laid out, to measure or to draw
    TextRasterisations = 3,    // texts drawn into pixels
    FramesRun = 4,             // turns of the frame loop, drawn or not
};
constexpr int kProbeCounters = 5;

// Reads a counter's running total: on the main thread after a frame is presented, and from the probe's
// signal handler on any thread when the benchmark asks for a record, so a reader only loads values.
using ProbeReader = std::uint64_t (*)();

// Hands the reader to the probe's `extern "C" void tallyfern_probe_counter(int slot, ProbeReader)`, when a
// probe is loaded.
void PublishToProbe(ProbeCounter counter, ProbeReader read);

}  // namespace engine
