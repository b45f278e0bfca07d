// The localisation tables: the game's texts and the native bridge's, each read from the input.
#include "services/Localization.h"
#include "fuzz/FuzzSupport.h"
#include "services/MobileNative.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    fuzz::WriteAsset(std::string(Localization::kAssetName) + ".json", text);
    fuzz::WriteAsset("MobileNativeStrings.json", text);
    Localization::ResetForTests();
    MobileNative::ResetForTests();
    Localization::Text("network-error");
    MobileNative::GetLocalization("UpgradeTitle");
    return 0;
}
