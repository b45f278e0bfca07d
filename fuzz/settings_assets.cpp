// The settings assets: the input's first byte picks the asset, the rest is its JSON.
#include "ads/AdSetting.h"
#include "engine/io/SettingsAsset.h"
#include "fuzz/FuzzSupport.h"
#include "services/BuildSettings.h"
#include "services/VersionSetting.h"

namespace {

// Loads one settings asset from the input. The reset stands between the write and Get so that
// settings kept from an earlier input are not returned instead.
template <class T>
void Load(std::string_view text) {
    fuzz::WriteAsset("Settings/" + std::string(T::kAssetName) + ".json", text);
    engine::Settings<T>::ResetForTests();
    engine::Settings<T>::Get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    // Any byte value picks an asset: 5 % 3 is 2 and falls to the default, the version settings.
    switch (data[0] % 3) {
        case 0: Load<AdSetting>(text); break;
        case 1: Load<BuildSettings>(text); break;
        default: Load<VersionSetting>(text); break;
    }
    return 0;
}
