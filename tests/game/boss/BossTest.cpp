// Bosses: the templates read from the skeletons, hit points, kind and timers by level, the attack and
// ball timers and their pause, the balls a boss drops, damage only in play, damage numbers in packets, the
// coin showers, the HUD percent, the timed death that ends the level once, the eye glow and the drift
// between the walls.
#include "BossFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/content/Layers.h"
#include "game/core/Ball.h"
#include "game/effects/BloodEffect.h"

#include <cmath>
#include <set>

namespace qv::test {
namespace {

using A = DATA_RESOURCES::AUDIO;

// These tests put one boss of a chosen level on a field with a cannon, step simulated time with
// Frames and Seconds, and read back hit points, animations, coins, balls and game status. Fire
// power, fire speed and losses go into Data() before Create, because the expected values derive
// from them. Create leaves the boss still coming down, while Landed serves the tests of drift, eye
// and death. Damage enters through Bleed, which can lead on to damage numbers, the coin shower and
// the death that moves the game to WAIT and then GAMEOVER. Loops over several bosses call ReSet
// and run a frame before creating the next one.
class BossTest : public BossFixture {};

// Uses at() and get<float>(), which throw on an absent key or a value that is not a number, so
// broken skeleton data stops the test instead of being compared as zero.
float MetaNumber(const nlohmann::json& j, const char* key) { return j.at(key).get<float>(); }
// A point is stored as an array of x then y; an array shorter than two throws, and further
// elements are ignored.
Vec2 MetaPoint(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>()}; }

// Expected values come from the Meta of the same skeleton, not from constants here, so retuned art
// data keeps the test passing as long as the template still follows it.
TEST_F(BossTest, TemplatesAreBuiltFromTheSkeletonsAndTheirMeta) {
    for (int id = 0; id < BossTuning::BOSS_COUNT; ++id) {
        SCOPED_TRACE(id);
        GameObject* go = Instantiate(Engine::Current().LoadPrefab(BossPrefabPath(id)));
        ASSERT_NE(go, nullptr);
        Boss* boss = go->GetComponent<Boss>();
        ASSERT_NE(boss, nullptr);
        // The comparison works in both directions: boss 1 must be a Boss1 and no other id may be
        // one. The same holds below for Boss2 and id 0.
        EXPECT_EQ(dynamic_cast<Boss1*>(boss) != nullptr, id == 1) << "boss_1 has the eye and the bombs";
        EXPECT_EQ(dynamic_cast<Boss2*>(boss) != nullptr, id == 0);
        const SkeletonData& data = boss->Skeleton->GetSkeleton().Data();
        ASSERT_EQ(data.Name, "boss_" + std::to_string(id));
        // The loop goes over pointers to the boss's own name fields, so each animation the boss
        // would ask for is looked up in this very skeleton.
        for (const std::string* name : {&boss->IdleName, &boss->FireName, &boss->HitName, &boss->DieName})
            EXPECT_NE(data.FindAnimation(*name), nullptr) << *name;
        EXPECT_EQ(Animation(boss), boss->IdleName);

        Rigidbody2D* body = boss->Body.Get();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->BodyType(), RigidbodyType2D::Dynamic) << "kinematic bodies never meet the bullets";
        EXPECT_EQ(body->GravityScale(), 0.f);
        EXPECT_TRUE(body->FreezeRotation());

        // Just the first hit zone is compared; the collider radius and the local offset of the
        // BossHit object must both come from it.
        const nlohmann::json& zone = data.Meta.at("hitZones").at(0);
        BossHit* hit = boss->BossHit.Get();
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Boss.Get(), boss);
        EXPECT_TRUE(hit->GetGameObject()->CompareTag(Tags::BOSSHIT));
        EXPECT_EQ(hit->GetGameObject()->Layer(), Layers::BOSS);
        ASSERT_NE(hit->CircleCollider.Get(), nullptr);
        EXPECT_TRUE(hit->CircleCollider->IsTrigger());
        EXPECT_FLOAT_EQ(hit->CircleCollider->Radius(), MetaNumber(zone, "radius"));
        EXPECT_FLOAT_EQ(hit->GetTransform()->LocalPosition().x, MetaNumber(zone, "x"));
        EXPECT_FLOAT_EQ(hit->GetTransform()->LocalPosition().y, MetaNumber(zone, "y"));
        const nlohmann::json& blood = data.Meta.at("bloodColor");
        EXPECT_FLOAT_EQ(hit->BloodColor.r, blood.at(0).get<float>());
        EXPECT_FLOAT_EQ(hit->BloodColor.g, blood.at(1).get<float>());
        EXPECT_FLOAT_EQ(hit->BloodColor.b, blood.at(2).get<float>());
        EXPECT_EQ(boss->BallPosition->LocalPosition().XY(), MetaPoint(data.Meta.at("ballPosition")));

