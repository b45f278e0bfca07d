#pragma once
// Answer text helpers: words joined by single spaces, as boards and rounds carry them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

std::string JoinWords(std::span<const std::string> words);
// Split at every single space, empty words kept: the inverse of JoinWords.
std::vector<std::string> SplitWords(std::string_view text);
// The characters laid on the board: the text with its spaces taken out.
std::string WithoutSpaces(std::string_view text);
