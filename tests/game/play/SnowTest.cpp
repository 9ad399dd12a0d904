// The snowfall of the winter backdrops: 50 pooled flakes inside the snow area at all times, each falling
// at its own steady speed and coming back at the top edge when it lands; no flake, pool or snow canvas
// at all on the other backdrops.
#include "PlayFlowFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Backdrops.h"
#include "game/content/WidgetTemplates.h"
#include "game/effects/SnowBackground.h"
#include "game/effects/VeskPool.h"

#include <algorithm>
#include <map>
#include <vector>

namespace qv::test {
namespace {

class Snow : public PlayFlow {
protected:
    SnowBackground* ShowBackdrop(int id) {
        play->SetBackground(id);
        Frames(2);  // the old backdrop goes at the end of the frame, the flakes start at the end of the next
        GameObject* backdrop = play->Background.Get();
        return backdrop ? backdrop->GetComponentInChildren<SnowBackground>(true) : nullptr;
    }
    static std::vector<GameObject*> Flakes(SnowBackground* snow) {
        std::vector<GameObject*> out;
        Transform* area = snow->Area->GetTransform();
        for (int i = 0; i < area->ChildCount(); ++i)
            if (GameObject* go = area->Child(i)->GetGameObject(); go->ActiveSelf()) out.push_back(go);
        return out;
    }
    static const Prefab* Flake() { return Engine::Current().LoadPrefab(SNOWFLAKE_PREFAB); }
};

TEST_F(Snow, WinterBackdropsKeepFiftyFlakesFallingInsideTheArea) {
    for (int id : {6, 7}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(HasSnow(id));
        SnowBackground* snow = ShowBackdrop(id);
        ASSERT_NE(snow, nullptr);
        const Rect area = snow->Area->GetRect();
        ASSERT_GT(area.height, 0.f);
        const int created = VeskPool::CreatedCount(Flake());
        for (float wait : {0.f, 5.f, 10.f}) {  // the slowest flake crosses the screen in under 13 s
            Seconds(wait);
            const std::vector<GameObject*> flakes = Flakes(snow);
            EXPECT_EQ(flakes.size(), static_cast<size_t>(SnowBackground::SNOW_COUNT)) << wait;
            for (GameObject* f : flakes) {
                const Vec3 p = f->GetTransform()->LocalPosition();
                EXPECT_GE(p.x, area.x);
                EXPECT_LE(p.x, area.xMax());
                EXPECT_GE(p.y, area.y - 0.01f);
                EXPECT_LE(p.y, area.yMax() + 0.01f);
                const float k = f->GetTransform()->LocalScale().x;
                EXPECT_GE(k, SnowBackground::SCALE_MIN);
                EXPECT_LE(k, SnowBackground::SCALE_MAX);
                const float a = f->GetComponent<Image>()->GetColor().a;
                EXPECT_GE(a, SnowBackground::ALPHA_MIN);
                EXPECT_LE(a, SnowBackground::ALPHA_MAX);
            }
        }
        EXPECT_EQ(VeskPool::CreatedCount(Flake()), created) << "the fall creates no flake";
    }
}

TEST_F(Snow, EachFlakeFallsSteadilyAndComesBackAtTheTopWhenItLands) {
    SnowBackground* snow = ShowBackdrop(6);
    ASSERT_NE(snow, nullptr);
    const Rect area = snow->Area->GetRect();
    std::map<GameObject*, float> previous;
    // Per flake, the frame-to-frame falls of each leg from the top to the bottom edge.
    std::map<GameObject*, std::vector<std::vector<float>>> legs;
    int cameBack = 0;
    for (int frame = 0; frame < 15 * 60; ++frame) {
        for (GameObject* f : Flakes(snow)) {
            const float y = f->GetTransform()->LocalPosition().y;
            auto& mine = legs[f];
            if (mine.empty()) mine.emplace_back();
            if (auto it = previous.find(f); it != previous.end()) {
                if (y > it->second) {
                    ++cameBack;
                    EXPECT_GT(y, area.yMax() - 150.f * DT * 2) << "back at the top edge";
                    mine.emplace_back();
                } else {
                    mine.back().push_back(it->second - y);
                }
            }
            previous[f] = y;
        }
        Frames(1);
    }
    EXPECT_GE(cameBack, SnowBackground::SNOW_COUNT) << "every flake lands at least once in 15 s";
    for (auto& [flake, mine] : legs)
        for (const std::vector<float>& leg : mine) {
            // Inside a leg (not its first or last frame) one frame's fall is the flake's speed × DT, and
            // the same all the way: 100 to 149 units a second.
            for (size_t i = 1; i + 1 < leg.size(); ++i) {
                EXPECT_GE(leg[i] / DT, 99.f);
                EXPECT_LE(leg[i] / DT, 150.f);
                EXPECT_NEAR(leg[i], leg[1], 0.05f);
            }
        }
}

TEST_F(Snow, AFlakeStartedOnTheBottomEdgeComesBackAtTheTopAtOnce) {
    SnowBackground* snow = ShowBackdrop(7);
    ASSERT_NE(snow, nullptr);
    const Rect area = snow->Area->GetRect();
    std::vector<GameObject*> before = Flakes(snow);
    snow->CreateSnow(area.y);
    std::vector<GameObject*> now = Flakes(snow);
    ASSERT_EQ(now.size(), before.size() + 1);
    GameObject* flake = nullptr;
    for (GameObject* f : now)
        if (std::find(before.begin(), before.end(), f) == before.end()) flake = f;
    ASSERT_NE(flake, nullptr);
    EXPECT_FLOAT_EQ(flake->GetTransform()->LocalPosition().y, area.y);
    Frames(1);
    EXPECT_TRUE(flake->ActiveSelf()) << "the pool hands the same flake out again";
    EXPECT_GT(flake->GetTransform()->LocalPosition().y, area.yMax() - 150.f * DT) << "now at the top";
    EXPECT_EQ(Flakes(snow).size(), before.size() + 1);
}

TEST_F(Snow, OtherBackdropsHaveNoSnowAtAll) {
    EXPECT_EQ(ShowBackdrop(0), nullptr);
    const int created = VeskPool::CreatedCount(Flake());
    for (int id = 0; id < BackdropTuning::BACKDROP_COUNT; ++id) {
        if (HasSnow(id)) continue;
        SCOPED_TRACE(id);
        EXPECT_EQ(ShowBackdrop(id), nullptr);
        EXPECT_EQ(play->Background->GetTransform()->Find("Snow"), nullptr);
        Seconds(1);
        EXPECT_TRUE(Engine::Current().FindObjectsOfType<SnowBackground>().empty());
    }
    EXPECT_EQ(VeskPool::CreatedCount(Flake()), created) << "no flake is made";
}

}  // namespace
}  // namespace qv::test
