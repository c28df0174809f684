// The symbol sequence objects: the wiring of the symbols, the hint locator that follows the symbol to press
// next, the press rules of the two twins (a hidden mistake in the first, an instant reset in the second),
// the checks of saved values on load, and the bindings.
#include "minigames/memory/sequence_object.h"

#include "game/items/inventory.h"
#include "game/scene/comment.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/field_arrays.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Tovik {

namespace SequenceObjectGame {

constexpr char kOnClick[] = "OnClick";
// Wire connects to this name and both classes bind their handler under it; the two uses have to
// agree for a press to arrive.
constexpr char kOnSymbolPressed[] = "OnSymbolPressed";
constexpr char kHintText[] = "Hint text";

// Connects the symbol's click to the object once (a loaded symbol carries the connection already).
void Wire(CGameObject& object, reference_ptr<CWidget>& symbol)
{
    if (std::shared_ptr<CWidget> widget = symbol.Lock())
        widget->ConnectTriggerOnce(kOnClick, object.GetSelf(), kOnSymbolPressed);
}

// Onto the hint target when it resolves, else onto the symbol given (when there is one), else nowhere.
void Place(CGameObject& object, reference_ptr<CHierarchyObject2D>& target, reference_ptr<CWidget>* symbol)
{
    if (std::shared_ptr<CHierarchyObject2D> at = target.Lock()) {
        object.SetWorldPosition(at->GetWorldPosition());
        return;
    }
    if (std::shared_ptr<CWidget> widget = symbol ? symbol->Lock() : nullptr)
        object.SetWorldPosition(widget->GetWorldPosition());
}

// A left click at (0, 0) on the symbol, which raises its click and so presses it.
void Click(reference_ptr<CWidget>* symbol)
{
    // Going through the widget, not straight to OnSymbolPressed, makes the symbol the sender of
    // the event, which the handler compares with the symbol it expects.
    if (std::shared_ptr<CWidget> widget = symbol ? symbol->Lock() : nullptr) {
        const vec2 origin{0.0f, 0.0f};
        widget->HandleMouseClick(CWidget::kClickLeft, &origin);
    }
}

bool HintFont(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts)
{
    // False hands the field on to the base class; true means the hint's font has been added and
    // the base is not asked.
    if (fieldName != kHintText)
        return false;
    fonts.push_back("BlackBar" + CHierarchyObject::GetContentTypeSuffix(contentPart));
    return true;
}

void HintFontUsage(const std::string& hintText, std::vector<FontUsageRecord>& records)
{
    std::string font;
    if (CComment::GetMinorCommentFontName(font))
        records.emplace_back(font, hintText);
}

// The three events of both objects, in the group "Events".
template <class T> void BindSequenceEvents(ClassBinder<T>& bind)
{
    // These names have to match the strings given to FireEvent in the press and reset code.
    bind.EventSlot("OnSequenceSolved").Values(&MakeActionClassList);
    bind.EventSlot("OnCorrectSymbolPressed").Values(&MakeActionClassList);
    bind.EventSlot("OnSequenceReset").Values(&MakeActionClassList);
}

} // namespace SequenceObjectGame

// ---- CSequenceObject -----------------------------------------------------------------------------------

CSequenceObject::CSequenceObject() = default;
CSequenceObject::~CSequenceObject() = default;

bool CSequenceObject::CollectFontNames(const std::string& fieldName, int contentPart,
                                       std::vector<std::string>& fonts, std::string& extraCharacters)
{
    return SequenceObjectGame::HintFont(fieldName, contentPart, fonts) ||
           CGameObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CSequenceObject::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CGameObject::CollectFontUsage(records);
    SequenceObjectGame::HintFontUsage(m_HintText, records);
}

// Code that needs the length of the sequence asks here, not m_SymbolCount, which keeps its raw
// value: 0 gives 1, 14 gives 10.
int CSequenceObject::SymbolCount() const
{
    return std::clamp(m_SymbolCount, 1, kSymbolSlots);
}

void CSequenceObject::PostLoad()
{
    CGameObject::PostLoad();
    if (m_SymbolCount != SymbolCount())
        TOVIK_LOG(this, LOG_ERROR, "CSequenceObject::PostLoad",
                  "%s: \"Symbol count\" %d lies outside the %d symbol slots; %d of them are used",
                  GetFullName().c_str(), int(m_SymbolCount), kSymbolSlots, SymbolCount());
    // A solved sequence is left out because it rightly stands one past its end: after 4 of 4
    // symbols the saved value is 4.
    if (!m_Resolved && (m_CurrentSymbol < 0 || m_CurrentSymbol >= SymbolCount())) {
        TOVIK_LOG(this, LOG_WARNING, "CSequenceObject::PostLoad",
                  "%s: saved \"current_symbol\" %d lies outside the sequence of %d symbols; restarting at 0",
                  GetFullName().c_str(), int(m_CurrentSymbol), SymbolCount());
        m_CurrentSymbol = 0;
        // The hidden mistake belonged to the attempt thrown away; kept, it would spoil the new one
        // at its last press.
        m_Failed = false;
    }
    // All ten slots are wired, not just the counted ones, so pressing a symbol in a slot past the
    // count is judged as well, and is a mistake if another symbol is expected.
    for (reference_ptr<CWidget>& symbol : m_Symbols)
        SequenceObjectGame::Wire(*this, symbol);
    PlaceHintLocator(SymbolCount());
}

