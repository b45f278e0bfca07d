/*
 * Turns the command line's strings into an Options value in one pass from left to right. A flag
 * that takes a value pulls the next argument through a small lambda, which moves the loop's index
 * past it; numbers go through ParseNumber and then a range check. The first problem fills `error`
 * and ends the loop, so the caller must look at `error` before using the result, which then holds
 * only what was parsed up to there.
 */
#include "app/Options.h"

#include <charconv>

#include "app/demo/Demos.h"

namespace {
// std::from_chars ignores the locale, skips no white space and takes no leading plus; for an
// unsigned Number it takes no minus either.
template <class Number>
bool ParseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12x" converts to 12 without an error, but ptr stops at the x, short
    // of end. A number too large for the type fails through ec.
    return ec == std::errc() && ptr == end;
}
}  // namespace

const char* Options::Usage() {
    return "usage: tallyfern [--data-dir DIR] [--assets DIR] [--seed N] [--fixed-dt SECONDS] [--frames N]\n"
           "                 [--screenshot FILE.png] [--script FILE] [--demo NAME] [--headless] [--verbose]\n"
           "                 [--stage S --group G --level L] [--category NAME --size CxR] [--word WORD]\n";
}

Options Options::Parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    // Starts at 0, so args must come without the program's name, which would be reported as an
    // unknown argument. A repeated flag overwrites its earlier value.
    for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& flag = args[i];
        // Takes whatever follows, even if it looks like a flag. `flag` is bound before ++i, so
        // messages still name the flag and not its value.
        auto value = [&]() -> const std::string* {
            if (i + 1 < args.size()) return &args[++i];
            error = flag + " needs a value";
            return nullptr;
        };
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--verbose") {
            options.verbose = true;
        } else if (flag == "--data-dir") {
            if (const auto* v = value()) options.dataDir = *v;
        } else if (flag == "--assets") {
            if (const auto* v = value()) options.assets = *v;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (const auto* v = value()) {
                if (ParseNumber(*v, seed))
                    options.seed = seed;
                else
                    error = "--seed wants a whole number, not \"" + *v + "\"";
            }
        } else if (flag == "--fixed-dt") {
            double dt = 0;
            if (const auto* v = value()) {
                // The range is open below and closed above: 1 passes and 0 does not. A parsed
                // "nan" fails the comparisons too.
                if (ParseNumber(*v, dt) && dt > 0 && dt <= 1)
                    options.fixedDt = dt;
                else
                    error = "--fixed-dt wants seconds between 0 and 1, not \"" + *v + "\"";
            }
        } else if (flag == "--frames") {
            int frames = 0;
            if (const auto* v = value()) {
                if (ParseNumber(*v, frames) && frames > 0)
                    options.frames = frames;
                else
                    error = "--frames wants a whole number above 0, not \"" + *v + "\"";
            }
        } else if (flag == "--screenshot") {
            if (const auto* v = value()) {
                // More than four characters means there is a name before the extension. The match
                // is case-sensitive.
                if (v->size() > 4 && v->ends_with(".png"))
                    options.screenshot = *v;
                else
                    error = "--screenshot wants a .png file name, not \"" + *v + "\"";
            }
        } else if (flag == "--script") {
            if (const auto* v = value()) options.script = *v;
        } else if (flag == "--demo") {
            if (const auto* v = value()) {
                if (IsDemo(*v))
                    options.demo = *v;
                else
                    error = "--demo knows " + DemoList() + ", not \"" + *v + "\"";
            }
        } else if (flag == "--stage" || flag == "--group" || flag == "--level") {
            int number = 0;
            if (const auto* v = value()) {
                // Groups count from 0, stages and levels from 1.
                const int least = flag == "--group" ? 0 : 1;
                if (ParseNumber(*v, number) && number >= least)
                    (flag == "--stage"   ? options.stage
                     : flag == "--group" ? options.group
                                         : options.level) = number;
                else
                    error =
                        flag + " wants a whole number from " + std::to_string(least) + ", not \"" + *v + "\"";
            }
        } else if (flag == "--category") {
            if (const auto* v = value()) options.category = *v;
        } else if (flag == "--size") {
            if (const auto* v = value()) options.size = *v;
        } else if (flag == "--word") {
            if (const auto* v = value()) options.word = *v;
        } else {
            error = "unknown argument \"" + flag + "\"";
        }
    }
    return options;
}
