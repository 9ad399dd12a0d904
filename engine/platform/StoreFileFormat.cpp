/*
 * Turns one key and value into a self-checking run of bytes and back, and builds and recognises
 * the names of temporary files. Serialize and Parse share the little-endian helpers and the CRC,
 * so a change to the layout has to be made in both. Parse gives a value back only once the magic,
 * both lengths, the checksum and the key agree. No state is kept between calls.
 */
#include "engine/platform/StoreFileFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace qv::StoreFileFormat {
namespace {

constexpr char MAGIC[8] = {'Q', 'V', 'P', 'R', 'E', 'F', '1', '\n'};
// Size of a record whose key and value are both empty: 8 + 4 + 8 + 4 = 24 bytes, the least Parse
// accepts.
constexpr size_t HEADER_SIZE = sizeof(MAGIC) + 4 + 8 + 4;
constexpr std::string_view EXTENSION = ".pref";
constexpr std::string_view TEMP_MARK = ".tmp.";

uint32_t Crc32(std::string_view data) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < data.size();) {
        // zlib takes the length as a uInt, which can be narrower than size_t, so the data goes in
        // pieces of at most 1 GiB, with the running crc carried across them.
        const uInt chunk = static_cast<uInt>(std::min<size_t>(data.size() - at, size_t{1} << 30));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), chunk);
        at += chunk;
    }
    return static_cast<uint32_t>(crc);
}

void PutLe(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t GetLe(std::string_view in, size_t at, int bytes) {
    uint64_t v = 0;
    // The step through uint8_t matters: a char of 0x80 or more may be negative and would
    // sign-extend over the higher bytes. Bounds are the caller's duty.
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}

// Digits only, at least one, and a value that fits a long.
bool ReadNumber(std::string_view s, long& out) {
    if (s.empty() || s.size() > 18) return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Characters FileNameOf can put in a name: the plain ones, '%' of an escape and '~' of a hashed tail.
bool IsStoreNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '%' || c == '~';
}

}  // namespace

const char* Describe(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "readable";
        case Fault::NotAStoreFile:
            return "not a store file";
        case Fault::Truncated:
            return "truncated or overlong";
        case Fault::ChecksumMismatch:
            return "checksum mismatch";
        case Fault::OtherKey:
            return "holds another key";
    }
    return "unknown";
}

std::string Serialize(const std::string& key, const std::string& value) {
    std::string out;
    out.reserve(HEADER_SIZE + key.size() + value.size());
    out.append(MAGIC, sizeof(MAGIC));
    PutLe(out, key.size(), 4);
    out += key;
    PutLe(out, value.size(), 8);
    out += value;
    // The CRC is computed before PutLe appends anything, so it covers all bytes up to here and not
    // itself.
    PutLe(out, Crc32(out), 4);
    return out;
}

std::optional<std::string> Parse(std::string_view data, std::string_view key, Fault& fault) {
    fault = Fault::None;
    if (data.size() < HEADER_SIZE || std::memcmp(data.data(), MAGIC, sizeof(MAGIC)) != 0) {
        fault = Fault::NotAStoreFile;
        return std::nullopt;
    }
    const uint64_t keyLength = GetLe(data, sizeof(MAGIC), 4);
    // The subtraction cannot wrap, since the size was checked above. A 30-byte file leaves 6 bytes
    // for key and value, so a key length of 7 is refused before the value length is read out of
    // bounds.
    if (keyLength > data.size() - HEADER_SIZE) {
        fault = Fault::Truncated;
        return std::nullopt;
    }
    const size_t valueAt = sizeof(MAGIC) + 4 + keyLength + 8;
    const uint64_t valueLength = GetLe(data, valueAt - 8, 8);
    // Equality also refuses surplus bytes at the end: in a 30-byte file with a 2-byte key the
    // value length must be 4.
    if (valueLength != data.size() - HEADER_SIZE - keyLength) {
        fault = Fault::Truncated;
        return std::nullopt;
    }
    const size_t crcAt = data.size() - 4;
    if (GetLe(data, crcAt, 4) != Crc32(data.substr(0, crcAt))) {
        fault = Fault::ChecksumMismatch;
        return std::nullopt;
    }
    // Compared after the checksum, so a damaged key is reported as damage and OtherKey means an
    // intact record.
    if (data.substr(sizeof(MAGIC) + 4, keyLength) != key) {
        fault = Fault::OtherKey;
        return std::nullopt;
    }
    return std::string(data.substr(valueAt, valueLength));
}

std::string TemporaryName(const std::string& fileName, long pid, unsigned long counter) {
    return fileName + std::string(TEMP_MARK) + std::to_string(pid) + "." + std::to_string(counter);
}

bool IsTemporaryName(std::string_view name, long& pid) {
    const size_t mark = name.rfind(TEMP_MARK);
    // Also keeps the subtraction below from wrapping when the part before the mark is shorter than
    // the extension.
    if (mark == std::string_view::npos || mark < EXTENSION.size()) return false;
    const std::string_view fileName = name.substr(0, mark);
    if (fileName.substr(fileName.size() - EXTENSION.size()) != EXTENSION) return false;
    if (!std::all_of(fileName.begin(), fileName.end() - EXTENSION.size(), IsStoreNameChar)) return false;
    const std::string_view tail = name.substr(mark + TEMP_MARK.size());
    const size_t dot = tail.find('.');
    long counter = 0;
    // "a.pref.tmp.12.3" has the tail "12.3", giving pid 12 and counter 3. `pid` is written before
    // the counter is checked, so it means something only when the result is true.
    if (dot == std::string_view::npos || !ReadNumber(tail.substr(0, dot), pid) ||
        !ReadNumber(tail.substr(dot + 1), counter))
        return false;
    return pid > 0;
}

}  // namespace qv::StoreFileFormat