        if (auto* eyed = dynamic_cast<Boss1*>(boss)) {
            // The eye slot and the glow are examined after one frame has run, not straight after
            // Instantiate.
            Frames(1);
            ASSERT_NE(eyed->EyeSlot(), nullptr);
            EXPECT_EQ(eyed->EyeSlot()->Name(), "m2_eye");
            ASSERT_NE(eyed->EyeGlow.Get(), nullptr);
            EXPECT_EQ(eyed->EyeGlow->Alpha(), 0.f);
            // The sprite must exist before the comparison below means anything: a failed lookup on
            // both sides would compare null with null and pass. The bomb picture further down is
            // guarded in the same way.
            EXPECT_NE(Sprites::Find(data.Meta.at("eyeGlow").get<std::string>()), nullptr);
            EXPECT_EQ(eyed->EyeGlow->GetSprite(), Sprites::Find(data.Meta.at("eyeGlow").get<std::string>()));
            EXPECT_EQ(eyed->BombEmitter->LocalPosition().XY(), MetaPoint(data.Meta.at("bombEmitter")));
            EXPECT_EQ(eyed->BoomBossPrefab, Engine::Current().LoadPrefab(BOMB_BOSS_PREFAB));
        }
        Destroy(go);
    }

    GameObject* bombObject = Instantiate(Engine::Current().LoadPrefab(BOMB_BOSS_PREFAB));
    ASSERT_NE(bombObject, nullptr);
    auto* bomb = bombObject->GetComponent<BombBoss>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bombObject->CompareTag(Tags::BOMB));
    EXPECT_EQ(bombObject->Layer(), Layers::BOMB);
    EXPECT_EQ(bomb->Body->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_GT(bomb->Body->GravityScale(), 0.f) << "it falls";
    EXPECT_FALSE(bomb->Collider->IsTrigger()) << "it meets the ground";
    EXPECT_NE(Sprites::Find("Images/Effect/bomb"), nullptr);
    EXPECT_EQ(bomb->Picture->GetSprite(), Sprites::Find("Images/Effect/bomb"));
    EXPECT_EQ(bomb->BombEffect, Engine::Current().LoadPrefab(BOMB_EFFECT_PREFAB));
    // False means the pair is not ignored, so the physics does report contacts between boss and
    // wall; the drift depends on them to turn round.
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Layers::BOSS, Layers::WALL)) << "the walls turn the boss";
}

