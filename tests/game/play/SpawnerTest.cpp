// Level generation, the hit-point law, the release routine and its field limit, and survival spawning.
#include "PlayFixture.h"

#include <numeric>
#include <set>

namespace qv::test {
namespace {

// The three factors in these examples are k from the fire power, a fixed 3 and e = sqrt(level ×
// fire speed). Only their product with t2 is truncated; level² / 3 is an integer division added
// afterwards, as in 13 + 33 = 46 for the tenth level.
TEST(HitPointLaw, WorkedExamplesWithTheStartingUpgrades) {
    // First level: t2 1.2, k 0.5, e = sqrt(5): floor(4.02) + 0.
    EXPECT_EQ(BallsManager::MaxHP(1.2f, 1, 1.f, 5), 4);
    // Tenth level: t2 1.3, e = sqrt(50): floor(13.79) + 100 / 3.
    EXPECT_EQ(BallsManager::MaxHP(1.3f, 10, 1.f, 5), 46);
    // A fire power of exactly 1 gives b = 0, so k is the floor 0.5; more power lifts k to sqrt(D-1) + 0.1.
    EXPECT_EQ(BallsManager::MaxHP(1.f, 4, 1.f, 1), static_cast<int>(1.f * 0.5f * 3.f * 2.f) + 5);
    // k is sqrt(5 - 1) + 0.1 = 2.1, so the product 12.6 truncates to 12 and 16 / 3 adds 5: 17 in
    // all.
    EXPECT_EQ(BallsManager::MaxHP(1.f, 4, 5.f, 1), static_cast<int>(1.f * 2.1f * 3.f * 2.f) + 5);
}

// The power of 0.5 gives the same k of 0.5 as a power of 1 does: 6.97 truncates to 6, plus 9 / 3
// makes 9.
TEST(HitPointLaw, DamagedRecordValuesGiveFiniteBounds) {
    // A fire power below 1 or a fire speed of 0 would take roots of negative numbers.
    EXPECT_EQ(BallsManager::MaxHP(1.2f, 3, 0.5f, 5),
              static_cast<int>(1.2f * 0.5f * 3.f * std::sqrt(15.f)) + 3);
    // With no fire speed the root is 0, so only the level term 9 / 3 is left. A negative speed
    // must end at the same 3.
    EXPECT_EQ(BallsManager::MaxHP(1.2f, 3, 1.f, 0), 3);
    EXPECT_EQ(BallsManager::MaxHP(1.2f, 3, 1.f, -4), 3);
}

// q in the rows below compares the upgrades with the level; for power 1 and speed 5 it comes to 40
// / L, so L 50 gives 0.8. The order of the cases matters: a level below 6 wins over everything,
// then a low ball count, and only after that q.
TEST(StrengthFactor, FollowsTheRatioOfUpgradesToLevel) {
    struct Case {
        float t2;
        int L;
        float D;
        // currentBall is the number of balls that have appeared so far: 10 still counts as the
        // early part of the level, 11 does not.
        int S, currentBall;
        // Inclusive limits. They are equal where the factor is one fixed value, and form a band
        // where the test only bounds it.
        float lo, hi;
    };
    const Case cases[] = {
        {0.f, 1, 1.f, 5, 0, 1.2f, 1.2f},    // every level below 6 is 1.2
        {0.f, 5, 9.f, 40, 50, 1.2f, 1.2f},  //   whatever the upgrades and balls
        {0.f, 10, 1.f, 5, 0, 1.3f, 1.3f},   // from 6 on, 1.3 while at most 10 balls have appeared
        {0.f, 10, 1.f, 5, 10, 1.3f, 1.3f},
        {1.7f, 10, 1.f, 5, 11, 1.7f, 1.7f},   // q = 4 < L and q >= 1: unchanged
        {0.f, 6, 1.f, 5, 11, 1.55f, 1.55f},   // q = 6.67 >= L and >= 2
        {0.f, 50, 1.f, 5, 11, 1.62f, 1.65f},  // q = 0.8: between 0.5 and 1
        {0.f, 100, 1.f, 5, 11, 1.6f, 1.62f},  // q = 0.4: at most 0.5
        {0.f, 80, 1.f, 5, 11, 1.6f, 1.62f},   // q = 0.5 exactly belongs to the lower band
    };
    GameApp app(
        GameAppConfig{.store = std::make_shared<MemoryPreferenceStore>(), .startLoadingScene = false});
    for (const Case& c : cases) {
        const float t2 = BallsManager::StrengthFactor(c.t2, c.L, c.D, c.S, c.currentBall);
        EXPECT_GE(t2, c.lo) << "L " << c.L << " balls " << c.currentBall;
        EXPECT_LE(t2, c.hi) << "L " << c.L << " balls " << c.currentBall;
    }
}

// The codes are one less than a power of two, 2^(size + 1) - 1, so size 2 has code 7.
TEST(EntryCodes, MapToBallSizes) {
    EXPECT_EQ(BallsManager::SizeOfCode(1), 0);
    EXPECT_EQ(BallsManager::SizeOfCode(3), 1);
    EXPECT_EQ(BallsManager::SizeOfCode(7), 2);
    EXPECT_EQ(BallsManager::SizeOfCode(15), 3);
    // 0 is none of the four codes and falls back to the smallest size.
    EXPECT_EQ(BallsManager::SizeOfCode(0), 0);
}

using LevelGeneration = SpawnerFixture;

// The entry counts of these rows fit 5 + (c + 1) % 10: they grow from 6 to 14, drop to 5 at c = 9
// and start growing again. The wait rises by half a second per level and stays at 3.5 from the
// third level on.
TEST_F(LevelGeneration, EntryCountsWaitsAndCodesByLevel) {
    struct Case {
        int c, entries;
        float wait;
    };
    const Case cases[] = {{0, 6, 2.5f}, {1, 7, 3.f},   {2, 8, 3.5f}, {8, 14, 3.5f},
                          {9, 5, 3.5f}, {10, 6, 3.5f}, {19, 5, 3.5f}};
    for (const Case& c : cases) {
        Data().CurrentLevel = c.c;
        std::set<int> bigCodes;
        // The codes vary from run to run, so one run proves little. Even a five-entry level has
        // two big entries, which gives at least 80 of them over the 40 runs.
        for (int run = 0; run < 40; ++run) {
            // A leftover count, so that the 0 expected below can only come from generating the
            // level.
            BallsManager::CurrentBall() = 9;
            generator->SetLevelStats();
            const std::vector<int>& entries = generator->NormalSpawnBall();
            ASSERT_EQ(static_cast<int>(entries.size()), c.entries) << "c " << c.c;
            EXPECT_EQ(generator->NumberOfBallToSpawn, c.entries);
            EXPECT_FLOAT_EQ(generator->waitTime, c.wait);
            EXPECT_EQ(generator->CurrentLevelNumber(), c.c + 1);
            EXPECT_EQ(BallsManager::CurrentBall(), 0);
            EXPECT_EQ(BallsManager::TotalBallInLevel(), std::accumulate(entries.begin(), entries.end(), 0));
            for (size_t i = 0; i < entries.size(); ++i) {
                if (i % 2 == 0) {
                    EXPECT_TRUE(entries[i] == 1 || entries[i] == 3) << "small entry " << i;
                } else {
                    EXPECT_TRUE(entries[i] == 7 || entries[i] == 15) << "big entry " << i;
                    bigCodes.insert(entries[i]);
                }
            }
        }
        // Both codes have to turn up on the later levels, so a generator stuck on one of them
        // fails here too.
        if (c.c <= 2)
            EXPECT_EQ(bigCodes, std::set<int>{7}) << "only code 7 on the first three levels, c " << c.c;
        else
            EXPECT_EQ(bigCodes, (std::set<int>{7, 15})) << "c " << c.c;
    }
}

// With power 400, k would be sqrt(399) + 0.1, about 20.1, and the first-level bound would jump
// from 4 to 161 at fire speed 5. A limit of 3 therefore shows that the new power was not used.
TEST_F(LevelGeneration, TakesTheUpgradesAtGenerationTime) {
    Data().CurrentLevel = 0;
    Data().FirePower = 1;
    generator->Spawn();
    Data().FirePower = 400;  // bought during the level: its balls keep the strength it started with
    Frames(91);
    ASSERT_EQ(BallCount(), 1);
    EXPECT_LE(NewestBall()->OrigilHearth, 3);
}

// The expected values are those of the c = 0 row above: six entries and level number 1.
TEST_F(LevelGeneration, StoredLevelBelowZeroIsPlayedAsTheFirst) {
    Data().CurrentLevel = -15;  // would ask for a negative number of entries
    generator->SetLevelStats();
    EXPECT_EQ(generator->NumberOfBallToSpawn, 6);
    EXPECT_EQ(generator->CurrentLevelNumber(), 1);
}

TEST_F(LevelGeneration, DisablingTheGeneratorClearsTheBallCount) {
    BallsManager::CurrentBall() = 12;
    generator->GetGameObject()->SetActive(false);
    EXPECT_EQ(BallsManager::CurrentBall(), 0);
}

// The first app is destroyed before the second is built, so values surviving in plain static
// storage would show up as 7 and 28.
TEST_F(LevelGeneration, CountersBelongToTheApp) {
    BallsManager::CurrentBall() = 7;
    BallsManager::TotalBallInLevel() = 28;
    app.reset();
    GameApp other(
        GameAppConfig{.store = std::make_shared<MemoryPreferenceStore>(), .startLoadingScene = false});
    EXPECT_EQ(BallsManager::CurrentBall(), 0);
    EXPECT_EQ(BallsManager::TotalBallInLevel(), 0);
}

TEST_F(LevelGeneration, EntryCodesBecomeBallSizesAndSoftenTheFirstLevels) {
    Data().CurrentLevel = 0;
    generator->SetLevelStats();
    const std::pair<int, int> codeToSize[] = {{1, 0}, {3, 1}, {7, 2}, {15, 3}};
    for (auto [code, size] : codeToSize) {
        // The arguments are the lower and upper hit-point bounds and the entry code. The wide 1 to
        // 50 leaves room for the softening below to cut in.
        generator->SpawnFormSpawner(1, 50, code);
        ASSERT_NE(NewestBall(), nullptr);
        EXPECT_EQ(NewestBall()->Size, size) << "code " << code;
    }
    // A code-7 ball of the first level gets at most 1 hit point, of the second at most 3.
    for (int i = 0; i < 20; ++i) {
        generator->SpawnFormSpawner(1, 50, 7);
        EXPECT_EQ(NewestBall()->OrigilHearth, 1);
    }
    Data().CurrentLevel = 1;
    generator->SetLevelStats();
    // The hit points are drawn between bounds, so the draw is repeated. Here the lower bound 2 is
    // respected while the upper one of 50 is cut down.
    for (int i = 0; i < 20; ++i) {
        generator->SpawnFormSpawner(2, 50, 7);
        EXPECT_GE(NewestBall()->OrigilHearth, 2);
        EXPECT_LE(NewestBall()->OrigilHearth, 3);
    }
}

using Releases = SpawnerFixture;

TEST_F(Releases, FirstAfterOneAndAHalfSecondsThenEveryWaitTime) {
    Data().CurrentLevel = 0;  // waitTime 2.5
    Frames(3);
    generator->Spawn();
    EXPECT_EQ(generator->CurrentBallIndex, 0);
    EXPECT_FLOAT_EQ(generator->T2(), 1.2f);
    // The tests run 60 frames to the second: 1.5 s is 90 frames, checked as 89 without a ball and
    // one more with it. The wait of 2.5 s is split the same way below, into 149 + 1.
    Frames(89);
    EXPECT_EQ(BallCount(), 0) << "not before 1.5 s";
    Frames(1);
    ASSERT_EQ(BallCount(), 1);
    EXPECT_EQ(generator->CurrentBallIndex, 1);
    EXPECT_EQ(BallsManager::CurrentBall(), 1);
    // The first entry is small (1 or 3), so a size 0 or 1 ball with 1 to 3 hit points.
    EXPECT_LE(NewestBall()->Size, 1);
    EXPECT_GE(NewestBall()->OrigilHearth, 1);
    EXPECT_LE(NewestBall()->OrigilHearth, 3);
    Frames(149);
    EXPECT_EQ(BallCount(), 1);
    Frames(1);
    EXPECT_EQ(BallCount(), 2) << "the next release comes waitTime later";
}

// The last of five entries is due at 1.5 + 4 × 3.5 = 15.5 s, so 20 s is enough for the routine to
// finish by itself and leave none running.
TEST_F(Releases, EndAfterTheLastEntry) {
    Data().CurrentLevel = 9;  // five entries
    generator->Spawn();
    Frames(60 * 20);
    EXPECT_EQ(generator->CurrentBallIndex, 5);
    EXPECT_EQ(BallCount(), 5);
    EXPECT_EQ(app->GetEngine().RoutineCount(), 0u);
}

// A blocked release must not use up its entry, or the level would lose a ball. Five seconds cover
// the first release time and a further wait of 2.5 s; once a ball is gone, three seconds are
// enough for one release, which fills the field to 8 again.
TEST_F(Releases, FullFieldHoldsTheEntry) {
    Data().CurrentLevel = 0;
    FillField(8);
    generator->Spawn();
    Frames(60 * 5);
    EXPECT_EQ(generator->CurrentBallIndex, 0) << "8 balls on the field: nothing is released";
    EXPECT_EQ(BallCount(), 8);
    RemoveOneBall();
    Frames(60 * 3);
    EXPECT_EQ(generator->CurrentBallIndex, 1);
    EXPECT_EQ(BallCount(), 8);
}

// The routine keeps running while the status is not PLAYING and leaves the index alone, so play
// resumes with the entry that was due.
TEST_F(Releases, OutsidePlayingTheSameEntryIsRetried) {
    Data().CurrentLevel = 0;
    generator->Spawn();
    play->GameStatus = GAMEOVER;
    Frames(60 * 6);
    EXPECT_EQ(generator->CurrentBallIndex, 0);
    play->GameStatus = PLAYING;
    Frames(60 * 3);
    EXPECT_EQ(generator->CurrentBallIndex, 1);
}

TEST_F(Releases, SpawnAgainRestartsTheLevel) {
    Data().CurrentLevel = 0;
    generator->Spawn();
    // Two seconds lie between the first release at 1.5 s and the second at 4 s, so exactly one
    // entry is out.
    Frames(60 * 2);
    ASSERT_EQ(generator->CurrentBallIndex, 1);
    generator->Spawn();
    EXPECT_EQ(generator->CurrentBallIndex, 0);
    EXPECT_EQ(app->GetEngine().RoutineCount(), 1u) << "the earlier chain was stopped";
}

using Survival = SpawnerFixture;

// Unlike a level, survival releases a ball inside Spawn itself, so no frame has to pass before the
// count is checked.
TEST_F(Survival, FirstBallAtOnceWithBoundsOfTheFirePower) {
    Data().FirePower = 1;
    survival->Spawn();
    ASSERT_EQ(BallCount(), 1);
    EXPECT_EQ(NewestBall()->OrigilHearth, 1) << "bounds 1 and 1.5 truncate to 1 and 1";
    EXPECT_FLOAT_EQ(survival->Number, 1.5f);
}

// The survival limit is one ball higher than that of a level, which already holds its entry at 8.
// Each 150 frames span 2.5 s, time for one release.
TEST_F(Survival, ReleasesAtEightBallsButNotAtNine) {
    FillField(7);
    survival->Spawn();  // the ball at once makes 8
    ASSERT_EQ(BallCount(), 8);
    Frames(150);
    EXPECT_EQ(BallCount(), 9) << "8 still allows a survival release";
    Frames(150);
    EXPECT_EQ(BallCount(), 9) << "9 does not";
}

// Number starts at 1.5 and gains 0.4 six times in the minute, reaching 3.9. The 30 extra frames
// keep the check clear of the last step, and the tolerance absorbs the rounding of repeated
// additions. 3.9 × 5 = 19.5 then truncates to 19.
TEST_F(Survival, StrengthAfterOneMinute) {
    Data().FirePower = 1;
    Data().FireSpeed = 5;
    survival->Spawn();
    play->GameStatus = GAMEOVER;  // the strength rises whatever the status
    Frames(60 * 60 + 30);
    EXPECT_NEAR(survival->Number, 3.9f, 1e-5f);
    EXPECT_EQ(static_cast<int>(survival->Number * (1.f * 5.f)), 19);
    EXPECT_EQ(BallCount(), 1) << "no release outside PLAYING";
}

// The bounds become 2 and 3, and the upper one is not drawn, so each ball has 2. Rounding instead
// of truncating would give 3 or more.
TEST_F(Survival, BallBoundsAreTruncated) {
    for (int i = 0; i < 10; ++i) {
        survival->SpawnBallFromSpawner(2.9f, 3.99f);
        EXPECT_EQ(NewestBall()->OrigilHearth, 2);
    }
}

// The limits 10, 80 and 200 each belong to the larger step: 10 still gives 0.4 and 10.5 gives 0.3.
TEST(SurvivalStrength, StepShrinksWithTheUpgrades) {
    EXPECT_FLOAT_EQ(EndlessSpawnBall::DifficultyStep(5), 0.4f);
    EXPECT_FLOAT_EQ(EndlessSpawnBall::DifficultyStep(10), 0.4f);
    EXPECT_FLOAT_EQ(EndlessSpawnBall::DifficultyStep(10.5f), 0.3f);
    EXPECT_FLOAT_EQ(EndlessSpawnBall::DifficultyStep(80), 0.3f);
    EXPECT_FLOAT_EQ(EndlessSpawnBall::DifficultyStep(200), 0.2f);
    EXPECT_FLOAT_EQ(EndlessSpawnBall::DifficultyStep(201), 0.1f);
}

}  // namespace
}  // namespace qv::test
