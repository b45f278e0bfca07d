// The game's command line, arguments separated by NUL bytes.
#include "app/Options.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    Options::Parse(fuzz::Arguments(fuzz::Text(data, size)), error);
    return 0;
}
