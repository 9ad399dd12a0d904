#pragma once
// The game as a balance run sees it: one line of JSON per level start, clear and loss, written by watching
// the play status from outside the game (nothing in the game's rules knows it exists). The balance tool
// reads these lines; the fields are described in docs/balance.md.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>

namespace qv {

class BalanceLog {
public:
    /// Seconds between two lines of the balance and prices.
    static constexpr double TICK_SECONDS = 10;

    /// Appends to `path`; Open() says whether it could be opened.
    explicit BalanceLog(const std::string& path);
    ~BalanceLog();
    BalanceLog(const BalanceLog&) = delete;
    BalanceLog& operator=(const BalanceLog&) = delete;
    bool Open() const { return _file != nullptr; }

    /// Call after every frame: notices the status changes of the play stage and writes their lines.
    void AfterFrame();
    /// Call once after the last frame: writes the closing line (when the simulated time ran out).
    void Finish();

private:
    void Write(const std::string& line);
    void CountNewBalls();
    void Tick(double t);

    std::FILE* _file = nullptr;
    int _status = -1;  // the play status after the last frame; -1 before the play stage exists
    // The run in play.
    int _level = 0;
    int _attempt = 0;
    int _lastLevel = -1;
    double _startedAt = 0;
    int64_t _hitPoints = 0;
    int _biggestBall = 0;
    std::unordered_set<uint64_t> _seenBalls;
    // Every change of the coin balance since the game started, gains and spending apart.
    int _lastCoins = 0;
    bool _haveCoins = false;
    long long _earned = 0, _spent = 0;
    double _nextTick = 0;
};

}  // namespace qv