TEST_F(BossTest, KindHitPointsAndTimersByLevel) {
    const float canonScale = canon->_canonScale;
    struct Case {
        int level, firePower, fireSpeed;
        bool eyed;
        float hearth, timeFire, timeSpawnBall;
    };
    // The rows follow (sqrt(fireSpeed * (level + 1)) * k + (level + 1)^2) * m. Level 4 with speed
    // 5 gives (sqrt(25) + 25) * 8 = 240. In these rows k is 1 for fire power 1 and 3 and 2 for
    // fire power 4, while m is 8 at level 4 and 14 from level 14 on.
    const Case cases[] = {
        {4, 1, 5, false, 240, 2, 5},
        {4, 3, 9, false, (std::sqrt(45.f) + 25) * 8, 2, 5},
        {14, 1, 5, true, (std::sqrt(75.f) + 225) * 14, 1.5f, 4},
        {24, 4, 5, false, (std::sqrt(125.f) * 2 + 625) * 14, 1.5f, 3.5f},
        {34, 1, 5, true, (std::sqrt(175.f) + 1225) * 14, 1.5f, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Data().FirePower = static_cast<float>(c.firePower);
        Data().FireSpeed = c.fireSpeed;
        // The HUD is first set to a value that is plainly wrong, so the zero expected below proves
        // that creating a boss resets it.
        ui->SetPercent(50);
        Boss* boss = Create(c.level);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(dynamic_cast<Boss1*>(boss) != nullptr, c.eyed);
        // The starting total is cut to a whole number while the current hit points keep their
        // fraction: the second row gives about 253.67, so 253 here and 253.67 in Hearth.
        EXPECT_EQ(boss->OrigilHearth, static_cast<int>(c.hearth));
        EXPECT_NEAR(boss->Hearth, c.hearth, 1e-2f);
        EXPECT_EQ(ui->Score, 0) << "nothing taken yet";
        EXPECT_FLOAT_EQ(boss->TimeFire, c.timeFire);
        EXPECT_FLOAT_EQ(boss->TimeSpawnBall, c.timeSpawnBall);
        EXPECT_FLOAT_EQ(boss->GetTransform()->LocalScale().x, canonScale);
        // The boss starts 3 units above its resting height and needs one second to come down,
        // hence the wait of just over a second before the next check.
        EXPECT_FLOAT_EQ(boss->GetTransform()->Position().y, BossTuning::REST_Y + 3);
        Seconds(1.05f);
        EXPECT_NEAR(boss->GetTransform()->Position().y, BossTuning::REST_Y, 1e-3f) << "landed";
        field->ReSet();
        Frames(1);
    }
}

// Each moment is bracketed: the state is checked shortly before the timer is due and again shortly
// after, which leaves room for frame rounding without accepting a wrong interval.
TEST_F(BossTest, TimersAttackAndDropBallsOnlyWhilePlaying) {
    Boss* boss = Create(4);  // attack every 2 s, a ball every 5 s
    Seconds(1.9f);
    EXPECT_EQ(Animation(boss), boss->IdleName);
    Seconds(0.2f);
    EXPECT_EQ(Animation(boss), boss->FireName) << "the first attack at 2 s";
    EXPECT_EQ(LiveBalls(), 0u);

    // The fire animation plays once, then idle comes back.
    const float fire = boss->Skeleton->GetAnimationState().CurrentDuration(0);
    // The attack began up to 0.1 s ago, so waiting its whole duration from now surely passes its
    // end.
    Seconds(fire);
    EXPECT_EQ(Animation(boss), boss->IdleName);

    // Paused for 3 s: the timers keep their count.
    const float before = boss->TimeSinceSpawnBall();
    play->GameStatus = PAUSE;
    Seconds(3);
    EXPECT_FLOAT_EQ(boss->TimeSinceSpawnBall(), before);
    EXPECT_EQ(LiveBalls(), 0u);
    play->GameStatus = PLAYING;
    // Waits for what was left of the 5 s when the pause began, less 0.1 s. With 3 s already
    // counted that is 1.9 s, and the next 0.2 s crosses the mark. Had the timer run on during the
    // pause, a ball would be here already.
    Seconds(5.f - before - 0.1f);
    EXPECT_EQ(LiveBalls(), 0u);
    Seconds(0.2f);
    EXPECT_EQ(LiveBalls(), 1u) << "the first ball 5 s of play after the start";

    // Level 14: every 1.5 s and every 4 s.
    field->ReSet();
    Frames(1);
    boss = Create(14);
    Seconds(1.45f);
    EXPECT_EQ(Animation(boss), boss->IdleName);
    Seconds(0.1f);
    EXPECT_EQ(Animation(boss), boss->FireName);
    // The count is compared with this baseline, 1.55 s after Create. The next wait ends at 3.95 s
    // and the last one at 4.05 s, on either side of the 4 s drop.
    const size_t balls = LiveBalls();
    Seconds(2.4f);
    EXPECT_EQ(LiveBalls(), balls);
    Seconds(0.1f);
    EXPECT_EQ(LiveBalls(), balls + 1);
}

// The skeleton goes on animating during a pause while the boss's own timers stand still. An attack
// can therefore finish its animation while paused, and the return to idle is then missed until
// another attack has played.
TEST_F(BossTest, PausedDuringAnAttackIdleWaitsForTheNextAttack) {
    Boss* boss = Create(14);
    Seconds(1.55f);
    ASSERT_EQ(Animation(boss), boss->FireName);
    play->GameStatus = PAUSE;
    // Longer than what remains of the attack animation, so the pose checked below is a completed
    // one and not one still moving.
    Seconds(1.2f);
    EXPECT_EQ(Animation(boss), boss->FireName) << "held on its last pose";
    EXPECT_TRUE(boss->Skeleton->GetAnimationState().GetCurrent(0)->IsComplete());
    play->GameStatus = PLAYING;
    // The attack timer stood at about 0.05 s when the pause began, so 1.45 s of play brings it to
    // the 1.5 s interval and the second attack starts.
    Seconds(1.45f);
    EXPECT_EQ(Animation(boss), boss->FireName) << "the next attack";
    // Enough for the second attack to end in play, yet short of the third, which would come 1.5 s
    // after the second.
    Seconds(1.f);
    EXPECT_EQ(Animation(boss), boss->IdleName);
}

TEST_F(BossTest, BallStrengthByLevelUpgradesAndLosses) {
    struct Case {
        int level, fireSpeed;
        float firePower;
        int numLose;
        float top;
    };
    const float first = 25.f / 3 + 0.7f * std::sqrt(25.f) * 3;  // 18.83
    // The top is (level + 1)^2 / 3 plus a factor times sqrt(fireSpeed * (level + 1)) * 3. The
    // factor is 0.7 at fire power 1 and 1.1 at fire power 4, so level 4 gives 8.33 + 10.5 or 8.33
    // + 16.5. Nine losses change nothing, whereas from twelve on the rows show a lower top, down
    // to 9 at thirty.
    const Case cases[] = {
        {4, 5, 1, 0, first},
        {4, 5, 1, 9, first},
        {4, 5, 1, 12, 16},
        {4, 5, 1, 15, 15},
        {4, 5, 1, 20, 13},
        {4, 5, 1, 30, 9},
        {4, 5, 4, 0, 25.f / 3 + 1.1f * 15},
        {14, 9, 1, 0, 225.f / 3 + 0.7f * std::sqrt(135.f) * 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Boss::SpawnBallTop(c.level, c.fireSpeed, c.firePower, c.numLose), c.top, 1e-4f)
            << c.level << " " << c.firePower << " " << c.numLose;

    Data().FirePower = 1;
    Data().FireSpeed = 5;
    Data().NumLose = 12;
    Boss* boss = Create(4);
    // Puts attacks out of reach for this test, while the short ball interval below lets a few
    // tenths of a second cover a drop.
    boss->TimeFire = 1000;
    boss->TimeSpawnBall = 0.5f;
    std::vector<int> hearths, sizes;
    // Strength and size are drawn at random, so sixty drops are sampled to see both ends of their
    // ranges. No frame runs in between, so the boss's own timer adds nothing to the list.
    for (int i = 0; i < 60; ++i) {
        const size_t before = field->Balls.size();
        boss->SpawnBall();
        ASSERT_EQ(field->Balls.size(), before + 1);
        Ball* ball = field->Balls.back().Get();
        hearths.push_back(ball->OrigilHearth);
        sizes.push_back(ball->Size);
        EXPECT_NEAR(ball->GetTransform()->Position().x, boss->BallPosition->Position().x, 1e-4f);
        EXPECT_NEAR(ball->GetTransform()->Position().y, boss->BallPosition->Position().y, 1e-4f);
        // Each ball leaves the list before the next drop; otherwise the field would fill to seven
        // and SpawnBall would refuse.
        field->Balls.pop_back();
        Destroy(ball->GetGameObject());
    }
    EXPECT_EQ(*std::min_element(hearths.begin(), hearths.end()), 5);
    // 16 itself needs a draw of exactly 16.0.
    EXPECT_LE(*std::max_element(hearths.begin(), hearths.end()), 16) << "12 losses lower 18.83 to 16";
    EXPECT_GE(*std::max_element(hearths.begin(), hearths.end()), 15);
    EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), 0);
    EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 2);

    // With seven balls on the field the drop is skipped, and the timer starts again from zero.
    for (int i = 0; i < 7; ++i) MakeBall({0, 0}, 50, 0, false);
    // One 0.5 s interval passes with the field full. The timer then reads about 0.05 s; had a
    // skipped drop left it running, it would read 0.55 s and a ball would fall the moment a place
    // came free.
    Seconds(0.55f);
    EXPECT_EQ(LiveBalls(), 7u);
    EXPECT_LT(boss->TimeSinceSpawnBall(), 0.1f);
    Destroy(field->Balls.back()->GetGameObject());
    field->Balls.pop_back();
    // Together with the 0.05 s already counted this passes the interval once more, and now there
    // is room for the seventh ball.
    Seconds(0.5f);
    EXPECT_EQ(LiveBalls(), 7u) << "six on the field: one more is dropped";
}

