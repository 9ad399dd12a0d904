/*
 * Builds the object trees of the idle-earnings, daily-reward and daily-mission dialogs and
 * registers their builders with the engine. Each builder gets an empty root, lets ModalFrame lay
 * the backdrop and panel on it, fills an "Area" stretched over the panel, and then wires the
 * widgets into the dialog component that AttachDialog adds. Positions inside a panel are measured
 * from its centre with y up, unless another anchor is passed. Amounts and counts set here are
 * starting texts, and parts that depend on progress start inactive or in their "off" colour. The
 * pointers given to the dialogs refer to objects in the same tree.
 */
#include "game/content/DailyDialogTemplates.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/DialogKit.h"
#include "game/content/UiKit.h"
#include "game/dialogs/Day.h"
#include "game/dialogs/DialogDailyMission.h"
#include "game/dialogs/DialogDailyReward.h"
#include "game/dialogs/DialogIdleEarn.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/MissionItem.h"
#include "game/menu/MenuUI.h"

#include <array>
#include <string>

namespace qv {
namespace {

using namespace ui;

// Used twice: as the tint a cell is built with and as the dialog's ColorNormal, so a cell put back
// to normal matches a fresh one.
constexpr Color CELL_NORMAL = Color::Bytes(236, 240, 255);
constexpr Color CELL_FOCUS = Color::Bytes(255, 214, 96);
constexpr Color FLASH = Color::Bytes(255, 236, 150, 210);
// Both the colour the bonus steps are built with and the dialog's ColorBlack, so the two cannot
// drift apart.
constexpr Color STEP_OFF = Color::Bytes(52, 56, 84);
constexpr Color STEP_ON = Color::Bytes(96, 214, 92);
// Dark enough on the white mission row for a contrast of 5.6:1.
constexpr Color DONE_TEXT = Color::Bytes(28, 120, 40);
constexpr Color GLOW = Color::Bytes(255, 226, 120, 170);

// A picture on a node of its own, untinted. The anchor defaults to the parent's centre; mission
// rows pass {0, 0.5} to measure from the left edge instead.
Image* Icon(Transform* parent, const std::string& name, Vec2 position, Vec2 size, const std::string& sprite,
            Vec2 anchor = CENTRE) {
    return Picture(Node(name, parent, anchor, position, size), sprite, Color::White(), false);
}

// The picture names count from 1, so the loop runs from coin1 to coin4 and the vector keeps that
// order.
std::vector<const Sprite*> CoinSprites() {
    std::vector<const Sprite*> sprites;
    for (int i = 1; i <= 4; ++i) sprites.push_back(Sprites::Load("Images/GamePlay/coin" + std::to_string(i)));
    return sprites;
}

// The panel is 720 high, so y runs from -360 to 360. The video button covers -216 to -104 and the
// collect button -334 to -230, which leaves 14 units between them and 26 below.
void BuildIdleEarn(GameObject& root) {
    DialogFrame frame = ModalFrame(root, {580, 720}, "WELCOME BACK", "Images/UI/header_blue");
    Transform* content = Fill("Area", frame.group->GetTransform())->GetTransform();
    Picture(Node("Glow", content, CENTRE, {0, 150}, {260, 260}), "Images/UI/glow", GLOW, false);
    Icon(content, "Clock", {0, 150}, {150, 150}, "Images/UI/icon_clock");
    Caption(content, "Hint", "Your cannon kept earning", {0, 40}, 32);
    Text* coins = ValueRow(content, "Coins", {0, -40}, "Images/UI/icon_coin", 52, GOLD);
    Button* triple = VideoButton(content, "ButtonX3", {0, -160}, {400, 112}, "purple", "COINS x3");
    Button* collect = RaisedButton("ButtonCollect", content, CENTRE, {0, -282}, {320, 104}, "green");
    ButtonLabel(collect, "COLLECT", 42);
    Shine(collect);

    auto* dialog = AttachDialog<DialogIdleEarn>(root, frame);
    dialog->TextCoin = coins;
    dialog->ButtonCollect = collect;
    dialog->ButtonX3 = triple;
}

/// One cell of the seven-day grid. Cannon days carry both pictures; the dialog shows the one that applies.
Day* DayCell(Transform* parent, int id, Vec2 position, Vec2 size, int coins) {
    // Ids count from 0 while the title shows id + 1: id 6 is named "Day6" and reads "DAY 7".
    RectTransform* rect = Node("Day" + std::to_string(id), parent, CENTRE, position, size);
    Day* day = rect->GetGameObject()->AddComponent<Day>();
    day->Id = id;
    day->Background = Picture(rect, "Images/UI/day_cell", CELL_NORMAL);
    Transform* cell = rect->GetTransform();
    // 28 units larger than the cell both ways, so a rim of 14 shows on every side: a 170 x 196
    // cell gets a 198 x 224 flash.
    Image* flash = Picture(Node("Flash", cell, CENTRE, {0, 0}, {size.x + 28, size.y + 28}),
                           "Images/UI/highlight", FLASH);
    flash->GetTransform()->SetAsFirstSibling();
    day->Flash = flash->GetGameObject();
    Label(Node("Title", cell, TOP, {0, -30}, {size.x, 40}), "DAY " + std::to_string(id + 1), 28);

    // Icon and amount hang under one node, so switching that node swaps the whole coin view at
    // once. It is 60 lower than the cell and sits 12 below its centre to leave room for the title.
    RectTransform* coin = Node("GoCoin", cell, CENTRE, {0, -12}, {size.x, size.y - 60});
    Icon(coin->GetTransform(), "Icon", {0, 18}, {72, 72}, "Images/UI/icon_coin");
    Label(Node("Amount", coin->GetTransform(), CENTRE, {0, -42}, {size.x, 40}), std::to_string(coins), 30,
          GOLD);
    day->GoCoin = coin->GetGameObject();
    // Earlier days get no cannon node and GoCannon is not assigned for them, so code that uses it
    // has to check the day first. The picture is picked by the zero-based id: id 3 would load
    // "c3_icon".
    if (id >= DialogDailyReward::FIRST_CANNON_DAY) {
        RectTransform* cannon = Node("GoCannon", cell, CENTRE, {0, -12}, {size.x, size.y - 60});
        Icon(cannon->GetTransform(), "Icon", {0, 18}, {92, 92},
             "Images/Canon/c" + std::to_string(id) + "_icon");
        Label(Node("Tries", cannon->GetTransform(), CENTRE, {0, -42}, {size.x, 40}), "2 TRIES", 26);
        // It lies exactly over the coin view, so one of the two must be off; the coin view is the
        // one on at first.
        cannon->GetGameObject()->SetActive(false);
        day->GoCannon = cannon->GetGameObject();
    }
    // Created after the other children so that it covers them. It has the full cell size, and at
    // 0.85 opacity the reward stays faintly visible under the check.
    RectTransform* done = Node("GoDone", cell, CENTRE, {0, 0}, size);
    Picture(done, "Images/UI/day_cell_taken", Color{1, 1, 1, 0.85f});
    Icon(done->GetTransform(), "Check", {0, -6}, {84, 84}, "Images/UI/icon_check");
    done->GetGameObject()->SetActive(false);
    day->GoDone = done->GetGameObject();
    flash->GetGameObject()->SetActive(false);
    return day;
}

// The dialog is attached before the cells are made because the loop appends each one to its Days.
// The append order makes Days[id] the cell of that id, so the loop must keep running upwards.
void BuildDailyReward(GameObject& root) {
    DialogFrame frame = ModalFrame(root, {640, 860}, "DAILY REWARD", "Images/UI/header");
    Transform* content = Fill("Area", frame.group->GetTransform())->GetTransform();
    auto* dialog = AttachDialog<DialogDailyReward>(root, frame);
    // Indexed by day id. The array's length follows CYCLE_DAYS: more values than days would not
    // compile, while a longer cycle would silently give the added days 0 coins.
    constexpr std::array<int, DialogDailyReward::CYCLE_DAYS> COINS{100, 400, 1000, 1500, 2000, 2500, 3000};
    constexpr Vec2 CELL{170, 196};
    constexpr float GAP = 18;
    for (int id = 0; id < DialogDailyReward::CYCLE_DAYS; ++id) {
        // Three rows of three, three, and the seventh day wide across the last row.
        const int row = id / 3, column = id % 3;
        const bool last = id == DialogDailyReward::CYCLE_DAYS - 1;
        // The last cell spans three cells and the two gaps between them: 170 * 3 + 18 * 2 = 546.
        const Vec2 size = last ? Vec2{CELL.x * 3 + GAP * 2, CELL.y} : CELL;
        // Cells repeat every 188 units across and 214 down. Id 4 is row 1, column 1 and lands at
        // (0, 18); id 6 is row 2, column 0, but its x is forced to 0 because the wide cell is
        // centred. That row ends at -294, 18 above the collect button.
        const Vec2 at{last ? 0.f : (column - 1) * (CELL.x + GAP), 232 - row * (CELL.y + GAP)};
        dialog->Days.push_back(DayCell(content, id, at, size, COINS[static_cast<size_t>(id)]));
    }
    Button* collect = RaisedButton("ButtonCollect", content, CENTRE, {0, -362}, {340, 100}, "green");
    ButtonLabel(collect, "COLLECT", 42);
    Shine(collect);
    dialog->ButtonCollect = collect;
    dialog->ColorNormal = CELL_NORMAL;
    dialog->ColorFocus = CELL_FOCUS;
}

/// A button whose canvas group carries its opacity (ready or not), with a coin icon and an amount label.
Button* RewardButton(Transform* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& colour, int labelSize) {
    // The coin is placed from the button's left edge, so it keeps a margin of 12 at any width: x
    // is -41 on a 150-wide button and -61 on a 190-wide one. The label moves 18 to the right to
    // make room.
    Button* button = RaisedButton(name, parent, anchor, position, size, colour);
    button->GetGameObject()->AddComponent<CanvasGroup>();
    ButtonLabel(button, "0", labelSize, {18, 6});
    Icon(button->GetTransform(), "Coin", {-size.x / 2 + 34, 6}, {44, 44}, "Images/UI/icon_coin");
    return button;
}

// Builds one row and returns its item; the caller stores it under the same index. The row is 580
// wide: the icon covers 20 to 104, the title 120 to 410 and the button 415 to 565, so a wider
// title would run under the button.
MissionItem* MissionRow(Transform* parent, int index, const std::string& title, int need, float y) {
    RectTransform* rect = Node("Mission" + std::to_string(index), parent, CENTRE, {0, y}, {580, 132});
    Picture(rect, "Images/UI/mission_row");
    Transform* row = rect->GetTransform();
    MissionItem* item = rect->GetGameObject()->AddComponent<MissionItem>();
    item->NeedValue = need;
    // Positions are centres: the icon at the left, title and progress beside it, the button at the right.
    Text* caption = Label(Node("Title", row, {0, 0.5f}, {265, 28}, {290, 44}), title, 28, INK,
                          TextAnchor::MiddleLeft, false);
    // Titles differ in length, so the font may drop from 28 to 18 to stay within 290 units.
    caption->SetBestFit(true, 18, 28);

    RectTransform* barRect = Node("Slider", row, {0, 0.5f}, {260, -24}, {280, 38});
    Picture(barRect, "Images/UI/bar_back");
    RectTransform* area = Fill("FillArea", barRect->GetTransform());
    area->SetOffsets({6, 6}, {-6, -6});
    RectTransform* fill = Node("Fill", area->GetTransform(), {0, 0}, {0, 0}, {0, 0});
    // The fill is pinned to the left edge at full height with no width of its own; the slider
    // widens it as the value grows, within the 6-unit inset of its area.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetOffsets({0, 0}, {0, 0});
    Picture(fill, "Images/UI/bar_fill");
    // Display only: presses cannot drag it. The fill is attached before the value is set, and the
    // value is set without notifying listeners. The range stays at the slider's default here; need
    // goes only to NeedValue and the text.
    Slider* slider = barRect->GetGameObject()->AddComponent<Slider>();
    slider->SetInteractable(false);
    slider->SetFillRect(fill);
    slider->SetValueWithoutNotify(0);
    item->Slider = slider;
    item->TextValue = Label(Node("TextValue", barRect->GetTransform(), CENTRE, {0, 1}, {270, 38}),
                            "0/" + std::to_string(need), 24);

    // Takes the same place as the progress bar, so the bar should be hidden when this is shown. It
    // starts inactive because a new row shows progress.
    RectTransform* complete = Node("Complete", row, {0, 0.5f}, {260, -24}, {280, 40});
    Icon(complete->GetTransform(), "Check", {-120, 0}, {40, 40}, "Images/UI/icon_check");
    Label(Node("Text", complete->GetTransform(), CENTRE, {30, 0}, {220, 40}), "COMPLETED", 28, DONE_TEXT,
          TextAnchor::MiddleLeft, false);
    complete->GetGameObject()->SetActive(false);
    item->Complete = complete->GetGameObject();

    // Shares its centre with the collect button, which is created later and so would lie over it;
    // the check needs the button hidden to be seen.
    RectTransform* done = Node("GoDone", row, {1, 0.5f}, {-90, 0}, {70, 70});
    Picture(done, "Images/UI/icon_check", Color::White(), false);
    done->GetGameObject()->SetActive(false);
    item->GoDone = done->GetGameObject();

    // The index picks the picture by the order of the missions list in BuildDailyMission: 0 gets
    // the star, 1 speed, 2 play and 3 the trophy. Reordering that list means changing this choice
    // too.
    Icon(row, "Icon", {62, 0}, {84, 84},
         index == 1   ? "Images/UI/icon_speed"
         : index == 3 ? "Images/UI/icon_trophy"
         : index == 2 ? "Images/UI/icon_play"
                      : "Images/UI/icon_star",
         {0, 0.5f});
    item->ButtonCollect = RewardButton(row, "ButtonCollect", {1, 0.5f}, {-90, 0}, {150, 90}, "green", 30);
    return item;
}

void BuildDailyMission(GameObject& root) {
    DialogFrame frame = ModalFrame(root, {640, 1020}, "DAILY MISSIONS", "Images/UI/header_blue");
    Transform* group = frame.group->GetTransform();
    Transform* content = Fill("Area", group)->GetTransform();
    auto* dialog = AttachDialog<DialogDailyMission>(root, frame);

    struct Mission {
        const char* title;
        int need;
    };
    // The needed counts come from MenuUI, but the numbers in the titles are plain text, so a
    // changed constant needs its title changed as well. Each slot must be filled: an omitted one
    // would have a null title, which cannot become a string.
    const std::array<Mission, DialogDailyMission::MISSIONS> missions{
        Mission{"Break 500 balls", MenuUI::MISSION_BALLS},
        Mission{"Buy 10 speed upgrades", MenuUI::MISSION_SPEED_UPGRADES},
        Mission{"Play 50 times", MenuUI::MISSION_PLAYS}, Mission{"Defeat a boss", MenuUI::MISSION_BOSSES}};
    // Rows are 132 high and repeat every 146, leaving gaps of 14: their centres are 334, 188, 42
    // and -104. The last one ends at -170, above the bonus block that starts at -245.
    for (int i = 0; i < DialogDailyMission::MISSIONS; ++i)
        dialog->MissionItems[static_cast<size_t>(i)] =
            MissionRow(content, i, missions[static_cast<size_t>(i)].title,
                       missions[static_cast<size_t>(i)].need, 334 - i * 146.f);

    // The bonus bar: four steps, the two-missions bonus at its middle and the four-missions one at its end.
    RectTransform* bar = Node("Bonus", content, CENTRE, {0, -330}, {580, 170});
    Transform* bonus = bar->GetTransform();
    Caption(bonus, "Caption", "Collect missions for a bonus", {0, 76}, 28);
    // Steps sit at x -144, -48, 48 and 144, so the 88-wide pictures have gaps of 8. They are
    // appended from left to right, which makes ImageStep[0] the first step to the left.
    for (int i = 0; i < DialogDailyMission::MISSIONS; ++i)
        dialog->ImageStep.push_back(
            Picture(Node("Step" + std::to_string(i), bonus, CENTRE, {-144 + i * 96.f, 4}, {88, 30}),
                    "Images/UI/mission_step", STEP_OFF));
    dialog->Button2 = RewardButton(bonus, "Button2", CENTRE, {-105, -58}, {190, 84}, "yellow", 30);
    dialog->Button4 = RewardButton(bonus, "Button4", CENTRE, {105, -58}, {190, 84}, "orange", 30);
    // x 0 is the gap between the second and third step, and 192 lies just past the fourth step's
    // right edge at 188, so each number marks where that many steps end.
    Label(Node("Two", bonus, CENTRE, {0, 38}, {60, 34}), "2", 26);
    Label(Node("Four", bonus, CENTRE, {192, 38}, {60, 34}), "4", 26);

    // Hung on the panel's top right corner rather than in the area, and created last so that it
    // lies over the rest.
    Button* close = RoundButton("ButtonClose", group, {1, 1}, {-10, -10}, 86, "red", "Images/UI/icon_close");
    dialog->ButtonClose = close;
    dialog->ColorBlack = STEP_OFF;
    dialog->ColorGreen = STEP_ON;
    dialog->SpriteCoins = CoinSprites();
}

}  // namespace

// Only hands over the builder functions; no dialog is built here. An engine must be current before
// the call.
void RegisterDailyDialogTemplates() {
    Engine& engine = Engine::Current();
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::IDLE_EARN), "DialogIdleEarn",
                          BuildIdleEarn);
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::DAILY_REWARD), "DialogDailyReward",
                          BuildDailyReward);
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::DAILY_MISSION), "DialogDailyMission",
                          BuildDailyMission);
}

}  // namespace qv
