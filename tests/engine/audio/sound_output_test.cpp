// The quick way to the dummy driver is taken only on a machine without sound, never against the user's pick.
#include "engine/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qv {
namespace {

TEST(SoundOutputTest, AChosenDriverIsAlwaysTried) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    EXPECT_FALSE(SdlAudioDevice::NoSoundOutput());
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // Whatever this machine has, a device opens: a real one, or the dummy driver at once or as a fallback.
    auto device = SdlAudioDevice::Open();
    EXPECT_NE(device, nullptr);
}

}  // namespace
}  // namespace qv
