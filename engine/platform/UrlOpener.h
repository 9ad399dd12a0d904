#pragma once
// Opens an address in the system's browser or app store.
#include <string>
#include <vector>

namespace qv {

/// Only http, https and market addresses are opened; anything else is refused and logged. Main thread only.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Asks the system to open `url`; false when refused or the system could not.
    virtual bool Open(const std::string& url) = 0;

    /// True for an http:, https: or market: address (scheme in any case) without spaces or control bytes.
    static bool IsAllowed(const std::string& url);
    /// A market: address in the form a desktop browser can open (the store's web page); others unchanged.
    static std::string ForDesktop(const std::string& url);

    /// The opener the game uses: the one installed last, or a recording one for headless runs.
    static UrlOpener& Current();
    /// Makes `opener` (not owned; null for the default) current; returns the one it replaces.
    static UrlOpener* Install(UrlOpener* opener);
};

/// Opens addresses with SDL_OpenURL. On desktop systems a market: address opens the store's web page.
class SdlUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

/// Remembers every request in order, opening nothing (headless runs and tests).
class RecordingUrlOpener : public UrlOpener {
public:
    struct Request {
        std::string Url;
        bool Accepted;
    };
    bool Open(const std::string& url) override;
    const std::vector<Request>& Requests() const { return _requests; }
    void Clear() { _requests.clear(); }

private:
    std::vector<Request> _requests;
};

}  // namespace qv
