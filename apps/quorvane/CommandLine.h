#pragma once
// The game's command line: parsed into options, or a one-line error naming the bad flag.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct CommandLine {
    std::string dataDir;     // empty: the platform's user data folder
    uint64_t seed = 0;       // 0 with hasSeed false: seeded from the clock
    bool hasSeed = false;
    int windowWidth = 540, windowHeight = 960;
    bool fullscreen = false;
    bool headless = false;
    long frames = -1;        // headless: frames to run (default 600); windowed: quit after N frames if set
    float dt = 1.0f / 60.0f; // headless frame time
    bool autoplay = false;
    std::string screenshot;  // PNG path written after the last frame
    bool printState = false;
    std::string recordInput;  // write the run's input here (see docs/replay-format.md)
    std::string replay;       // play this recording instead of taking input
    bool anyBuild = false;    // replay a recording made by another build
    std::string balanceLog;   // append one line per level start, clear and loss here
    bool help = false;
    bool version = false;
};

/// The usage text, one line per flag.
std::string Usage();

/// Parses argv (without argv[0]). On error returns nullopt and sets error to one line naming the flag.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

}  // namespace qv
