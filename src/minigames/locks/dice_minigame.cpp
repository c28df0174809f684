// The dice minigame: the die's click and face, the link's check, the game's per-frame test, finish and skip,
// and the binding blocks.
#include "minigames/locks/dice_minigame.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"

#include <algorithm>
#include <utility>

namespace Tovik {

// ---- CDiceObject --------------------------------------------------------------------------------------

CDiceObject::CDiceObject() = default;
CDiceObject::~CDiceObject() = default;

// With no textures, or a value past the list, the picture already on the panel stays; a caller
// that wants a blank instead clears the name first, as PostLoad does.
void CDiceObject::ShowFace()
{
    if (m_DiceValue < m_DiceTextures.size())
        SetTextureName(m_DiceTextures[m_DiceValue]);
}

void CDiceObject::PostLoad()
{
    CPanel::PostLoad();
    // A value off the die's faces shows no face and could still make up a link's sum.
    const auto faces = int32_t(std::min<size_t>(m_DiceTextures.size(), size_t(INT32_MAX)));
    // Both values get the same range check, and an empty texture list skips it because there is no
    // range to check against. The cap at INT32_MAX keeps the signed argument from turning
    // negative: 3000000000 is passed as 2147483647.
    for (auto [field, value] :
         {std::pair{"Dice value", &m_DiceValue}, std::pair{"Dice value to show on skip", &m_DiceValueOnSkip}})
        if (!m_DiceTextures.empty() && *value >= m_DiceTextures.size())
            *value = uint32_t(KeepFieldWrapped(*this, "CDiceObject::PostLoad", field,
                                               int32_t(std::min<uint32_t>(*value, INT32_MAX)), faces));
    // Cleared first because ShowFace does nothing without a valid face, which would leave an
    // earlier texture name showing.
    SetTextureName(std::string());
    ShowFace();
}

// Runs for a change of any field, since a shorter texture list can strand both values. With six
// textures 5 stays and 6 becomes 0; with none, both become 0, whereas PostLoad leaves them alone.
void CDiceObject::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    const size_t faces = m_DiceTextures.size();
    if (m_DiceValue >= faces)
        m_DiceValue = 0;
    if (m_DiceValueOnSkip >= faces)
        m_DiceValueOnSkip = 0;
    ShowFace();
}

void CDiceObject::HandleMouseClick(int32_t kind, const vec2* position)
{
    // The panel's own click handling comes before the lock test, so a locked die still gets it and
    // only its face stays put.
    CPanel::HandleMouseClick(kind, position);
    if ((kind != kClickLeft && kind != kClickTouch) || m_LockedDice)
        return;
    // Stepping before the comparison gives the wrap: with six faces 5 becomes 6, then 0. No link
    // is told; the game's Update reads the new value when it next checks the links.
    ++m_DiceValue;
    if (m_DiceValue >= m_DiceTextures.size())
        m_DiceValue = 0;
    ShowFace();
}

void CDiceObject::HandleGestureEnd(SGestureEventRecord* record)
{
    CPanel::HandleGestureEnd(record);
    if (record && record->kind == GESTURE_PRESS && record->id == GESTURE_PRESS) {
        const vec2 at{record->x, record->y};
        // Going through the click handler puts taps under the same "Locked dice" test as mouse
        // clicks.
        HandleMouseClick(kClickTouch, &at);
    }
}

// ---- CDiceLink ----------------------------------------------------------------------------------------

CDiceLink::CDiceLink() = default;
CDiceLink::~CDiceLink() = default;

void CDiceLink::PostLoad()
{
    CPanel::PostLoad();
    // CheckLink sets no picture when a die does not resolve, so this clearing is what leaves such
    // a link blank.
    SetTextureName(std::string());
    CheckLink();
}

bool CDiceLink::CheckLink()
{
    std::shared_ptr<CDiceObject> first = m_FirstDice.Lock();
    std::shared_ptr<CDiceObject> second = m_SecondDice.Lock();
    if (!first || !second)
        return false;
    // The values are zero-based positions in "Dice Textures", so the first and last of six faces
    // add up to 0 + 5 = 5. The 64-bit sum cannot wrap: in 32 bits 4294967295 + 1 would become 0
    // and match a sum of 0.
    const bool good = uint64_t(first->m_DiceValue) + second->m_DiceValue == m_DiceSum;
    SetTextureName(good ? m_GoodTexture : m_BadTexture);
    return good;
}

