#pragma once
// The random choice of the categories the challenge page offers: favourites forced first, then the rest.

#include <string>
#include <vector>

#include "content/FavoriteStore.h"

// Every favourite with a count above 0, each once, drawn from a pool that holds each name as often as its
// count, so higher counts tend to come first. Nothing when the integer part of show_count x 0.7 is below 1.
std::vector<std::string> DrawForcedCategories(const FavoriteCounts& favorites, int show_count);

// The forced names first, in their order (each removed from the candidates, and offered even when it is
// not one), then candidates drawn at random while fewer than show_count are offered and candidates remain.
std::vector<std::string> DrawOfferedCategories(std::vector<std::string> candidates,
                                               const std::vector<std::string>& forced, int show_count);
