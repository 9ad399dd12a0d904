/*
 * Checks how a Preference loads, saves and replaces the game record in a key-value store,
 * including what it does with stored text it cannot use. The tests put text in a memory store,
 * load it through a Preference, and then compare the load outcome, the record in memory and the
 * keys in the store. A second Preference, or a second Install over the same store, stands for the
 * next start of the game. The rule running through the failure cases is that unusable text gets
 * its own aside key before a save replaces it.
 */
#include "RecordTestUtil.h"

namespace qv::test {
namespace {

// Builds record text with n cannon entries whose values follow from the index, so a test can
// recompute them. Entry 3 is {true, 3, 3} and entry 4 is {false, 0, 4}.
std::string RecordWithCannons(size_t n) {
    DataGame d;
    d.Coin = 321;
    d.CannonStatuses.clear();
    for (size_t i = 0; i < n; ++i) d.CannonStatuses.push_back({i % 3 == 0, int(i % 4), int(i)});
    return RecordXml::Write(d);
}

TEST_F(PreferenceTest, EmptyStoreSavesTheDefaultsAndReadsThemBack) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    Preference::Install(store);

    Preference& p = Preference::Instance();
    EXPECT_EQ(p.LastLoad().Outcome, Preference::LoadOutcome::Created);
    EXPECT_EQ(p.DataGame, DataGame{});
    ASSERT_TRUE(store->HasKey("Quorvane"));
    // The one write comes from creating the record, as the test never calls SaveData. The count is
    // still 1 at the end, so reading the record back writes nothing.
    EXPECT_EQ(store->WriteCount, 1);
    EXPECT_EQ(store->GetString("Quorvane"), ReadFixture("record_default_written.xml"));

    // Same object on every call, no second load.
    p.DataGame.Coin = 5;
    EXPECT_EQ(&Preference::Instance(), &p);
    EXPECT_EQ(Preference::Instance().DataGame.Coin, 5);

    // A new process over the same store reads the defaults back unchanged.
    Preference::Install(store);
    EXPECT_EQ(Preference::Instance().LastLoad().Outcome, Preference::LoadOutcome::Loaded);
    // The 5 coins set above were never saved, so the new instance must not show them.
    EXPECT_EQ(Preference::Instance().DataGame, DataGame{});
    EXPECT_EQ(store->WriteCount, 1);
}

TEST_F(PreferenceTest, SaveThenLoadInANewProcessKeepsEveryValue) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    Preference::Install(store);
    DataGame& d = Preference::Instance().DataGame;
    d.Coin = 99999;
    d.LastOnlineTime = 638712345678901234;
    d.DailyRewardLastTime = 638712345678901234 + 864000000000;
    d.CoinUpgradePower = 20 * 1.1f * 1.1f;
    d.CannonStatuses[9].IsOpen = true;
    d.DoneMi[2] = true;
    // This has to be a copy: d refers into the instance that the next Install replaces.
    const DataGame saved = d;
    ASSERT_TRUE(Preference::Instance().SaveData());

    Preference::Install(store);
    EXPECT_EQ(Preference::Instance().DataGame, saved);
}

TEST_F(PreferenceTest, ShortCannonListsGrowToElevenLongerOnesStay) {
    // The sizes sit around the minimum of eleven: empty, one short, exact and one over.
    for (size_t n : {size_t{0}, size_t{10}, size_t{11}, size_t{12}}) {
        SCOPED_TRACE(n);
        Preference p = LoadText(RecordWithCannons(n));
        ASSERT_EQ(p.LastLoad().Outcome, Preference::LoadOutcome::Loaded);
        EXPECT_EQ(p.DataGame.Coin, 321);
        const auto& list = p.DataGame.CannonStatuses;
        ASSERT_EQ(list.size(), std::max<size_t>(n, 11));
        for (size_t i = 0; i < list.size(); ++i) {
            // Stored entries keep their values and added ones are closed, with no tries and their
            // index as id. With n = 10, entry 9 is the stored {true, 1, 9} and entry 10 is the
            // added {false, 0, 10}.
            const CannonStatus want =
                i < n ? CannonStatus{i % 3 == 0, int(i % 4), int(i)} : CannonStatus{false, 0, int(i)};
            EXPECT_EQ(list[i], want) << "entry " << i;
        }
    }
}

TEST_F(PreferenceTest, UnreadableTextIsKeptAsideAndTheRecordGoesOn) {
    const std::string good = RecordXml::Write(DataGame{});
    // Four ways to be unusable: no XML, a record cut off, a foreign root and binary bytes. The
    // explicit length of 4 keeps the trailing zero byte in the last text.
    for (const std::string& text : {std::string("garbage"), good.substr(0, 200), std::string("<Foreign/>"),
                                    std::string("\xFF\xFE<\0", 4)}) {
        SCOPED_TRACE(text);
        auto store = StoreWith(text);
        Preference p(store);
        p.DataGame.Coin = 77;  // what is in memory survives a load that finds nothing usable
        p.LoadData();

        EXPECT_EQ(p.LastLoad().Outcome, Preference::LoadOutcome::Unreadable);
        EXPECT_FALSE(p.LastLoad().Error.empty());
        EXPECT_EQ(p.DataGame.Coin, 77);
        EXPECT_EQ(p.LastLoad().AsideKey, "Quorvane.unreadable.1");
        EXPECT_EQ(store->GetString("Quorvane.unreadable.1"), text);
        EXPECT_EQ(store->GetString("Quorvane"), text) << "nothing written over it before the next save";

        ASSERT_TRUE(p.SaveData());
        // A fresh object on the same store shows that the save replaced the bad text with a
        // readable record and left the aside copy alone.
        Preference again(store);
        again.LoadData();
        EXPECT_EQ(again.LastLoad().Outcome, Preference::LoadOutcome::Loaded);
        EXPECT_EQ(again.DataGame.Coin, 77);
        EXPECT_EQ(store->GetString("Quorvane.unreadable.1"), text);
    }
}

