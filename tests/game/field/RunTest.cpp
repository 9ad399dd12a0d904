// A minute of play without weapons: released balls of every size come in through the walls, bounce on the
// ground again and again and never leave the field or the screen.
#include "FieldFixture.h"

#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace qv::test {
namespace {

class FieldRun : public FieldFixture {};

// What is remembered of one ball between frames. The last velocities are kept so that a change of
// direction can be told from two neighbouring frames.
struct Track {
    int size = 0;
    bool live = false;  // entry slide over
    float lastVy = 0;
    float lastVx = 0;
    int rebounds = 0;  // off a wall
    int bounces = 0;
    // The start value lies far below the field, so the first measured height replaces it.
    float highestTop = -100;
};

TEST_F(FieldRun, ReleasedBallsBounceInsideTheFieldForAMinute) {
    const float h = field->HorzExtent, v = field->VertExtent;
    const float groundTop = field->Ground->Bounds().yMax();
    const Vec3 cameraRest = Camera::Main()->GetTransform()->Position();
    constexpr float TOLERANCE = 0.06f;  // contact slop and one step of approach
    std::map<Ball*, Track> tracks;
    const int frames = 60 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        // Two of each size, one every 2.5 s, as a level releases them.
        if (frame % 150 == 0 && frame / 150 < 8) {
            // The releases fall on frames 0, 150 and so on up to 1050, with sizes 0, 1, 2, 3 and
            // then the same again.
            const int size = (frame / 150) % 4;
            field->SpawnBall(50, 60, size);
            tracks[field->Balls.back().Get()].size = size;
        }
        Frames(1);
        for (auto& [ball, t] : tracks) {
            ASSERT_FALSE(ball->GetGameObject()->IsDestroying());
            const Vec3 p = ball->GetTransform()->Position();
            const float r = ball->WorldRadius();
            // A ball that is still sliding in lies partly outside the walls, so the limits do not
            // apply to it yet. The frame in which it turns solid is skipped too; checking starts
            // with the next one.
            if (!t.live) {
                t.live = !ball->CircleCollider->IsTrigger();
                continue;
            }
            ASSERT_GE(p.x - r, -h - TOLERANCE) << "size " << t.size << " frame " << frame;
            ASSERT_LE(p.x + r, h + TOLERANCE) << "size " << t.size << " frame " << frame;
            ASSERT_GE(p.y - r, groundTop - TOLERANCE) << "size " << t.size << " frame " << frame;
            ASSERT_LE(p.y + r, v) << "stays on screen: size " << t.size << " frame " << frame;
            const float vy = ball->Body->Velocity().y;
            // A bounce is a turn from falling or resting to rising faster than 1, so the small
            // upward jitter of a contact is not counted.
            if (t.lastVy <= 0 && vy > 1) ++t.bounces;
            t.lastVy = vy;
            const float vx = ball->Body->Velocity().x;
            // The product is negative when the ball has reversed sideways. The minimum of 0.5
            // leaves out balls that merely drift back.
            if (vx * t.lastVx < 0 && std::fabs(vx) > 0.5f) ++t.rebounds;
            t.lastVx = vx;
            if (t.bounces > 0) t.highestTop = std::max(t.highestTop, p.y + r);  // bounces, not the entry
        }
    }
    ASSERT_EQ(tracks.size(), 8u);
    // The higher of the two balls of a size stands for that size.
    std::array<float, 4> apex{-100, -100, -100, -100};
    int rebounds = 0;
    for (auto& [ball, t] : tracks) {
        rebounds += t.rebounds;
        EXPECT_GE(t.bounces, 10) << "size " << t.size;
        apex[static_cast<size_t>(t.size)] = std::max(apex[static_cast<size_t>(t.size)], t.highestTop);
    }
    EXPECT_GE(rebounds, 8) << "balls come back off the walls at speed";
    for (size_t s = 1; s < 4; ++s) EXPECT_GT(apex[s], apex[s - 1]) << "bigger balls bounce higher";
    EXPECT_GT(apex[3], 0.f) << "the biggest rise into the upper half";
    EXPECT_LT(apex[3], v - 1.f) << "and stay clear of the HUD strip";

    // Half a second more lets a shake from a late bounce die down before the camera is compared
    // with its rest position.
    Frames(30);
    const Vec3 camera = Camera::Main()->GetTransform()->Position();
    EXPECT_FLOAT_EQ(camera.x, cameraRest.x) << "every bounce shake settles back";
    EXPECT_FLOAT_EQ(camera.y, cameraRest.y);
}

// The releases draw random hit points from 3 to 8, and the front ball is hit every 47 frames, so
// draws, splits and physics all enter the final hash. The second run needs a new Start, since it
// must begin from the same state as the first.
TEST_F(FieldRun, SameSeedSameRun) {
    auto run = [this] {
        for (int frame = 0; frame < 600; ++frame) {
            if (frame % 120 == 0) field->SpawnBall(3, 9, frame / 120 % 4);
            if (frame % 47 == 0 && !field->Balls.empty()) field->Balls.front()->Bleed(2);
            Frames(1);
        }
        return app->GetEngine().StateHash();
    };
    const uint64_t first = run();
    Start(720, 1280);
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace qv::test
