// The stored favourite categories, read as the challenge mode reads them at start.
#include "content/FavoriteStore.h"
#include "content/PrefsKey.h"
#include "engine/io/Prefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Prefs().DeleteAll();  // the entries set aside would pile up
    engine::Prefs().SetString(PrefsKey::FAVORITE_CATEGORYS, fuzz::Text(data, size));
    FavoriteCounts counts = LoadFavorites();
    SaveFavorites(counts);
    return 0;
}
