/*
 * Keeps preferences in a map, with reads, writes and key lookups all checking Unavailable first,
 * so listing a key hides its value without erasing it.
 */
#include "engine/platform/MemoryPreferenceStore.h"

namespace qv {

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return !Unavailable(key) && _values.count(key) != 0;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& def) const {
    if (Unavailable(key)) return def;
    auto it = _values.find(key);
    return it == _values.end() ? def : it->second;
}

bool MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (FailWrites || Unavailable(key)) return false;
    _values[key] = value;
    // Storing the value a key already has counts as a write too.
    ++WriteCount;
    return true;
}

bool MemoryPreferenceStore::Unavailable(const std::string& key) const {
    return UnavailableKeys.count(key) != 0;
}

}  // namespace qv
