// Balls: the number, colour and pulse of their hit points, where weapons may hurt them, the bounce, the
// out-of-world split, pause and resume, and the fade-out.
#include "FieldFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/app/GameColor.h"
#include "game/effects/BloodEffect.h"
#include "game/effects/DustEffect.h"

#include <cmath>

namespace qv::test {
namespace {

// Puts balls into a real field, acts on them directly or lets physics frames run, and reads back
// their label, colour, body, collider and effects. Most tests build a ball in place with
// PlainBall; the entry-slide test goes through the field's own spawning, because only that leaves
// the ball sliding in as a trigger. The game status is shared state that decides whether hits and
// bounce kicks count. Balls that split or fade out are destroyed during later frames, so pointers
// to them hold only until then.
class Balls : public FieldFixture {
protected:
    /// A ball made from the template and set up in place, without the boss's grow-in.
    Ball* PlainBall(int size, int hearth, Vec3 at = {0, 0, 0}) {
        GameObject* go =
            Instantiate(Engine::Current().LoadPrefab(DATA_RESOURCES::PREFAB::BALL), field->GetTransform());
        Ball* ball = go->GetComponent<Ball>();
        // The template is a floating trigger. It is set up for its size and hit points first, and
        // then released as a falling ball.
        ball->InitBall(field, size, hearth);
        ball->StartRig();
        go->GetTransform()->SetPosition(at);
        // Nothing else lists a ball made this way in the field, and the split test relies on that
        // list becoming empty.
        field->Balls.emplace_back(ball);
        return ball;
    }
};

TEST_F(Balls, TemplateStartsAsAFloatingTriggerOnTheBallLayer) {
    GameObject* go = Instantiate(Engine::Current().LoadPrefab(DATA_RESOURCES::PREFAB::BALL));
    Ball* ball = go->GetComponent<Ball>();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(go->CompareTag("ball"));
    EXPECT_EQ(go->Layer(), Layers::BALL);
    EXPECT_TRUE(ball->CircleCollider->IsTrigger());
    EXPECT_EQ(ball->Body->GravityScale(), 0.f);
    EXPECT_EQ(ball->Body->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_TRUE(ball->Picture && ball->Label && ball->Eye);
}

TEST_F(Balls, TheNumberStaysUprightUnderTheCentreWhileTheBallSpins) {
    Ball* ball = PlainBall(3, 69, {0.5f, 1, 0});
    Transform* root = ball->GetTransform();
    Transform* number = ball->Label->GetTransform();
    const Vec3 offset = number->LocalPosition();
    float turned = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        // Folds the angle into 0 to 360, after which the smaller of it and its complement is the
        // distance from upright: 350 counts as 10 degrees.
        const float spin = std::fmod(root->Rotation() + 360.f, 360.f);
        turned = std::max(turned, std::min(spin, 360.f - spin));
        SCOPED_TRACE(spin);
        const float upright = std::fmod(number->Rotation() + 360.f, 360.f);
        EXPECT_NEAR(std::min(upright, 360.f - upright), 0.f, 1e-2f);
        const Vec3 at = root->Position(), shown = number->Position();
        const float scale = root->LossyScale().y;
        // The offset is scaled with the ball but not rotated, so a number that circled with the
        // spin would fail here.
        EXPECT_NEAR(shown.x, at.x + offset.x * scale, 1e-4f);
        EXPECT_NEAR(shown.y, at.y + offset.y * scale, 1e-4f);
    }
    EXPECT_GT(turned, 90.f) << "the ball's pictures did spin";
}

TEST_F(Balls, NumberColourAndScaleFollowTheHitPoints) {
    struct Case {
        float hearth;
        const char* text;
        int color;
        float scale;
    };
    // Text is rounded up, so 5.5 shows 6, and a band includes its upper limit: 10 has colour 1,
    // 10.2 colour 2. The label's scale follows the real value, not the shown one: 999.5 reads 1000
    // at 0.2, while a true 1000 shrinks to 0.14. Above seven digits the text turns to exponent
    // form.
    const Case cases[] = {
        {1, "1", 0, 0.2f},
        {5, "5", 0, 0.2f},
        {5.5f, "6", 1, 0.2f},
        {10, "10", 1, 0.2f},
        {10.2f, "11", 2, 0.2f},
        {40, "40", 3, 0.2f},
        {80.5f, "81", 5, 0.2f},
        {320, "320", 6, 0.2f},
        {640, "640", 7, 0.2f},
        {641, "641", 8, 0.2f},
        {999.5f, "1000", 8, 0.2f},
        {1000, "1000", 8, 0.14f},
        {9999.5f, "10000", 8, 0.14f},
        {10000, "10000", 8, 0.12f},
        {9999999, "9999999", 8, 0.12f},
        {12345678, "1.234568E+07", 8, 0.12f},
    };
    Ball* ball = PlainBall(2, 100000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearth);
        ball->SetHearth(c.hearth);
        EXPECT_EQ(ball->Label->Text(), c.text);
        EXPECT_EQ(ball->Picture->GetColor(), GameColor::GAME_COLOR[static_cast<size_t>(c.color)]);
        EXPECT_FLOAT_EQ(ball->Label->GetTransform()->LocalScale().x, c.scale);
        EXPECT_EQ(Ball::ColorIndex(c.hearth), c.color);
    }
}

TEST_F(Balls, ABallOfZeroOrOneHitPointShowsOne) {
    // Zero and negative hit points are raised to 1, so a ball is never created already dead.
    for (int hearth : {0, 1, -3}) {
        Ball* ball = PlainBall(1, hearth);
        EXPECT_EQ(ball->OrigilHearth, 1);
        EXPECT_EQ(ball->Label->Text(), "1");
        EXPECT_FALSE(ball->GetGameObject()->IsDestroying());
    }
}

TEST_F(Balls, SizeSetsTheWorldRadius) {
    for (int size = 0; size < 4; ++size) {
        Ball* ball = PlainBall(size, 3);
        const float expected =
            std::array{0.14f, 0.2f, 0.3f, 0.44f}[static_cast<size_t>(size)] * field->HorzExtent;
        // The drawn radius and the collider's must agree, or hits would not match what is seen.
        // Both scale with the field: size 2 is 0.3 of its half width.
        EXPECT_NEAR(ball->WorldRadius(), expected, 1e-5f);
        EXPECT_NEAR(ball->CircleCollider->WorldRadius(), expected, 1e-5f);
    }
}

TEST_F(Balls, OnlyDamageStartsTheHitPulse) {
    Ball* ball = PlainBall(2, 10);
    EXPECT_FALSE(ball->Pulsing()) << "a new ball does not pulse";
    ball->Bleed(1);
    EXPECT_TRUE(ball->Pulsing());
    // Two frames catch the pulse while it is still swollen; six more are enough for it to finish.
    Frames(2);
    EXPECT_GT(ball->GetTransform()->LocalScale().x, ball->BallScale().x) << "swells";
    Frames(6);
    EXPECT_FALSE(ball->Pulsing());
    EXPECT_FLOAT_EQ(ball->GetTransform()->LocalScale().x, ball->BallScale().x) << "and settles back";
    Frames(1);
    Frames(1);
    // Hits cut a pulse short and start a new one from the ball's own size.
    ball->Bleed(1);
    Frames(1);
    // This hit lands one frame into the previous pulse. Were the swollen size taken as the start,
    // the ball would settle too large.
    ball->Bleed(1);
    Frames(10);
    EXPECT_FLOAT_EQ(ball->GetTransform()->LocalScale().x, ball->BallScale().x);
}

TEST_F(Balls, HitsCountOnlyWhilePlaying) {
    Ball* ball = PlainBall(1, 10);
    // The same ball takes the hit in every status, so a single one getting through would leave 6
    // instead of 10.
    for (Game_Status status : {START, WAIT, GAMEOVER, PAUSE}) {
        pc->GameStatus = status;
        ball->Bleed(4);
        EXPECT_FLOAT_EQ(ball->Hearth, 10.f) << status;
    }
    pc->GameStatus = PLAYING;
    ball->Bleed(4);
    EXPECT_FLOAT_EQ(ball->Hearth, 6.f);
    EXPECT_GE(EffectCount<BloodEffect>(), 1u) << "the hit bleeds";
    Frames(1);
    EXPECT_EQ(Played(), std::vector<std::string>{DATA_RESOURCES::AUDIO::BALL_BREAK2});
}

TEST_F(Balls, OnFrameGameAtTheEdges) {
    Ball* ball = PlainBall(2, 5);
    const float h = field->HorzExtent, r = ball->WorldRadius();
    struct Case {
        float x;
        bool on;
    };
    // The limit lies where the ball's edge just touches the field's side from outside, and it
    // counts as off. The nearest float inside it already counts as on.
    const Case cases[] = {
        {0, true},
        {h + r, false},
        {std::nextafter(h + r, 0.f), true},
        {-(h + r), false},
        {std::nextafter(-(h + r), 0.f), true},
        {h + r + 1, false},
    };
    for (const Case& c : cases) {
        ball->GetTransform()->SetPosition({c.x, 1, 0});
        EXPECT_EQ(ball->OnFrameGame(), c.on) << c.x;
    }
}

TEST_F(Balls, ABallBelowTheWorldIsSplitDownToCoins) {
    Ball* ball = PlainBall(2, 3, {0, -31, 0});
    // Without gravity the ball stays where it was put, so its position alone causes the split.
    ball->Body->SetGravityScale(0);
    Frames(5);
    EXPECT_TRUE(field->Balls.empty());
    // Size 2 breaks into two of size 1 and then four of size 0, each of which leaves a coin. That
    // makes 1 + 2 + 4 = 7 balls counted as shot.
    EXPECT_EQ(field->Coins.size(), 4u);
    EXPECT_EQ(Record().NumBallShoot, 7);
}

TEST_F(Balls, PauseFreezesAndResumeRestoresTheBall) {
    Ball* ball = PlainBall(1, 5, {0, 2, 0});
    Frames(10);
    ball->Body->SetVelocity({1.5f, 2.f});
    Frames(1);
    // Read after a further frame, so it is the velocity the body really has when the pause begins,
    // gravity included.
    const Vec2 v = ball->Body->Velocity();
    const Vec3 at = ball->GetTransform()->Position();
    ball->Pause();
    ball->Pause();  // a second pause keeps what the first one saved
    EXPECT_TRUE(ball->CircleCollider->IsTrigger());
    EXPECT_EQ(ball->Body->GravityScale(), 0.f);
    Frames(30);
    const Vec3 still = ball->GetTransform()->Position();
    EXPECT_FLOAT_EQ(still.x, at.x);
    EXPECT_FLOAT_EQ(still.y, at.y);
    ball->Resume();
    EXPECT_FALSE(ball->CircleCollider->IsTrigger());
    EXPECT_FLOAT_EQ(ball->Body->GravityScale(), 0.7f);
    EXPECT_EQ(ball->Body->Velocity(), v);
    EXPECT_FLOAT_EQ(ball->GetTransform()->LocalRotation(), 0.f) << "the spin is rewound";
    Frames(30);
    EXPECT_FLOAT_EQ(ball->GetTransform()->LocalRotation(), 0.f) << "and stays stopped";
    EXPECT_FALSE(ball->Body->IsKinematic());
    EXPECT_GT(ball->GetTransform()->Position().x, at.x) << "moves on with its velocity";
}

TEST_F(Balls, PausedEntrySlidePlaysOnAfterResume) {
    field->SpawnBall(3, 4, 1);
    Ball* ball = field->Balls.back().Get();
    // Ten frames leave the ball in the middle of its slide.
    Frames(10);
    ball->Pause();
    const float x = ball->GetTransform()->Position().x;
    Frames(60);
    EXPECT_FLOAT_EQ(ball->GetTransform()->Position().x, x);
    EXPECT_TRUE(ball->CircleCollider->IsTrigger());
    ball->Resume();
    // Resuming restores the state from before the pause instead of simply making the ball solid,
    // which would let it collide while still entering.
    EXPECT_TRUE(ball->CircleCollider->IsTrigger()) << "still entering";
    Frames(60);
    EXPECT_FALSE(ball->CircleCollider->IsTrigger()) << "the slide ended and released it";
}

TEST_F(Balls, DestroyBallFadesThenRemoves) {
    Ball* ball = PlainBall(1, 5);
    // Turns false when the ball is destroyed, whereas the raw pointer would dangle.
    Ref<Ball> ref(ball);
    ball->DestroyBall();
    Frames(9);
    ASSERT_TRUE(ref);
    const float a = ball->Picture->Alpha();
    EXPECT_GT(a, 0.f);
    EXPECT_LT(a, 1.f);
    // The number fades together with the picture, and only its alpha changes.
    EXPECT_FLOAT_EQ(ball->Label->GetColor().a, a);
    EXPECT_EQ(ball->Label->GetColor().r, 1.f);
    Frames(12);
    EXPECT_FALSE(ref) << "gone once the fade ends";
}

TEST_F(Balls, BounceKicksOnlyWhilePlaying) {
    // A size-1 ball dropped onto the ground from just above it.
    const float groundTop = field->Ground->Bounds().yMax();
    Ball* ball = PlainBall(1, 5, {0, groundTop + 0.8f, 0});
    float peak = -100;
    bool rose = false;
    int dust = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        dust = std::max(dust, static_cast<int>(EffectCount<DustEffect>()));
        if (ball->Body->Velocity().y > 0) rose = true;
        // Heights count only once the ball has moved upwards, so the drop itself cannot pass for
        // the peak.
        if (rose) peak = std::max(peak, ball->GetTransform()->Position().y);
    }
    EXPECT_TRUE(rose);
    EXPECT_GT(peak - groundTop, 3.f) << "kicked well up";
    EXPECT_GE(dust, 1) << "dust where it landed";

    pc->GameStatus = WAIT;
    Ball* quiet = PlainBall(1, 5, {1, groundTop + 0.8f, 0});
    bool kicked = false;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        // A speed of up to 1 is tolerated as the plain rebound of the physics; a kick would be
        // faster.
        if (quiet->Body->Velocity().y > 1) kicked = true;
    }
    EXPECT_FALSE(kicked) << "no bounce kick outside PLAYING";
}

}  // namespace
}  // namespace qv::test
