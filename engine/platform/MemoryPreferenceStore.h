#pragma once
// A preference store that lives only as long as the object: for tests and for runs that must not touch disk.
#include "engine/platform/PreferenceStore.h"

#include <map>
#include <set>
#include <string>

namespace qv {

/// Keeps every key in memory. Tests can make writes fail to see how callers cope.
class MemoryPreferenceStore : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    /// Starts with the given keys and values already stored.
    explicit MemoryPreferenceStore(std::map<std::string, std::string> values) : _values(std::move(values)) {}

    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    /// Stores the value, or refuses (false, nothing changed) while FailWrites is set.
    bool SetString(const std::string& key, const std::string& value) override;
    /// True for the keys in UnavailableKeys.
    bool Unavailable(const std::string& key) const override;

    /// Every stored key and value, in key order.
    const std::map<std::string, std::string>& Values() const { return _values; }
    /// While true every SetString fails and changes nothing (a full disk, a read-only folder).
    bool FailWrites = false;
    /// Keys that behave like a file that exists but cannot be read right now: they read as absent, are
    /// Unavailable, and writes to them fail and change nothing.
    std::set<std::string> UnavailableKeys;
    /// Number of SetString calls that stored a value.
    int WriteCount = 0;

private:
    std::map<std::string, std::string> _values;
};

}  // namespace qv
