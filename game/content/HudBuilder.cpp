#include "game/content/HudBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/UiKit.h"
#include "game/core/PlayUI.h"

#include <string>

namespace qv {
namespace {

// Design units of the 720 × 1280 canvas, y up. The strip sits over the sky of every backdrop, which is
// kept mid-blue at the top so white text with a dark edge reads on all of them.
constexpr float STRIP_HEIGHT = 210;
constexpr float ROW_LEVEL_Y = -62;     // level badges and the progress bar
constexpr float ROW_PERCENT_Y = -122;  // percent (level run) or score (survival)
constexpr float ROW_BEST_Y = -176;     // best score (survival)
constexpr float BAR_WIDTH = 380;
constexpr float BAR_HEIGHT = 44;
constexpr float BADGE_WIDTH = 132;
constexpr float BADGE_HEIGHT = BAR_HEIGHT;  // the badges are troughs like the bar's
constexpr float NEXT_WIDTH = 80;
constexpr float BADGE_GAP = 8;
constexpr float BADGE_X = BAR_WIDTH / 2 + BADGE_WIDTH / 2 + BADGE_GAP;
constexpr float NEXT_X = BAR_WIDTH / 2 + NEXT_WIDTH / 2 + BADGE_GAP;
constexpr float FILL_INSET = 5;
/// Shortest fill: the bar's rounded ends stay round at small values.
constexpr float FILL_MIN = 34;
constexpr Color EDGE{0.08f, 0.1f, 0.22f, 0.75f};
constexpr float PILL_HEIGHT = 60;  // the pill sprite's own height: its round ends stay round
constexpr Color BADGE_NEXT = Color::Bytes(120, 200, 255);

using ui::GOLD;
using ui::Node;

Text* AddText(RectTransform* r, const std::string& text, int size, Color color, TextAnchor align) {
    Text* label = r->GetGameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(align);
    label->SetWrap(false);
    label->SetRichText(false);
    label->SetColor(color);
    label->SetEffect(TextEffect::Outline, EDGE, {2, -2});
    return label;
}

}  // namespace

PlayUI* BuildPlayHud(Transform* canvas) {
    GameObject* root = GameObject::Create("PlayUI", canvas);
    RectTransform::Of(root)->Stretch();
    Transform* panel = root->GetTransform();

    // Top strip: slides in from above when the panel opens.
    RectTransform* top = Node("Top", panel, {0.5f, 1}, {0, 0}, {0, STRIP_HEIGHT});
    top->SetAnchors({0, 1}, {1, 1});
    top->SetPivot({0.5f, 1});
    top->SetSizeDelta({0, STRIP_HEIGHT});
    top->SetAnchoredPosition({0, 0});
    Transform* strip = top->GetTransform();

    // Level group: both level labels on their badges (the group is the labels' common parent).
    RectTransform* level =
        Node("Level", strip, {0.5f, 1}, {0, ROW_LEVEL_Y}, {2 * BADGE_X + BADGE_WIDTH, BADGE_HEIGHT});
    RectTransform* currentBadge =
        Node("CurrentBadge", level->GetTransform(), {0.5f, 0.5f}, {-BADGE_X, 0}, {BADGE_WIDTH, BADGE_HEIGHT});
    ui::Picture(currentBadge, "Images/UI/bar_back");
    RectTransform* nextBadge =
        Node("NextBadge", level->GetTransform(), {0.5f, 0.5f}, {NEXT_X, 0}, {NEXT_WIDTH, BADGE_HEIGHT});
    ui::Picture(nextBadge, "Images/UI/bar_back");
    RectTransform* currentRect = Node("TextCurrentLevel", level->GetTransform(), {0.5f, 0.5f}, {-BADGE_X, 2},
                                      {BADGE_WIDTH, BADGE_HEIGHT});
    Text* current = AddText(currentRect, "Lv 1", 30, GOLD, TextAnchor::MiddleCenter);
    current->SetBestFit(true, 16, 30);
    RectTransform* nextRect =
        Node("TextNextLevel", level->GetTransform(), {0.5f, 0.5f}, {NEXT_X, 2}, {NEXT_WIDTH, BADGE_HEIGHT});
    // Inset from the badge's round ends, and shrinking: "1000" stays inside its pill.
    nextRect->SetSizeDelta({NEXT_WIDTH - 16, BADGE_HEIGHT});
    Text* next = AddText(nextRect, "2", 30, BADGE_NEXT, TextAnchor::MiddleCenter);
    next->SetBestFit(true, 14, 30);

    // Progress bar (0..100): a rounded trough and a green fill that never gets shorter than its ends.
    RectTransform* barRect = Node("Progress", strip, {0.5f, 1}, {0, ROW_LEVEL_Y}, {BAR_WIDTH, BAR_HEIGHT});
    ui::Picture(barRect, "Images/UI/bar_back");
    GameObject* areaObject = GameObject::Create("FillArea", barRect->GetTransform());
    RectTransform* area = RectTransform::Of(areaObject);
    area->SetAnchors({0, 0}, {1, 1});
    area->SetOffsets({FILL_INSET, FILL_INSET}, {-FILL_INSET - FILL_MIN, -FILL_INSET});
    GameObject* fillObject = GameObject::Create("Fill", area->GetTransform());
    RectTransform* fill = RectTransform::Of(fillObject);
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetOffsets({0, 0}, {FILL_MIN, 0});
    ui::Picture(fill, "Images/UI/bar_fill");
    Slider* bar = barRect->GetGameObject()->AddComponent<Slider>();
    bar->SetInteractable(false);
    bar->SetMinValue(0);
    bar->SetMaxValue(100);
    bar->SetFillRect(fill);
    bar->SetValue(0);

    // Percent in a level run, score in a survival run.
    RectTransform* scoreRect = Node("TextScore", strip, {0.5f, 1}, {0, ROW_PERCENT_Y}, {300, 60});
    Text* score = AddText(scoreRect, "0%", 44, Color::White(), TextAnchor::MiddleCenter);

    // Best-score group (survival): a trophy and the best score on a dark pill.
    RectTransform* best = Node("BestScore", strip, {0.5f, 1}, {0, ROW_BEST_Y}, {250, PILL_HEIGHT});
    ui::Picture(best, "Images/UI/pill");
    RectTransform* trophy = Node("Trophy", best->GetTransform(), {0, 0.5f}, {30, 0}, {46, 46});
    ui::Picture(trophy, "Images/UI/icon_trophy", Color::White(), false);
    RectTransform* bestRect =
        Node("TextHighScore", best->GetTransform(), {0.5f, 0.5f}, {22, 1}, {180, PILL_HEIGHT});
    Text* highScore = AddText(bestRect, "0", 32, GOLD, TextAnchor::MiddleCenter);

    // Coin balance: top right, under the level row.
    RectTransform* coins = Node("Coins", strip, {1, 1}, {-112, ROW_PERCENT_Y}, {190, PILL_HEIGHT});
    ui::Picture(coins, "Images/UI/pill");
    RectTransform* coinIcon = Node("CoinIcon", coins->GetTransform(), {0, 0.5f}, {26, 0}, {58, 58});
    ui::Picture(coinIcon, "Images/UI/icon_coin", Color::White(), false);
    RectTransform* coinRect =
        Node("TextCoin", coins->GetTransform(), {0.5f, 0.5f}, {22, 1}, {130, PILL_HEIGHT});
    Text* coinText = AddText(coinRect, "0", 32, GOLD, TextAnchor::MiddleCenter);

    PlayUI* ui = root->AddComponent<PlayUI>();
    ui->Top = top;
    ui->TextCurrentLevel = current;
    ui->TextNextLevel = next;
    ui->TextScore = score;
    ui->TextHighScore = highScore;
    ui->TextCoin = coinText;
    ui->Progress = bar;
    // Hidden until the play controller opens it.
    root->SetActive(false);
    return ui;
}

}  // namespace qv
