// The chapel minigame played through the real input routing: four heads on two statues (moved parents), mixed
// on the first start, put back by clicks that take a head into the cursor and put it on another head's place
// (that head taken in turn) or back onto its own, to "OnFinished" once; drags on a touch screen; a missing
// head that comes back when the scene says it was inserted; the skip; the scramble's limits; the easy mode;
// the old name of a field; the designer's own connections kept; pause and resume and a save in the middle.
#include "../kit/minigame_kit.h"

#include "effects/particle_effect.h"
#include "game/scene/logic_object.h"
#include "input/input_service.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/tiles/chapel_minigame.h"
#include "reflection/trigger.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kChapel = 314;
constexpr int kHead = 60;

struct SChapelOptions {
    bool missing = false;       // head D holds an active game object
    bool canShuffleKey = true;  // "Can Shuffle Key Element"
    bool idiot = false;         // "Idiot mode"
    int heads = 4;              // A, B, C, D
    std::string hidden = "";    // the heads whose own "Visible" is off
    std::string gameExtra = ""; // more fields of the game
};

// Two statues under a game at (100, 60) in a frame at (50, 40), the second statue 150 lower; two heads on
// each, 100 apart. Head A carries the designer's own connection: a press hides the marker.
std::string ChapelMap(const SChapelOptions& o = {})
{
    const char* names[] = {"A", "B", "C", "D"};
    std::string statues[2];
    for (int i = 0; i < o.heads; ++i) {
        std::string fields = Property("Position", std::to_string(100 * (i % 2)) + ":0") +
                             Property("Width", std::to_string(kHead)) +
                             Property("Height", std::to_string(kHead)) +
                             Property("Texture Name", std::string("head_") + names[i] + ".png");
        if (i == 0)
            fields +=
                "<TRIGGERS><TRIGGER name=\"OnMouseLeftButtonDown\" connections=\"1\"><FUNCTION empty=\"0\" "
                "FunID=\"void CWidget::Hide()\" GUID=\"" +
                Guid(kChapel, 5) + "\"/></TRIGGER></TRIGGERS>";
        if (o.hidden.find(names[i]) != std::string::npos)
            fields += Property("Visible", "0");
        std::string inside;
        if (i == 3 && o.missing)
            inside =
                Object("Socket", "CGameObject", Guid(kChapel, 40),
                       Property("Width", std::to_string(kHead)) + Property("Height", std::to_string(kHead)));
        statues[i / 2] +=
            Object(std::string("Head") + names[i], "CMinigameObject", Guid(kChapel, 30 + i), fields, inside);
    }
    std::string gameFields = Property("Position", "100:60") + Property("Width", "400") +
                             Property("Height", "300") + Property("Insert head action", Guid(kChapel, 70)) +
                             Property("Can Shuffle Key Element", o.canShuffleKey ? "1" : "0") +
                             Property("Idiot mode", o.idiot ? "1" : "0") + o.gameExtra;
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kChapel, 1), "",
        Object(
            "Frame", "CWidget", Guid(kChapel, 2), Property("Position", "50:40"),
            Object("Marker", "CWidget", Guid(kChapel, 5), "") +
                Object("Spark", "CParticleEffect2D", Guid(kChapel, 6), "") +
                Object("InsertAction", "CCustomAction", Guid(kChapel, 70), "",
                       EventLogs(kChapel, 71, {"OnTrigger"})) +
                Object("Game", "CChapelMinigame", Guid(kChapel, 3), gameFields,
                       EventLogs(kChapel, 10, {"OnFinished", "OnSkipped", "OnHeadPick", "OnHeadInsert"}) +
                           Object("Statue1", "CWidget", Guid(kChapel, 20),
                                  Property("Position", "0:0") + Property("No Input", "1"), statues[0]) +
                           Object("Statue2", "CWidget", Guid(kChapel, 21),
                                  Property("Position", "0:150") + Property("No Input", "1"), statues[1])))));
}

// Where head i belongs on the screen (its top left corner).
vec2 Home(int i)
{
    return vec2{150.0f + 100.0f * float(i % 2), 100.0f + 150.0f * float(i / 2)};
}

} // namespace

