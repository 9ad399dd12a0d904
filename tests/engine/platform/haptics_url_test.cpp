/*
 * Checks vibration and link opening, two services that are each reached through a replaceable
 * current instance. The recorder tests install a local recorder, call through Current() and read
 * back what it kept. They put the previous instance back before returning, because the recorder
 * ends with the test. The address rules are static functions and need nothing installed.
 */
#include "engine/platform/Haptics.h"
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace qv {
namespace {

TEST(Haptics, RecordingKeepsCallsInOrderAndInstallSwapsTheCurrentOne) {
    RecordingHaptics rec;
    Haptics* previous = Haptics::Install(&rec);
    Haptics::Current().Vibrate();
    Haptics::Current().HeavyImpact();
    Haptics::Current().Vibrate();
    EXPECT_EQ(rec.Calls(), (std::vector<Haptics::Kind>{Haptics::Kind::Vibrate, Haptics::Kind::HeavyImpact,
                                                       Haptics::Kind::Vibrate}));
    Haptics::Install(previous);
    EXPECT_NE(&Haptics::Current(), &rec);
}

TEST(Haptics, SdlHapticsWithoutControllersDoesNothing) {
    SdlHaptics haptics;  // works without SDL_Init and without any controller
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a joystick is attached";
    haptics.Vibrate();
    haptics.HeavyImpact();
    EXPECT_EQ(haptics.LastRumbled(), 0);
}

TEST(UrlOpener, OnlyWebAndStoreAddressesAreAccepted) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/page?x=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.quorvane.game", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://example.com/ -e sh", false},
        {"https://example.com/\nrm", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(UrlOpener::IsAllowed(url), ok) << url;
}

TEST(UrlOpener, RecordingRemembersRequestsAndRefusals) {
    RecordingUrlOpener rec;
    UrlOpener* previous = UrlOpener::Install(&rec);
    EXPECT_TRUE(UrlOpener::Current().Open("market://details?id=x"));
    EXPECT_FALSE(UrlOpener::Current().Open("file:///etc/passwd"));
    UrlOpener::Install(previous);
    // The refused request is kept as well: a refusal shows as Accepted being false, not as a
    // missing entry.
    ASSERT_EQ(rec.Requests().size(), 2u);
    EXPECT_EQ(rec.Requests()[0].Url, "market://details?id=x");
    EXPECT_TRUE(rec.Requests()[0].Accepted);
    EXPECT_FALSE(rec.Requests()[1].Accepted);
}

TEST(UrlOpener, StoreAddressOpensItsWebPageOnDesktop) {
    EXPECT_EQ(UrlOpener::ForDesktop("market://details?id=com.quorvane.game"),
              "https://play.google.com/store/apps/details?id=com.quorvane.game");
    EXPECT_EQ(UrlOpener::ForDesktop("https://example.com"), "https://example.com");
}

}  // namespace
}  // namespace qv
