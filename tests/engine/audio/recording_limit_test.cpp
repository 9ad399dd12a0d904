/*
 * Checks that the recording device caps its event log by dropping old entries, and that it counts
 * what it drops.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "audio_test_support.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(RecordingAudioDevice, LogStaysBoundedAndKeepsTheNewestEvents) {
    double now = 0;
    // The device reads its time through this callback, so setting now stamps the next event.
    RecordingAudioDevice device([&] { return now; });
    device.SetLogLimit(8);
    test::SoundFolder folder;
    folder.Wav("click.wav", 0.05);
    auto sound = device.Load(folder.Root() + "/click.wav", "Audios/Effect/click");
    ASSERT_TRUE(sound);
    for (int i = 0; i < 100; ++i) {
        now = i;
        device.Play(*sound, 1.f, false);
        ASSERT_LE(device.Events().size(), 8u);
    }
    EXPECT_EQ(device.Events().back().time, 99.0) << "the newest event is kept";
    // How many events remain is left open up to the limit; kept plus dropped must equal the 100
    // plays.
    EXPECT_EQ(device.DroppedEvents() + device.Events().size(), 100u) << "nothing is lost without being counted";
}

}  // namespace
}  // namespace qv
