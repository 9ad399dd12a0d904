#pragma once
#include <string>

namespace qv {
/// Key-value store of strings that outlives the process. Keys are any text; implementations keep them safe.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    /// The stored text, or def when the key is absent or unreadable.
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    /// Stores the text; false when it could not be written (the caller goes on; nothing is lost in memory).
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    /// True while a value is stored under `key` that cannot be read right now: the key then reads as
    /// absent, and the store keeps writes to it in memory rather than replace a value nobody has seen.
    virtual bool Unavailable(const std::string& key) const {
        (void)key;
        return false;
    }
};
}  // namespace qv