class ChapelTest : public MinigameKit {
protected:
    std::shared_ptr<CChapelMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(ChapelMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CChapelMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CMinigameObject> Head(const std::string& name) const
    {
        for (const char* statue : {"Statue1", "Statue2"})
            if (auto head = Find<CMinigameObject>(std::string("Board.Frame.Game.") + statue + ".Head" + name))
                return head;
        return nullptr;
    }
    // Which head stands at each home, "-" for none: "BADC".
    std::string Text() const
    {
        std::string text;
        for (int i = 0; i < 4; ++i) {
            char at = '-';
            for (const char* name : {"A", "B", "C", "D"})
                if (auto head = Head(name); head && Near(head->GetWorldPosition(), Home(i)))
                    at = name[0];
            text += at;
        }
        return text;
    }
    void Settle()
    {
        UntilIdle([this] { return game->GetForwarderCount() == 0; });
        Frames(32); // no two clicks on one spot make a double click
    }
    void Click(const std::shared_ptr<CMinigameObject>& head)
    {
        Tap(ScreenPositionOf(head));
        Frame();
        Settle();
    }
    // Puts every head home by clicks: one out of place is taken, then each click puts the held head on its
    // own place, taking the one that stood there, until the held head's place is the one it was taken from.
    static bool Near(const vec2& a, const vec2& b)
    {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    }
    std::shared_ptr<CHeadElement> OutOfPlace() const
    {
        for (const auto& head : game->GetHeads())
            if (!head->IsInPlace())
                return head;
        return nullptr;
    }
    // The rounds (each ends with a head put into the place it was taken from) and the heads put down.
    int rounds = 0, placements = 0;
    void SolveByClicks()
    {
        for (int round = 0; round < 8 && !game->IsFinished(); ++round) {
            std::shared_ptr<CHeadElement> out = OutOfPlace();
            ASSERT_TRUE(out);
            Click(out->GetWidget());
            ++rounds;
            for (int step = 0; step < 6 && game->GetHeldHead(); ++step) {
                const vec2 home = game->GetHeldHead()->GetSavedPosition();
                std::shared_ptr<CMinigameObject> there;
                for (const auto& head : game->GetHeads())
                    if (Near(head->GetWidget()->GetWorldPosition(), home))
                        there = head->GetWidget();
                ASSERT_TRUE(there);
                Click(there);
                ++placements;
            }
            ASSERT_FALSE(game->GetHeldHead());
        }
        Frames(2);
    }
};

TEST_F(ChapelTest, TheMixedHeadsArePutBackByClicksToOneFinish)
{
    ASSERT_NE(Text(), "ABCD") << "the first start mixes the heads";
    SolveByClicks();
    EXPECT_EQ(Text(), "ABCD");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("OnHeadPick"), placements) << "each head put on another's place takes that one";
    EXPECT_EQ(Raised("OnHeadInsert"), rounds) << "raised when a head goes into the place it was taken from";
    EXPECT_EQ(Raised("OnTrigger"), placements) << "every head put down runs the insert action";
    for (const char* name : {"A", "B", "C", "D"})
        EXPECT_TRUE(Head(name)->GetNoInput()) << name << ": a finished chapel takes no more clicks";
}

TEST_F(ChapelTest, AHeadTakenIsShownInTheCursorAndAClickOnItsOwnPlacePutsItBack)
{
    auto a = Head("A");
    const vec2 at = a->GetWorldPosition();
    Click(a);
    EXPECT_EQ(game->GetHeldHead()->GetWidget(), a);
    EXPECT_TRUE(a->IsTextureEmpty()) << "its picture is in the cursor";
    EXPECT_TRUE(game->HasGrabCursor());
    Click(a);
    EXPECT_FALSE(game->GetHeldHead());
    EXPECT_EQ(a->GetTextureName(), "head_A.png");
    EXPECT_TRUE(Near(a->GetWorldPosition(), at));
    EXPECT_FALSE(game->HasGrabCursor());
    EXPECT_EQ(Raised("OnHeadInsert"), 1);
}

TEST_F(ChapelTest, APauseGivesBackTheHeldHead)
{
    Click(Head("B"));
    ASSERT_TRUE(game->GetHeldHead());
    game->PauseGame();
    EXPECT_FALSE(game->GetHeldHead());
    EXPECT_EQ(Head("B")->GetTextureName(), "head_B.png");
    EXPECT_FALSE(game->IsClickHold());
}

TEST_F(ChapelTest, ASkipWalksEveryHeadHomeAndFinishes)
{
    Click(Head("C")); // held when the skip comes: it goes back first
    ExpectSolvedAfterSkip(game, [this] { return Text() == "ABCD"; });
}

TEST_F(ChapelTest, ASkipWhoseWalksAreEndedAtOnceFinishesAtOnce)
{
    // As the fast-forward solves it: the skip, then every walk ended.
    game->SkipGame();
    game->FinishFlight();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Text(), "ABCD");
}

