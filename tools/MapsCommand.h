#pragma once
// RunMapsCommand: the content tool's "maps" command, which writes map lines for one board size.

#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "maps": --size <columns>x<rows> --count <n> [--seed <s>]. Writes `count`
// distinct valid map lines to stdout, one per line with LF ends, and returns 0; on bad arguments, or a board
// with fewer covering paths than asked for, writes nothing there, tells stderr why and returns 2. Without
// --seed the seed comes from the clock and is written to stderr, so the run can be repeated.
int RunMapsCommand(const std::vector<std::string>& args);
// The same writing to the given streams.
int RunMapsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
