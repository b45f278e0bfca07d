// The stored "player_data": read as a whole, and as the progress members of an oversized document.
#include "content/SaveData.h"
#include "content/StoredJson.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::string problem;
    if (const std::optional<SaveData> save = SaveData::FromJson(text, problem)) save->ToJson();
    if (const auto known = ParseStoredMembers(text, {"crystal", "stage_progress"}, problem))
        SaveData::FromJson(known->dump(), problem);
    return 0;
}
