#pragma once
// Options: what the command line asks of a run of the game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    std::optional<std::string> dataDir;     // --data-dir: the folder for progress, settings and the log
    std::optional<std::string> assets;      // --assets: the folder the game's assets are read from
    std::optional<std::uint64_t> seed;      // --seed: reproducible random numbers
    std::optional<double> fixedDt;          // --fixed-dt: every frame advances the clock by this many seconds
    std::optional<int> frames;              // --frames: draw this many frames, then exit (for tests)
    std::optional<std::string> screenshot;  // --screenshot: the last frame drawn, written to this PNG file
    std::optional<std::string> script;      // --script: an automation script to play into the run
    std::optional<std::string> demo;        // --demo: show this demo page instead of the game
    // The round the game and challenge demos open: --stage S --group G --level L (the level from 1, as
    // the title shows it) and --category NAME --size CxR.
    std::optional<int> stage, group, level;
    std::optional<std::string> category, size;
    std::optional<std::string> word;  // --word: the word whose card the word demo shows
    bool headless = false;            // --headless: no window, no audio device
    bool verbose = false;             // --verbose: debug lines in the log

    // Parses argv; on a malformed command line, `error` names the offending argument.
    static Options Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
