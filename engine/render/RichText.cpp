/*
 * Turns UTF-8 text with colour tags into a flat list of characters, each carrying its final
 * colour. Parse cuts the text into plain runs and tags, pairs opening tags with closing ones, then
 * walks the tokens with a stack of colours. Tags are recognised by ReadTag, which leaves the
 * colour value to ParseColor. StripTags reuses Parse and encodes the surviving characters again,
 * so both agree on what counts as a tag.
 */
#include "engine/render/RichText.h"

#include <cctype>

namespace qv {
namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
// The usual HTML colour names.
constexpr NamedColor NAMED[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TokenKind { Text, Open, Close };
struct Token {
    TokenKind kind;
    std::u32string text;  // the characters (for Text), or the tag as written (shown if unmatched)
    Color color;
    // Set on both partners once a pair is found; a tag left false is printed as written.
    bool matched = false;
};

// Reads a tag at text[i] == '<'; returns its length, or 0 when it is not a colour tag.
size_t ReadTag(std::string_view text, size_t i, TokenKind& kind, Color& color) {
    // The tag ends at the first '>', so a stray '<' can swallow a later tag here. In "<b
    // <color=red>" the first call sees "b <color=red" and returns 0, and the caller then reaches
    // the real tag.
    size_t end = text.find('>', i);
    if (end == std::string_view::npos) return 0;
    std::string_view inner = text.substr(i + 1, end - i - 1);
    if (EqualsNoCase(inner, "/color")) {
        kind = TokenKind::Close;
        return end - i + 1;
    }
    constexpr std::string_view PREFIX = "color=";
    // A bare "color=" with no value is refused as well.
    if (inner.size() <= PREFIX.size() || !EqualsNoCase(inner.substr(0, PREFIX.size()), PREFIX)) return 0;
    std::string_view value = inner.substr(PREFIX.size());
    // Quotes are dropped only as a matching pair; a lone quote stays in the value and makes the
    // colour lookup fail.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    auto c = RichText::ParseColor(value);
    if (!c) return 0;
    kind = TokenKind::Open;
    color = *c;
    return end - i + 1;
}

void AppendUtf8(std::u32string& out, std::string_view text) { out += RichText::DecodeUtf8(text); }

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts opaque because six digits fill only the first three entries. "#FF8800"
        // gives 255, 136, 0 and keeps 255.
        int bytes[4] = {0, 0, 0, 255};
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[k] = hi * 16 + lo;
        }
        return Color::Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const auto& n : NAMED)
        if (EqualsNoCase(value, n.name))
            return Color::Bytes(static_cast<int>((n.rgb >> 16) & 255), static_cast<int>((n.rgb >> 8) & 255),
                                static_cast<int>(n.rgb & 255));
    return std::nullopt;
}

std::u32string RichText::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits tell how many continuation bytes follow. Zero marks a byte
        // that cannot start a sequence, such as a stray continuation byte.
        size_t extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // malformed.
        bool ok = extra > 0 && i + extra < s.size();
        // The mask keeps the lead byte's payload: five, four or three bits for one, two or three
        // extra bytes. For E2 82 AC it leaves 2, and the loop then makes 0x82 and finally 0x20AC.
        char32_t cp = c & (0x3F >> extra);
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Only one byte is skipped, so a good character right after a broken sequence survives: E2
        // 41 gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::vector<StyledChar> RichText::Parse(std::string_view text, Color base, bool rich) {
    std::vector<StyledChar> out;
    if (!rich) {
        for (char32_t cp : DecodeUtf8(text)) out.push_back({cp, base});
        return out;
    }
    // Tokens first, then pair opens with closes; whatever has no partner is plain text.
    std::vector<Token> tokens;
    // textStart marks where the plain run not yet made into a token begins; it moves only when a
    // tag is accepted, so a rejected '<' stays in the run.
    size_t i = 0, textStart = 0;
    auto flushText = [&](size_t upTo) {
        if (upTo > textStart) {
            Token t{TokenKind::Text, {}, {}};
            AppendUtf8(t.text, text.substr(textStart, upTo - textStart));
            tokens.push_back(std::move(t));
        }
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            TokenKind kind;
            Color color;
            if (size_t len = ReadTag(text, i, kind, color)) {
                flushText(i);
                Token t{kind, {}, color};
                AppendUtf8(t.text, text.substr(i, len));
                tokens.push_back(std::move(t));
                i += len;
                textStart = i;
                continue;
            }
        }
        ++i;
    }
    flushText(text.size());

    // Holds indices of opening tags still waiting for a partner. A closing tag takes the nearest
    // one, so in "<color=red>a<color=blue>b</color>" blue is paired and the red tag shows as text.
    std::vector<size_t> open;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == TokenKind::Open)
            open.push_back(k);
        else if (tokens[k].kind == TokenKind::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[k].matched = true;
            open.pop_back();
        }
    }
    // The base colour at the bottom is never popped, because each matched close follows its own
    // matched open.
    std::vector<Color> stack{base};
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Open && t.matched) {
            // Alpha is multiplied with the base and not with the enclosing tag: a tag alpha of 0.5
            // over a base alpha of 0.5 gives 0.25 at whatever depth.
            stack.push_back({t.color.r, t.color.g, t.color.b, t.color.a * base.a});
        } else if (t.kind == TokenKind::Close && t.matched) {
            stack.pop_back();
        } else {
            // Unmatched tags come through here too and take the colour in force around them.
            for (char32_t cp : t.text) out.push_back({cp, stack.back()});
        }
    }
    return out;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const StyledChar& c : Parse(text, Color{}, true)) {
        char32_t cp = c.codepoint;
        // Encodes back to UTF-8 by size: below 0x80 one byte, below 0x800 two, below 0x10000
        // three, otherwise four. Malformed input bytes therefore come out as an encoded U+FFFD,
        // not as they were.
        if (cp < 0x80)
            out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace qv
