#pragma once
// What a run looks like from outside: the status, level, coins, mode and a hash of everything that
// defines the game state, for `--print-state`, determinism tests and the soak script.
#include <cstdint>
#include <string>

namespace qv {

struct GameStateReport {
    long frames = 0;
    /// "LOADING" until the play stage exists, then the play status name ("START", "PLAYING" …).
    std::string status = "LOADING";
    /// Zero-based index of the level to play (the record's CurrentLevel).
    int level = 0;
    /// The record's coin balance.
    int coins = 0;
    bool survival = false;
    /// Engine state (clock, random source, every live object and component, systems) and the record.
    uint64_t hash = 0;

    /// One line of JSON, no trailing newline.
    std::string ToJson() const;
};

/// Reads the current app's state; call between frames.
GameStateReport CaptureGameState(long frames);
/// The hash alone: the current engine's state hash folded with the saved record's text.
uint64_t GameStateHash();

}  // namespace qv
