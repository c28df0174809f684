// The letters minigame: the letter box's icons and events, the per-frame check of the two parts, the
// skip that fills the boxes, and the binding blocks.
#include "minigames/tokens/letters_minigame.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "widgets/panel.h"

namespace Tovik {

// ---- CLetterItem --------------------------------------------------------------------------------------

CLetterItem::CLetterItem() = default;
CLetterItem::~CLetterItem() = default;

// ---- CLetterItemBox -----------------------------------------------------------------------------------

CLetterItemBox::CLetterItemBox() = default;
CLetterItemBox::~CLetterItemBox() = default;

// Item boxes report a letter as inserted before it lands, so this tells a letter still on its way
// from one at rest. An empty box gives false.
bool CLetterItemBox::HoldsFlyingItem() const
{
    std::shared_ptr<CItem> item = GetInsertedItem();
    return item && item->IsFlying();
}

// The click is swallowed during a flight, base handling included. An empty box, or one whose
// letter has landed, behaves as a plain item box.
void CLetterItemBox::HandleMouseClick(int32_t kind, const vec2* position)
{
    if (!HoldsFlyingItem())
        CItemBox::HandleMouseClick(kind, position);
}

// During a flight nothing is added to the set, so the box asks for no gestures and agrees with the
// click handling above.
void CLetterItemBox::GetExpectedGestures(std::set<int>& gestures)
{
    if (!HoldsFlyingItem())
        CItemBox::GetExpectedGestures(gestures);
}

// Although const, this has side effects: it rewrites the letter's icon and, through the mutable
// reference, the display panel. They happen before the base answers, so a refused letter is
// changed too. Items that are not letters go straight to the base test.
bool CLetterItemBox::CanInsertItem(const std::shared_ptr<CItem>& item) const
{
    if (std::shared_ptr<CLetterItem> letter = CastByClassDescriptor<CLetterItem>(item)) {
        // Only the icon depends on the kind of box; the display panel is given the letter's first
        // texture for both kinds.
        letter->m_IconImage = m_SpecialBox ? letter->m_SecondTextureName : letter->GetTextureName();
        if (std::shared_ptr<CPanel> panel = m_LetterDisplayPanel.Lock())
            panel->SetTextureName(letter->GetTextureName());
    }
    return CItemBox::CanInsertItem(item);
}

// The empty-name test matters for a box with no pattern: without it an unnamed letter would equal
// the empty pattern and count as good.
bool CLetterItemBox::HoldsGoodLetter() const
{
    std::shared_ptr<CLetterItem> letter = CastByClassDescriptor<CLetterItem>(GetInsertedItem());
    return letter && !letter->m_SpecialName.empty() && IsGoodLetterName(letter->m_SpecialName);
}

// The box is read after the base call, so the events describe what it holds once the base has
// dealt with the item. A good letter fires two events, the good one first; any other letter fires
// only the second.
void CLetterItemBox::UseOnObject(const std::shared_ptr<CHierarchyObject>& item)
{
    CItemBox::UseOnObject(item);
    if (!CastByClassDescriptor<CLetterItem>(GetInsertedItem()))
        return;
    if (HoldsGoodLetter())
        FireEvent("OnGoodItemInsertedAndFlightFinished");
    FireEvent("OnItemInsertedToBoxWithOtherObject");
}

// Same sequence as UseOnObject, but the closing event is the one for an empty box. Keep the two
// methods in step when the events change.
void CLetterItemBox::ItemReturnedToMap()
{
    CItemBox::ItemReturnedToMap();
    if (!CastByClassDescriptor<CLetterItem>(GetInsertedItem()))
        return;
    if (HoldsGoodLetter())
        FireEvent("OnGoodItemInsertedAndFlightFinished");
    FireEvent("OnItemInsertedToEmptyBox");
}

// ---- CLettersMinigame ---------------------------------------------------------------------------------

CLettersMinigame::CLettersMinigame() = default;
CLettersMinigame::~CLettersMinigame() = default;

void CLettersMinigame::DetachAll()
{
    m_letters.clear();
    m_boxes.clear();
    CBaseMinigame::DetachAll();
}

// Clearing first lets a repeated call start from empty lists. The entries are weak, so each later
// loop has to lock them and skip those that are gone.
void CLettersMinigame::InitGame()
{
    m_letters.clear();
    m_boxes.clear();
    CollectInMapOfClass(*this, m_letters);
    CollectInMapOfClass(*this, m_boxes);
}

// One comparison sets both kinds at once: with special false, normal boxes get input and special
// ones lose it; with true it is the reverse.
void CLettersMinigame::OpenBoxes(bool special)
{
    for (const std::weak_ptr<CLetterItemBox>& entry : m_boxes)
        if (std::shared_ptr<CLetterItemBox> box = entry.lock())
            box->SetInputEnabled(box->m_SpecialBox == special);
}

void CLettersMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    OpenBoxes(false);
}

