// The tableware minigame: the pieces collected from their containers, the first set-up (empty settings,
// cutlery dealt right or wrong, pieces held back), the piles and the place settings, the cutlery twins, the
// cutlery turned on when its scene element is done, the sets' events, the win, the skip, the release of a
// carried plate or bowl, and the binding block.
#include "minigames/boards/tableware_minigame.h"

#include "game/board_kit/board_random.h"
#include "game/items/inventory.h"
#include "game/scene/active_element.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "minigames/boards/boards_filters.h"
#include "minigames/framework/field_arrays.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

namespace Tovik {

namespace TableWare {
namespace {

// Cursor numbers handed to SetOverCursor. InitGame gives this one to the piles, plates and bowls,
// and FinishGame puts 0 back on those same four lists.
constexpr int kPileCursor = 2;
constexpr int kCutleryCursor = 9;

// Takes null as not shown, which PlaceSettingPressed relies on when a bowl has no matching plate.
// A piece that is visible but has had its texture cleared also counts as not shown.
bool IsShown(const std::shared_ptr<CMinigameObject>& piece)
{
    return piece && piece->IsVisibleInTree() && !piece->IsTextureEmpty();
}

// The element must not be null; UpdateCutleryToTurnOn checks that before calling.
bool IsInteractive(const std::shared_ptr<CActiveElement>& element)
{
    return element->IsVisibleInTree() && element->IsInputEnabled() && element->IsActive();
}

// Gives null when the field is unset or points at an object of another type.
std::shared_ptr<CHierarchyObject> Container(reference_ptr<IHierarchyObject>& field)
{
    return std::dynamic_pointer_cast<CHierarchyObject>(field.Lock());
}

void SetOverCursor(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, int cursor)
{
    for (const std::shared_ptr<CMinigameObject>& piece : pieces)
        piece->SetOverCursor(cursor);
}

} // namespace
} // namespace TableWare

CTableWareMinigame::CTableWareMinigame() = default;
CTableWareMinigame::~CTableWareMinigame() = default;

// A piece's set is the single character before the last dot of its texture name, and index counts
// from 0. With index 0, "plate1.png" matches because '1' + 0 is '1'. Only one digit is read, so
// "plate12.png" falls in the set of index 1. A name with no dot, or with nothing before it,
// belongs to no set.
bool CTableWareMinigame::BelongsToSet(uint8_t index, std::shared_ptr<CMinigameObject> object)
{
    if (!object)
        return false;
    const std::string& name = object->GetTextureNameOrCopy();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    return name[dot - 1] == char(uint8_t('1' + index));
}

// Reduces a good and a wrong texture name to the same text, which is how twins recognise each
// other: "fork_wrong1.png" and "fork_good1.png" both become "fork_1.png". Only the first "wrong"
// is cut, or the first "good" if there is no "wrong"; a name with neither is its own key.
std::string CTableWareMinigame::GetCutleryKey(const std::string& textureName)
{
    std::string key = textureName;
    size_t at = key.find("wrong");
    if (at != std::string::npos)
        return key.erase(at, 5);
    at = key.find("good");
    if (at != std::string::npos)
        key.erase(at, 4);
    return key;
}

std::shared_ptr<CMinigameObject>
CTableWareMinigame::FindTwin(const std::shared_ptr<CMinigameObject>& piece) const
{
    if (!piece)
        return nullptr;
    const std::string key = GetCutleryKey(piece->GetTextureNameOrCopy());
    // The first match wins and the wrong list is searched before the good one, so a key has to be
    // unique within each list for a wrong piece to find its good twin.
    for (const Pieces* list : {&m_wrong, &m_good})
        for (const std::shared_ptr<CMinigameObject>& other : *list)
            if (other != piece && GetCutleryKey(other->GetTextureNameOrCopy()) == key)
                return other;
    return nullptr;
}

// This is not a toggle: the piece passed in ends hidden and its twin visible, whatever they were
// before. SetupFirstTime and SolveOnSkip use that to force the good piece on by passing the wrong
// one. Without a twin nothing is hidden, so a place is not left bare.
void CTableWareMinigame::SwapCutlery(const std::shared_ptr<CMinigameObject>& piece)
{
    std::shared_ptr<CMinigameObject> twin = FindTwin(piece);
    if (!twin)
        return;
    piece->Hide();
    twin->MakeVisible();
}

// The lists are collected on every start because all other methods work on them, while the dealing
// and the clearing of the settings happen only on the first one. The two piles get no press
// handler of their own; their clicks come through the pile buttons.
void CTableWareMinigame::InitGame()
{
    const std::shared_ptr<CRttiClass> self = GetSelf();
    CollectMinigameObjects(TableWare::Container(m_WrongCutlery), m_wrong, self, "CutleryPressed");
    CollectMinigameObjects(TableWare::Container(m_GoodCutlery), m_good, self, "CutleryPressed");
    CollectMinigameObjects(TableWare::Container(m_Plates), m_plates, self, "PlatePressed");
    CollectMinigameObjects(TableWare::Container(m_PlatesPile), m_platePile);
    CollectMinigameObjects(TableWare::Container(m_Bowls), m_bowls, self, "BowlPressed");
    CollectMinigameObjects(TableWare::Container(m_BowlsPile), m_bowlPile);
    if (GetFirstTimeInitialized()) {
        std::shared_ptr<CMinigameObject> plates = m_PlatesPileButton.Lock(), bowls = m_BowlsPileButton.Lock();
        // The buttons are connected as a pair: if either is missing, neither pile answers.
        if (plates && bowls) {
            plates->ConnectTriggerOnce("OnMouseLeftButtonDown", GetSelfObject(), "PlatePilePressed");
            bowls->ConnectTriggerOnce("OnMouseLeftButtonDown", GetSelfObject(), "BowlPilePressed");
        }
        // Plates and bowls on the settings are emptied by texture, not hidden, so they stay in the
        // tree as the spots where a carried piece is put down.
        for (const Pieces* list : {&m_plates, &m_bowls})
            for (const std::shared_ptr<CMinigameObject>& piece : *list)
                piece->ClearTexture();
        SetupFirstTime();
    }
    for (const Pieces* list : {&m_platePile, &m_bowlPile, &m_plates, &m_bowls})
        TableWare::SetOverCursor(*list, TableWare::kPileCursor);
    for (const Pieces* list : {&m_good, &m_wrong})
        TableWare::SetOverCursor(*list, TableWare::kCutleryCursor);
}

void CTableWareMinigame::SetupFirstTime()
{
    // First every good piece is brought up, which gives a known state; the next loop then turns
    // some of them to wrong. A draw of 5 swaps the piece, a draw of 4 leaves it good.
    for (const std::shared_ptr<CMinigameObject>& piece : m_wrong)
        SwapCutlery(piece);
    for (const std::shared_ptr<CMinigameObject>& piece : m_good)
        if (BoardRandomRemainder(10) > 4)
            SwapCutlery(piece);
    // This must follow the dealing, because only then is it known which twin is visible. The
    // visible one loses its texture and stays blank until UpdateCutleryToTurnOn gives it back.
    for (reference_ptr<CMinigameObject>& entry : m_CutleryToTurnOn) {
        std::shared_ptr<CMinigameObject> piece = entry.Lock();
        if (!piece)
            continue;
        if (!piece->IsVisibleInTree())
            piece = FindTwin(piece);
        if (piece)
            piece->ClearTexture();
    }
}

// Gate of all the press handlers: a click made while an inventory item is selected is left alone.
// Having no inventory does not block play.
bool CTableWareMinigame::CanPress() const
{
    if (!IsActive())
        return false;
    std::shared_ptr<CInventory> inventory = GetInventory();
    return !(inventory && inventory->GetSelectedItem());
}

void CTableWareMinigame::CutleryPressed(const SEventCallInfo& info)
{
    if (!CanPress())
        return;
    if (std::shared_ptr<CMinigameObject> piece = CastByClassDescriptor<CMinigameObject>(info.sender))
        SwapCutlery(piece);
}

// The flag is passed by reference, so one body serves both piles. Pieces leave from the end of the
// list and return to the first hidden place: with four shown, taking two hides the fourth and then
// the third, and putting one back shows the third. Taking from an empty pile changes nothing, and
// a carried piece stays carried if no place in the pile is hidden.
void CTableWareMinigame::PilePressed(Pieces& pile, bool& carrying, const std::string& cursor)
{
    if (carrying) {
        for (const std::shared_ptr<CMinigameObject>& piece : pile)
            if (!piece->IsVisibleInTree()) {
                piece->MakeVisible();
                carrying = false;
                SetGrabCursor(std::string());
                break;
            }
    } else {
        for (auto it = pile.rbegin(); it != pile.rend(); ++it)
            if ((*it)->IsVisibleInTree()) {
                (*it)->Hide();
                carrying = true;
                SetGrabCursor(cursor);
                break;
            }
    }
    SetCarryInputFilter(carrying);
}

void CTableWareMinigame::PlatePilePressed()
{
    // A plate cannot be put on the bowl pile nor a bowl on the plate pile. Together with
    // PlaceSettingPressed, which lifts only when both flags are false, this keeps at most one
    // piece carried.
    if (CanPress() && !m_carryingBowl)
        PilePressed(m_platePile, m_carryingPlate, m_PlateCursorTex);
}

void CTableWareMinigame::BowlPilePressed()
{
    if (CanPress() && !m_carryingPlate)
        PilePressed(m_bowlPile, m_carryingBowl, m_BowlCursorTex);
}

// Plates and bowls are paired by their position in the two lists, so the order inside both
// containers matters. With six plates and five bowls, the sixth plate gets null.
std::shared_ptr<CMinigameObject>
CTableWareMinigame::PartnerOf(const Pieces& from, const Pieces& to,
                              const std::shared_ptr<CMinigameObject>& piece) const
{
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i] == piece)
            return i < to.size() ? to[i] : nullptr;
    return nullptr;
}

