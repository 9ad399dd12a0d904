#pragma once
// Colour tags in text: "<color=yellow>50</color>", "<color=#FF8800>", "<color=#FF880080>"; tags nest.
// A tag that is malformed or has no partner is shown as plain text.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// One character of text with the colour it is drawn in.
struct StyledChar {
    char32_t codepoint = 0;
    Color color;
};

struct RichText {
    /// Splits UTF-8 text into characters and their colours. Tag colours replace the base colour's RGB and
    /// multiply its alpha (so fading the base fades tagged parts too). rich = false keeps tags as text.
    static std::vector<StyledChar> Parse(std::string_view text, Color base, bool rich = true);
    /// The text without its (well-formed) colour tags, as UTF-8.
    static std::string StripTags(std::string_view text);
    /// A colour by name ("red", "grey", …) or "#RRGGBB" / "#RRGGBBAA" (case-insensitive), or nothing.
    static std::optional<Color> ParseColor(std::string_view value);
    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);
};

}  // namespace qv