TEST_F(PreferenceTest, AsideCopiesAreNeverOverwrittenNorDuplicated) {
    auto store = StoreWith("first bad text");
    // Each temporary loads once and is gone, so the next one can learn of the earlier copy only
    // from the store.
    Preference(store).LoadData();
    Preference(store).LoadData();  // the same text again: already kept
    store->SetString("Quorvane", "second bad text");
    Preference p(store);
    p.LoadData();

    EXPECT_EQ(p.LastLoad().AsideKey, "Quorvane.unreadable.2");
    EXPECT_EQ(store->GetString("Quorvane.unreadable.1"), "first bad text");
    EXPECT_EQ(store->GetString("Quorvane.unreadable.2"), "second bad text");
    EXPECT_FALSE(store->HasKey("Quorvane.unreadable.3"));
}

TEST_F(PreferenceTest, EmptyStoredTextLoadsNothingAndKeepsNothingAside) {
    auto store = StoreWith("");
    Preference p(store);
    p.LoadData();
    EXPECT_EQ(p.LastLoad().Outcome, Preference::LoadOutcome::Unreadable);
    EXPECT_EQ(p.DataGame, DataGame{});
    // The record key is the only one, so no aside copy was made of the empty text.
    EXPECT_EQ(store->Values().size(), 1u);
}

TEST_F(PreferenceTest, FieldThatDoesNotParseKeepsItsDefaultAndTheTextIsKeptAside) {
    DataGame stored;
    stored.Coin = 500;
    stored.CurrentLevel = 12;
    stored.FirePower = 3.2f;
    std::string text = WithElementText(RecordXml::Write(stored), "FirePower", "NaN");
    // The helper searches for the whole tag including its closing bracket, so this cannot hit
    // CoinUpgradeSpeed or CoinUpgradePower.
    text = WithElementText(text, "Coin", "lots");
    text = WithoutElement(text, "CannonStatuses");

    auto store = StoreWith(text);
    Preference p(store);
    p.LoadData();
    EXPECT_EQ(p.LastLoad().Outcome, Preference::LoadOutcome::LoadedWithRejects);
    // Coin comes first although FirePower was spoiled first, so the list does not follow the order
    // of the edits. The removed CannonStatuses is not listed: a missing element is no reject.
    EXPECT_EQ(p.LastLoad().Rejected, (std::vector<std::string>{"Coin", "FirePower"}));
    EXPECT_EQ(p.DataGame.Coin, 0);
    EXPECT_EQ(p.DataGame.FirePower, 1);
    EXPECT_EQ(p.DataGame.CurrentLevel, 12);
    EXPECT_EQ(p.DataGame.CannonStatuses, DataGame::DefaultCannonStatuses());
    EXPECT_EQ(store->GetString(p.LastLoad().AsideKey), text);
}

TEST_F(PreferenceTest, FailedWritesAreReportedAndRetried) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    store->SetString("Quorvane", "not a record");
    // Set only after the bad text is stored, as this flag makes later writes fail.
    store->FailWrites = true;
    Preference p(store);
    p.LoadData();
    EXPECT_EQ(p.LastLoad().AsideKey, "");  // the store refused the copy

    p.DataGame.Coin = 10;
    EXPECT_FALSE(p.SaveData());
    EXPECT_EQ(p.DataGame.Coin, 10);
    EXPECT_EQ(store->GetString("Quorvane"), "not a record");

    store->FailWrites = false;
    // With writes working again, one SaveData does both steps: it copies the old text aside, then
    // stores the record.
    EXPECT_TRUE(p.SaveData());
    EXPECT_EQ(store->GetString("Quorvane.unreadable.1"), "not a record")
        << "kept aside before being replaced";
    EXPECT_EQ(RecordXml::Read(store->GetString("Quorvane")).Data.Coin, 10);
}

TEST_F(PreferenceTest, ResetAndScopesLeaveNothingForTheNextUser) {
    {
        auto store = std::make_shared<MemoryPreferenceStore>();
        // The scope installs the store for this block only. The 42 coins set inside must not be
        // seen after it ends.
        Preference::Scope scope(store);
        Preference::Instance().DataGame.Coin = 42;
        EXPECT_EQ(&Preference::Instance().Store(), store.get());
    }
    // Nothing installed: a fresh record on a fresh memory store.
    EXPECT_EQ(Preference::Instance().DataGame.Coin, 0);
    // Changed but not saved, so the 0 after Reset shows that the record in memory was dropped.
    Preference::Instance().DataGame.Coin = 43;
    Preference::Reset();
    EXPECT_EQ(Preference::Instance().DataGame.Coin, 0);
}

}  // namespace
}  // namespace qv::test
