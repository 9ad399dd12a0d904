#pragma once
// The play field: the box between the two side walls and the ground in which balls bounce. It sizes the
// walls to the screen, owns the lists of live balls, coins and boss bombs, creates every ball and coin,
// splits balls that reach zero, notices the end of a level, and brings in and clears away the boss.
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/app/BaseController.h"
#include "game/core/GameStatus.h"

#include <vector>

namespace qv {

class BoxCollider2D;
class Ball;
class Coin;
class Boss;
class PlayController;

class FrameGame : public BaseController {
public:
    /// The floor, tagged "ground"; set by the field builder.
    Ref<BoxCollider2D> Ground;
    /// Side walls; set by the field builder.
    Ref<BoxCollider2D> LeftFrame;
    Ref<BoxCollider2D> RightFrame;
    /// Half the visible height, world units (the main camera's orthographic half-height).
    float VertExtent = 6.4f;
    /// Half the visible width, world units; every size on the field is a fraction of it.
    float HorzExtent = 3.6f;
    /// Live balls in creation order; a split ball leaves at once.
    std::vector<Ref<Ball>> Balls;
    /// Coins lying on the field; a collected coin leaves at once.
    std::vector<Ref<Coin>> Coins;
    /// The boss of a boss level, or null.
    Ref<qv::Boss> Boss;
    /// Bombs thrown by the boss (each a BaseController on its bomb object); the boss adds them.
    std::vector<Ref<BaseController>> BombBosss;
    /// The play stage's controller; set by the scene builder.
    Ref<qv::PlayController> PlayController;

    /// Reads the extents from the main camera and the screen, then InitFrame().
    void Awake() override;

    /// Recomputes VertExtent and HorzExtent from the main camera (6.4 when there is none) and the screen.
    void ComputeExtents();
    /// Sizes the ground to the field's width and the walls to its height, and puts the walls' inner faces
    /// at ±HorzExtent.
    void InitFrame();
    /// Destroys every coin, every boss bomb and the boss; balls are left alone.
    void ReSet();
    /// Releases one ball of size `level` (0..3) from a random side wall with hit points drawn from
    /// [minHP, maxHP) (maxHP lowered in a level run for a player who keeps losing).
    void SpawnBall(int minHP, int maxHP, int level);
    /// Splits a ball that reached zero at a world point: two children or a coin, the score or progress, the
    /// burst, and the end of the level when it was the last ball. Safe to call twice for one ball in a step.
    void SplitBall(Ball* ball, Vec3 position);
    /// Drops one coin worth the record's CoinDrop at a world point.
    void SpawnCoin(Vec3 position);
    /// Creates and drops in the boss of the current (boss) level.
    void CreateBoss();
    /// The boss is dead: every ball bursts, bombs go, the kill is counted and the level is won.
    void EndBoss();
    /// A ball thrown by the boss: size `level` (0..3) with `HP` hit points at a world point, live at once.
    void SpawnBallBoss(int HP, int level, Vec3 position);

    /// The play status (START while no play controller is wired).
    Game_Status Status() const;
    /// True in a survival run.
    bool Survival() const;
    /// True on a boss level of a level run.
    bool BossLevel() const;

    /// Loss relief of a level run's maxHP by the saved NumLose (float product truncated toward zero).
    static int RelievedMaxHP(int maxHP, int numLose);
    /// Hit points of each child of a parent created with `origilHearth`: half of it, to the nearest integer
    /// with halves to even (InitBall raises 0 to 1).
    static int ChildHearth(int origilHearth);
    /// Boss hit points for a boss level index c with the saved fire power p and fire speed s.
    static float BossHearth(int c, float p, int s);

    /// Shakes the main camera's position (a bounce); a shake still running is first brought to its end, so
    /// the camera always settles back where it stands.
    void ShakeCamera(float strength, float duration);

private:
    Ball* NewBall();
    TweenHandle _cameraShake;
};

}  // namespace qv
