// The symbol sequence objects played through the real input routing: three symbols tapped in their order
// solve the sequence, the object standing on the symbol to press next; a mistake resets at once or, with
// "Reset After Mistake" cleared, only at the last press; the hint is offered once allowed and until solved,
// and the hint's click presses the next symbol; a save in the middle loads at its step; saved values outside
// the sequence ("Symbol count", "current_symbol") restart it at 0; the list twin resets on any mistake and a
// press on it without symbols does nothing.
#include "../kit/minigame_kit.h"

#include "game/hud/hint_data.h"
#include "game/hud/hint_steps.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "minigames/memory/sequence_object.h"
#include "reflection/delegate.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSequenceSymbols = 323;

std::string SymbolGuid(int n)
{
    return Guid(kSequenceSymbols, n);
}

std::string Logs(int first)
{
    return EventLogs(kSequenceSymbols, first,
                     {"OnCorrectSymbolPressed", "OnSequenceReset", "OnSequenceSolved"});
}

// The list object's symbols B, A.
std::string BThenA()
{
    return Property("symbols", SymbolGuid(11) + "|" + SymbolGuid(10));
}

// Symbols A, B and C and a hint target T; the ten-slot object "Seq" wants A, C, B (its extra fields in
// fields), the list object "Seq2" has the fields in list (no symbols when empty); extra objects beside them.
std::string SequenceSymbolsMap(const std::string& fields = Property("Symbol count", "3"),
                               const std::string& list = "", const std::string& extra = "")
{
    const std::string symbols = Object("A", "CWidget", SymbolGuid(10), SquareAt(200, 300)) +
                                Object("B", "CWidget", SymbolGuid(11), SquareAt(500, 300)) +
                                Object("C", "CWidget", SymbolGuid(12), SquareAt(800, 300)) +
                                Object("T", "CHierarchyObject2D", SymbolGuid(13), SquareAt(500, 600));
    const std::string seq = Property("Symbol 0", SymbolGuid(10)) + Property("Symbol 1", SymbolGuid(12)) +
                            Property("Symbol 2", SymbolGuid(11)) + fields;
    const std::string seq2 = list;
    return Map(Object("Board", "CHierarchyRoot", SymbolGuid(1), "",
                      symbols + extra + Object("Seq", "CSequenceObject", SymbolGuid(2), seq, Logs(30)) +
                          Object("Seq2", "CSequenceObject2", SymbolGuid(3), seq2, Logs(40))));
}

} // namespace

class SequenceObjectTest : public MinigameKit {
protected:
    std::shared_ptr<CSequenceObject> seq;
    std::shared_ptr<CSequenceObject2> seq2;
    std::shared_ptr<CWidget> a, b, c;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(SequenceSymbolsMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        seq = Find<CSequenceObject>("Board.Seq");
        seq2 = Find<CSequenceObject2>("Board.Seq2");
        a = Find<CWidget>("Board.A");
        b = Find<CWidget>("Board.B");
        c = Find<CWidget>("Board.C");
        ASSERT_TRUE(seq && seq2 && a && b && c);
        map->Activate();
        Frame();
        EventLog().clear();
    }
    // The events raised, in order, by their first letters: C(orrect), R(eset), S(olved).
    static std::string Events()
    {
        std::string text;
        for (const std::string& event : RaisedEvents())
            text += event == "OnCorrectSymbolPressed" ? "C" : event == "OnSequenceReset" ? "R" : "S";
        return text;
    }
    std::string Board() const
    {
        return std::to_string(seq->m_CurrentSymbol) + (seq->m_Failed ? "f" : "") +
               (seq->m_Resolved ? "+" : "") + "/" + std::to_string(seq2->m_CurrentSymbol) +
               (seq2->m_Resolved ? "+" : "");
    }
    static bool SameSpot(const std::shared_ptr<CHierarchyObject2D>& x,
                         const std::shared_ptr<CHierarchyObject2D>& y)
    {
        const vec2 p = x->GetWorldPosition(), q = y->GetWorldPosition();
        return p.x == q.x && p.y == q.y;
    }
};

TEST_F(SequenceObjectTest, TheSymbolsTappedInOrderSolveItWithTheObjectOnTheNextSymbol)
{
    EXPECT_TRUE(SameSpot(seq, a));
    Tap(a);
    EXPECT_TRUE(SameSpot(seq, c));
    Tap(c);
    EXPECT_TRUE(SameSpot(seq, b));
    Tap(b);
    EXPECT_EQ(Board().substr(0, 2), "3+");
    EXPECT_TRUE(SameSpot(seq, b)); // solved: it stays on the last symbol's place
    Tap(a);                        // ignored once solved
    seq->ResetSequence();
    EXPECT_EQ(Board().substr(0, 2), "3+");
    EXPECT_EQ(Events().substr(0, 4), "CCCS");
}

TEST_F(SequenceObjectTest, AMistakeResetsAtOnceOrWhenHiddenAtTheLastPress)
{
    struct Case {
        const char* resetAfterMistake;
        std::vector<std::string> taps;
        const char* events;
        const char* board;
    };
    const Case cases[] = {
        {"0", {"A", "B", "B"}, "CCCR", "0"}, // correct, wrong (hidden), correct: reset at the last press
        {"1", {"A", "B"}, "CR", "0"},
        {"0", {"A", "C", "A"}, "CCR", "0"}, // a wrong last press always resets
        {"0", {"B"}, "C", "1f"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.resetAfterMistake << " " << k.events);
        Open(SequenceSymbolsMap(Property("Symbol count", "3") +
                                Property("Reset After Mistake", k.resetAfterMistake)));
        for (const std::string& name : k.taps)
            Tap(Find<CWidget>("Board." + name));
        EXPECT_EQ(Events(), k.events);
        EXPECT_EQ(Board().substr(0, Board().find('/')), k.board);
    }
}