// ---- CDiceMinigame ------------------------------------------------------------------------------------

CDiceMinigame::CDiceMinigame() = default;
CDiceMinigame::~CDiceMinigame() = default;

void CDiceMinigame::InitGame()
{
    // Both lists are emptied first so that a second call does not collect the same widgets twice.
    // They hold weak pointers, so each use has to lock an entry before touching it.
    m_links.clear();
    CollectInMapOfClass(*this, m_links);
    m_dice.clear();
    CollectInMapOfClass(*this, m_dice);
}

void CDiceMinigame::CheckStartingBoard()
{
    if (IsFinished())
        return;
    std::shared_ptr<CDiceLink> first;
    for (const std::weak_ptr<CDiceLink>& entry : m_links)
        if (std::shared_ptr<CDiceLink> link = entry.lock()) {
            // One link that is not good settles that the board is unsolved, so the rest need no
            // look. Only the first link is kept, to give the warning a widget to name.
            if (!link->CheckLink())
                return;
            if (!first)
                first = link;
        }
    if (first)
        WarnStartsSolved(*first, "CDiceMinigame::CheckStartingBoard", "Dice sum",
                         "is what the dice show already, as every link's is");
}

void CDiceMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    // The test for no links matters because allGood starts out true: without it an empty board
    // would finish on its first active frame.
    if ((map && map->IsEditorMode()) || !IsActive() || m_links.empty())
        return;
    bool allGood = true;
    for (const std::weak_ptr<CDiceLink>& entry : m_links)
        if (std::shared_ptr<CDiceLink> link = entry.lock())
            allGood = link->CheckLink() && allGood; // every link updates its picture
    if (allGood)
        FinishGame();
}

// Both the win in Update and SolveOnSkip end here, so either way the dice stop taking input before
// the framework's finish runs. That covers every collected die still alive, including one that no
// link uses.
void CDiceMinigame::FinishGame()
{
    for (const std::weak_ptr<CDiceObject>& entry : m_dice)
        if (std::shared_ptr<CDiceObject> die = entry.lock())
            die->SetNoInput(true);
    CBaseMinigame::FinishGame();
}

void CDiceMinigame::SolveOnSkip()
{
    for (const std::weak_ptr<CDiceObject>& entry : m_dice)
        if (std::shared_ptr<CDiceObject> die = entry.lock()) {
            // Locked dice are set too, as the lock only stops clicks. The links are checked after
            // all dice have changed, so that their pictures show the final sums.
            die->m_DiceValue = die->m_DiceValueOnSkip;
            die->ShowFace();
        }
    for (const std::weak_ptr<CDiceLink>& entry : m_links)
        if (std::shared_ptr<CDiceLink> link = entry.lock())
            link->CheckLink();
    // The finish does not wait for the links' answers: skip faces that miss a sum leave the bad
    // picture on a finished game.
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CDiceObject, 0)
{
    bind.Field("Dice Textures", &CDiceObject::m_DiceTextures, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image files to be used as a textures for dice sides.");
    // PostLoad passes this name and the next one as literals to KeepFieldWrapped, so a renamed
    // field has to change there as well.
    bind.Field("Dice value", &CDiceObject::m_DiceValue);
    bind.Field("Dice value to show on skip", &CDiceObject::m_DiceValueOnSkip);
    bind.Field("Locked dice", &CDiceObject::m_LockedDice);
}

TOVIK_IMPLEMENT_CLASS(CDiceLink, 0)
{
    bind.Field("Good Texture", &CDiceLink::m_GoodTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture when two dices give correct sum");
    bind.Field("Bad Texture", &CDiceLink::m_BadTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture when two dices do not give correct sum");
    bind.Field("First dice", &CDiceLink::m_FirstDice);
    bind.Field("Second dice", &CDiceLink::m_SecondDice);
    bind.Field("Dice sum", &CDiceLink::m_DiceSum);
}

TOVIK_IMPLEMENT_CLASS(CDiceMinigame, 0) {}

} // namespace Tovik