TEST_F(BossTest, HitsOutsidePlayAreIgnoredWhole) {
    Boss* boss = Create(4);
    Seconds(0.5f);  // the boss's cry has faded: a hit sound is not held back behind it
    // Sounds made by the boss's arrival are dropped, so the counts below belong to the hits alone.
    Device().ClearEvents();
    for (Game_Status status : {PAUSE, START, GAMEOVER, WAIT}) {
        play->GameStatus = status;
        // The blow is large on purpose: 200 of 240 would go below half health, so the zero coins
        // checked after the loop show that the shower was held back as well as the damage.
        boss->Bleed(200);
        EXPECT_FLOAT_EQ(boss->Hearth, 240.f) << status;
    }
    play->GameStatus = PLAYING;
    EXPECT_EQ(Played(A::BALL_BREAK2), 0);
    EXPECT_EQ(Live<BloodEffect>(), 0u);
    EXPECT_EQ(field->Coins.size(), 0u);
    // The same call during play must have its full effect, which shows that the silence above came
    // from the status and not from a broken set-up.
    boss->Bleed(1);
    EXPECT_FLOAT_EQ(boss->Hearth, 239.f);
    EXPECT_EQ(Played(A::BALL_BREAK2), 1);
    EXPECT_GT(Live<BloodEffect>(), 0u);
    EXPECT_EQ(ui->Score, 0) << "0.4 % taken shows 0";
}

