// The remote configuration in the version reply, with its typed reads and the banner's settings in it.
#include "fuzz/FuzzSupport.h"
#include "fuzz/PromotionScene.h"
#include "services/LumenhallConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Scene scene;
    fuzz::NothingDue();
    LumenhallConfig::ParseJson(fuzz::Text(data, size));
    LumenhallConfig::GetInt("bindaccount", 1);
    LumenhallConfig::GetFloat("rate", 0.5f);
    LumenhallConfig::ShowAds();
    LumenhallConfig::ShareEnable();
    return 0;
}
