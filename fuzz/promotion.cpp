// The promotion document, the text of the reply's "ad".
#include "fuzz/FuzzSupport.h"
#include "fuzz/PromotionScene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Scene scene;
    fuzz::NothingDue();
    Promotion::ShowPromotion(std::string(fuzz::Text(data, size)));
    return 0;
}