// Damage adds up until it reaches a hundredth of the starting hit points, here 1000 / 100 = 10.
// Hits of 3 make 3, 6, 9 and then 12, so every fourth hit shows "12" and the sum starts again from
// zero.
TEST_F(BossTest, DamageNumbersComeInPacketsOfAHundredth) {
    Boss* boss = Create(4);
    boss->SetOrigilHearth(1000);
    ASSERT_EQ(boss->OrigilHearth, 1000);
    std::vector<int> shown;
    for (int hit = 1; hit <= 12; ++hit) {
        // A rise in the number of live texts marks the hit that produced one. No frame runs during
        // the loop, so earlier texts cannot expire and hide a new one.
        const size_t before = Live<TextBlood>();
        boss->Bleed(3);
        if (Live<TextBlood>() > before) shown.push_back(hit);
    }
    EXPECT_EQ(shown, (std::vector<int>{4, 8, 12})) << "a packet must reach 10";
    for (TextBlood* text : Engine::Current().FindObjectsOfType<TextBlood>())
        EXPECT_EQ(text->Label->Text(), "12");
    EXPECT_FLOAT_EQ(boss->DamageHurt(), 0.f);
    // 3.6 percent is cut to 3, not rounded to 4.
    EXPECT_EQ(ui->Score, 3) << "36 of 1000 taken";
}

