// An automation script, checked whole before a run.
#include "engine/automation/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ScriptError error;
    engine::Script::Parse(fuzz::Text(data, size), error);
    return 0;
}
