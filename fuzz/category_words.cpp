// The challenge word lists.
#include "content/CategoryWords.h"
#include "fuzz/FuzzSupport.h"

// Passes the raw input as text to the word list reader and ignores any result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadCategoryWords(fuzz::Text(data, size), "category_words_all.txt");
    return 0;
}
