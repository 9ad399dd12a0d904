// A web page's visibility joins the window's focus: one focusLost and one focusGained per stay in the
// background, whichever of the two sent the game there.
#include "engine/platform/PageVisibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

struct Step {
    bool windowLost, windowGained, pageShown;
    bool wantLost, wantGained;
};

TEST(BackgroundTracker, OneLostAndOneGainedPerStayInTheBackground) {
    const std::vector<std::pair<std::string, std::vector<Step>>> cases = {
        {"page hidden, then shown", {{0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 1}, {0, 0, 1, 0, 0}}},
        {"window blurred, then focused", {{1, 0, 1, 1, 0}, {0, 0, 1, 0, 0}, {0, 1, 1, 0, 1}}},
        // Blurred, then hidden, then focused while still hidden: back only once the page shows.
        {"both, window back first", {{1, 0, 1, 1, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 1}}},
        {"both, page back first", {{0, 0, 0, 1, 0}, {1, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 1, 0, 1}}},
        {"a repeated lost says nothing new", {{1, 0, 1, 1, 0}, {1, 0, 1, 0, 0}, {0, 1, 1, 0, 1}}},
    };
    for (const auto& [name, steps] : cases) {
        BackgroundTracker tracker;
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            InputFrame in;
            in.focusLost = s.windowLost;
            in.focusGained = s.windowGained;
            tracker.Apply(in, s.pageShown);
            EXPECT_EQ(in.focusLost, s.wantLost) << name << ", step " << i;
            EXPECT_EQ(in.focusGained, s.wantGained) << name << ", step " << i;
        }
    }
}

TEST(BackgroundTracker, PointerIsReleasedWhileHidden) {
    BackgroundTracker tracker;
    InputFrame in;
    in.pointerHeld = true;
    tracker.Apply(in, false);
    EXPECT_FALSE(in.pointerHeld) << "a finger lifted on a hidden page never says so";
    InputFrame back;
    back.pointerHeld = true;
    tracker.Apply(back, true);
    EXPECT_TRUE(back.pointerHeld);
}

}  // namespace
}  // namespace qv