void CTableWareMinigame::PlatePressed(const SEventCallInfo& info)
{
    if (!CanPress())
        return;
    std::shared_ptr<CMinigameObject> plate = CastByClassDescriptor<CMinigameObject>(info.sender);
    if (plate)
        PlaceSettingPressed(plate, PartnerOf(m_plates, m_bowls, plate));
}

void CTableWareMinigame::BowlPressed(const SEventCallInfo& info)
{
    if (!CanPress())
        return;
    std::shared_ptr<CMinigameObject> bowl = CastByClassDescriptor<CMinigameObject>(info.sender);
    if (bowl)
        PlaceSettingPressed(PartnerOf(m_bowls, m_plates, bowl), bowl);
}

// Both press handlers end here, so clicking either half of a setting acts on the whole. A plate
// without a bowl is ignored, but a bowl without a plate still works.
void CTableWareMinigame::PlaceSettingPressed(const std::shared_ptr<CMinigameObject>& plate,
                                             const std::shared_ptr<CMinigameObject>& bowl)
{
    if (!bowl)
        return;
    if (!m_carryingPlate && !m_carryingBowl) {
        // The bowl is tried first, so a plate cannot be pulled out from under it.
        if (TableWare::IsShown(bowl)) {
            bowl->ClearTexture();
            m_carryingBowl = true;
            SetGrabCursor(m_BowlCursorTex);
            FireEvent("OnPlateInserted");
        } else if (TableWare::IsShown(plate)) {
            plate->ClearTexture();
            m_carryingPlate = true;
            SetGrabCursor(m_PlateCursorTex);
            FireEvent("OnPlateInserted");
        }
    } else if (m_carryingPlate) {
        // A plate goes down only on a setting where both halves are empty; otherwise it stays
        // carried.
        if (plate && !TableWare::IsShown(plate) && !TableWare::IsShown(bowl)) {
            plate->RestoreTexture();
            m_carryingPlate = false;
            SetGrabCursor(std::string());
            // The empty bowl spot stops taking input above a laid plate, leaving the clicks to the
            // plate, whose handler finds this bowl again through PartnerOf.
            bowl->SetNoInput(true);
            FireEvent("OnPlateInserted");
        }
    } else if (!TableWare::IsShown(bowl)) {
        bowl->RestoreTexture();
        m_carryingBowl = false;
        SetGrabCursor(std::string());
        bowl->SetNoInput(false);
        // A bowl on a laid plate completes the setting, and both halves stop taking input. A bowl
        // put down before its plate keeps its input and can be lifted again.
        if (!plate || TableWare::IsShown(plate)) {
            bowl->SetNoInput(true);
            if (plate)
                plate->SetNoInput(true);
        }
        FireEvent("OnPlateInserted");
    }
    SetCarryInputFilter(m_carryingPlate || m_carryingBowl);
    UpdatePileButtons();
}

