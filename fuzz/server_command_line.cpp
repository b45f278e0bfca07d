// The local version server's command line, arguments separated by NUL bytes.
#include "fuzz/FuzzSupport.h"
#include "tools/version-server/ServerOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    ParseServerOptions(fuzz::Arguments(fuzz::Text(data, size)), error);
    return 0;
}
