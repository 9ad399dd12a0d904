#include "engine/platform/MemoryPreferenceStore.h"

namespace qv {

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& def) const {
    auto it = _values.find(key);
    return it == _values.end() ? def : it->second;
}

bool MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (FailWrites) return false;
    _values[key] = value;
    ++WriteCount;
    return true;
}

}  // namespace qv
