// The store's details page, read for the newest version and its release notes.
#include "fuzz/FuzzSupport.h"
#include "services/StorePage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StorePage::Read(fuzz::Text(data, size));
    return 0;
}
