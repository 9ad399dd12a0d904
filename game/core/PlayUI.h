#pragma once
// The in-game HUD panel: current and next level, progress bar and percent in a level run; score and best
// score in a survival run; the saved coin balance in both.
#include "engine/tween/TweenHandle.h"
#include "game/app/GameState.h"

namespace qv {

class Text;
class Slider;

class PlayUI : public GameState {
public:
    /// Current level label ("Lv N"); its parent object is the level group (both level labels).
    Ref<Text> TextCurrentLevel;
    /// Next level number.
    Ref<Text> TextNextLevel;
    /// Percent in a level run, score in a survival run.
    Ref<Text> TextScore;
    /// Best survival score; its parent object is the best-score group.
    Ref<Text> TextHighScore;
    /// Saved coin balance.
    Ref<Text> TextCoin;
    /// Level progress, 0..100 (percents).
    Ref<Slider> Progress;
    /// Percent in a level run, score in a survival run.
    int Score = 0;

    /// Run start: labels the level (level run) or clears the score (survival run).
    void SetLevel(int level);
    /// Opens the panel with the groups of the current mode.
    void Open() override;
    /// Shows a percent (at most 100) and stores it in Score.
    void SetPercent(int score);
    /// Level progress after `ball` balls have come onto the field (CurrentBall); stops at 99 %. Does nothing
    /// while the level's ball total is 0.
    void UpdateProgress(int ball);
    /// Boss progress: `value` percent of the boss's hit points taken.
    void UpdateProgress2(float value);
    /// Survival: adds to the score and raises the saved best score.
    void AddScore(int score);

    /// Balls making up the current level (TotalBallInLevel); set by the play controller's SetLevelStat.
    int NumberOfBallToSpawn() const { return _numberOfBallToSpawn; }
    void SetNumberOfBallToSpawn(int n) { _numberOfBallToSpawn = n; }
    /// Slides the progress bar to `value` (0..100) over the panel time.
    void SlideProgress(float value);

    /// Shows the saved coin balance.
    void Update() override;

private:
    bool SurvivalRun() const;
    void SetGroupActive(Text* child, bool active);

    int _numberOfBallToSpawn = 0;
    TweenHandle _tweenProgress;
};

}  // namespace qv
