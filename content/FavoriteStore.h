#pragma once
// The favourite challenge categories and their counts, kept in the preference entry "favorite_categorys".

#include <map>
#include <string>

using FavoriteCounts = std::map<std::string, int>;

// A favourite's count runs from 1 to kMaxFavoriteCount.
inline constexpr int kMaxFavoriteCount = 6;

// The stored counts; empty when the entry is absent or empty. An entry that cannot be read (not JSON, not
// an object of integer counts) is copied to a backup entry first, logged as an error naming it, and the
// favourites start empty and are saved so. A stored count above the maximum is lowered to it, with a warning.
FavoriteCounts LoadFavorites();

// Drops every count of 0 or less, then writes the rest as a JSON object without white space.
void SaveFavorites(FavoriteCounts& favorites);
