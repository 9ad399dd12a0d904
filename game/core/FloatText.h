#pragma once
// Float <-> text for the saved record, built on the C library alone so that every toolchain the game is
// built with (including those without float std::to_chars / std::from_chars) writes the same bytes.
#include <optional>
#include <string>
#include <string_view>

namespace qv {

/// Shortest text that reads back as exactly `v`, in the form std::to_chars(float) gives: plain decimal
/// unless the exponent form is shorter ("1e+20", "1e-05"; ties go to plain), lower-case 'e'. Finite values
/// only; infinities and NaN come out as "inf", "-inf", "nan".
std::string ShortestFloatText(float v);

/// Reads a whole text as a finite float in the "C" locale: [-]digits[.digits][e[+|-]digits], at least one
/// mantissa digit, nothing else (no blanks, no '+', no hex, no inf/nan). Values beyond the float range and
/// nonzero values too small for one are refused.
std::optional<float> ParseFloatText(std::string_view text);

}  // namespace qv