TEST_F(SequenceObjectTest, TheHintIsOfferedOnceAllowedUntilSolvedAndItsClickPressesTheNextSymbol)
{
    EXPECT_FALSE(seq->HasHintAction());
    seq->SetCanShowHint();
    EXPECT_TRUE(seq->HasHintAction());
    for (int press = 0; press < 3; ++press) {
        SHintData record;
        record.kind = SHintData::Click;
        record.target = seq; // as the hint search names it, a game object
        EXPECT_TRUE(CGameProjectHints::PerformHintStep(record));
    }
    EXPECT_TRUE(seq->m_Resolved);
    EXPECT_FALSE(seq->HasHintAction());
    EXPECT_EQ(Raised("OnSequenceSolved"), 1);
}

TEST_F(SequenceObjectTest, WithAHintTargetTheObjectStandsThereAfterEveryPress)
{
    Open(SequenceSymbolsMap(Property("Symbol count", "3") + Property("Hint target", SymbolGuid(13))));
    const auto target = Find<CHierarchyObject2D>("Board.T");
    EXPECT_TRUE(SameSpot(seq, target));
    Tap(a);
    EXPECT_TRUE(SameSpot(seq, target));
}

TEST_F(SequenceObjectTest, ASaveInTheMiddleLoadsAtItsStepAndPlaysOn)
{
    Tap(a);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Board(), "1/0");
    Tap(c);
    Tap(b);
    EXPECT_EQ(Board(), "3+/0");
    EXPECT_EQ(Events(), "CCS"); // a loaded symbol answers once, not twice
}

TEST_F(SequenceObjectTest, SavedValuesOutsideTheSequenceRestartItAtZero)
{
    struct Case {
        const char* count;
        const char* current;
        bool solvable;
    };
    const Case cases[] = {
        {"3", "-1", true},
        {"3", "3", true},
        {"3", "99", true},
        // Ten slots at most, seven of them empty here: the sequence can never be finished, but no press
        // reaches past the slots.
        {"12", "11", false},
        {"-4", "0", true}, // taken as one symbol
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.count << " " << k.current);
        Open(SequenceSymbolsMap(Property("Symbol count", k.count) + Property("current_symbol", k.current),
                                BThenA() + Property("current_symbol", "7")));
        EXPECT_EQ(seq->m_CurrentSymbol, 0);
        EXPECT_EQ(seq2->m_CurrentSymbol, 0u);
        EXPECT_GE(seq->SymbolCount(), 1);
        EXPECT_LE(seq->SymbolCount(), CSequenceObject::kSymbolSlots);
        for (int round = 0; round < 4; ++round)
            for (const auto& symbol : {a, c, b})
                Tap(symbol);
        EXPECT_EQ(seq->m_Resolved, k.solvable);
        EXPECT_GE(seq->m_CurrentSymbol, 0);
        EXPECT_LE(seq->m_CurrentSymbol, CSequenceObject::kSymbolSlots);
    }
}

TEST_F(SequenceObjectTest, TheListTwinResetsOnAnyMistakeAndIsSolvedByItsList)
{
    Open(SequenceSymbolsMap(Property("Symbol count", "3"), BThenA()));
    Tap(b);
    EXPECT_EQ(Board().substr(Board().find('/')), "/1");
    Tap(b); // wrong (A was due): at once back to the start
    EXPECT_EQ(Board().substr(Board().find('/')), "/0");
    Tap(b);
    Tap(a);
    EXPECT_EQ(Board().substr(Board().find('/')), "/2+");
    EXPECT_TRUE(SameSpot(seq2, a)); // past the end it stays where it stood
}

TEST_F(SequenceObjectTest, AnItemInHandStopsThePressesOfTheTenSlotObjectOnly)
{
    Open(SequenceSymbolsMap(Property("Symbol count", "3"), Property("symbols", SymbolGuid(10)),
                            Object("Inventory", "CInventory", SymbolGuid(20), "") +
                                Object("Key", "CItem", SymbolGuid(21), "")));
    auto inventory = Find<CInventory>("Board.Inventory");
    auto key = Find<CItem>("Board.Key");
    ASSERT_TRUE(inventory && key);
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    inventory->SetSelectedItem(key);
    const vec2 origin{0.0f, 0.0f};
    a->HandleMouseClick(CWidget::kClickLeft, &origin); // the press a tap with the key in hand makes
    EXPECT_EQ(Board(), "0/1+");
    EXPECT_EQ(Events(), "CS"); // the list twin's alone
    inventory->SetSelectedItem(nullptr);
    a->HandleMouseClick(CWidget::kClickLeft, &origin);
    EXPECT_EQ(Board(), "1/1+");
}

TEST_F(SequenceObjectTest, APressOnTheListTwinWithoutSymbolsDoesNothing)
{
    Open(SequenceSymbolsMap(Property("Symbol count", "3"), Property("Hint text", "LOOK")));
    EventLog().clear();
    ASSERT_TRUE(seq2->m_SymbolList.empty());
    SEventCallInfo info;
    info.sender = a;
    seq2->OnSymbolPressed(info);
    EXPECT_EQ(seq2->m_CurrentSymbol, 0u);
    EXPECT_FALSE(seq2->m_Resolved);
    EXPECT_EQ(Raised("OnSequenceReset"), 0);
    std::shared_ptr<CGameObject> object = seq2;
    object->UseItemOrClick(nullptr);
    EXPECT_EQ(seq2->GetHintText(), "LOOK");
}

} // namespace MinigameTest