TEST_F(BossTest, HalfHealthSpillsTenToFourteenCoinsOnce) {
    std::set<size_t> counts;
    for (int round = 0; round < 12; ++round) {
        Boss* boss = Create(4);
        // An odd total pins down how half is computed: it is the whole number 500, not 500.5. At
        // exactly 500 nothing falls, and the next half point, leaving 499.5, releases the coins.
        boss->SetOrigilHearth(1001);
        // Forgets the sounds of the boss's arrival, so the single cry counted below is the one of
        // the shower.
        Device().ClearEvents();
        boss->Bleed(501);
        EXPECT_FLOAT_EQ(boss->Hearth, 500.f);
        EXPECT_EQ(field->Coins.size(), 0u) << "500 is not below 1001 / 2";
        boss->Bleed(0.5f);
        EXPECT_TRUE(boss->CoinShowerDone());
        const size_t coins = field->Coins.size();
        EXPECT_GE(coins, 10u);
        EXPECT_LE(coins, 14u);
        counts.insert(coins);
        EXPECT_EQ(Played(A::BOSS), 1);
        // The coins are measured in the frame they were made, before they can move, so the
        // distances are those of the spawn area: half a unit each way from the boss.
        const Vec3 at = boss->GetTransform()->Position();
        for (const Ref<Coin>& coin : field->Coins) {
            const Vec3 p = coin->GetTransform()->Position();
            EXPECT_LE(std::abs(p.x - at.x), 0.5f + 1e-4f);
            EXPECT_LE(std::abs(p.y - at.y), 0.5f + 1e-4f);
        }
        boss->Bleed(100);
        EXPECT_EQ(field->Coins.size(), coins) << "once";
        field->ReSet();
        Frames(1);
    }
    // Twelve rounds draw from the five counts 10 to 14; three different ones are enough to show
    // that the number is not fixed.
    EXPECT_GE(counts.size(), 3u) << "the count varies";
}

