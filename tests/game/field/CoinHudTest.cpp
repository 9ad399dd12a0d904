// Coins (collection by the cannon, once each, in any status, the floating text) and the HUD's numbers.
#include "FieldFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/effects/TextCoin.h"

namespace qv::test {
namespace {

// Checks how coins are dropped and collected, and what the HUD makes of the run's numbers. A coin
// is spawned by the field and taken in a physics step when a trigger with the cannon's tag
// overlaps it; that credits the saved balance and the run's own count, removes it from the field's
// list and raises a floating text. The HUD tests call the setters directly and compare labels,
// score and saved record. Survival mode has to be set before the HUD is given its level or opened,
// because both calls read it.
class Coins : public FieldFixture {
protected:
    /// A kinematic trigger tagged "canon", as the cannon's collider is.
    GameObject* Cannon(Vec2 at, Vec2 size) {
        GameObject* go = GameObject::Create("Canon");
        go->SetTag(Tags::CANON);
        go->SetLayer(Layers::CANON);
        go->GetTransform()->SetPosition({at.x, at.y, 0});
        // A kinematic body stays where it is placed, so neither gravity nor the coin can move it
        // away.
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }
    std::vector<TextCoin*> Texts() { return Engine::Current().FindObjectsOfType<TextCoin>(); }
};

TEST_F(Coins, ACoinSpringsOutAndSettlesOnTheGround) {
    field->SpawnCoin({0, 1, 0});
    ASSERT_EQ(field->Coins.size(), 1u);
    Coin* coin = field->Coins.back().Get();
    EXPECT_EQ(coin->Value(), Record().CoinDrop());
    EXPECT_NEAR(coin->WorldSize(), field->HorzExtent / 18, 1e-6f);
    EXPECT_NEAR(coin->CircleCollider->WorldRadius(), field->HorzExtent / 18, 1e-6f);
    const float groundTop = field->Ground->Bounds().yMax();
    Frames(240);
    const Vec3 p = coin->GetTransform()->Position();
    // The centre comes to rest one radius above the ground.
    EXPECT_NEAR(p.y, groundTop + coin->WorldSize(), 0.03f) << "rests on the ground";
    EXPECT_LT(coin->Body->Velocity().Length(), 0.05f) << "and has settled";
    EXPECT_LT(std::fabs(p.x), field->HorzExtent);
}

TEST_F(Coins, TwoCoinsTouchedInOneStepCreditBothOnce) {
    Record().Coin = 10;
    pc->CurrentCoin = 0;
    field->SpawnCoin({-0.1f, 0, 0});
    field->SpawnCoin({0.1f, 0, 0});
    // Taken now because both coins are gone from the list after the next frame.
    const int value = field->Coins[0]->Value();
    // Two overlapping cannon colliders made in the same frame: each coin meets both in one step.
    Cannon({0, 0}, {2, 2});
    Cannon({0.05f, 0}, {2, 2});
    Frames(1);
    // Each coin overlaps two colliders in this step. Paying per contact instead of per coin would
    // give four times the value.
    EXPECT_EQ(Record().Coin, 10 + 2 * value);
    EXPECT_EQ(pc->CurrentCoin, 2 * value);
    EXPECT_TRUE(field->Coins.empty());
    EXPECT_EQ(Texts().size(), 2u);
    // A further frame shows that no late contact pays a second time.
    Frames(1);
    EXPECT_EQ(Record().Coin, 10 + 2 * value);
    int heard = 0;
    for (const std::string& clip : Played()) heard += clip == DATA_RESOURCES::AUDIO::COIN_COLLECT;
    EXPECT_GE(heard, 1);
}

TEST_F(Coins, CollectedWhateverTheStatus) {
    for (Game_Status status : {WAIT, GAMEOVER, START}) {
        SCOPED_TRACE(status);
        pc->GameStatus = status;
        const int before = Record().Coin;
        field->SpawnCoin({0, 0, 0});
        const int value = field->Coins.back()->Value();
        // Eight units wide, so the coin stays within reach even while it springs sideways.
        GameObject* cannon = Cannon({0, 0}, {8, 2});
        Frames(5);
        EXPECT_EQ(Record().Coin, before + value);
        EXPECT_TRUE(field->Coins.empty());
        // The old cannon must be gone before the next coin appears, or the next case would not be
        // testing its own.
        Destroy(cannon);
        Frames(1);
    }
}

TEST_F(Coins, OtherTagsAreIgnored) {
    field->SpawnCoin({0, 0, 0});
    GameObject* other = Cannon({0, 0}, {8, 2});
    // Everything but the tag matches a real cannon, layer included, so the tag alone decides the
    // pickup.
    other->SetTag(Tags::GROUND);
    Frames(5);
    EXPECT_EQ(field->Coins.size(), 1u);
    EXPECT_EQ(Record().Coin, 0);
}

TEST_F(Coins, FloatingTextShowsTheValueBlinksAndRises) {
    GameObject* go = Instantiate(Engine::Current().LoadPrefab(DATA_RESOURCES::PREFAB::TEXT_COIN));
    TextCoin* text = go->GetComponent<TextCoin>();
    ASSERT_NE(text, nullptr);
    Ref<TextCoin> ref(text);
    text->StartEffect(3, {1, 2, 0}, 0.2f, 0.4f);
    EXPECT_EQ(text->Label->Text(), "$3");
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 0.4f);
    // Starts at the right end of its wobble, 1 + 0.2, and then swings between 0.8 and 1.2.
    EXPECT_FLOAT_EQ(go->GetTransform()->Position().x, 1.2f);
    EXPECT_FALSE(text->Red());
    int toggles = 0;
    bool red = false;
    float top = 2;
    for (int i = 0; i < 100 && ref; ++i) {
        Frames(1);
        // The text may be destroyed within the frame just run, so it is checked again before it is
        // touched.
        if (!ref) break;
        if (text->Red() != red) {
            red = text->Red();
            ++toggles;
            EXPECT_EQ(text->Label->GetColor(), red ? Color::Red() : Color::White());
        }
        const Vec3 p = go->GetTransform()->Position();
        EXPECT_GE(p.x, 0.8f - 1e-4f);
        EXPECT_LE(p.x, 1.2f + 1e-4f);
        top = std::max(top, p.y);
    }
    EXPECT_GE(toggles, 2) << "blinks at each end of the wobble";
    Frames(30);
    EXPECT_FALSE(ref) << "gone after its rise";
    // The rise is eight times the wobble width: 2 + 8 * 0.2 = 3.6. The top is tracked along the
    // way because the object no longer exists here.
    EXPECT_NEAR(top, 2 + 8 * 0.2f, 0.05f);
}

class Hud : public FieldFixture {};

TEST_F(Hud, LevelLabelsAndProgressPercent) {
    ui->SetLevel(0);
    EXPECT_EQ(ui->TextCurrentLevel->GetText(), "Lv 1");
    EXPECT_EQ(ui->TextNextLevel->GetText(), "2");
    ui->SetLevel(13);
    EXPECT_EQ(ui->TextCurrentLevel->GetText(), "Lv 14");
    EXPECT_EQ(ui->TextNextLevel->GetText(), "15");
    EXPECT_EQ(Record().CurrentLevel, 13);

    ui->SetNumberOfBallToSpawn(28);
    struct Case {
        int ball, percent;
    };
    // The ball in play counts as done and the fraction is dropped: index 1 of 28 gives 200 / 28 =
    // 7.14, shown as 7. Index 27 would give 100 but is held at 99, as are indexes beyond the
    // total.
    for (const Case& c :
         {Case{0, 3}, Case{1, 7}, Case{13, 50}, Case{26, 96}, Case{27, 99}, Case{28, 99}, Case{40, 99}}) {
        ui->UpdateProgress(c.ball);
        EXPECT_EQ(ui->Score, c.percent) << c.ball;
        EXPECT_EQ(ui->TextScore->GetText(), std::to_string(c.percent) + "%");
    }
    ui->SetNumberOfBallToSpawn(28);
    ui->UpdateProgress(13);
    // The label changes at once, but the bar needs frames to slide to its value.
    Frames(30);
    EXPECT_NEAR(ui->Progress->Value(), 14 * 100.f / 28, 1e-3f) << "the bar slides to the exact share";
}

TEST_F(Hud, PercentStopsAtOneHundred) {
    // Setting the percent directly may reach 100, unlike the ball count, which stops at 99.
    ui->SetPercent(250);
    EXPECT_EQ(ui->TextScore->GetText(), "100%");
    EXPECT_EQ(ui->Score, 100);
    ui->SetPercent(42);
    EXPECT_EQ(ui->TextScore->GetText(), "42%");
}

TEST_F(Hud, ProgressWithoutBallsDoesNothing) {
    ui->SetLevel(0);
    ui->SetPercent(12);
    // The total is the divisor of the share, so with zero the update has to leave the earlier 12
    // percent and the bar alone.
    ui->SetNumberOfBallToSpawn(0);
    ui->UpdateProgress(5);
    Frames(30);
    EXPECT_EQ(ui->Score, 12);
    EXPECT_EQ(ui->TextScore->GetText(), "12%");
    EXPECT_EQ(ui->Progress->Value(), 0.f);
}

TEST_F(Hud, BossProgressTruncatesThePercent) {
    ui->UpdateProgress2(37.9f);
    EXPECT_EQ(ui->Score, 37);
    ui->UpdateProgress2(112.5f);
    EXPECT_EQ(ui->Score, 100);
    Frames(30);
    EXPECT_EQ(ui->Progress->Value(), 100.f);
}

TEST_F(Hud, SurvivalScoreAndBestScore) {
    Record().HighScore = 12345;
    pc->SurvivalMode = true;
    ui->SetLevel(3);
    EXPECT_EQ(ui->Score, 0);
    EXPECT_EQ(ui->TextScore->GetText(), "0");
    EXPECT_EQ(ui->TextHighScore->GetText(), "12.3K");
    EXPECT_EQ(Record().CurrentLevel, 0) << "a survival run leaves the level alone";
    // The first addition stays below the best score of 12,345, the second passes it. The score is
    // written out with commas, the best score in short form.
    ui->AddScore(12000);
    ui->AddScore(400);
    EXPECT_EQ(ui->TextScore->GetText(), "12,400");
    EXPECT_EQ(Record().HighScore, 12400);
    EXPECT_EQ(ui->TextHighScore->GetText(), "12.4K");
}

TEST_F(Hud, OpenShowsTheGroupsOfTheMode) {
    // Whole groups are switched on and off, so the label's parent is asked, not the label.
    auto active = [](Text* t) { return t->GetTransform()->Parent()->GetGameObject()->ActiveSelf(); };
    ui->Open();
    Frames(20);
    EXPECT_TRUE(ui->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(active(ui->TextCurrentLevel.Get()));
    EXPECT_FALSE(active(ui->TextHighScore.Get()));
    EXPECT_TRUE(ui->Progress->GetGameObject()->ActiveSelf());
    pc->SurvivalMode = true;
    // Opened again without closing, so the groups of the other mode must be hidden as well as the
    // right ones shown.
    ui->Open();
    EXPECT_FALSE(active(ui->TextCurrentLevel.Get()));
    EXPECT_TRUE(active(ui->TextHighScore.Get()));
    EXPECT_FALSE(ui->Progress->GetGameObject()->ActiveSelf());
}

TEST_F(Hud, CoinBalanceEachFrame) {
    ui->Open();
    Record().Coin = 1234;
    // The label follows the saved balance during a frame, not at the moment it is assigned.
    Frames(1);
    EXPECT_EQ(ui->TextCoin->GetText(), "1.2K");
    Record().Coin = 999;
    Frames(1);
    EXPECT_EQ(ui->TextCoin->GetText(), "999");
}

}  // namespace
}  // namespace qv::test