TEST_F(ChapelTest, AMissingHeadKeepsTheGameFromFinishingUntilTheSceneInsertsIt)
{
    Open(ChapelMap({.missing = true}));
    auto d = Head("D");
    EXPECT_TRUE(d->IsTextureEmpty()) << "a missing head shows no picture";
    game->SkipGame();
    Frames(int(1.2f / kStep));
    EXPECT_EQ(Text(), "ABCD");
    EXPECT_FALSE(game->IsFinished()) << "the skip does not insert a missing head";
    game->HeadInserted();
    EXPECT_TRUE(d->IsTextureEmpty()) << "its object is still active";
    auto socket = Find<CGameObject>("Board.Frame.Game.Statue2.HeadD.Socket");
    socket->Hide(); // the item used on it
    game->HeadInserted();
    EXPECT_EQ(d->GetTextureName(), "head_D.png");
    EXPECT_TRUE(socket->GetNoInput());
    Frames(2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(ChapelTest, TheScrambleLeavesMissingAndHiddenHeadsAloneWhenAskedAndNeverDrawsForEver)
{
    struct SCase {
        const char* what;
        SChapelOptions options;
        std::string unmoved; // heads that must stay home
    } cases[] = {
        {"a missing and a hidden head stay", {.missing = true, .canShuffleKey = false, .hidden = "C"}, "CD"},
        {"one head is not shuffled", {.heads = 1}, "A"},
        {"with one head that may move nothing is exchanged, and no draw runs for ever",
         {.missing = true, .canShuffleKey = false, .hidden = "BC"},
         "ABCD"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(ChapelMap(c.options));
        for (char name : c.unmoved) {
            const int i = name - 'A';
            EXPECT_TRUE(Near(Head(std::string(1, name))->GetWorldPosition(), Home(i))) << name;
        }
    }
}

TEST_F(ChapelTest, AHeadIsInPlaceWithinFiveOfItsOwnPlace)
{
    auto a = Head("A");
    auto head = game->GetHeads().front();
    ASSERT_EQ(head->GetWidget(), a);
    struct SCase {
        float dx;
        bool inPlace;
    } cases[] = {{0.0f, true}, {4.9f, true}, {5.0f, false}, {-6.0f, false}};
    for (const SCase& c : cases) {
        a->SetWorldPosition(vec2{a->GetSavedPosition().x + c.dx, a->GetSavedPosition().y});
        EXPECT_EQ(head->IsInPlace(), c.inPlace) << c.dx;
    }
}

TEST_F(ChapelTest, InEasyModeAHeadPutHomeIsLockedUntilTheNextStart)
{
    Open(ChapelMap({.idiot = true}));
    std::shared_ptr<CHeadElement> out = OutOfPlace();
    ASSERT_TRUE(out);
    Click(out->GetWidget());
    const vec2 home = out->GetSavedPosition();
    for (const auto& head : game->GetHeads())
        if (Near(head->GetWidget()->GetWorldPosition(), home)) {
            Click(head->GetWidget());
            break;
        }
    EXPECT_TRUE(out->GetWidget()->GetNoInput()) << "home, it is locked";
    game->PauseGame();
    game->StartGame();
    EXPECT_FALSE(out->GetWidget()->GetNoInput());
}

TEST_F(ChapelTest, TheOldNameOfTheMissingHeadEffectLoadsIntoItsField)
{
    struct SCase {
        const char* name;
        bool loads;
    } cases[] = {{"head inserted Particle Effect", true},
                 {"Head inserted Particle Effect", false},
                 {"x_head inserted Particle Effect", false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(ChapelMap({.gameExtra = Property(c.name, Guid(kChapel, 6))}));
        EXPECT_EQ(bool(game->m_MissingHeadInsertedParticleEffect.Lock()), c.loads);
    }
}

TEST_F(ChapelTest, OnATouchScreenAHeadDraggedOntoAnotherTradesPlacesWithIt)
{
    std::shared_ptr<IInput> input = TovikMinigamesObjectsLibrary::GetCore()->GetInput();
    const uint32_t mode = input->GetInputMode();
    input->SetInputMode(INPUT_MODE_DEVELOPER_TOUCH);
    Open(ChapelMap());
    ASSERT_TRUE(game->IsTouchMode());
    auto a = Head("A"), b = Head("B");
    const vec2 atA = a->GetWorldPosition(), atB = b->GetWorldPosition();
    Drag(ScreenPositionOf(a), ScreenPositionOf(b));
    Frame();
    Settle();
    EXPECT_TRUE(Near(a->GetWorldPosition(), atB));
    EXPECT_TRUE(Near(b->GetWorldPosition(), atA));
    EXPECT_EQ(Raised("OnHeadPick"), 1);
    EXPECT_EQ(Raised("OnHeadInsert"), 1);
    // Dropped on no head, it flies back.
    Drag(ScreenPositionOf(a), vec2{900.0f, 700.0f});
    Frame();
    Settle();
    EXPECT_TRUE(Near(a->GetWorldPosition(), atB));
    input->SetInputMode(mode);
}

TEST_F(ChapelTest, PauseAndResumeAndASaveInTheMiddleKeepTheHeadsTheirPlacesAndTheDesignersConnection)
{
    auto connections = [this] {
        auto trigger = Head("A")->GetTrigger("OnMouseLeftButtonDown");
        return trigger ? int(trigger->GetConnectionCount()) : 0;
    };
    const std::string mixed = Text();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Text(), mixed) << "a start after a pause does not mix again";
    EXPECT_EQ(connections(), 2) << "the designer's and the game's";
    ExpectBoardSurvivesSaveAndLoad([this] { return Text(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(connections(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(Head(std::string(1, char('A' + i)))->GetSavedPosition(), Home(i)))
            << "each keeps its own place";
    SolveByClicks();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_FALSE(Find<CWidget>("Board.Frame.Marker")->IsVisible()) << "the designer's action ran";
}

} // namespace MinigameTest