// Called after every pile or setting press with the current state, so the denied class is lifted
// again as soon as the hand is empty.
void CTableWareMinigame::SetCarryInputFilter(bool carrying)
{
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (!filter)
        return;
    if (carrying)
        filter->AddDeniedClass("CGameObject", FILTER_MINIGAME);
    else
        filter->ClearEntry(FILTER_MINIGAME);
}

// A pile button takes input while there is a piece to take or a carried one of its kind to return.
// The second case matters when the last piece has been taken and the pile shows nothing.
void CTableWareMinigame::UpdatePileButtons()
{
    auto anyShown = [](const Pieces& pile) {
        for (const std::shared_ptr<CMinigameObject>& piece : pile)
            if (piece->IsVisibleInTree())
                return true;
        return false;
    };
    if (std::shared_ptr<CMinigameObject> button = m_PlatesPileButton.Lock())
        button->SetNoInput(!(m_carryingPlate || anyShown(m_platePile)));
    if (std::shared_ptr<CMinigameObject> button = m_BowlsPileButton.Lock())
        button->SetNoInput(!(m_carryingBowl || anyShown(m_bowlPile)));
}

void CTableWareMinigame::UpdateCutleryToTurnOn()
{
    for (int n = 0; n < kCutleryToTurnOn; ++n) {
        std::shared_ptr<CActiveElement> element = m_CutleryAE[size_t(n)].Lock();
        std::shared_ptr<CMinigameObject> piece = m_CutleryToTurnOn[size_t(n)].Lock();
        if (!element || !piece || TableWare::IsInteractive(element))
            continue;
        // The player may have swapped the twins since the dealing, and the blank texture stays
        // with its piece, so the blank one may be either of the two. Once it is restored, neither
        // is empty and later updates do nothing here.
        if (!piece->IsTextureEmpty())
            piece = FindTwin(piece);
        if (piece && piece->IsTextureEmpty())
            piece->RestoreTexture();
    }
}

