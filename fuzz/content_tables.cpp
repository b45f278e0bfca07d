// The typed table loaders: the input's first byte picks the table, the rest is its asset.
#include "content/Challenge.h"
#include "content/Configuration.h"
#include "content/Level.h"
#include "content/Stage.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Loads one table from the input. The text has to be written under the record's asset name first,
// because Reload takes no text itself.
template <class Record>
void Load(std::string_view text) {
    fuzz::WriteAsset(std::string(Record::asset) + ".csv", text);
    Record::Reload();
    for (const Record& record : Record::items()) (void)record.id;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no table to pick, and size - 1 would wrap round.
    if (size == 0) return 0;
    const std::string_view table = fuzz::Text(data + 1, size - 1);
    // The remainder gives every byte value a table: 6 % 4 is 2, so 6 loads the challenges.
    switch (data[0] % 4) {
        case 0: Load<Data::Stage>(table); break;
        case 1: Load<Data::Level>(table); break;
        case 2: Load<Data::Challenge>(table); break;
        default: Load<Data::Configuration>(table); break;
    }
    return 0;
}
