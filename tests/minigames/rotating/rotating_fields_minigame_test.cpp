// The rotating fields minigame played through the engine's real input routing: taps on the lock buttons
// turn their fields (content wiring: each button's "OnClick" calls its field's "StartRotation"), the check
// button finishes the game once every field rests on its correct picture, a skip finishes it, a pause keeps
// the board, a save in the middle loads into the same board with the buttons released, and a field whose
// pictures cannot be drawn ends its turn at once instead of keeping its button locked.
#include "rotating_board.h"

#include "gfx/gfx_image_2d.h"
#include "minigames/rotating/rotating_fields_minigame.h"
#include "support/log_counter.h"
#include "widgets/button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kFields = 55;

std::string FieldGuid(int n)
{
    return Guid(kFields, n);
}

// Two fields, each under the game with its lock button below it, and the check button.
std::string FieldsMap()
{
    auto field = [](const std::string& name, int id, int x, const char* start, const char* correct) {
        return Object(name, "CRotatingField", FieldGuid(id),
                      SquareAt(x, 100) + Property("Start texture number", start) +
                          Property("Correct texture number", correct) +
                          Property("Button to lock", FieldGuid(id + 1))) +
               Object(name + "Button", "CLockButton", FieldGuid(id + 1), SquareAt(x, 300),
                      OnClickCalls(FieldGuid(id + 2), FieldGuid(id), "StartRotation"));
    };
    const std::string game =
        Object("Game", "CRotatingFieldsMinigame", FieldGuid(2),
               Property("Width", "800") + Property("Height", "600") + Property("Speed multiplier", "4") +
                   Property("Check Button", FieldGuid(30)),
               field("A", 10, 100, "1", "0") + field("B", 20, 300, "0", "1") +
                   Object("Check", "CButton", FieldGuid(30), SquareAt(500, 300),
                          OnClickCalls(FieldGuid(31), FieldGuid(2), "CheckSolution")) +
                   EventLogs(kFields, 3, {"OnFinished", "OnSkipped", "OnWrongSolution"}));
    return Map(Object("Board", "CHierarchyRoot", FieldGuid(1), "", game));
}

} // namespace

class RotatingFieldsTest : public MinigameKit {
protected:
    std::shared_ptr<CRotatingFieldsMinigame> game;
    std::shared_ptr<CRotatingField> a, b;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(FieldsMap());
    }
    // Loads the map, gives the fields their pictures when they have none and starts the game.
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CRotatingFieldsMinigame>("Board.Game");
        a = Field("A");
        b = Field("B");
        ASSERT_TRUE(game && a && b);
        if (a->m_Textures.empty())
            a->m_Textures = {"a0.png", "a1.png", "a2.png"};
        if (b->m_Textures.empty())
            b->m_Textures = {"b0.png", "b1.png"};
        Start(game);
    }
    std::shared_ptr<CRotatingField> Field(const std::string& name)
    {
        return Find<CRotatingField>("Board.Game." + name);
    }
    std::shared_ptr<CLockButton> Button(const std::string& field)
    {
        return Find<CLockButton>("Board.Game." + field + "Button");
    }
    void UntilIdle()
    {
        MinigameKit::UntilIdle([this] { return !a->IsTurning() && !b->IsTurning(); });
    }
    std::shared_ptr<CButton> CheckButton() { return Find<CButton>("Board.Game.Check"); }
    // The pictures the fields rest on.
    std::string Board() const
    {
        return std::to_string(a->m_StartTextureNumber) + " " + std::to_string(b->m_StartTextureNumber);
    }
};

TEST_F(RotatingFieldsTest, TapsOnTheButtonsTurnTheFieldsAndTheCheckFinishesTheSolvedBoard)
{
    Tap(Button("B"));
    EXPECT_TRUE(b->IsTurning());
    EXPECT_TRUE(Button("B")->GetNoInput());
    Tap(Button("B")); // the locked button takes no input: one turn only
    UntilIdle();
    EXPECT_EQ(b->m_StartTextureNumber, 1u);
    EXPECT_FALSE(Button("B")->GetNoInput());

    Tap(CheckButton()); // A still shows a wrong picture
    EXPECT_EQ(Raised("OnWrongSolution"), 1);
    EXPECT_FALSE(game->IsFinished());

    Tap(Button("A"));
    UntilIdle();
    EXPECT_EQ(a->m_StartTextureNumber, 2u);
    Tap(Button("A"));
    Tap(CheckButton()); // A still turns onto its correct picture: not yet
    EXPECT_EQ(Raised("OnWrongSolution"), 2);
    UntilIdle();
    EXPECT_EQ(a->m_StartTextureNumber, 0u); // past the last picture back to the first
    Tap(CheckButton());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    // A finished game turns nothing more.
    Tap(Button("B"));
    EXPECT_FALSE(b->IsTurning());
}

