/*
 * Builds one table of resource paths, each with a kind and a group, and answers queries on it. The
 * first call of All fills the table and later calls return the same vector; Of and EntriesOf scan
 * it in order and return copies, so a caller may change its result without touching the table.
 */
#include "game/app/ResourceTable.h"

#include "game/app/DATA_RESOURCES.h"
#include "game/content/TitleScreen.h"

namespace qv {

const std::vector<ResourcePath>& ResourceTable::All() {
    // A static local is initialised once, even when threads race for the first call; building it
    // in a lambda lets the finished vector be const.
    static const std::vector<ResourcePath> table = [] {
        using A = DATA_RESOURCES::AUDIO;
        using P = DATA_RESOURCES::PREFAB;
        std::vector<ResourcePath> t;
        // The music list is walked whole, so a track added to BACKGROUND appears here by itself.
        // The effects and prefabs below are named one by one and need a new entry by hand.
        for (const char* music : A::BACKGROUND) t.push_back({ResourceKind::Sound, music, "music"});
        for (const char* s :
             {A::EFFECT_CLICK, A::BALL_BREAK1, A::BALL_BREAK2, A::BOSS, A::GUN_FIRE, A::REWARD, A::BOSS_DIE,
              A::BOMB, A::ROCKET, A::COIN_FLY, A::SUCCESS, A::LEVEL_UP, A::COIN_COLLECT, A::APPEAR})
            t.push_back({ResourceKind::Sound, s, "effects"});
        for (const char* p : {P::BALL, P::COIN, P::TEXT_COIN})
            t.push_back({ResourceKind::Template, p, "field"});
        for (const char* p : {P::CIRCLE_BUTTON_EFFECT, P::REC_BUTTON_EFFECT})
            t.push_back({ResourceKind::Template, p, "button effects"});
        // The pictures of the self-running menu widgets: ripples, slide hint, snowflake, shine.
        for (const char* p :
             {"Images/UI/ripple_circle", "Images/UI/ripple_rect", "Images/UI/hand", "Images/UI/swoosh_1",
              "Images/UI/swoosh_2", "Images/UI/swoosh_3", "Images/UI/shine", "Images/Effect/snowflake"})
            t.push_back({ResourceKind::Picture, p, "widgets"});
        // Ball pictures ball_1 … ball_4 and coin pictures coin1 … coin4.
        for (int i = 1; i <= 4; ++i) {
            // Each pass adds one ball and one coin, so the two groups alternate: for i = 3, ball_3
            // is followed by coin3.
            t.push_back({ResourceKind::Picture, "Images/Gameplay/Ball/ball_" + std::to_string(i), "balls"});
            t.push_back({ResourceKind::Picture, "Images/GamePlay/coin" + std::to_string(i), "coins"});
        }
        // The title screen of the loading and main stages.
        for (const char* p : {TITLE_BACKDROP, TITLE_LOGO, "Images/UI/button_green",
                              "Images/UI/button_green_pressed", "Images/UI/button_green_disabled"})
            t.push_back({ResourceKind::Picture, p, "title screen"});
        return t;
    }();
    return table;
}

// Drops the group and keeps just the path; a kind without entries gives an empty vector.
std::vector<std::string> ResourceTable::Of(ResourceKind kind) {
    std::vector<std::string> out;
    for (auto& r : All())
        if (r.kind == kind) out.push_back(r.path);
    return out;
}

// Keeps the group, which a check needs if it is to treat related paths together.
std::vector<ResourcePath> ResourceTable::EntriesOf(ResourceKind kind) {
    std::vector<ResourcePath> out;
    for (auto& r : All())
        if (r.kind == kind) out.push_back(r);
    return out;
}

}  // namespace qv
