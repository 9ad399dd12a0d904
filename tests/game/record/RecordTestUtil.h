#pragma once
// Shared helpers of the saved-record tests.
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/core/DataGame.h"
#include "game/core/Preference.h"
#include "game/core/RecordXml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace qv::test {

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(QV_FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Replaces the text of the first <name>…</name> of `xml`; the element must be there.
inline std::string WithElementText(std::string xml, const std::string& name, const std::string& text) {
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    const size_t a = xml.find(open);
    const size_t b = xml.find(close, a);
    EXPECT_NE(a, std::string::npos) << name;
    if (a == std::string::npos || b == std::string::npos) return xml;
    return xml.replace(a + open.size(), b - a - open.size(), text);
}

/// Removes the first element <name>…</name> (with its line) from `xml`.
inline std::string WithoutElement(std::string xml, const std::string& name) {
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    const size_t a = xml.find(open);
    const size_t b = xml.find(close, a);
    EXPECT_NE(a, std::string::npos) << name;
    if (a == std::string::npos || b == std::string::npos) return xml;
    return xml.erase(a, b + close.size() - a);
}

/// A store holding `text` under the record key.
inline std::shared_ptr<MemoryPreferenceStore> StoreWith(const std::string& text) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    store->SetString(Preference::DATA, text);
    store->WriteCount = 0;
    return store;
}

/// Loads `text` through a fresh Preference bound to a store that holds it.
inline Preference LoadText(const std::string& text) {
    Preference p(StoreWith(text));
    p.LoadData();
    return p;
}

/// Every Preference test starts and ends with no installed record.
class PreferenceTest : public ::testing::Test {
protected:
    void SetUp() override { Preference::Reset(); }
    void TearDown() override { Preference::Reset(); }
};

}  // namespace qv::test