TEST_F(BossTest, KillingBlowEndsTheLevelOnceAndClearsBallsAndBombs) {
    Boss* boss = Landed(14);
    boss->SetOrigilHearth(100);
    boss->SetHearth(20);  // low already, but no hit has yet given the half-health coins
    Ball* ball = MakeBall({1, 1}, 30, 2, false);
    GameObject* bomb = VeskPool::Spawn(Engine::Current().LoadPrefab(BOMB_BOSS_PREFAB), field->GetTransform());
    // The bomb is spawned straight from the pool, not by an attack, so it has to be entered in the
    // field's list by hand for the death to clear it.
    field->BombBosss.emplace_back(bomb->GetComponent<BombBoss>());
    Device().ClearEvents();

    // The blow takes 20 to -30. Hit points stop at zero, while the damage share comes to 130 of
    // 100 and the HUD limits it to 100.
    boss->Bleed(50);
    EXPECT_EQ(boss->Hearth, 0.f);
    EXPECT_TRUE(boss->Dead());
    EXPECT_EQ(play->GameStatus, WAIT);
    EXPECT_EQ(Data().NumBossKill, 1);
    EXPECT_TRUE(field->Balls.empty());
    // Destroy only marks the object until the frame ends, so the ball and bomb pointers can still
    // be read here, before any further frame.
    EXPECT_TRUE(ball->GetGameObject()->IsDestroying());
    EXPECT_TRUE(field->BombBosss.empty());
    EXPECT_TRUE(bomb->IsDestroying());
    EXPECT_EQ(ui->Score, 100) << "130 % reported, shown as 100";
    const size_t deathCoins = field->Coins.size();
    EXPECT_GE(deathCoins, 30u) << "20 to 24 at death and 10 to 14 for half health";
    EXPECT_LE(deathCoins, 38u);
    EXPECT_TRUE(boss->CoinShowerDone());
    EXPECT_EQ(Animation(boss), boss->DieName);
    EXPECT_EQ(Played(A::BOSS), 2) << "the death's cry and the half-health one";

    // Later blows in the same frame, or later, change nothing.
    boss->Bleed(50);
    // Tries the other way to reach zero hit points: setting them directly on a dead boss must not
    // count a second kill or release more coins.
    boss->SetHearth(-10);
    EXPECT_EQ(Data().NumBossKill, 1);
    EXPECT_EQ(field->Coins.size(), deathCoins);

    // The death: the fall at 1.9 s to 1.5 above the cannon, the removal at 3.7 s, the level clear at 4 s.
    Seconds(1.85f);
    EXPECT_EQ(Played(A::BOSS_DIE), 0);
    Seconds(0.1f);
    EXPECT_EQ(Played(A::BOSS_DIE), 1);
    // 2.5 s after the kill, when the fall begun at 1.9 s has finished and the removal is still
    // over a second away.
    Seconds(0.55f);
    EXPECT_NEAR(boss->GetTransform()->Position().y, canon->GetTransform()->Position().y + 1.5f, 1e-3f);
    EXPECT_EQ(Animation(boss), boss->DieName);
    EXPECT_TRUE(boss->Skeleton->GetAnimationState().GetCurrent(0)->IsComplete()) << "holds the last pose";
    Seconds(1.1f);
    ASSERT_TRUE(field->Boss) << "still there at 3.6 s";
    Seconds(0.2f);
    // From here on only the field's reference is asked, because the object behind the raw boss
    // pointer has been removed.
    EXPECT_FALSE(field->Boss) << "gone at 3.8 s";
    EXPECT_EQ(play->GameStatus, WAIT);
    Seconds(0.3f);
    EXPECT_EQ(play->GameStatus, GAMEOVER) << "the level is won 4 s after the kill";
    EXPECT_EQ(Data().CurrentLevel, 15);
    EXPECT_EQ(Data().NumBossKill, 1);
}

TEST_F(BossTest, ABossShotDownBeforeItLandsDoesNotSetOff) {
    for (int level : {4, 14}) {
        SCOPED_TRACE(level);
        Boss* boss = Create(level);
        Seconds(0.5f);
        // One more than what is left kills at any level, whatever hit points the level gave.
        boss->Bleed(boss->Hearth + 1);
        Seconds(1.f);  // the landing ends at 1 s
        // Taken 1.5 s after Create, past the moment when the landing would have started the drift.
        // A drift begun by a dead boss would change x during the next half second.
        const float x = boss->GetTransform()->Position().x;
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(boss->GetTransform()->Position().x, x);
        EXPECT_EQ(boss->Body->Velocity(), (Vec2{0, 0}));
        Seconds(3.f);
        // By now 4.5 s have passed since the kill and the level has ended, so the status must be
        // put back before the next boss is tried.
        play->GameStatus = PLAYING;
        field->ReSet();
        Frames(1);
    }
}

TEST_F(BossTest, ABombOnItsWayDiesWithTheBoss) {
    auto* boss = dynamic_cast<Boss1*>(Landed(14));
    ASSERT_NE(boss, nullptr);
    boss->Fire();
    Frames(1);
    boss->Bleed(boss->Hearth + 1);
    // Leaves time for the attack just begun to release its bomb. The list and the live objects are
    // both checked, since a bomb could exist without being listed.
    Seconds(1);
    EXPECT_TRUE(field->BombBosss.empty());
    EXPECT_EQ(Live<BombBoss>(), 0u);
}

