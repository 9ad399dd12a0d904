#pragma once
// The browser's run loop: the page calls back once per display frame instead of the game looping.
#include <functional>

namespace qv {

struct PageLoopHooks {
    std::function<bool()> frame;   // runs one frame; false once the run is over
    std::function<long()> frames;  // frames run so far, for the page's state read-out
    std::function<void()> finish;  // after the last frame
};

/// Hands the frames to the browser and does not return. Also serves the page's hooks: its state read-out
/// (the `--print-state` line) and its visibility, which reaches the game as focus lost or gained.
[[noreturn]] void RunPageLoop(PageLoopHooks hooks);

}  // namespace qv
