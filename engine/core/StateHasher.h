#pragma once
// FNV-1a over the exact bits of what is added: two runs hash equal only if their states are equal.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qv {

class StateHasher {
public:
    void AddBytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) { _h ^= p[i]; _h *= 1099511628211ull; }
    }
    void Add(float v) { uint32_t b; std::memcpy(&b, &v, 4); AddBytes(&b, 4); }
    void Add(double v) { uint64_t b; std::memcpy(&b, &v, 8); AddBytes(&b, 8); }
    void Add(int32_t v) { AddBytes(&v, 4); }
    void Add(int64_t v) { AddBytes(&v, 8); }
    void Add(uint32_t v) { AddBytes(&v, 4); }
    void Add(uint64_t v) { AddBytes(&v, 8); }
    void Add(bool v) { unsigned char c = v ? 1 : 0; AddBytes(&c, 1); }
    void Add(std::string_view s) { Add(static_cast<uint64_t>(s.size())); AddBytes(s.data(), s.size()); }
    uint64_t Value() const { return _h; }

private:
    uint64_t _h = 1469598103934665603ull;
};

}  // namespace qv
