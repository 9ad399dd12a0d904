// The window changing shape: during a run the screen keeps the field's shape (bars around it), so the
// camera, walls, the cannon's reach and the balls agree whichever way the window goes; back at the menu
// the field follows the window.
#include "game/dialogs/DialogTestSupport.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/core/Ball.h"
#include "game/core/FrameGame.h"
#include "game/weapons/Canon.h"

namespace qv::test {
namespace {

class FieldFitTest : public DialogApp {
protected:
    HeadlessPlatform platform{720, 1280};

    /// Frames fed through the headless platform, as the run loop does.
    void PlatformFrames(int n) {
        for (int i = 0; i < n; ++i) {
            app->SetInput(platform.Pump());
            app->Frame(DT);
        }
    }
    /// Everything the player sees of the field lies inside the view, and the view is the field.
    void ExpectFieldAgreesWithTheView() {
        FrameGame* field = Play()->FrameGame.Get();
        const float viewHalfWidth = Camera::Main()->HorizontalExtent();
        // A window's pixels may not hold the field's shape exactly: within one pixel.
        const float pixel = 2 * field->VertExtent / static_cast<float>(Screen::height());
        EXPECT_NEAR(viewHalfWidth, field->HorzExtent, pixel);
        EXPECT_NEAR(field->RightFrame->Bounds().x, field->HorzExtent, 1e-3f);
        EXPECT_NEAR(field->LeftFrame->Bounds().xMax(), -field->HorzExtent, 1e-3f);
        const Rect canon = Play()->Canon->BoxCollider->Bounds();
        EXPECT_GE(canon.x, -viewHalfWidth - 1e-3f);
        EXPECT_LE(canon.xMax(), viewHalfWidth + 1e-3f);
        int seen = 0;
        for (auto& ref : field->Balls) {
            Ball* ball = ref.Live();
            if (!ball || !ball->OnFrameGame()) continue;
            ++seen;
            EXPECT_LE(std::fabs(ball->GetTransform()->Position().x) + ball->WorldRadius(),
                      viewHalfWidth + 0.05f);
        }
        EXPECT_GT(seen, 0) << "balls on the field to look at";
    }
};

TEST_F(FieldFitTest, AMidRunResizeEitherWayKeepsTheFieldInTheView) {
    PlatformFrames(2);
    Play()->StartGame();
    const float built = Play()->FrameGame->HorzExtent;
    // Drive the cannon to the right wall, where a narrower view would cut it off.
    for (int i = 0; i < 60 * 6; ++i) {
        platform.SetPointerSource([](long, InputFrame& in) {
            in.moveAxis = 1;
            in.fireHeld = true;
        });
        PlatformFrames(1);
    }
    ASSERT_EQ(Play()->GameStatus, PLAYING);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{960, 1280}, Case{540, 1260}, Case{1920, 1080}, Case{720, 1280}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        platform.Resize(c.w, c.h);
        PlatformFrames(2);
        if (Play()->GameStatus != PLAYING) break;  // a ball may end the run; what was checked stands
        EXPECT_FLOAT_EQ(Play()->FrameGame->HorzExtent, built);
        ExpectFieldAgreesWithTheView();
    }
}

TEST_F(FieldFitTest, BetweenRunsTheFieldAndTheCannonFollowTheWindow) {
    PlatformFrames(2);
    ASSERT_EQ(Play()->GameStatus, START);
    FrameGame* field = Play()->FrameGame.Get();
    const float canonWidth = Play()->Canon->BoxCollider->Bounds().width;
    ASSERT_NEAR(canonWidth, field->HorzExtent / 4, 1e-4f);
    platform.Resize(960, 1280);  // wider: 3:4
    PlatformFrames(2);
    EXPECT_NEAR(field->HorzExtent, field->VertExtent * 0.75f, 1e-3f);
    EXPECT_NEAR(Camera::Main()->HorizontalExtent(), field->HorzExtent, 1e-3f);
    EXPECT_NEAR(field->RightFrame->Bounds().x, field->HorzExtent, 1e-3f);
    EXPECT_NEAR(Play()->Canon->BoxCollider->Bounds().width, field->HorzExtent / 4, 1e-4f);

    Play()->StartGame();  // the run keeps this shape
    PlatformFrames(2);
    EXPECT_GT(app->GetEngine().LockedAspect(), 0.f);
    platform.Resize(540, 1260);
    PlatformFrames(2);
    EXPECT_NEAR(Camera::Main()->HorizontalExtent(), field->HorzExtent, 1e-3f);
    EXPECT_NEAR(field->HorzExtent, field->VertExtent * 0.75f, 1e-3f);
}

}  // namespace
}  // namespace qv::test