TEST_F(BossTest, EyeGlowFollowsTheEyeAndFlashesUnderHits) {
    auto* boss = dynamic_cast<Boss1*>(Landed(14));
    ASSERT_NE(boss, nullptr);
    SpriteRenderer* glow = boss->EyeGlow.Get();
    for (int i = 0; i < 120; ++i) {  // through an attack and the drift
        Frames(1);
        // The bone moves with the animation and with the drift, so the glow has to be placed anew
        // each frame; the two second run covers both movements.
        const Vec2 eye = boss->EyeSlot()->GetBone().WorldPosition();
        ASSERT_NEAR(glow->GetTransform()->Position().x, eye.x, 1e-4f) << i;
        ASSERT_NEAR(glow->GetTransform()->Position().y, eye.y, 1e-4f) << i;
    }

    EXPECT_EQ(glow->Alpha(), 0.f);
    for (int i = 0; i < 10; ++i) {  // a hit every 0.05 s for half a second: lit throughout
        boss->Bleed(1);
        // Three frames at 60 per second make the 0.05 s between hits.
        Frames(3);
        // The first two hits are left out because the glow is still rising from dark.
        if (i > 1) {
            EXPECT_GT(glow->Alpha(), 0.6f) << i;
        }
    }
    // The last hit was already followed by three frames, so this reaches 0.17 s after it and the
    // next wait 0.22 s.
    Seconds(0.12f);
    EXPECT_GT(glow->Alpha(), 0.f) << "fading 0.17 s after the last hit";
    Seconds(0.05f);
    EXPECT_EQ(glow->Alpha(), 0.f) << "dark 0.2 s after the last hit";
}

TEST_F(BossTest, BothKindsDriftBetweenTheWallsAtTheirHeight) {
    for (int level : {4, 14}) {
        SCOPED_TRACE(level);
        Boss* boss = Landed(level);
        const float y = boss->GetTransform()->Position().y;
        Seconds(0.2f);
        const float start = boss->GetTransform()->Position().x;
        const float direction = level == 14 ? 1.f : -1.f;  // the eyed boss sets off to the right
        Seconds(0.3f);
        EXPECT_GT((boss->GetTransform()->Position().x - start) * direction, 0.2f);
        // The boss turns when its collider meets a wall, so its centre stays half a collider width
        // away from the edge of the field.
        const float half = boss->GetComponent<BoxCollider2D>()->Bounds().width / 2;
        // Starts with the extremes swapped, so the first sample replaces both.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 60 * 20; ++i) {
            // Keep the boss alive and the field clear through 20 s of drifting.
            Frames(1);
            for (const Ref<Ball>& b : field->Balls)
                if (Ball* ball = b.Get()) Destroy(ball->GetGameObject());
            field->Balls.clear();
            const float x = boss->GetTransform()->Position().x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            // The drift is purely horizontal: any leftover fall or push from a wall would show up
            // as a change in height.
            ASSERT_NEAR(boss->GetTransform()->Position().y, y, 1e-3f);
        }
        // Two pairs of limits enclose each turning point: the centre may pass the contact position
        // by at most 0.05, and it must come within 0.1 of it. A boss that turned early or never
        // crossed the field would fail the second pair.
        EXPECT_GE(lo, -field->HorzExtent + half - 0.05f);
        EXPECT_LE(hi, field->HorzExtent - half + 0.05f);
        EXPECT_LT(lo, -field->HorzExtent + half + 0.1f) << "reaches the left wall";
        EXPECT_GT(hi, field->HorzExtent - half - 0.1f) << "and the right one";
        field->ReSet();
        Frames(1);
    }
}

}  // namespace
}  // namespace qv::test
