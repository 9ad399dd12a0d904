#pragma once
// How numbers and durations are shown to the player.
#include <cstdint>
#include <string>

namespace qv {

/// Static text formats; no state.
class FormatUtil {
public:
    /// Compact amount: one decimal cut down, suffix K/M/B/T (1234 → "1.2K"); negative amounts stay undivided.
    static std::string FormatMoney(std::int64_t money);
    /// Full amount with "," between groups of three digits (1234567 → "1,234,567"); negative gives "0".
    static std::string FormatMoneyDetail(std::int64_t money);
    /// FormatMoneyDetail up to 9999, FormatMoney above.
    static std::string FormatHighScore(std::int64_t score);
    /// Duration in whole seconds as "00:05", "01:05", "01H 02M" or "1D 1H"; negative counts as 0.
    static std::string FormatTime(std::int64_t timeSecond);
    /// Duration in whole seconds as "5 SECOND", "1 MINUTE", "01H 2M" or "1D 1H"; negative counts as 0.
    static std::string FormatTimeLeagues(std::int64_t timeSecond);

    /// A 32-bit float as the general format writes it: at most 7 significant digits, no trailing zeros,
    /// "." as decimal point, exponent form "1E+07" once the digits do not fit.
    static std::string FormatFloat(float v);

private:
    static float Floor2(float f);
};

}  // namespace qv
