#pragma once
// `tallyfern-tool check`: checks all content and lists every problem with its file, line and reason.

#include <string>
#include <vector>

// Exit code 0 when the content is sound, 1 when problems were found, 2 for a bad command line.
int RunCheckCommand(const std::vector<std::string>& args);
