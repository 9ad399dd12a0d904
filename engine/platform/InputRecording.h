#pragma once
// A run's whole input, frame by frame, with everything it started from: the file behind `--record-input`
// and `--replay`. The byte layout is described in docs/replay-format.md; a file is outside input, so
// decoding checks every length, count and value and never trusts the file.
#include "engine/core/Input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// One frame as the game consumed it: the platform's input and the frame time handed to the engine.
struct RecordedFrame {
    InputFrame input;
    float dt = 0;  // seconds, as passed to the frame (before the engine clamps it)
};

struct InputRecording {
    /// Layout version written by this code. Version 1 (no steering, four keys) is still read: its frames
    /// mean the same here. Files of any other version are refused.
    static constexpr uint16_t FORMAT_VERSION = 2;
    static constexpr uint16_t OLDEST_READ_VERSION = 1;
    /// Caps that keep a damaged or hostile file from asking for absurd amounts of memory.
    static constexpr size_t MAX_BUILD_ID = 256;
    static constexpr size_t MAX_RECORD_BYTES = 16u << 20;
    static constexpr size_t MAX_FILE_BYTES = 512u << 20;

    /// The build that recorded the run; a replay plays back only on the same build.
    std::string buildId;
    uint64_t seed = 0;
    /// Local time (clock ticks) when the run started; the run's clock is this plus the frame times so far.
    int64_t clockStartTicks = 0;
    /// Screen size in pixels the app was created with.
    int screenWidth = 720, screenHeight = 1280;
    /// Recorded without a window (informational; a replay may run either way).
    bool headless = false;
    /// The stored record's text before the run; nullopt when nothing was stored (a new player).
    std::optional<std::string> startRecord;
    std::vector<RecordedFrame> frames;
    /// State hash of the game after the last frame, to tell a faithful replay from a diverging one.
    uint64_t finalHash = 0;
    /// The run ended by an error before its last frame finished: the frames so far, no final hash to check.
    bool cutShort = false;
};

/// The file's bytes.
std::string EncodeRecording(const InputRecording& recording);

/// Reads a file's bytes. On failure returns nullopt and sets `error` to a short reason ("not a Quorvane
/// input recording", "damaged: …", "written by build X; this is build Y …"). `expectedBuild` empty: any
/// build is accepted.
std::optional<InputRecording> DecodeRecording(std::string_view bytes, std::string_view expectedBuild,
                                              std::string& error);

/// Writes the file through a temporary beside it and a rename, so a failed write never leaves half a file.
bool SaveRecording(const std::string& path, const InputRecording& recording, std::string& error);
/// Reads and decodes a file (see DecodeRecording); an unreadable or oversized file is an error too.
std::optional<InputRecording> LoadRecording(const std::string& path, std::string_view expectedBuild,
                                            std::string& error);

}  // namespace qv
