/*
 * Builds the mode selector as one wide button holding a masked window and two arrows. Inside the
 * window stand three cards of equal size: one in view, two parked just past the right edge where
 * the mask hides them. The ModeGame component added at the end receives the cards, texts and
 * arrows, and moves and fills them from then on.
 */
#include "game/content/ModeGameBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/UiKit.h"
#include "game/menu/AdditionButton.h"
#include "game/menu/ModeGame.h"

#include <string>

namespace qv {
namespace {

constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr float WINDOW_WIDTH = 280, WINDOW_HEIGHT = 96;
// The arrows stand beside the window: its edge is at 280 / 2 = 140, and an arrow covers 172 - 24 =
// 148 to 172 + 24 = 196, which leaves a gap of 8.
constexpr float ARROW_X = 172, ARROW_SIZE = 48;
constexpr Color CAPTION = Color::White();

/// A card filling the window: a plate of the baked button set, the mode's name on top and a value under it.
RectTransform* Card(Transform* window, const std::string& name, float x, const std::string& plate,
                    const std::string& title) {
    // Each card is exactly as large as the window, so a card at x 0 covers it completely.
    RectTransform* card = ui::Node(name, window, CENTRE, {x, 0}, {WINDOW_WIDTH, WINDOW_HEIGHT});
    ui::Picture(card, plate);
    // The plates are light at the top: the dark edge keeps the title readable on them.
    ui::Label(ui::Node("Title", card->GetTransform(), CENTRE, {0, 24}, {WINDOW_WIDTH, 34}), title, 24,
              CAPTION);
    return card;
}

// The x shift makes room for an icon on the left; a card without one keeps 0. The returned text is
// what the selector later rewrites.
Text* CardValue(RectTransform* card, const std::string& text, float x = 0) {
    return ui::Label(ui::Node("Value", card->GetTransform(), CENTRE, {x, -12}, {200, 50}), text, 38);
}

Image* Arrow(Transform* parent, const std::string& name, float x, const std::string& sprite) {
    return ui::Picture(ui::Node(name, parent, CENTRE, {x, 0}, {ARROW_SIZE, ARROW_SIZE}), sprite,
                       Color::White(), false);
}

}  // namespace

ModeGame* BuildModeGame(Transform* parent, float y) {
    // The whole strip is the button: a clear picture takes the press.
    RectTransform* root =
        ui::Node("ModeGame", parent, CENTRE, {0, y}, {2 * ARROW_X + ARROW_SIZE, WINDOW_HEIGHT});
    // The strip is 2 * 172 + 48 = 392 wide, so the press area ends exactly at the outer edges of
    // the arrows.
    ui::Flat(root, Color::Clear(), true);
    Button* button = root->GetGameObject()->AddComponent<Button>();
    // The button's own picture is clear, so a colour or sprite change on it would not be seen.
    button->SetTransition(Transition::None);
    ui::Feedback(button, EFFECT_TYPE::NORMAL);
    Transform* strip = root->GetTransform();

    RectTransform* window = ui::Node("RectMask", strip, CENTRE, {0, 0}, {WINDOW_WIDTH, WINDOW_HEIGHT});
    window->GetGameObject()->AddComponent<RectMask>();
    Transform* w = window->GetTransform();
    // 140 + 140 = 280: a card centred here has its left edge at 140, right on the window's edge,
    // so no part of it shows.
    const float outside = WINDOW_WIDTH;  // W/2 + w/2 with cards as wide as the window

    RectTransform* challenge = Card(w, "GoChalenger", 0, "Images/UI/button_blue", "CHALLENGE");
    Text* level = CardValue(challenge, "Lv 1");

    RectTransform* survival = Card(w, "GoSurvival", outside, "Images/UI/button_orange", "SURVIVAL");
    ui::Picture(ui::Node("Trophy", survival->GetTransform(), CENTRE, {-84, -12}, {40, 40}),
                "Images/UI/icon_trophy", Color::White(), false);
    Text* best = CardValue(survival, "0", 16);
    survival->GetGameObject()->SetActive(false);

    // Parked on the same spot as the open survival card, so only one of the two may be active at a
    // time or they would overlap.
    RectTransform* locked =
        Card(w, "GoSurvivalDisable", outside, "Images/UI/button_blue_disabled", "SURVIVAL");
    ui::Picture(ui::Node("Lock", locked->GetTransform(), CENTRE, {-96, -12}, {36, 36}), "Images/UI/icon_lock",
                Color::White(), false);
    // Fixed text: it does not follow the unlock rule, so a change to that level has to be repeated
    // here.
    ui::Label(ui::Node("Unlock", locked->GetTransform(), CENTRE, {22, -12}, {190, 50}), "FROM LV 10", 26);
    locked->GetGameObject()->SetActive(false);

    auto* mode = root->GetGameObject()->AddComponent<ModeGame>();
    mode->Button = button;
    mode->GoChalenger = challenge;
    mode->GoSurvival = survival;
    mode->GoSurvivalDisable = locked;
    mode->RectMask = window;
    mode->TextLevel = level;
    mode->TextHighScore = best;
    // The arrows are children of the strip, not of the window, whose mask would cut them off.
    mode->PreMode = Arrow(strip, "PreMode", -ARROW_X, "Images/UI/icon_arrow_left");
    mode->NextMode = Arrow(strip, "NextMode", ARROW_X, "Images/UI/icon_arrow_right");
    root->GetGameObject()->SetActive(false);
    return mode;
}

}  // namespace qv
