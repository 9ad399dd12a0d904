/*
 * Reads the arguments in one left-to-right pass, filling a struct of options, then checks the
 * finished options against each other. The first fault ends the parse with one error line and no
 * options. Because the cross-checks wait for the whole line, the order of flags does not matter to
 * them, and a repeated flag keeps its last value.
 */
#include "CommandLine.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qv {
namespace {

// Serves the integer options; a float argument picks the plain overload below, which wins over a
// template. The whole text must be consumed: "12x" stops at the x and is refused, as are an empty
// text and an overflow.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

// Seconds are read with strtof: the browser toolchain's standard library has no float from_chars. Like
// from_chars it takes no leading space or '+', and the whole text must be the number.
bool ParseNumber(const std::string& text, float& out) {
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}

// Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
// height and fails. The outputs may be partly written on failure.
bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

std::string Usage() {
    return "usage: quorvane [--data-dir DIR] [--seed N] [--window WxH] [--fullscreen] [--headless] "
           "[--frames N] [--dt S] [--autoplay] [--screenshot FILE.png] [--print-state] [--record-input FILE] "
           "[--replay FILE [--any-build]] [--balance-log FILE] [--version]";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as a
        // flag. The reference a stays bound to the flag itself.
        auto value = [&](std::string& out) {
            // A following "--" means the value is missing; a single dash passes, so "--frames -5"
            // reaches the range check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "quorvane: " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad flag after this one still fails the line.
            cl.help = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) { error = "quorvane: --data-dir needs a folder"; return std::nullopt; }
            cl.dataDir = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.seed)) { error = "quorvane: --seed takes a whole number, not '" + v + "'"; return std::nullopt; }
            // Kept apart from the value because 0 is a valid seed.
            cl.hasSeed = true;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, cl.windowWidth, cl.windowHeight)) {
                error = "quorvane: --window takes WIDTHxHEIGHT, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Negative counts are refused because the default -1 means no count was given.
            if (!ParseNumber(v, cl.frames) || cl.frames < 0) {
                error = "quorvane: --frames takes a count of 0 or more, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            // NaN would pass both range comparisons, hence the isfinite test.
            if (!ParseNumber(v, cl.dt) || !std::isfinite(cl.dt) || cl.dt <= 0 || cl.dt > 1) {
                error = "quorvane: --dt takes seconds per frame (0 < S <= 1), not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            cl.screenshot = v;
        } else if (a == "--print-state") {
            cl.printState = true;
        } else if (a == "--record-input" || a == "--replay" || a == "--balance-log") {
            if (!value(v)) return std::nullopt;
            // An empty name is refused because an empty field means the option was not given. The
            // conditional below yields the chosen field itself, so the assignment writes into it.
            if (v.empty()) {
                error = "quorvane: " + a + " needs a file";
                return std::nullopt;
            }
            (a == "--replay" ? cl.replay : a == "--balance-log" ? cl.balanceLog : cl.recordInput) = v;
        } else if (a == "--any-build") {
            cl.anyBuild = true;
        } else if (a == "--version") {
            cl.version = true;
        } else {
            error = "quorvane: unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    // A replay brings its own seed, frame times, record and input; a flag that would change them is refused
    // rather than quietly ignored.
    if (!cl.replay.empty()) {
        // Names only the first clash in this order. dt has no given-or-not mark, so it counts as
        // set when it differs from the default.
        const char* clash = cl.hasSeed                ? "--seed"
                            : cl.autoplay             ? "--autoplay"
                            : !cl.recordInput.empty() ? "--record-input"
                            : !cl.dataDir.empty()     ? "--data-dir"
                            : cl.dt != 1.0f / 60.0f   ? "--dt"
                                                      : nullptr;
        if (clash) {
            error =
                std::string("quorvane: ") + clash + " cannot be used with --replay (the recording sets it)";
            return std::nullopt;
        }
    } else if (cl.anyBuild) {
        error = "quorvane: --any-build goes with --replay";
        return std::nullopt;
    }
    return cl;
}

}  // namespace qv