// The existing argument is the number of slots that may be stood on. With the index outside them
// and no hint target, the object stays where it is.
void CSequenceObject::PlaceHintLocator(int existing)
{
    const bool inside = m_CurrentSymbol >= 0 && m_CurrentSymbol < existing;
    SequenceObjectGame::Place(*this, m_HintTarget, inside ? &m_Symbols[size_t(m_CurrentSymbol)] : nullptr);
}

// Counts the press first and judges it afterwards, so m_CurrentSymbol is the number of presses
// made when it is compared with the count. Refused presses return before that and change nothing.
void CSequenceObject::OnSymbolPressed(const SEventCallInfo& info)
{
    if (m_Resolved || GetNoInput() || CBaseMinigame::IsUnderGameRefusingInput(*this))
        return;
    // With an item selected in the inventory, a click on a symbol is no press and costs no
    // mistake.
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        inventory && inventory->GetSelectedItem())
        return;
    const int count = SymbolCount();
    std::shared_ptr<CWidget> expected = m_CurrentSymbol >= 0 && m_CurrentSymbol < kSymbolSlots
                                            ? m_Symbols[size_t(m_CurrentSymbol)].Lock()
                                            : nullptr;
    // An empty slot matches nothing. The null test also keeps a missing sender from being equal to
    // a missing symbol.
    const bool match = expected && expected == info.sender;
    ++m_CurrentSymbol;
    if (match) {
        FireEvent("OnCorrectSymbolPressed");
        if (m_CurrentSymbol == count) {
            // Reached when the last press is right but an earlier one was not. With 3 symbols and
            // the second press wrong, the presses lead to 1, then 2 with m_Failed set, then 3, and
            // the sequence starts over instead of being solved.
            if (m_Failed) {
                m_CurrentSymbol = 0;
                m_Failed = false;
                FireEvent("OnSequenceReset");
            } else {
                // Set before the event, so that its handlers find the sequence solved.
                // m_CurrentSymbol stays at the count.
                m_Resolved = true;
                FireEvent("OnSequenceSolved");
            }
        }
    } else if (m_ResetAfterMistake || m_CurrentSymbol >= count) {
        // A mistake at the last press ends here even when mistakes are hidden, as no later press
        // is left to reveal it: with 3 symbols the third press gives 3 >= 3.
        m_CurrentSymbol = 0;
        m_Failed = false;
        FireEvent("OnSequenceReset");
    } else {
        // The mistake stays hidden until the last press.
        FireEvent("OnCorrectSymbolPressed");
        m_Failed = true;
    }
    // The expected symbol and the solved state may both have changed, so the hint system is told
    // and the object moves after the press is fully judged.
    NotifyHintSystem();
    PlaceHintLocator(kSymbolSlots);
}

// Starts over on request, whatever "Reset After Mistake" says, and fires the event even when no
// symbol has been pressed yet. A solved sequence stays solved.
void CSequenceObject::ResetSequence()
{
    if (m_Resolved || !IsActive())
        return;
    m_CurrentSymbol = 0;
    m_Failed = false;
    FireEvent("OnSequenceReset");
}

void CSequenceObject::UseItemOrClick(const std::shared_ptr<CItem>& item)
{
    CGameObject::UseItemOrClick(item);
    // The press comes back through OnSymbolPressed, so its refusals hold here too. After solving,
    // the index equals the count and no symbol is clicked.
    if (m_CurrentSymbol >= 0 && m_CurrentSymbol < SymbolCount())
        SequenceObjectGame::Click(&m_Symbols[size_t(m_CurrentSymbol)]);
}

// ---- CSequenceObject2 ----------------------------------------------------------------------------------

CSequenceObject2::CSequenceObject2() = default;
CSequenceObject2::~CSequenceObject2() = default;

bool CSequenceObject2::CollectFontNames(const std::string& fieldName, int contentPart,
                                        std::vector<std::string>& fonts, std::string& extraCharacters)
{
    return SequenceObjectGame::HintFont(fieldName, contentPart, fonts) ||
           CGameObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CSequenceObject2::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CGameObject::CollectFontUsage(records);
    SequenceObjectGame::HintFontUsage(m_HintText, records);
}

void CSequenceObject2::PostLoad()
{
    CGameObject::PostLoad();
    // Zero is excepted so that an empty list loads without a warning, and a solved sequence
    // because it stands at the list's size.
    if (!m_Resolved && m_CurrentSymbol >= m_SymbolList.size() && m_CurrentSymbol != 0) {
        TOVIK_LOG(this, LOG_WARNING, "CSequenceObject2::PostLoad",
                  "%s: saved \"current_symbol\" %u lies outside the %u symbols; restarting at 0",
                  GetFullName().c_str(), unsigned(m_CurrentSymbol), unsigned(m_SymbolList.size()));
        m_CurrentSymbol = 0;
    }
    for (reference_ptr<CWidget>& symbol : m_SymbolList)
        SequenceObjectGame::Wire(*this, symbol);
    PlaceHintLocator();
}

