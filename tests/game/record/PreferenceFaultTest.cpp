// The record is never saved over stored bytes the game could not read.
#include "RecordTestUtil.h"

namespace qv::test {
namespace {

TEST_F(PreferenceTest, StoredRecordThatCannotBeReadNowIsNeverSavedOver) {
    DataGame progress;
    progress.Coin = 9000;
    auto store = StoreWith(RecordXml::Write(progress));
    // The bytes stay in the store while this key is marked, so the test can tell "cannot be read
    // now" from "holds bad text".
    store->UnavailableKeys.insert(Preference::DATA);
    Preference p(store);
    p.LoadData();
    EXPECT_EQ(p.LastLoad().Outcome, Preference::LoadOutcome::Unavailable);
    EXPECT_EQ(p.DataGame, DataGame{}) << "the session runs on the record in memory";
    // Memory now differs from the stored 9000, so a save that went through would destroy real
    // progress.
    p.DataGame.Coin = 5;
    EXPECT_FALSE(p.SaveData());
    EXPECT_EQ(store->WriteCount, 0);

    store->UnavailableKeys.clear();  // the next start reads it as it was
    Preference next(store);
    next.LoadData();
    EXPECT_EQ(next.LastLoad().Outcome, Preference::LoadOutcome::Loaded);
    EXPECT_EQ(next.DataGame.Coin, 9000);
}

TEST_F(PreferenceTest, UnreadableTextIsKeptEvenWhenTheNumberedAsideKeysRunOut) {
    auto store = StoreWith("bytes we could not read");
    // Numbers 1 to 1000 are taken by other text, so the copy has to land on a higher number.
    for (int n = 1; n <= 1000; ++n)
        store->SetString(Preference::UNREADABLE_PREFIX + std::to_string(n), "older");
    Preference p(store);
    p.LoadData();
    const std::string aside = p.LastLoad().AsideKey;
    // The rfind at position 0 is a prefix check. It must hold before the number after the prefix
    // is cut out and parsed.
    ASSERT_EQ(aside.rfind(Preference::UNREADABLE_PREFIX, 0), 0u) << aside;
    EXPECT_GT(std::stoll(aside.substr(Preference::UNREADABLE_PREFIX.size())), 1000);
    EXPECT_EQ(store->GetString(aside), "bytes we could not read");
    EXPECT_TRUE(p.SaveData());
}

// A store that takes the record but, while asked to, refuses every aside copy (a quota, say).
class RefusesAsideCopies : public MemoryPreferenceStore {
public:
    bool refusing = true;
    bool SetString(const std::string& key, const std::string& value) override {
        // Other keys still go through, so a failed save below cannot be blamed on the record key
        // itself.
        if (refusing && key.rfind(Preference::UNREADABLE_PREFIX, 0) == 0) return false;
        return MemoryPreferenceStore::SetString(key, value);
    }
};

TEST_F(PreferenceTest, RecordWaitsUntilTheUnreadableTextIsKeptAside) {
    auto store = std::make_shared<RefusesAsideCopies>();
    store->SetString(Preference::DATA, "bytes we could not read");
    Preference p(store);
    p.LoadData();
    EXPECT_TRUE(p.LastLoad().AsideKey.empty());
    // The store would accept the record, but writing it now would lose the only copy of the
    // unreadable text.
    EXPECT_FALSE(p.SaveData());
    EXPECT_EQ(store->GetString(Preference::DATA), "bytes we could not read");

    store->refusing = false;
    // The same object retries the copy inside SaveData, without another load, and then writes the
    // record.
    EXPECT_TRUE(p.SaveData());
    EXPECT_EQ(store->GetString(Preference::UNREADABLE_PREFIX + "1"), "bytes we could not read");
    EXPECT_EQ(store->GetString(Preference::DATA), RecordXml::Write(p.DataGame));
}

}  // namespace
}  // namespace qv::test
