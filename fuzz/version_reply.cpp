// The version server's reply, as the version check reads its command.
#include "fuzz/FuzzSupport.h"
#include "services/ServerPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    ServerPath::Parse(fuzz::Text(data, size), error);
    return 0;
}
