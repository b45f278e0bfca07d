#pragma once
// DictionaryCheck: every word of the content has a line in the dictionary asset, which gives its pinyin.

#include <vector>

#include "tools/ContentCheck.h"

// Reads the level table, the challenge word lists and the dictionary from the current engine::Resources
// root. Lists each content word the dictionary lacks, at the table row or word-list line that uses it,
// and each line of the dictionary the game would skip.
std::vector<Problem> CheckDictionary();
