// Every label of the menu, the HUD and each dialog, showing the longest value it can hold, stays inside
// its own box, inside the picture it is drawn on (panel, ribbon, pill, button) and on the screen.
#include "game/dialogs/DialogTestSupport.h"

#include "game/core/PlayUI.h"
#include "game/menu/MenuUI.h"

#include <functional>

namespace qv::test {
namespace {

/// Longest texts by label name: what the largest balance, level or price looks like.
const std::map<std::string, std::string> LONGEST = {
    {"TextCoin", "999.9B"},          {"Value", "999.9B"},        {"Price", "999.9B"},
    {"TextCurrentLevel", "Lv 9999"}, {"TextNextLevel", "10000"}, {"TextLevel", "Lv 9999"},
    {"TextHighScore", "999.9B"},     {"TextValue", "500/500"},
};

class LabelBounds : public DialogApp {
protected:
    /// The nearest ancestor drawn as a picture, the label's frame; null when it stands on the screen.
    static RectTransform* FrameOf(Text* label) {
        for (Transform* t = label->GetTransform()->Parent(); t; t = t->Parent()) {
            auto* image = t->GetGameObject()->GetComponent<Image>();
            if (image && image->GetSprite() && image->GetColor().a > 0)
                return t->GetGameObject()->GetComponent<RectTransform>();
        }
        return nullptr;
    }
    /// Where the glyphs are: the laid-out block placed in the label's box by its alignment.
    static Rect ContentOf(Text* label) {
        const Rect box = label->GetGameObject()->GetComponent<RectTransform>()->WorldRect();
        const float scale = label->GetTransform()->LossyScale().x;
        const Vec2 size = label->LaidOutSize() * scale;
        const int a = static_cast<int>(label->Alignment());
        const int column = a % 3;  // left, centre, right
        const float x = column == 0 ? box.x : column == 1 ? box.Center().x - size.x / 2 : box.xMax() - size.x;
        return {x, box.Center().y - size.y / 2, size.x, size.y};
    }
    void CheckLabelsUnder(Transform* root, const std::string& where) {
        std::function<void(Transform*)> walk = [&](Transform* t) {
            if (!t->GetGameObject()->ActiveSelf()) return;
            if (auto* label = t->GetGameObject()->GetComponent<Text>(); label && !label->GetText().empty()) {
                auto longest = LONGEST.find(t->GetGameObject()->Name());
                if (longest != LONGEST.end()) label->SetText(longest->second);
                Check(label, where);
            }
            for (Transform* child : t->Children()) walk(child);
        };
        walk(root);
    }
    void Check(Text* label, const std::string& where) {
        SCOPED_TRACE(where + " / " + label->GetGameObject()->Name() + " \"" + label->GetText() + "\"");
        const float px = label->GetTransform()->LossyScale().x;  // one design unit on the screen
        const Rect box = label->GetGameObject()->GetComponent<RectTransform>()->WorldRect();
        const Rect glyphs = ContentOf(label);
        const Vec2 centre = box.Center();
        // Pages of a scroll view waiting off screen are not shown.
        if (centre.x < 0 || centre.x > static_cast<float>(Screen::width())) return;
        EXPECT_LE(glyphs.width, box.width + 2 * px) << "wider than its box";
        // A caption set beside or under its button (the menu's round buttons, the settings switches) is
        // not drawn on it: only a label whose box sits on the picture must stay on it.
        RectTransform* frame = FrameOf(label);
        if (frame && frame->WorldRect().Contains(centre)) {
            const Rect f = frame->WorldRect();
            EXPECT_GE(glyphs.x, f.x - 2 * px) << "out of its frame on the left";
            EXPECT_LE(glyphs.xMax(), f.xMax() + 2 * px) << "out of its frame on the right";
        }
        EXPECT_GE(glyphs.y, 4 * px) << "at the bottom edge of the screen";
        EXPECT_GE(glyphs.x, 0.f);
        EXPECT_LE(glyphs.xMax(), static_cast<float>(Screen::width()));
    }
};

TEST_F(LabelBounds, MenuAndHudLabelsFitWithTheirLongestValues) {
    Frames(60);
    CheckLabelsUnder(Play()->MenuUI->GetTransform(), "menu");
    Play()->StartGame();
    Frames(30);
    CheckLabelsUnder(Play()->PlayUI->GetTransform(), "hud");
}

TEST_F(LabelBounds, EveryDialogsLabelsFitWithTheirLongestValues) {
    Frames(30);
    const std::vector<std::pair<std::string, Popup*>> all = {
        {"idle earnings", dialogs->GetDialog(DialogKind::IDLE_EARN)},
        {"daily reward", dialogs->GetDialog(DialogKind::DAILY_REWARD)},
        {"daily missions", dialogs->GetDialog(DialogKind::DAILY_MISSION)},
        {"level clear", dialogs->GetDialog(DialogKind::LEVEL_CLEAR)},
        {"game over", dialogs->GetDialog(DialogKind::GAME_OVER)},
        {"shop", dialogs->GetDialog(DialogKind::SHOP_CANON)},
        {"settings", dialogs->GetDialog(DialogKind::SETTING)}};
    for (const auto& [name, dialog] : all) {
        ASSERT_NE(dialog, nullptr) << name;
        dialog->Show();
        Seconds(0.6f);
        CheckLabelsUnder(dialog->GetTransform(), name);
        // A finished mission shows "COMPLETED" where its bar was.
        std::function<void(Transform*)> complete = [&](Transform* t) {
            if (t->GetGameObject()->Name() == "Complete") t->GetGameObject()->SetActive(true);
            for (Transform* child : t->Children()) complete(child);
        };
        complete(dialog->GetTransform());
        CheckLabelsUnder(dialog->GetTransform(), name + " (missions done)");
        dialog->Hide();
        Seconds(0.5f);
    }
}

}  // namespace
}  // namespace qv::test
