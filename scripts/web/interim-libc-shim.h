// Force-included into the browser build only, until the record's own portable number formatting and
// its rename fallback are in: the browser's libc has no renameat2 and its libc++ no float to_chars.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
inline int renameat2(int, const char*, int, const char*, unsigned) {
    errno = ENOSYS;  // the caller falls back to checking, then renaming
    return -1;
}
#endif

namespace std {
inline to_chars_result to_chars(char* first, char* last, float v) {
    char buf[32];
    int n = 0;
    for (int digits = 1; digits <= 9; ++digits) {  // shortest text that reads back the same float
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    if (n > last - first) return {last, errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return {first + n, errc()};
}
inline from_chars_result from_chars(const char* first, const char* last, float& v, chars_format = chars_format::general) {
    char buf[64];
    const size_t len = static_cast<size_t>(last - first);
    if (len == 0 || len >= sizeof buf) return {first, errc::invalid_argument};
    for (size_t i = 0; i < len; ++i) buf[i] = first[i];
    buf[len] = 0;
    char* end = nullptr;
    errno = 0;
    const float r = std::strtof(buf, &end);
    if (end == buf) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - buf), errc::result_out_of_range};
    v = r;
    return {first + (end - buf), errc()};
}
}  // namespace std
#endif
