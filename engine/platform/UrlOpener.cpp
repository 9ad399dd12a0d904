/*
 * Filters addresses by scheme, then hands the accepted ones to SDL or merely records them. Both
 * openers ask IsAllowed first and log a refusal through the same helper. The current opener is a
 * single process-wide pointer without a lock.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cctype>

namespace qv {
namespace {

UrlOpener* g_installed = nullptr;

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool Refuse(const std::string& url, const char* why) {
    Log::Info(std::string("url opener: refused (") + why + "): " + url);
    return false;
}

}  // namespace

bool UrlOpener::IsAllowed(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    for (const char* scheme : {"http://", "https://", "market://"})
        if (StartsWithNoCase(url, scheme) && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

std::string UrlOpener::ForDesktop(const std::string& url) {
    // market://details?id=X has no handler outside Android; the same page lives on the store's web site.
    static const char* MARKET = "market://";
    if (!StartsWithNoCase(url, MARKET)) return url;
    return "https://play.google.com/store/apps/" + url.substr(std::char_traits<char>::length(MARKET));
}

UrlOpener& UrlOpener::Current() {
    if (g_installed) return *g_installed;
    static RecordingUrlOpener fallback;
    return fallback;
}

// The caller can pass the result back in later to restore the earlier opener, and must replace
// `opener` before destroying it.
UrlOpener* UrlOpener::Install(UrlOpener* opener) {
    UrlOpener* previous = g_installed;
    g_installed = opener;
    return previous;
}

bool SdlUrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) return Refuse(url, "not an http, https or market address");
#ifdef __ANDROID__
    const std::string target = url;
#else
    const std::string target = ForDesktop(url);
#endif
    if (SDL_OpenURL(target.c_str()) != 0) {
        Log::Info(std::string("url opener: cannot open ") + target + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool RecordingUrlOpener::Open(const std::string& url) {
    const bool ok = IsAllowed(url);
    // Refused requests are recorded too, with Accepted false.
    _requests.push_back({url, ok});
    if (!ok) return Refuse(url, "not an http, https or market address");
    return true;
}

}  // namespace qv
