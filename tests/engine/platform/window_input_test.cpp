// A real (dummy-driver) window turns keys and a game controller into the frame's steering, fire and key
// presses, the way the game reads them.
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace qv {
namespace {

// keysDown is indexed by the Key's numeric value; it reports a press in the frame it arrived,
// while holding shows up in moveAxis and fireHeld.
bool Pressed(const InputFrame& in, Key key) { return in.keysDown[static_cast<int>(key)]; }

// Queues a hand-made key event that is seen at the next Pump. SDL_PushEvent leaves SDL's own
// keyboard state alone, so a key counts as held here only through the events themselves.
void PushKey(Uint32 type, SDL_Scancode code, SDL_Keycode sym) {
    SDL_Event ev{};
    ev.type = type;
    // State and type have to agree, as they do in a real key event, whichever of the two is looked
    // at.
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = code;
    ev.key.keysym.sym = sym;
    SDL_PushEvent(&ev);
}

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        platform = CreateWindowPlatform(WindowConfig{});
        platform->Pump();  // the window's own first events
    }
    std::unique_ptr<Platform> platform;
};

TEST_F(WindowInput, SteeringKeysAreHeldUntilReleasedAndPressesLastOneFrame) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_D, SDLK_d);
    InputFrame in = platform->Pump();
    EXPECT_FLOAT_EQ(in.moveAxis, 1.f);
    EXPECT_TRUE(in.fireHeld);
    EXPECT_TRUE(Pressed(in, Key::Right));
    in = platform->Pump();  // still held, no new press
    EXPECT_FLOAT_EQ(in.moveAxis, 1.f);
    EXPECT_FALSE(Pressed(in, Key::Right));

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT);  // both ways at once: stand still, keep firing
    in = platform->Pump();
    EXPECT_FLOAT_EQ(in.moveAxis, 0.f);
    EXPECT_TRUE(in.fireHeld);
    // With D released and Left still down the axis goes from 0 to -1, which shows that both keys
    // were tracked and did not merely overwrite each other.
    PushKey(SDL_KEYUP, SDL_SCANCODE_D, SDLK_d);
    EXPECT_FLOAT_EQ(platform->Pump().moveAxis, -1.f);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LEFT, SDLK_LEFT);
    in = platform->Pump();
    EXPECT_FLOAT_EQ(in.moveAxis, 0.f);
    EXPECT_FALSE(in.fireHeld);

    struct Case {
        SDL_Scancode code;
        SDL_Keycode sym;
        Key key;
    };
    for (const Case& c :
         {Case{SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Enter},
          Case{SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::Enter},
          Case{SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space}, Case{SDL_SCANCODE_P, SDLK_p, Key::P},
          Case{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape}, Case{SDL_SCANCODE_F11, SDLK_F11, Key::F11},
          Case{SDL_SCANCODE_W, SDLK_w, Key::Up}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // Down and up are queued before a single Pump, so a tap shorter than a frame must still be
        // reported as a press.
        PushKey(SDL_KEYDOWN, c.code, c.sym);
        PushKey(SDL_KEYUP, c.code, c.sym);
        EXPECT_TRUE(Pressed(platform->Pump(), c.key));
    }
}

TEST_F(WindowInput, LosingTheFocusLetsGoOfHeldKeys) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    // An ASSERT, since a key that was never held would make the zero after the focus loss prove
    // nothing.
    ASSERT_FLOAT_EQ(platform->Pump().moveAxis, -1.f);
    // No key-up for A is pushed, so only this event can bring the axis back to 0.
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&ev);
    const InputFrame in = platform->Pump();
    EXPECT_TRUE(in.focusLost);
    EXPECT_FLOAT_EQ(in.moveAxis, 0.f);  // the key's release goes to the other window
    EXPECT_FALSE(in.fireHeld);
}

TEST_F(WindowInput, ControllerStickAndDpadSteerAndButtonsPress) {
    // The dummy window never has the keyboard focus, and SDL drops a controller's moves without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Sized by the controller enums, so the SDL_CONTROLLER_ constants below serve directly as axis
    // and button indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    platform->Pump();  // the controller arrives

    // Virtual values take effect only at SDL_JoystickUpdate, which turns them into events; Pump
    // then reads those. Calling Pump first would return the frame before the change.
    auto settle = [&] {
        SDL_JoystickUpdate();
        return platform->Pump();
    };
    // 2000 of 32767 is about 6% of full travel, and neither steering nor fire may react to it.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the dead zone
    InputFrame in = settle();
    EXPECT_FLOAT_EQ(in.moveAxis, 0.f);
    EXPECT_FALSE(in.fireHeld);
    // The negative end is one step longer than the positive: -32768 / 32767 would be just past -1,
    // but the axis must read -1.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    in = settle();
    EXPECT_FLOAT_EQ(in.moveAxis, -1.f);
    EXPECT_TRUE(in.fireHeld);
    // The stick is centred before the D-pad is pressed, so the 1 below comes from the D-pad alone.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    in = settle();
    EXPECT_FLOAT_EQ(in.moveAxis, 1.f);
    EXPECT_TRUE(Pressed(in, Key::Right));
    // Not settled here: the release reaches the platform with the loop's first settle.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);

    struct Case {
        SDL_GameControllerButton button;
        Key key;
    };
    for (const Case& c :
         {Case{SDL_CONTROLLER_BUTTON_A, Key::Enter}, Case{SDL_CONTROLLER_BUTTON_B, Key::Escape},
          Case{SDL_CONTROLLER_BUTTON_START, Key::P}}) {
        SCOPED_TRACE(static_cast<int>(c.button));
        SDL_JoystickSetVirtualButton(joystick, c.button, 1);
        in = settle();
        EXPECT_TRUE(Pressed(in, c.key));
        // Released and settled before the next button, so each round starts with no button down.
        SDL_JoystickSetVirtualButton(joystick, c.button, 0);
        settle();
    }
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);  // held A fires in place
    in = settle();
    EXPECT_TRUE(in.fireHeld);
    EXPECT_FLOAT_EQ(in.moveAxis, 0.f);

    // The joystick is closed before its device is detached, and the last Pump takes in the removal
    // while the platform still exists.
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    platform->Pump();
}

}  // namespace
}  // namespace qv
