// The play field: extents and walls, releases with loss relief, the split rule and its counters, the end of
// a level, and the boss's hooks into the field.
#include "FieldFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/app/GameColor.h"
#include "game/effects/ExplosiveEffect.h"
#include "game/weapons/Boss.h"
#include "game/weapons/BossHit.h"

#include <cmath>
#include <set>

namespace qv::test {
namespace {

using A = DATA_RESOURCES::AUDIO;

class Field : public FieldFixture {};

// The half height is 6.4 for each screen and the half width follows the aspect ratio: 6.4 × 720 /
// 1280 = 3.6, and 6.4 × 768 / 1024 = 4.8. Each case starts a new app, so the field is read again
// after Start.
TEST_F(Field, ExtentsAndWallsFollowTheScreen) {
    struct Case {
        int w, h;
        float horz;
    };
    for (const Case& c :
         {Case{720, 1280, 3.6f}, Case{1080, 1920, 3.6f}, Case{768, 1024, 4.8f}, Case{720, 1600, 2.88f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Start(c.w, c.h);
        EXPECT_FLOAT_EQ(field->VertExtent, 6.4f);
        EXPECT_NEAR(field->HorzExtent, c.horz, 1e-5f);
        const Rect ground = field->Ground->Bounds();
        EXPECT_NEAR(ground.width, 2 * c.horz, 1e-4f);
        const Rect left = field->LeftFrame->Bounds(), right = field->RightFrame->Bounds();
        // The walls span the full height, 2 × 6.4 = 12.8, as the ground spans the full width.
        EXPECT_NEAR(left.height, 12.8f, 1e-4f);
        EXPECT_NEAR(right.height, 12.8f, 1e-4f);
        EXPECT_NEAR(left.xMax(), -c.horz, 1e-4f) << "inner face of the left wall";
        EXPECT_NEAR(right.x, c.horz, 1e-4f) << "inner face of the right wall";
        EXPECT_TRUE(field->Ground->GetGameObject()->CompareTag(Tags::GROUND));
    }
}

// The expected bounds change at 10, 15, 20 and 25 losses and fit 90, 80, 70 and 50 percent of the
// bound with the fraction dropped: 46 gives 41.4, so 41, then 36, 32 and 23. The last case, 4 with
// 12 losses, gives 3.6, so 3.
TEST_F(Field, LossReliefLowersTheUpperBoundOfALevelRun) {
    struct Case {
        int numLose, maxHP, relieved;
    };
    for (const Case& c : {Case{0, 46, 46}, Case{9, 46, 46}, Case{10, 46, 41}, Case{12, 46, 41},
                          Case{14, 46, 41}, Case{15, 46, 36}, Case{19, 46, 36}, Case{20, 46, 32},
                          Case{24, 46, 32}, Case{25, 46, 23}, Case{40, 46, 23}, Case{12, 4, 3}}) {
        EXPECT_EQ(FrameGame::RelievedMaxHP(c.maxHP, c.numLose), c.relieved)
            << c.numLose << " losses, " << c.maxHP;
    }

    // Released balls draw their hit points below the relieved bound: [40, 41) with 12 losses.
    Record().NumLose = 12;
    for (int i = 0; i < 20; ++i) field->SpawnBall(40, 46, 0);
    for (Ball* b : FieldBalls()) EXPECT_EQ(b->OrigilHearth, 40);

    // Survival balls are never relieved.
    pc->SurvivalMode = true;
    // NumLose is still 12 here. With the full range of 40 to 45, forty releases should show more
    // than one value, where the relieved range could only give 40. The set is sorted, so its last
    // element is the largest draw, which must stay below the exclusive bound of 46.
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        field->SpawnBall(40, 46, 0);
        seen.insert(field->Balls.back()->OrigilHearth);
    }
    EXPECT_GT(seen.size(), 1u);
    EXPECT_LT(*seen.rbegin(), 46);
}

TEST_F(Field, ReleasedBallEntersFromAWallAndCounts) {
    const int before = BallsManager::CurrentBall();
    balls->CurrentBallIndex = 3;
    // The arguments are the lower bound, the exclusive upper bound and the size, so 5 and 6 leave
    // 5 as the only possible hit points.
    field->SpawnBall(5, 6, 2);
    ASSERT_EQ(field->Balls.size(), 1u);
    Ball* ball = field->Balls.back().Get();
    EXPECT_EQ(BallsManager::CurrentBall(), before + 1);
    EXPECT_EQ(ball->IndexBall, 3);
    EXPECT_EQ(ball->Size, 2);
    EXPECT_EQ(ball->OrigilHearth, 5);
    const float r = ball->WorldRadius();
    EXPECT_NEAR(r, 0.3f * field->HorzExtent, 1e-5f);
    const Vec3 p = ball->GetTransform()->Position();
    EXPECT_NEAR(std::fabs(p.x), field->HorzExtent + r, 1e-4f) << "starts just outside a wall";
    EXPECT_TRUE(ball->CircleCollider->IsTrigger()) << "floats in through the wall";
    // The side is noted before any frame runs, because the slide carries the ball inwards and its
    // later position no longer tells which wall it came through.
    const bool left = p.x < 0;
    Frames(60);  // the 0.9 s slide is over: solid, falling, pushed inwards
    const Vec3 q = ball->GetTransform()->Position();
    EXPECT_LE(std::fabs(q.x), field->HorzExtent - r + 0.05f);
    EXPECT_FALSE(ball->CircleCollider->IsTrigger());
    EXPECT_FLOAT_EQ(ball->Body->GravityScale(), 0.7f);
    EXPECT_EQ(ball->Body->Velocity().x > 0, left) << "pushed away from the wall it came through";

    // Released while the run is not being played: frozen at once.
    pc->GameStatus = WAIT;
    field->SpawnBall(5, 6, 0);
    EXPECT_TRUE(field->Balls.back()->Body->IsKinematic());
}

// A ball of size 3 splits down to size 0, which makes 1 + 2 + 4 + 8 = 15 balls, and only the eight
// smallest leave a coin. The release itself is counted before afterRelease is read, so the rise of
// 14 is the children alone: CurrentBall adds up balls created and does not fall when one breaks.
TEST_F(Field, ABigBallShotDownGivesFifteenBallsAndEightCoins) {
    Record().FirePower = 1;
    const int coinValue = Record().CoinDrop();
    field->SpawnBall(40, 41, 3);
    const int afterRelease = BallsManager::CurrentBall();
    std::set<Ball*> seen;
    int shots = 0;
    // A broken ball leaves the list at once, so the front is a new ball on each pass. The limit of
    // 100 ends the loop if that ever stops being so. No frame runs in between, so broken objects
    // still exist and the addresses in the set stay distinct.
    while (!field->Balls.empty() && shots < 100) {
        Ball* b = field->Balls.front().Get();
        seen.insert(b);
        b->Bleed(1000);
        ++shots;
    }
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_EQ(field->Coins.size(), 8u);
    EXPECT_EQ(BallsManager::CurrentBall() - afterRelease, 14);
    EXPECT_EQ(Record().NumBallShoot, 15);
    EXPECT_EQ(EffectCount<ExplosiveEffect>(), 15u) << "one burst per broken ball";
    for (const Ref<Coin>& c : field->Coins) EXPECT_EQ(c->Value(), coinValue);
    EXPECT_EQ(pc->GameStatus, PLAYING) << "the level has releases to come";
    // The sounds are read after one more frame and only a lower bound is asked of them, while the
    // vibrations must match the broken balls exactly.
    Frames(1);
    int breaks = 0;
    for (const std::string& clip : Played()) breaks += clip == A::BALL_BREAK1;
    EXPECT_GE(breaks, 1);
    EXPECT_EQ(haptics.Calls().size(), 15u) << "one vibration per broken ball";
}

TEST_F(Field, ChildrenTakeHalfTheParentsCreationHitPoints) {
    struct Case {
        int parent, child;
    };
    for (const Case& c :
         {Case{1, 1}, Case{3, 2}, Case{5, 2}, Case{7, 4}, Case{9, 4}, Case{11, 6}, Case{40, 20}}) {
        SCOPED_TRACE(c.parent);
        EXPECT_EQ(std::max(FrameGame::ChildHearth(c.parent), 1), c.child);
        Ball* parent = LiveBall(2, c.parent);
        // The first hit leaves half a hit point and the second empties the ball. A parent of 40 is
        // down to 0.5 by then, yet its children get 20, because the split goes by OrigilHearth.
        parent->Bleed(static_cast<float>(c.parent) - 0.5f);  // what is left does not matter
        parent->Bleed(1);
        std::vector<Ball*> children = FieldBalls();
        ASSERT_EQ(children.size(), 2u);
        for (Ball* child : children) {
            EXPECT_EQ(child->Size, 1);
            EXPECT_EQ(child->OrigilHearth, c.child);
            EXPECT_FLOAT_EQ(child->Hearth, static_cast<float>(c.child));
            EXPECT_FALSE(child->CircleCollider->IsTrigger()) << "live at once";
        }
        // Destroying the objects does not replace clearing the list: the next case needs an empty
        // list to find exactly two children, and the frame lets the destruction finish.
        for (Ball* child : children) Destroy(child->GetGameObject());
        field->Balls.clear();
        Frames(1);
    }
}

// The parent breaks on or almost on a wall, where children placed around it would stick out. With
// a half width of 3.6 a child of size 2 has radius 1.08, so at the left wall both children must
// sit at 1.08 - 3.6 = -2.52. No frame runs before the check, so these are the positions given at
// creation.
TEST_F(Field, ChildrenAreHeldInsideBothWalls) {
    const float h = field->HorzExtent;
    for (float x : {-h, -h + 0.05f, h, h - 0.05f}) {
        SCOPED_TRACE(x);
        Ball* parent = LiveBall(3, 4, {x, 1, 0});
        parent->Bleed(10);
        std::vector<Ball*> children = FieldBalls();
        ASSERT_EQ(children.size(), 2u);
        for (Ball* child : children) {
            const float r = child->WorldRadius();
            EXPECT_NEAR(r, 0.3f * h, 1e-5f);
            EXPECT_NEAR(child->GetTransform()->Position().x, x < 0 ? r - h : h - r, 1e-5f)
                << "edge on the wall";
            EXPECT_FLOAT_EQ(child->GetTransform()->Position().y, 1.f);
        }
        for (Ball* child : children) Destroy(child->GetGameObject());
        field->Balls.clear();
        Frames(1);
    }
}

// A broken ball stays in existence until the step is over, so a second bullet can still hit it.
// That hit must add no coin, no children and no count: the record shows two broken balls after
// four hits.
TEST_F(Field, TwoHitsInOneStepBreakABallOnce) {
    Ball* small = LiveBall(0, 1);
    Ball* big = LiveBall(1, 1);
    balls->CurrentBallIndex = balls->NumberOfBallToSpawn;
    for (Ball* b : {small, big}) {
        b->Bleed(5);
        b->Bleed(5);  // same step: the object still exists
    }
    EXPECT_EQ(field->Coins.size(), 1u) << "one coin for the small ball";
    EXPECT_EQ(field->Balls.size(), 2u) << "two children for the big one, not four";
    EXPECT_EQ(Record().NumBallShoot, 2);
}

TEST_F(Field, TheLevelEndsOnTheSplitThatEmptiesTheFieldAfterTheLastRelease) {
    // Field empty while releases remain: no end.
    LiveBall(0, 1)->Bleed(1);
    EXPECT_TRUE(field->Balls.empty());
    EXPECT_EQ(pc->GameStatus, PLAYING);

    // An index equal to the number to spawn means that nothing is left to release. Only now can an
    // empty field end the level.
    balls->CurrentBallIndex = balls->NumberOfBallToSpawn;
    Ball* a = LiveBall(0, 1);
    Ball* b = LiveBall(0, 1);
    a->Bleed(1);
    EXPECT_EQ(pc->GameStatus, PLAYING) << "one ball is still on the field";
    b->Bleed(1);
    EXPECT_EQ(pc->GameStatus, WAIT) << "the last ball is gone";
    EXPECT_EQ(ui->Score, 100);
}

TEST_F(Field, ABossLevelNeverEndsThroughASplit) {
    pc->BossFighting = true;
    balls->CurrentBallIndex = balls->NumberOfBallToSpawn;
    // The 7 is a marker: a split that reported level progress would overwrite it. Balls and
    // releases are in the same state that ends a normal level.
    ui->SetPercent(7);
    LiveBall(0, 1)->Bleed(1);
    EXPECT_TRUE(field->Balls.empty());
    EXPECT_EQ(pc->GameStatus, PLAYING);
    EXPECT_EQ(ui->Score, 7) << "no level progress on a boss level";
}

// The score runs on over three balls: 3 for the first hit, 0 + 2 for the ball that breaks, and 2
// for the last hit, 7 in total. The high score in the record follows it.
TEST_F(Field, SurvivalScoresHitsAndSplits) {
    pc->SurvivalMode = true;
    ui->SetLevel(0);
    ASSERT_EQ(ui->Score, 0);
    LiveBall(1, 10)->Bleed(3);
    EXPECT_EQ(ui->Score, 3) << "power 3 on 10 hit points";
    Ball* weak = LiveBall(1, 2);
    weak->Bleed(3);
    EXPECT_EQ(ui->Score, 5) << "0 for the emptying hit, 2 for the split";
    EXPECT_TRUE(weak->GetGameObject()->IsDestroying());
    LiveBall(0, 10)->Bleed(2.5f);
    EXPECT_EQ(ui->Score, 7) << "2.5 scores 2";
    EXPECT_EQ(Record().HighScore, 7);
}

TEST_F(Field, ResetClearsCoinsBombsAndTheBossButNotBalls) {
    field->SpawnCoin({0, 0, 0});
    field->SpawnCoin({1, 0, 0});
    LiveBall(1, 3);
    GameObject* bomb = GameObject::Create("Bomb", field->GetTransform());
    field->BombBosss.emplace_back(bomb->AddComponent<BaseController>());
    GameObject* bossObject = GameObject::Create("Boss");
    field->Boss = bossObject->AddComponent<Boss>();
    // ReSet empties the list, so the coin objects are collected beforehand. They can still be
    // asked for IsDestroying afterwards because no frame has run.
    std::vector<GameObject*> coins;
    for (const Ref<Coin>& c : field->Coins) coins.push_back(c->GetGameObject());
    const int balance = Record().Coin;

    field->ReSet();
    EXPECT_TRUE(field->Coins.empty());
    EXPECT_TRUE(field->BombBosss.empty());
    EXPECT_FALSE(field->Boss);
    EXPECT_EQ(field->Balls.size(), 1u);
    for (GameObject* c : coins) EXPECT_TRUE(c->IsDestroying());
    EXPECT_TRUE(bomb->IsDestroying());
    EXPECT_TRUE(bossObject->IsDestroying());
    EXPECT_EQ(Record().Coin, balance) << "cleared coins are not credited";
}

/// A boss kind that notes when it was told to start moving.
class LandingBoss : public Boss {
public:
    // StartMove only counts and does not call the base class, so the boss stays where it landed
    // and its height can be checked afterwards.
    int moves = 0;
    void StartMove() override { ++moves; }
};

// Levels 4 and 24 use the first template, 14 and 34 the second. With n as level + 1, the expected
// hit points fit (sqrt(5n) + n²) times 8 on level 4 and times 14 later: (5 + 25) × 8 = 240 for n =
// 5.
TEST_F(Field, CreateBossPicksTheTemplateAndDropsTheBossIn) {
    auto build = [](GameObject& root) {
        root.GetTransform()->SetPosition({0.5f, 2.5f, 0});
        auto* boss = root.AddComponent<LandingBoss>();
        GameObject* hit = GameObject::Create("BossHit", root.GetTransform());
        boss->BossHit = hit->AddComponent<BossHit>();
    };
    pc->BossPrefabs = {Engine::Current().RegisterPrefab("Test/Boss_0", "Boss0", build),
                       Engine::Current().RegisterPrefab("Test/Boss_1", "Boss1", build)};
    struct Case {
        int level;
        size_t kind;
        float hearth, timeFire, timeSpawnBall;
    };
    const Case cases[] = {
        {4, 0, 240, 2, 5},
        {14, 1, (std::sqrt(75.f) + 225) * 14, 1.5f, 4},
        {24, 0, (std::sqrt(125.f) + 625) * 14, 1.5f, 3.5f},
        {34, 1, (std::sqrt(175.f) + 1225) * 14, 1.5f, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Record().CurrentLevel = c.level;
        // The 50 makes the later check for 0 meaningful, as it shows that CreateBoss itself sets
        // the bar back.
        ui->SetPercent(50);
        Device().ClearEvents();
        field->CreateBoss();
        auto* boss = dynamic_cast<LandingBoss*>(field->Boss.Get());
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->GetGameObject()->Name(), c.kind == 0 ? "Boss0" : "Boss1");
        EXPECT_EQ(boss->GetTransform()->Parent(), field->GetTransform());
        EXPECT_NEAR(boss->Hearth, c.hearth, 1e-2f);
        // OrigilHearth holds the whole part only: level 14 gives about 3271.24 in Hearth and 3271
        // here.
        EXPECT_EQ(boss->OrigilHearth, static_cast<int>(c.hearth));
        EXPECT_EQ(ui->Score, 0) << "no damage taken yet";
        EXPECT_FLOAT_EQ(boss->TimeFire, c.timeFire);
        EXPECT_FLOAT_EQ(boss->TimeSpawnBall, c.timeSpawnBall);
        EXPECT_FLOAT_EQ(boss->GetTransform()->Position().y, 5.5f) << "starts 3 units above its place";
        EXPECT_EQ(boss->GetTransform()->LocalScale().x, 1.f) << "the cannon's scale (1 without a cannon)";
        // After 30 frames, half a second, the boss is still on its way down; after 70 it rests at
        // the height the template gave it and has been told to move exactly once.
        Frames(30);
        EXPECT_EQ(boss->moves, 0);
        Frames(40);
        EXPECT_FLOAT_EQ(boss->GetTransform()->Position().y, 2.5f) << "landed";
        EXPECT_EQ(boss->moves, 1);
        EXPECT_EQ(Played().front(), A::BOSS);
        field->ReSet();
        Frames(1);
    }
    EXPECT_EQ(Engine::Current().FindObjectsOfType<LandingBoss>().size(), 0u);
}

TEST_F(Field, BossHitPointsAndTheBallsItThrows) {
    EXPECT_FLOAT_EQ(FrameGame::BossHearth(4, 1, 5), 240.f);
    // The expected value fits sqrt(15 × 9) × sqrt(4) + 15², all times 14, with 15 being the level
    // plus one.
    EXPECT_NEAR(FrameGame::BossHearth(14, 4, 9), (std::sqrt(135.f) * 2 + 225) * 14, 1e-3f);

    GameObject* bossObject = GameObject::Create("Boss", field->GetTransform());
    Boss* boss = bossObject->AddComponent<Boss>();
    GameObject* hitObject = GameObject::Create("BossHit", bossObject->GetTransform());
    boss->BossHit = hitObject->AddComponent<BossHit>();
    boss->BossHit->BloodColor = Color::Red();
    field->Boss = boss;

    const int before = BallsManager::CurrentBall();
    field->SpawnBallBoss(12, 2, {0.5f, 2, 0});
    Ball* ball = field->Balls.back().Get();
    EXPECT_EQ(BallsManager::CurrentBall(), before + 1);
    EXPECT_EQ(ball->GetTransform()->LocalScale().x, 0.f) << "grows in";
    EXPECT_EQ(ball->Picture->GetColor(), Color::Red()) << "starts in the boss's blood colour";
    // Forty frames, two thirds of a second, are enough for the ball to reach its full scale and
    // its own colour.
    Frames(40);
    EXPECT_NEAR(ball->GetTransform()->LocalScale().x, ball->BallScale().x, 1e-5f);
    EXPECT_EQ(ball->Picture->GetColor(), GameColor::GAME_COLOR[2]);

    // The boss dies: every ball bursts, the kill counts and the level is won, once.
    boss->OrigilHearth = 100;
    // Hit points below zero are held at 0. The death is handled inside this call, so no frame is
    // needed before the checks, and the second call with -9 must not count another kill.
    boss->SetHearth(-5);
    EXPECT_EQ(boss->Hearth, 0.f);
    EXPECT_TRUE(field->Balls.empty());
    EXPECT_TRUE(ball->GetGameObject()->IsDestroying());
    EXPECT_EQ(Record().NumBossKill, 1);
    EXPECT_EQ(pc->GameStatus, WAIT);
    boss->SetHearth(-9);
    EXPECT_EQ(Record().NumBossKill, 1);
}

}  // namespace
}  // namespace qv::test