void CSequenceObject2::PlaceHintLocator()
{
    const bool inside = m_CurrentSymbol < m_SymbolList.size();
    // With the index at the end of the list, null is passed and only a hint target can still move
    // the object.
    SequenceObjectGame::Place(*this, m_HintTarget, inside ? &m_SymbolList[m_CurrentSymbol] : nullptr);
}

void CSequenceObject2::OnSymbolPressed(const SEventCallInfo& info)
{
    if (m_Resolved || GetNoInput() || m_SymbolList.empty() || CBaseMinigame::IsUnderGameRefusingInput(*this))
        return;
    std::shared_ptr<CWidget> expected =
        m_CurrentSymbol < m_SymbolList.size() ? m_SymbolList[m_CurrentSymbol].Lock() : nullptr;
    // A list entry that does not resolve cannot be matched, so a press made while it is expected
    // resets the sequence.
    if (expected && expected == info.sender) {
        ++m_CurrentSymbol;
        FireEvent("OnCorrectSymbolPressed");
        // The index has already moved on: in a list of 3 the third right press makes it 3 and
        // solves the sequence.
        if (m_CurrentSymbol == m_SymbolList.size()) {
            m_Resolved = true;
            FireEvent("OnSequenceSolved");
        }
    } else {
        // The wrong press is not taken as the first of a new attempt. For A, B, C, pressing A and
        // then A again leaves the index at 0, and A has to be pressed once more.
        m_CurrentSymbol = 0;
        FireEvent("OnSequenceReset");
    }
    NotifyHintSystem();
    PlaceHintLocator();
}

void CSequenceObject2::UseItemOrClick(const std::shared_ptr<CItem>& item)
{
    CGameObject::UseItemOrClick(item);
    // Once the sequence is solved the index equals the list's size, so only the base's action
    // remains.
    if (m_CurrentSymbol < m_SymbolList.size())
        SequenceObjectGame::Click(&m_SymbolList[m_CurrentSymbol]);
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSequenceObject, 0)
{
    // Binds the fixed slots as an array of fields; "Symbol count" below tells how many of them
    // make up the sequence.
    BindFieldArray(bind, &CSequenceObject::m_Symbols, "", "Symbol ", 0);
    bind.Field("Symbol count", &CSequenceObject::m_SymbolCount);
    bind.Field("Reset After Mistake", &CSequenceObject::m_ResetAfterMistake);
    bind.Field("current_symbol", &CSequenceObject::m_CurrentSymbol, FIELD_EDITOR_1);
    bind.Field("resolved", &CSequenceObject::m_Resolved, FIELD_EDITOR_1);
    // Bound so that a mistake still hidden at a save is not forgotten on load; PostLoad clears it
    // only together with a bad index.
    bind.Field("Failed", &CSequenceObject::m_Failed, FIELD_EDITOR_1);
    bind.Field("Can show hint", &CSequenceObject::m_CanShowHint);
    // HintFont compares field names with this constant, so the bound name and the font lookup stay
    // in step.
    bind.Field(SequenceObjectGame::kHintText, &CSequenceObject::m_HintText, FIELD_TEXT);
    bind.Field("Hint target", &CSequenceObject::m_HintTarget);
    SequenceObjectGame::BindSequenceEvents(bind);
    bind.Function(MakeFunctionDef(SequenceObjectGame::kOnSymbolPressed, &CSequenceObject::OnSymbolPressed));
    // Lets the hint be unlocked by name; from then on HasHintAction answers true until the
    // sequence is solved.
    bind.Function(MakeFunctionDef("SetCanShowHint", &CSequenceObject::SetCanShowHint));
    bind.Function(MakeFunctionDef("ResetSequence", &CSequenceObject::ResetSequence));
}

TOVIK_IMPLEMENT_CLASS(CSequenceObject2, 0)
{
    // The list's own size is the length of the sequence, so no separate count is bound.
    bind.Field("symbols", &CSequenceObject2::m_SymbolList);
    bind.Field("current_symbol", &CSequenceObject2::m_CurrentSymbol);
    bind.Field("resolved", &CSequenceObject2::m_Resolved);
    bind.Field("Can show hint", &CSequenceObject2::m_CanShowHint);
    // A plain string, unlike the first kind's, which the hint shows as a comment's text key all the same.
    bind.Field(SequenceObjectGame::kHintText, &CSequenceObject2::m_HintText).ReadAsTextKey();
    bind.Field("Hint target", &CSequenceObject2::m_HintTarget);
    SequenceObjectGame::BindSequenceEvents(bind);
    bind.Function(MakeFunctionDef(SequenceObjectGame::kOnSymbolPressed, &CSequenceObject2::OnSymbolPressed));
    bind.Function(MakeFunctionDef("SetCanShowHint", &CSequenceObject2::SetCanShowHint));
}

} // namespace Tovik
