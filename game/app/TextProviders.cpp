/*
 * Turns each service call into a single line of text, with its arguments joined inside the
 * brackets, and passes it to the virtual Write, so the derived class decides where the text ends
 * up. Nothing is stored between calls: the only state read is WriteQueries, which silences the two
 * queries and nothing else. Ready and KeepReward are the other two points where a derived class
 * can step in.
 */
#include "game/app/TextProviders.h"

#include "engine/core/Log.h"

#include <cstdio>

namespace qv {

// %g keeps six significant digits, which hides the float's rounding tail: 1.1f, really about
// 1.10000002, comes out as "1.1", while 1234567 becomes "1.23457e+06". The longest result is far
// shorter than the 32 bytes of the buffer.
std::string TextProviders::Number(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

bool TextProviders::IsReady() {
    if (WriteQueries) Write("ads.IsReady()");
    return Ready();
}
// Stays false even after SetBannerShow(true), since that call only writes its line.
bool TextProviders::IsShow() {
    if (WriteQueries) Write("ads.IsShow()");
    return false;
}
void TextProviders::ShowReward(AdCallBack callback) {
    // Written before the callback is handed over, so this line comes ahead of anything KeepReward
    // writes.
    Write("ads.ShowReward()");
    KeepReward(std::move(callback));
}
void TextProviders::RequestBanner() { Write("ads.RequestBanner()"); }
void TextProviders::DestroyBanner() { Write("ads.DestroyBanner()"); }
void TextProviders::SetBannerShow(bool isShow) {
    Write(std::string("ads.SetBannerShow(") + (isShow ? "true" : "false") + ")");
}
void TextProviders::RequestInterstitial() { Write("ads.RequestInterstitial()"); }
void TextProviders::ShowInterstitial() { Write("ads.ShowInterstitial()"); }
void TextProviders::RequestRewardAdmob() { Write("ads.RequestRewardAdmob()"); }

void TextProviders::LogEvent(const std::string& eventName) { Write("analytics.LogEvent(" + eventName + ")"); }
void TextProviders::LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) {
    Write("analytics.LogEvent(" + eventName + "," + paramName + "," + Number(paramValue) + ")");
}
void TextProviders::LogEvent(const std::string& eventName, const std::string& paramName,
                             const std::string& paramValue) {
    // The value goes in without quotes, so the string "0" and the float 0 give the same line.
    Write("analytics.LogEvent(" + eventName + "," + paramName + "," + paramValue + ")");
}
void TextProviders::FBLogEvent(const std::string& eventName, const std::string& paramName, float paramValue) {
    Write("analytics.FBLogEvent(" + eventName + "," + paramName + "," + Number(paramValue) + ")");
}

void TextProviders::Signin() { Write("play.Signin()"); }
void TextProviders::PostScore(const std::string& leaderboard, int score) {
    Write("play.PostScore(" + leaderboard + "," + std::to_string(score) + ")");
}
void TextProviders::PostLevel(const std::string& leaderboard, int score) {
    Write("play.PostLevel(" + leaderboard + "," + std::to_string(score) + ")");
}
void TextProviders::OpenLeaderBoard() { Write("play.OpenLeaderBoard()"); }

void LoggingProviders::Write(std::string line) { Log::Info(line); }

}  // namespace qv