// Compares object identity, not names, so two letters with the same "Special Name" are told apart.
// Pass a live letter: a null one would match an empty box.
bool CLettersMinigame::IsLetterInAnyBox(const std::shared_ptr<CLetterItem>& letter) const
{
    for (const std::weak_ptr<CLetterItemBox>& entry : m_boxes)
        if (std::shared_ptr<CLetterItemBox> box = entry.lock(); box && box->GetInsertedItem() == letter)
            return true;
    return false;
}

// Two conditions must hold. Each living letter must sit in some box of either kind, and each box
// of the current part that names a letter must hold it. With three letters and two boxed, the
// first loop already gives false.
bool CLettersMinigame::IsPartComplete() const
{
    for (const std::weak_ptr<CLetterItem>& entry : m_letters)
        if (std::shared_ptr<CLetterItem> letter = entry.lock(); letter && !IsLetterInAnyBox(letter))
            return false;
    bool complete = true;
    for (const std::weak_ptr<CLetterItemBox>& entry : m_boxes) {
        std::shared_ptr<CLetterItemBox> box = entry.lock();
        // m_FirstPartCompleted doubles as the kind to test: false selects the normal boxes, true
        // the special ones. A box without a pattern sets no condition of its own.
        if (!box || box->m_SpecialBox != m_FirstPartCompleted || box->m_GoodItemPatternName.empty())
            continue;
        complete = complete && box->HoldsGoodLetter();
    }
    return complete;
}

void CLettersMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<CHierarchy> map = GetOwner();
    if ((map && map->IsEditorMode()) || !IsActive() || m_boxes.empty() || !IsPartComplete())
        return;
    if (m_FirstPartCompleted) {
        FinishGame();
        return;
    }
    // The flag is set before the event fires, and it switches IsPartComplete to the special boxes.
    // Without it the first part would be found complete again on the next frame and the event
    // would repeat. If no special box names a letter and all letters stay boxed, the next active
    // frame finishes the game.
    m_FirstPartCompleted = true;
    OpenBoxes(true);
    FireEvent("OnFirstPartCompleted");
}

// Boxes of both kinds are locked before the base finish runs, whichever part was being played.
void CLettersMinigame::FinishGame()
{
    for (const std::weak_ptr<CLetterItemBox>& entry : m_boxes)
        if (std::shared_ptr<CLetterItemBox> box = entry.lock())
            box->SetInputEnabled(false);
    CBaseMinigame::FinishGame();
}

void CLettersMinigame::SolveOnSkip()
{
    std::vector<std::shared_ptr<CLetterItemBox>> boxes;
    for (const std::weak_ptr<CLetterItemBox>& entry : m_boxes)
        if (std::shared_ptr<CLetterItemBox> box = entry.lock()) {
            // Every box is emptied before any is filled, since fill passes over a box that already
            // holds an item.
            box->m_InsertedItem.Reset();
            boxes.push_back(box);
        }
    std::vector<std::shared_ptr<CLetterItem>> letters;
    // Expired letters stay in the list as null, and fill skips them.
    for (const std::weak_ptr<CLetterItem>& entry : m_letters)
        letters.push_back(entry.lock());
    std::vector<bool> used(letters.size(), false);
    // A letter is used once offered, even when the box refuses it.
    auto fill = [&](bool byName) {
        // Each empty box is offered at most one letter per pass. For boxes wanting A and B and
        // letters B, A, C, the name pass offers A to the first box and B to the second; if both
        // accept, the second pass finds no empty box and C stays out.
        for (const std::shared_ptr<CLetterItemBox>& box : boxes) {
            if (box->GetInsertedItem())
                continue;
            for (size_t i = 0; i < letters.size(); ++i) {
                if (used[i] || !letters[i] ||
                    (byName && letters[i]->m_SpecialName != box->m_GoodItemPatternName))
                    continue;
                used[i] = true;
                box->DoInsertItem(letters[i]);
                break;
            }
        }
    };
    // The order matters: running the pass without names first could use up a letter that a later
    // box asks for.
    fill(true);
    fill(false);
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CLetterItem, 0)
{
    bind.Field("Second Texture Name", &CLetterItem::m_SecondTextureName, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a second texture for this object.");
    bind.Field("Special Name", &CLetterItem::m_SpecialName);
}

TOVIK_IMPLEMENT_CLASS(CLetterItemBox, 0)
{
    bind.Field("Special Box", &CLetterItemBox::m_SpecialBox);
    bind.Field("Display Panel", &CLetterItemBox::m_LetterDisplayPanel);
    // These names must match the strings fired in UseOnObject and ItemReturnedToMap.
    for (const char* event : {"OnGoodItemInsertedAndFlightFinished", "OnItemInsertedToEmptyBox",
                              "OnItemInsertedToBoxWithOtherObject"})
        bind.EventSlot(event).Values(&MakeActionClassList);
}

TOVIK_IMPLEMENT_CLASS(CLettersMinigame, 0)
{
    bind.Field("First part completed", &CLettersMinigame::m_FirstPartCompleted, FIELD_EDITOR_1);
    bind.EventSlot("OnFirstPartCompleted").Values(&MakeActionClassList);
}

} // namespace Tovik
