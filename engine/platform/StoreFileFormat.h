#pragma once
// The bytes of one preference file and the names the store gives its files, apart from any disk access.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::StoreFileFormat {

/// Why a file's bytes are not the value asked for.
enum class Fault { None, NotAStoreFile, Truncated, ChecksumMismatch, OtherKey };
/// A short text for the developer log and the player's terminal.
const char* Describe(Fault fault);

/// Layout: "QVPREF1\n", u32 key length, key, u64 value length, value, u32 CRC-32 of everything before it;
/// integers little-endian. The key inside lets a read prove the file belongs to the key asked for.
std::string Serialize(const std::string& key, const std::string& value);
/// The value of `key` inside a file's bytes, or nothing with `fault` set.
std::optional<std::string> Parse(std::string_view data, std::string_view key, Fault& fault);

/// Name of the temporary a write goes to before it is renamed over `fileName`.
std::string TemporaryName(const std::string& fileName, long pid, unsigned long counter);
/// True for exactly the names TemporaryName makes for a store file name ("<name>.pref.tmp.<pid>.<n>"),
/// with the writer's pid in `pid`; a user's "thesis.tmp.2024.docx" is not one.
bool IsTemporaryName(std::string_view name, long& pid);

}  // namespace qv::StoreFileFormat