// Settings are judged by texture and cutlery by visibility, matching how each is changed during
// play: ClearTexture for the first, SwapCutlery for the second.
bool CTableWareMinigame::IsSolved() const
{
    for (const Pieces* list : {&m_plates, &m_bowls})
        for (const std::shared_ptr<CMinigameObject>& piece : *list)
            if (piece->IsTextureEmpty())
                return false;
    for (const std::shared_ptr<CMinigameObject>& piece : m_good)
        if (!piece->IsVisibleInTree())
            return false;
    return true;
}

// Sets are numbered from 1 here and from 0 in BelongsToSet. Wrong cutlery need not be checked,
// since it is visible only while its good twin is hidden. A set that no piece belongs to counts as
// solved.
bool CTableWareMinigame::IsSetSolved(int set) const
{
    if (set < 1 || set > kSets)
        return false;
    for (const Pieces* list : {&m_good, &m_plates, &m_bowls})
        for (const std::shared_ptr<CMinigameObject>& piece : *list)
            if (BelongsToSet(uint8_t(set - 1), piece) && !TableWare::IsShown(piece))
                return false;
    return true;
}

void CTableWareMinigame::FireSolvedSetEvents()
{
    for (int n = 1; n <= kSets; ++n) {
        const bool solved = IsSetSolved(n);
        // The event fires only on the change from unsolved to solved, not on each update. A set
        // that is broken and then put right fires it again.
        if (solved && !m_setSolved[size_t(n - 1)])
            FireEvent("OnSolvedSet_" + std::to_string(n));
        m_setSolved[size_t(n - 1)] = solved;
    }
}

void CTableWareMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<CHierarchy> map = GetOwner();
    if ((map && map->IsEditorMode()) || !IsActive() || IsFinished())
        return;
    // Cutlery is turned on before the checks, so a piece restored in this update already counts
    // for its set.
    UpdateCutleryToTurnOn();
    if (IsSolved())
        FinishGame();
    // Runs after the finish as well, so the set completed by the winning move still gets its event
    // before later updates return early.
    FireSolvedSetEvents();
}

void CTableWareMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    for (const Pieces* list : {&m_platePile, &m_bowlPile, &m_plates, &m_bowls})
        TableWare::SetOverCursor(*list, 0);
}

// Textures are restored on the good cutlery too, because pieces waiting for their scene element
// may still be blank. Swapping every wrong piece then leaves its good twin visible.
void CTableWareMinigame::SolveOnSkip()
{
    for (const Pieces* list : {&m_plates, &m_bowls, &m_good})
        for (const std::shared_ptr<CMinigameObject>& piece : *list)
            piece->RestoreTexture();
    for (const std::shared_ptr<CMinigameObject>& piece : m_wrong) {
        piece->RestoreTexture();
        SwapCutlery(piece);
    }
}

void CTableWareMinigame::ReleaseGrabbedObject()
{
    // The framework releases after the game has stopped being active (a finish, a pause): the carried plate
    // or bowl goes back onto its pile whatever the game's state, so it is never left hidden and carried.
    if (m_carryingPlate)
        PilePressed(m_platePile, m_carryingPlate, m_PlateCursorTex);
    if (m_carryingBowl)
        PilePressed(m_bowlPile, m_carryingBowl, m_BowlCursorTex);
    CBaseMinigame::ReleaseGrabbedObject();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CTableWareMinigame, 0)
{
    bind.Field("Wrong cutlery", &CTableWareMinigame::m_WrongCutlery);
    bind.Field("Good cutlery", &CTableWareMinigame::m_GoodCutlery);
    bind.Field("Plates", &CTableWareMinigame::m_Plates);
    bind.Field("Plates pile", &CTableWareMinigame::m_PlatesPile);
    bind.Field("Plates pile button", &CTableWareMinigame::m_PlatesPileButton);
    bind.Field("Bowls", &CTableWareMinigame::m_Bowls);
    bind.Field("Bowls pile", &CTableWareMinigame::m_BowlsPile);
    bind.Field("Bowls pile button", &CTableWareMinigame::m_BowlsPileButton);
    bind.Field("Plate Cursor tex", &CTableWareMinigame::m_PlateCursorTex, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Bowl Cursor tex", &CTableWareMinigame::m_BowlCursorTex, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    // Element and cutlery with the same number belong together; index 0 is bound as "Cutlery AE1"
    // and "Cutlery to turn on1".
    for (size_t i = 0; i < size_t(CTableWareMinigame::kCutleryToTurnOn); ++i) {
        const std::string number = std::to_string(i + 1);
        BindFieldArrayElement(bind, &CTableWareMinigame::m_CutleryAE, i, std::string(),
                              "Cutlery AE" + number);
        BindFieldArrayElement(bind, &CTableWareMinigame::m_CutleryToTurnOn, i, std::string(),
                              "Cutlery to turn on" + number);
    }
    for (int n = 1; n <= CTableWareMinigame::kSets; ++n)
        bind.EventSlot("OnSolvedSet_" + std::to_string(n)).Values(&MakeActionClassList);
    bind.EventSlot("OnPlateInserted").Values(&MakeActionClassList);
    // These names must match the texts InitGame passes when it connects the presses, and the event
    // names above must match those given to FireEvent.
    bind.Function(MakeFunctionDef("CutleryPressed", &CTableWareMinigame::CutleryPressed));
    bind.Function(MakeFunctionDef("PlatePressed", &CTableWareMinigame::PlatePressed));
    bind.Function(MakeFunctionDef("PlatePilePressed", &CTableWareMinigame::PlatePilePressed));
    bind.Function(MakeFunctionDef("BowlPilePressed", &CTableWareMinigame::BowlPilePressed));
    bind.Function(MakeFunctionDef("BowlPressed", &CTableWareMinigame::BowlPressed));
}

} // namespace Tovik
