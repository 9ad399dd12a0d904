/*
 * Checks the conversion between a DataGame and its XML text in both directions. Two builders
 * supply the known records: one with values away from the defaults for round trips, one matching a
 * stored fixture. Most reading tests write a record, change one element's text, read it back and
 * compare the whole result. A read can end in three ways that the tests keep apart: the text is no
 * record at all, a field does not parse and is listed in Rejected with its default, or a field
 * parses but lies out of range and is listed in Clamped.
 */
#include "RecordTestUtil.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qv::test {
namespace {

// Every field away from its default, ticks beyond 32 bits, floats that need their shortest form.
DataGame EveryFieldChanged() {
    DataGame d;
    d.CurrenCanon = 7;
    d.NoAds = true;
    d.IsMusic = false;
    d.IsSound = false;
    d.IsVibrate = false;
    d.FirstDie = true;
    d.FirstChangeMode = false;
    d.RateUs = true;
    d.IsLoginGG = true;
    // Twelve entries, one more than the default list, so the length has to survive the round trip
    // too. Ids match positions.
    d.CannonStatuses = {{true, 0, 0},  {false, 3, 1}, {true, 2, 2},  {false, 0, 3},
                        {false, 0, 4}, {true, 0, 5},  {false, 0, 6}, {true, 0, 7},
                        {false, 1, 8}, {false, 0, 9}, {true, 0, 10}, {false, 4, 11}};
    d.Coin = 2147483647;
    d.CoinUpgradeSpeed = 24.2f;
    d.CoinUpgradePower = 1234567.9f;
    d.FirstOpen = false;
    d.DailyRewardStatus = {true, false, true};
    d.LastDay = -3;
    d.LastOnlineTime = 638712345678901234;
    d.DailyRewardCycleCount = 6;
    // The upper end of the tick range. Every value in this record must stay within its range,
    // since the round trip expects it back unchanged.
    d.DailyRewardLastTime = DataGame::MAX_TICKS;
    d.NumLose = 4;
    d.NumBallShoot = 499;
    d.NumUpgradeSpeed = 9;
    d.NumBossKill = 1;
    d.NumPlay = 49;
    d.DoneMi = {true, false, true, true};
    d.DoneMi2 = true;
    d.DoneMi4 = true;
    d.HighScore = 123456;
    d.HighPercent = 99;
    d.CurrentLevel = 41;
    d.FirePower = 1.1f;
    d.FireSpeed = 40;
    return d;
}

// The values that record_dotnet_default.xml is expected to hold. Fields not set here must be at
// their defaults in that file, so the fixture and this function have to change together.
DataGame DotNetFixtureValues() {
    DataGame d;
    d.CurrenCanon = 3;
    d.IsMusic = false;
    d.IsVibrate = false;
    d.FirstDie = true;
    d.FirstChangeMode = false;
    d.RateUs = true;
    d.CannonStatuses[2].NumTry = 2;
    d.CannonStatuses[8].NumTry = 1;
    d.CannonStatuses[10].IsOpen = true;
    d.Coin = 15234;
    d.CoinUpgradeSpeed = 24.2f;
    d.CoinUpgradePower = 35.43122f;
    d.FirstOpen = false;
    d.LastOnlineTime = 638712345678901234;
    d.DailyRewardCycleCount = 4;
    d.DailyRewardLastTime = 638711481678901234;
    d.NumLose = 2;
    d.NumBallShoot = 137;
    d.NumUpgradeSpeed = 3;
    d.NumBossKill = 1;
    d.NumPlay = 12;
    d.DoneMi = {false, false, false, true};
    d.HighScore = 4821;
    d.HighPercent = 64;
    d.CurrentLevel = 17;
    d.FirePower = 2.3f;
    d.FireSpeed = 9;
    return d;
}

// ASCII/UTF-8 text without BOM as UTF-16 with a byte order mark.
std::string ToUtf16(const std::string& ascii, bool littleEndian) {
    std::string out = littleEndian ? std::string("\xFF\xFE", 2) : std::string("\xFE\xFF", 2);
    // Each input byte becomes one two-byte unit, which is right for ASCII only. 'A' (0x41) turns
    // into 41 00 in little endian and 00 41 in big endian.
    for (char c : ascii) {
        if (littleEndian) {
            out += c;
            out += '\0';
        } else {
            out += '\0';
            out += c;
        }
    }
    return out;
}

TEST(RecordXml, WritesANewRecordInTheSerializerDialect) {
    // A byte-for-byte comparison, so indentation, line ends and element order count as part of the
    // format.
    EXPECT_EQ(RecordXml::Write(DataGame{}), ReadFixture("record_default_written.xml"));
}

TEST(RecordXml, EveryFieldChangedReadsBackEqual) {
    const DataGame d = EveryFieldChanged();
    const std::string xml = RecordXml::Write(d);
    // This tick value is too large for a double to hold exactly, so a detour through floating
    // point would change its last digits.
    EXPECT_NE(xml.find("<LastOnlineTime>638712345678901234</LastOnlineTime>"), std::string::npos);
    EXPECT_NE(xml.find("<CoinUpgradeSpeed>24.2</CoinUpgradeSpeed>"), std::string::npos);
    EXPECT_NE(xml.find("<FirePower>1.1</FirePower>"), std::string::npos);
    EXPECT_EQ(xml.find("CoinDrop"), std::string::npos);

    const RecordReadResult r = RecordXml::Read(xml);
    ASSERT_TRUE(r.IsRecord) << r.Error;
    EXPECT_TRUE(r.Rejected.empty());
    // Compares the complete record, so a field that is written but not read, or the reverse, shows
    // up here.
    EXPECT_EQ(r.Data, d);
}

TEST(RecordXml, FloatsAreWrittenShortestAndReadBackExactly) {
    struct Case {
        float v;
        const char* text;
    };
    // 1.1f is really about 1.10000002, but "1.1" is the shortest text that reads back as the same
    // float. Large powers of ten get an exponent as in 1E+20, while 16777216 stays in plain
    // digits.
    for (Case c : {Case{1.1f, "1.1"}, Case{24.2f, "24.2"}, Case{20, "20"}, Case{0.1f, "0.1"},
                   Case{1e20f, "1E+20"}, Case{-2.5f, "-2.5"}, Case{16777216, "16777216"}}) {
        EXPECT_EQ(RecordXml::FormatFloat(c.v), c.text);
    }
}

// Whatever the record in memory holds (infinities, NaN, values no law reaches), what is written reads back
// whole, field for field, and writing that again gives the same bytes.
TEST(RecordXml, AnyWrittenRecordReadsBackAsWritten) {
    std::vector<DataGame> records;
    // Walks through about 4350 float bit patterns, including denormals, infinities' neighbours and
    // NaNs. The bound lies more than one step below 2^32, so the unsigned counter cannot wrap
    // round to 0 and loop forever.
    for (std::uint32_t bits = 0; bits < 0xFFF00000u; bits += 0x000F0F0Fu) {
        float v;
        // Copying the bytes turns the pattern into a float without breaking the aliasing rules.
        std::memcpy(&v, &bits, sizeof v);
        DataGame d;
        d.FirePower = v;
        d.CoinUpgradeSpeed = v;
        // The opposite sign, so one pattern tests both a positive and a negative value.
        d.CoinUpgradePower = -v;
        records.push_back(d);
    }
    // Special values the sweep may step over: both infinities, NaN, values near the float limits,
    // the first whole number beyond int, and the smallest denormal.
    for (float v : {INFINITY, -INFINITY, NAN, 3e38f, -3e38f, 2147483648.0f, 1e-45f}) {
        DataGame d;
        d.FirePower = d.CoinUpgradeSpeed = d.CoinUpgradePower = v;
        records.push_back(d);
    }
    // Integers at the ends of their types, far outside what several fields allow.
    DataGame extremes;
    extremes.Coin = extremes.NumLose = extremes.NumPlay = extremes.CurrentLevel = INT_MIN;
    extremes.FireSpeed = extremes.DailyRewardCycleCount = extremes.HighPercent = INT_MAX;
    extremes.LastOnlineTime = INT64_MIN;
    extremes.DailyRewardLastTime = INT64_MAX;
    extremes.CannonStatuses[2].NumTry = INT_MIN;
    records.push_back(extremes);
    for (const DataGame& d : records) {
        const std::string xml = RecordXml::Write(d);
        const RecordReadResult r = RecordXml::Read(xml);
        ASSERT_TRUE(r.IsRecord) << r.Error;
        ASSERT_TRUE(r.Rejected.empty()) << xml;
        // Nothing may be left to clamp on reading, so Write itself has to bring values into range.
        // The reader rejects NaN and INF as text, so they must not reach the XML either.
        ASSERT_TRUE(r.Clamped.empty()) << xml;
        ASSERT_EQ(RecordXml::Write(r.Data), xml);
        // The original may hold values that cannot be stored, so the result is compared with a
        // copy brought into range. With NumPlay at INT_MIN, for example, the record reads back as
        // 0 there.
        DataGame inRange = d;
        inRange.BringIntoRange();
        ASSERT_EQ(r.Data, inRange) << xml;
    }
}

TEST(RecordXml, ReadsTheSerializersDefaultOutputInEveryEncoding) {
    const std::string fixture = ReadFixture("record_dotnet_default.xml");
    // Must hold before three bytes are cut off, or the variants below would lose real text instead
    // of the byte order mark.
    ASSERT_EQ(fixture.substr(0, 3), "\xEF\xBB\xBF");
    const std::string noBom = fixture.substr(3);
    std::string lfOnly;
    for (char c : noBom)
        if (c != '\r') lfOnly += c;

    struct Case {
        const char* name;
        std::string text;
    };
    // The same declaration, naming utf-16, goes through both UTF-8 and UTF-16 bytes, so the reader
    // cannot rely on it to choose the encoding. The expected record is the same for each variant.
    const Case cases[] = {
        {"UTF-8 with BOM, utf-16 declaration", fixture},
        {"UTF-8 without BOM", noBom},
        {"LF line ends", lfOnly},
        {"UTF-16 LE with BOM", ToUtf16(noBom, true)},
        {"UTF-16 BE with BOM", ToUtf16(noBom, false)},
    };
    for (const Case& c : cases) {
        const RecordReadResult r = RecordXml::Read(c.text);
        ASSERT_TRUE(r.IsRecord) << c.name << ": " << r.Error;
        EXPECT_TRUE(r.Rejected.empty()) << c.name;
        EXPECT_EQ(r.Data, DotNetFixtureValues()) << c.name;
    }
}

TEST(RecordXml, ReadsLeniently) {
    const std::string base = RecordXml::Write(EveryFieldChanged());
    struct Case {
        const char* name;
        std::string text;
        // A plain function pointer, so the lambdas below cannot capture anything and must build
        // what they compare with themselves.
        void (*expect)(const DataGame&);
    };
    const Case cases[] = {
        {"no declaration, no namespaces", "<DataGame><Coin>5</Coin></DataGame>",
         [](const DataGame& d) {
             DataGame want;
             want.Coin = 5;
             // Comparing the whole record shows that the missing elements took their defaults.
             EXPECT_EQ(d, want);
         }},
        {"whitespace, plus sign, 1 and 0 as booleans",
         "<DataGame>\n\t<Coin>\n  +42 \n</Coin><NoAds> 1 </NoAds><IsMusic>0</IsMusic>"
         "<FirePower> 2.5e0 </FirePower></DataGame>",
         [](const DataGame& d) {
             // Spaces, tabs and line breaks around a value are dropped, and a leading plus sign is
             // allowed.
             EXPECT_EQ(d.Coin, 42);
             EXPECT_TRUE(d.NoAds);
             EXPECT_FALSE(d.IsMusic);
             EXPECT_EQ(d.FirePower, 2.5f);
         }},
        {"unknown elements and attributes ignored",
         "<DataGame xmlns:xsi=\"x\" Version=\"9\"><Future><Coin>1</Coin></Future><Coin>7</Coin>"
         "<CannonStatuses><Other/><CannonStatus><Id>0</Id><Color>red</Color></CannonStatus></CannonStatuses>"
         "</DataGame>",
         [](const DataGame& d) {
             // The Coin inside the unknown Future element does not count, although it comes first.
             // Only direct children of the root are fields.
             EXPECT_EQ(d.Coin, 7);
             ASSERT_EQ(d.CannonStatuses.size(), 1u);  // growing is the loader's job
             // The unknown Other element adds no list entry, and the one real cannon gets defaults
             // for the values it leaves out.
             EXPECT_EQ(d.CannonStatuses[0], (CannonStatus{false, 0, 0}));
         }},
        {"first of repeated elements wins, any order",
         "<DataGame><FireSpeed>9</FireSpeed><Coin>1</Coin><Coin>2</Coin><CurrenCanon>4</CurrenCanon></"
         "DataGame>",
         [](const DataGame& d) {
             EXPECT_EQ(d.Coin, 1);
             EXPECT_EQ(d.FireSpeed, 9);
             EXPECT_EQ(d.CurrenCanon, 4);
         }},
        {"missing elements keep defaults",
         WithoutElement(WithoutElement(base, "HighScore"), "CannonStatuses"),
         [](const DataGame& d) {
             // The base text holds 123456 here and twelve cannons, so these defaults can only come
             // from the missing elements. CurrentLevel shows that the rest was still read.
             EXPECT_EQ(d.HighScore, 0);
             EXPECT_EQ(d.CannonStatuses, DataGame::DefaultCannonStatuses());
             EXPECT_EQ(d.CurrentLevel, 41);
         }},
        {"short and long DoneMi fit four entries",
         "<DataGame><DoneMi><boolean>true</boolean></DoneMi><DailyRewardStatus><boolean>true</boolean>"
         "</DailyRewardStatus></DataGame>",
         [](const DataGame& d) {
             // DoneMi has a fixed size, so one stored item is padded with false up to four.
             // DailyRewardStatus is a vector and keeps the stored length of one.
             EXPECT_EQ(d.DoneMi, (std::array<bool, 4>{true, false, false, false}));
             EXPECT_EQ(d.DailyRewardStatus, std::vector<bool>{true});
         }},
        {"six DoneMi items",
         "<DataGame><DoneMi><boolean>true</boolean><boolean>true</boolean><boolean>false</boolean>"
         "<boolean>true</boolean><boolean>false</boolean><boolean>true</boolean></DoneMi></DataGame>",
         [](const DataGame& d) {
             // Items five and six are dropped without a reject, even though the sixth is true.
             EXPECT_EQ(d.DoneMi, (std::array<bool, 4>{true, true, false, true}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordReadResult r = RecordXml::Read(c.text);
        ASSERT_TRUE(r.IsRecord) << r.Error;
        EXPECT_TRUE(r.Rejected.empty());
        c.expect(r.Data);
    }
}

// Numbers that read but that no game reaches (an edited record, a future version) are brought to the
// nearest end of the range the laws compute with, and named; the ends themselves read as they are.
TEST(RecordXml, ValuesBeyondWhatTheLawsComputeAreBroughtIntoRange) {
    struct Case {
        const char* element;
        const char* text;
        // Names in the order the reader reports them, since the whole vector is compared.
        std::vector<std::string> clamped;  // empty: read as it is
        void (*expect)(const DataGame&);
    };
    // Some cases name a field other than the one edited, because the allowed range of an upgrade
    // price depends on the upgrade's value. FireSpeed 200 is fine by itself, but the default
    // CoinUpgradeSpeed beside it no longer is. DailyRewardCycleCount wraps round modulo 7 instead
    // of stopping at an end: 2147483647 becomes 1, and -1 becomes 6, where a bare C++ remainder
    // would give -1.
    const Case cases[] = {
        {"FirePower",
         "3E+38",
         {"FirePower", "CoinUpgradePower"},
         [](auto& d) { EXPECT_EQ(d.FirePower, DataGame::MAX_FIRE_POWER); }},
        {"FirePower", "0.5", {"FirePower"}, [](auto& d) { EXPECT_EQ(d.FirePower, 1.0f); }},
        {"FirePower",
         "20.500042",
         {"CoinUpgradePower"},
         [](auto& d) { EXPECT_EQ(d.FirePower, DataGame::MAX_FIRE_POWER); }},
        {"FireSpeed",
         "46340",
         {"FireSpeed", "CoinUpgradeSpeed"},
         [](auto& d) { EXPECT_EQ(d.FireSpeed, DataGame::MAX_FIRE_SPEED); }},
        {"FireSpeed", "200", {"CoinUpgradeSpeed"}, [](auto& d) { EXPECT_EQ(d.FireSpeed, 200); }},
        {"FireSpeed", "-5", {"FireSpeed"}, [](auto& d) { EXPECT_EQ(d.FireSpeed, DataGame::MIN_FIRE_SPEED); }},
        {"CoinUpgradeSpeed",
         "3E+09",
         {"CoinUpgradeSpeed"},
         [](auto& d) { EXPECT_EQ(d.CoinUpgradeSpeed, DataGame::MAX_PRICE); }},
        {"CoinUpgradePower",
         "-3E+09",
         {"CoinUpgradePower"},
         [](auto& d) { EXPECT_EQ(d.CoinUpgradePower, 20.0f); }},
        {"CurrentLevel",
         "2147483647",
         {"CurrentLevel"},
         [](auto& d) { EXPECT_EQ(d.CurrentLevel, DataGame::MAX_CURRENT_LEVEL); }},
        {"CurrentLevel", "-1", {"CurrentLevel"}, [](auto& d) { EXPECT_EQ(d.CurrentLevel, 0); }},
        {"LastOnlineTime",
         "-9223372036854775808",
         {"LastOnlineTime"},
         [](auto& d) { EXPECT_EQ(d.LastOnlineTime, 0); }},
        {"DailyRewardLastTime",
         "9223372036854775807",
         {"DailyRewardLastTime"},
         [](auto& d) { EXPECT_EQ(d.DailyRewardLastTime, DataGame::MAX_TICKS); }},
        {"DailyRewardCycleCount",
         "2147483647",
         {"DailyRewardCycleCount"},
         [](auto& d) { EXPECT_EQ(d.DailyRewardCycleCount, 2147483647 % 7); }},
        {"DailyRewardCycleCount",
         "-1",
         {"DailyRewardCycleCount"},
         [](auto& d) { EXPECT_EQ(d.DailyRewardCycleCount, 6); }},
        {"Coin", "-5", {"Coin"}, [](auto& d) { EXPECT_EQ(d.Coin, 0); }},
        {"Coin", "2147483647", {}, [](auto& d) { EXPECT_EQ(d.Coin, 2147483647); }},
        {"NumPlay", "-2147483648", {"NumPlay"}, [](auto& d) { EXPECT_EQ(d.NumPlay, 0); }},
        {"HighPercent", "250", {"HighPercent"}, [](auto& d) { EXPECT_EQ(d.HighPercent, 100); }},
        {"NumTry",
         "-3",
         {"CannonStatuses[0].NumTry"},
         [](auto& d) { EXPECT_EQ(d.CannonStatuses[0].NumTry, 0); }},
    };
    const std::string base = RecordXml::Write(DataGame{});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " = " + c.text);
        // Only the first element with the name is changed, so NumTry hits the first cannon, as the
        // index 0 in its reported name shows.
        const RecordReadResult r = RecordXml::Read(WithElementText(base, c.element, c.text));
        ASSERT_TRUE(r.IsRecord) << r.Error;
        // A number that parses but is out of range is not a reject; the two lists stay separate.
        EXPECT_TRUE(r.Rejected.empty());
        EXPECT_EQ(r.Clamped, c.clamped);
        c.expect(r.Data);
    }
}

TEST(RecordXml, TextThatIsNotARecord) {
    const std::string good = RecordXml::Write(EveryFieldChanged());
    // The binary case needs its explicit length, as it starts with a zero byte and would otherwise
    // become an empty string. In the last two cases a complete record comes first, and the text is
    // still refused: anything more than one root makes the whole text unusable.
    const std::string cases[] = {
        "",
        " \n ",
        "garbage",
        "{\"Coin\": 5}",
        good.substr(0, good.size() / 2),                  // cut off mid-write
        "<DataGame><Coin>5</Coin>",                       // never closed
        "<Other><Coin>5</Coin></Other>",                  // foreign XML
        "<?xml version=\"1.0\"?>",                        // declaration only
        std::string("\x00\x01\x02\xFF\xFE\x00", 6),       // binary
        "<DataGame><Coin>5</Coin></DataGame><DataGame>",  // a rewrite cut short after the first record
        "<DataGame><Coin>5</Coin></DataGame><DataGame><Coin>6</Coin></DataGame>",  // two records glued
    };
    for (const std::string& text : cases) {
        const RecordReadResult r = RecordXml::Read(text);
        EXPECT_FALSE(r.IsRecord) << "'" << text << "'";
        // A refused text must come with a reason.
        EXPECT_FALSE(r.Error.empty()) << "'" << text << "'";
    }
}

TEST(RecordXml, FieldThatDoesNotParseKeepsItsDefault) {
    // Starts from changed values, so a field that falls back to its default usually differs
    // visibly from what was stored.
    const std::string base = RecordXml::Write(EveryFieldChanged());
    struct Case {
        const char* element;
        const char* text;
        // The reported name, which for a list item is a path with its index and not just the
        // element name.
        const char* rejected;
    };
    // Values that overflow their type are rejects, not clamps. 2147483648 is one more than an int
    // holds, while 2147483647 for CurrentLevel parses and is clamped in the range test. In the
    // same way 1e39 is beyond a float, but 3E+38 still fits. Trailing letters, fractions in
    // integers and a decimal comma also fail the field as a whole, so "12abc" does not read as 12.
    const Case cases[] = {
        {"Coin", "abc", "Coin"},
        {"Coin", "", "Coin"},
        {"Coin", "12abc", "Coin"},
        {"Coin", "1.5", "Coin"},
        {"Coin", "2147483648", "Coin"},
        {"HighScore", "-2147483649", "HighScore"},
        {"LastOnlineTime", "9223372036854775808", "LastOnlineTime"},
        {"FirePower", "NaN", "FirePower"},
        {"FirePower", "INF", "FirePower"},
        {"CoinUpgradeSpeed", "-INF", "CoinUpgradeSpeed"},
        {"CoinUpgradePower", "1e39", "CoinUpgradePower"},
        {"FirePower", "1,5", "FirePower"},
        {"IsMusic", "yes", "IsMusic"},
        {"NumTry", "x", "CannonStatuses[0].NumTry"},
        {"boolean", "maybe", "DailyRewardStatus[0]"},
        {"CurrentLevel", "2147483648", "CurrentLevel"},
    };
    const DataGame defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " = '" + c.text + "'");
        const RecordReadResult r = RecordXml::Read(WithElementText(base, c.element, c.text));
        ASSERT_TRUE(r.IsRecord) << r.Error;
        // Exactly one name, so a bad field must not drag its neighbours into the list.
        EXPECT_EQ(r.Rejected, std::vector<std::string>{c.rejected});
        // The bad field is back at the default of a new record (of its list item), the rest is as stored.
        DataGame want = EveryFieldChanged();
        const std::string name = c.element;
        // Each element used in the cases needs its line here. Without one, the expected record
        // would keep the changed value and the comparison would fail.
        if (name == "Coin") want.Coin = defaults.Coin;
        if (name == "HighScore") want.HighScore = defaults.HighScore;
        if (name == "LastOnlineTime") want.LastOnlineTime = defaults.LastOnlineTime;
        if (name == "FirePower") want.FirePower = defaults.FirePower;
        if (name == "CoinUpgradeSpeed") want.CoinUpgradeSpeed = defaults.CoinUpgradeSpeed;
        if (name == "CoinUpgradePower") want.CoinUpgradePower = defaults.CoinUpgradePower;
        if (name == "IsMusic") want.IsMusic = defaults.IsMusic;
        if (name == "NumTry") want.CannonStatuses[0].NumTry = 0;
        // The first boolean element in the text belongs to DailyRewardStatus, not DoneMi. Its
        // stored true falls back to false, and the other two items stay.
        if (name == "boolean") want.DailyRewardStatus[0] = false;
        if (name == "CurrentLevel") want.CurrentLevel = defaults.CurrentLevel;
        EXPECT_EQ(r.Data, want);
    }
}

}  // namespace
}  // namespace qv::test