TEST_F(RotatingFieldsTest, ASkipDuringATurnPutsEveryFieldOnItsCorrectPictureAndFinishes)
{
    Tap(Button("A"));
    ASSERT_TRUE(a->IsTurning());
    ExpectSolvedAfterSkip(game, [this] {
        return a->m_StartTextureNumber == a->m_CorrectTextureNumber &&
               b->m_StartTextureNumber == b->m_CorrectTextureNumber;
    });
    for (const auto& field : {a, b}) {
        EXPECT_FALSE(field->IsTurning());
        EXPECT_EQ(field->m_StartTextureNumber, field->m_CorrectTextureNumber);
        ASSERT_TRUE(field->GetCurrentImage() && field->GetNextImage());
        EXPECT_EQ(field->GetCurrentImage()->GetTextureName(),
                  field->m_Textures[field->m_CorrectTextureNumber]);
        EXPECT_EQ(field->GetNextImage()->GetTextureName(), field->m_Textures[field->m_CorrectTextureNumber]);
    }
}

TEST_F(RotatingFieldsTest, APauseAndAResumeKeepTheBoard)
{
    Tap(Button("B"));
    UntilIdle();
    game->PauseGame();
    Tap(Button("A")); // a paused game turns nothing
    EXPECT_FALSE(a->IsTurning());
    game->StartGame();
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(a->m_StartTextureNumber, 1u);
    EXPECT_EQ(b->m_StartTextureNumber, 1u);
    Tap(Button("A"));
    EXPECT_TRUE(a->IsTurning());
}

TEST_F(RotatingFieldsTest, ASaveInTheMiddleLoadsIntoTheSameBoardWithItsButtonsReleased)
{
    Tap(Button("A"));
    UntilIdle();
    Tap(Button("B")); // saved while B turns: its button is locked in the saved map
    ASSERT_TRUE(Button("B")->GetNoInput());
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(game->m_LoadedFromSave);
    EXPECT_EQ(Board(), "2 0");
    EXPECT_EQ(a->m_Textures.size(), 3u);
    EXPECT_FALSE(b->IsTurning());
    EXPECT_FALSE(Button("B")->GetNoInput());
    // The loaded board plays on to its end.
    Tap(Button("A"));
    UntilIdle();
    Tap(Button("B"));
    UntilIdle();
    Tap(CheckButton());
    EXPECT_TRUE(game->IsFinished());
}

// A field whose current or next picture cannot be drawn would turn forever with its button locked: the
// turn ends at once, the button takes input again, and the bad value is logged once.
TEST_F(RotatingFieldsTest, ATurnThatCannotBeDrawnEndsAtOnceAndIsLoggedOnce)
{
    struct Case {
        const char* what;
        std::vector<std::string> textures;
        uint32_t start;
    } cases[] = {
        {"start past the end", {"a0.png", "a1.png", "a2.png"}, 3},
        {"no pictures", {}, 0},
        {"empty current name", {"a0.png", "", "a2.png"}, 1},
        {"empty next name", {"a0.png", "", "a2.png"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = std::static_pointer_cast<CRotatingField>(
            map->CreateObjectByClassName(std::string("Bad") + c.what[0], "CRotatingField", game));
        ASSERT_TRUE(field);
        field->m_Textures = c.textures;
        field->m_StartTextureNumber = c.start;
        field->m_ButtonToLock = Button("A");
        ErrorLogCounter errors("CRotatingField::Update");
        for (int turn = 0; turn < 2; ++turn) {
            field->StartRotation();
            EXPECT_TRUE(Button("A")->GetNoInput());
            Frame();
            EXPECT_FALSE(field->IsTurning());
            EXPECT_FALSE(Button("A")->GetNoInput());
            EXPECT_EQ(field->m_StartTextureNumber, c.start);
        }
        EXPECT_EQ(errors.errors(), 1);
        field->DetachAll();
    }
}

} // namespace MinigameTest
