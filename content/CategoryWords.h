#pragma once
// ReadCategoryWords(): the challenge word lists, "name:word,word,..." one category per line.

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Lines end at LF, CR or both. A line without ":" is skipped; text after a second ":" is ignored; a name
// seen before keeps its first line. Empty words (two commas in a row, a comma at an end) are left out
// with a warning naming `asset` and the line, since a round could never find them.
std::map<std::string, std::vector<std::string>> ReadCategoryWords(std::string_view text,
                                                                  std::string_view asset);
