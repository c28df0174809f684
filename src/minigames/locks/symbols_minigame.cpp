// The symbols minigame: the keys collected and wired, the presses on sockets and loose keys, the keys
// inserted from the inventory, the printing and its check, the cursor panel, the gesture handlers, the
// return of a held key, the skip, and the binding block.
#include "minigames/locks/symbols_minigame.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigame_object.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cstdint>

namespace Tovik {

namespace SymbolsMinigame {
namespace {
constexpr char kOnLettersInserted[] = "On Letters inserted";
constexpr char kOnInsertKey[] = "On Insert key";
constexpr char kOnGrabKey[] = "On Grab key";
constexpr char kOnLeverPushed[] = "On lever pushed";
constexpr char kCursorPanelName[] = "_SMG_CURSOR_PANEL_";
constexpr int kCursorPanelLayer = 13;
// The grab event's source of a mouse grab, and its right button.
constexpr int kMouseSource = GESTURE_SOURCE_MOUSE;
constexpr int kRightButton = 1;

using KeyList = std::vector<std::shared_ptr<CMinigameObject>>;

// A null key counts as not shown, and so does a hidden key or one whose texture is cleared.
// Callers that need to tell an empty place from a hidden key test IsVisibleInTree and
// IsTextureEmpty themselves.
bool IsShown(const std::shared_ptr<CMinigameObject>& key)
{
    return key && key->IsVisibleWithTexture();
}

bool Contains(const KeyList& keys, const std::shared_ptr<CRttiClass>& object)
{
    return object && std::any_of(keys.begin(), keys.end(), [&](const auto& key) { return key == object; });
}

// The first key of the list that is not shown and carries the symbol.
std::shared_ptr<CMinigameObject> FirstHidden(const KeyList& keys, char symbol)
{
    // A cleared key still matches, because SymbolOf reads the copy of its texture name. That is
    // how the place a held key came from can be found again by its symbol alone.
    for (const auto& key : keys)
        if (key && !IsShown(key) && CSymbolsMinigame::SymbolOf(*key) == symbol)
            return key;
    return nullptr;
}

std::shared_ptr<CMinigameObject> FirstWithSymbol(const KeyList& keys, char symbol)
{
    for (const auto& key : keys)
        if (key && CSymbolsMinigame::SymbolOf(*key) == symbol)
            return key;
    return nullptr;
}

// The first key that is visible with its texture cleared: an empty socket or place.
std::shared_ptr<CMinigameObject> FirstEmptySocket(const KeyList& keys)
{
    for (const auto& key : keys)
        if (key && key->IsVisibleInTree() && key->IsTextureEmpty())
            return key;
    return nullptr;
}

// Each key shows the other's symbol (a cleared key gives its copy).
void SwapKeyTextures(const std::shared_ptr<CMinigameObject>& a, const std::shared_ptr<CMinigameObject>& b)
{
    // Taken by value, since the next line overwrites the name of a. Both keys have a texture name
    // set afterwards, so callers that want one of them empty clear it after the swap. Swapping a
    // key with itself changes nothing.
    const std::string fromA = a->GetTextureNameOrCopy();
    a->SetTextureName(b->GetTextureNameOrCopy());
    b->SetTextureName(fromA);
}

void CollectKeys(const std::shared_ptr<IHierarchyObject>& parent, KeyList& out)
{
    // A parent that does not cast to CHierarchyObject adds no keys, so its row stays empty and
    // PositionCount shrinks with it.
    if (auto root = CastByClassDescriptor<CHierarchyObject>(std::static_pointer_cast<CRttiClass>(parent)))
        CBaseMinigame::CollectMinigameObjects(root, out);
}

// The letter moved forward in the alphabet by the digit, as a capital.
char ShiftedLetter(char letter, char digit)
{
    // Works in lower case and in unsigned bytes. 'i' with '3' gives 105 + 3 = 108, which is 'l',
    // and comes back as 'L'. 'z' with '1' gives 123, past 'z', so 26 is taken off and the result
    // is 'A'.
    uint8_t value = uint8_t(letter);
    if (int8_t(value) < 'a')
        value = uint8_t(value + 32);
    // The sum needs the unsigned byte: 'z' with '9' is 122 + 9 = 131, which would be negative in a
    // signed char and miss the wrap test. One subtraction of 26 is enough for a single digit, here
    // giving 105, 'i'.
    value = uint8_t(value + uint8_t(digit - '0'));
    if (value > uint8_t('z'))
        value = uint8_t(value - 26);
    return char(uint8_t(value - 32));
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}
} // namespace
} // namespace SymbolsMinigame

CSymbolsMinigame::CSymbolsMinigame() = default;
CSymbolsMinigame::~CSymbolsMinigame() = default;

char CSymbolsMinigame::SymbolOf(const CMinigameObject& key)
{
    // The texture name is the only record of a key's symbol, so a name such as "keys/letter_a.png"
    // yields 'a'. Moving a symbol between keys therefore means swapping texture names, and the key
    // objects stay where they are.
    const std::string& name = key.GetTextureNameOrCopy();
    // The last dot counts, so dots earlier in the name do no harm. With no dot, or with the dot as
    // the first character, there is no symbol to read and 0 is returned.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return 0;
    return name[dot - 1];
}

size_t CSymbolsMinigame::PositionCount() const
{
    // The labels are left out on purpose of this count: a row of labels shorter than the keys
    // limits what is printed, not how many sockets are in play.
    return std::min({kPositions, m_letters.size(), m_numbers.size()});
}

bool CSymbolsMinigame::HasItemInHand() const
{
    // Without an inventory there is no item in hand, so presses are not held back.
    std::shared_ptr<CInventory> inventory = GetInventory();
    return inventory && inventory->GetSelectedItem();
}

void CSymbolsMinigame::SetKeysTakeGestures(bool take)
{
    for (const KeyList* keys : {&m_letters, &m_numbers, &m_loose})
        for (const auto& key : *keys) {
            key->SetAllowGrab(take);
            // Set whatever the value of take, as the cursor panel stands in for the cursor during
            // a grab.
            key->SetHideCursorOnGrab(true);
            key->SetAllowDrag(take);
        }
}

// ---- set-up --------------------------------------------------------------------------------------------

void CSymbolsMinigame::InitGame()
{
    m_LetterPrintTime = KeepAnimationTime(*this, "CSymbolsMinigame::InitGame", "Letter Print Time",
                                          m_LetterPrintTime, kDefaultLetterPrintTime);
    // Emptied first, so that a repeated InitGame does not list the same keys twice.
    m_letters.clear();
    m_numbers.clear();
    m_loose.clear();
    m_labels.clear();
    SymbolsMinigame::CollectKeys(m_Letters.Lock(), m_letters);
    SymbolsMinigame::CollectKeys(m_Numbers.Lock(), m_numbers);
    // Loose letters go in before loose numbers. The index test on m_loose further down and the
    // first-match searches depend on this order.
    SymbolsMinigame::CollectKeys(m_LoosenLetters.Lock(), m_loose);
    SymbolsMinigame::CollectKeys(m_LoosenNumbers.Lock(), m_loose);
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (const KeyList* keys : {&m_letters, &m_numbers, &m_loose})
        for (const auto& key : *keys) {
            // The key widgets stay put during a gesture; what follows the pointer is the cursor
            // panel. DropTarget relies on this when it measures the distance from a drop to the
            // key's own place.
            key->SetMoveWithGrab(false);
            key->SetMoveWithDrag(false);
            key->ConnectTriggerOnce("OnGrabStart", self, "OnMGOGrabStart");
            key->ConnectTriggerOnce("OnGrabEnd", self, "OnMGOGrabEnd");
            key->ConnectTriggerOnce("OnGrabCancel", self, "OnMGOGrabCancel");
            key->ConnectTriggerOnce("OnGrabUpdate", self, "OnMGOGrabUpdate");
            key->ConnectTriggerOnce("OnDragStart", self, "OnMGODragStart");
            key->ConnectTriggerOnce("OnDragEnd", self, "OnMGODragEnd");
            // A cancelled drag runs the same handler as a finished one, so a drop target in its
            // event is still pressed before the key is released. A cancelled grab has its own
            // handler, which only releases.
            key->ConnectTriggerOnce("OnDragCancel", self, "OnMGODragEnd");
            key->ConnectTriggerOnce("OnDragUpdate", self, "OnMGODragUpdate");
            key->ConnectTriggerOnce("OnGetExpectedGestures", self, "OnMGGetExpectedGestures");
        }
    // Gestures stay off until OnGameStarted turns them on, and FinishGame turns them off again.
    SetKeysTakeGestures(false);
    std::vector<std::weak_ptr<CLabel>> labels;
    CollectInSubtreeOfClass(m_Labels.Lock(), labels);
    for (const std::weak_ptr<CLabel>& entry : labels)
        if (std::shared_ptr<CLabel> label = entry.lock())
            m_labels.push_back(label);
    if (std::shared_ptr<CWidget> lever = m_Lever.Lock())
        lever->ConnectTriggerOnce("OnClick", self, "LeverPushed");
    // The wiring above runs on every InitGame, but the starting layout below is laid out only when
    // this flag is set. Without the test, a later InitGame would undo the arrangement of the keys.
    if (!GetFirstTimeInitialized())
        return;
    // The first six loose keys are cleared but not hidden, which makes them empty places where a
    // key can be laid down. The others are hidden, and FirstEmptySocket passes over those.
    // Clearing keeps the symbol readable through the copy.
    for (size_t i = 0; i < m_loose.size(); ++i) {
        if (i < 6)
            m_loose[i]->ClearTexture();
        else
            m_loose[i]->SetVisible(false);
    }
    // The keys in front of the last eight of a row are spares: a spare letter lies loose beside the device.
    const size_t spareLetters = m_letters.size() > kPositions ? m_letters.size() - kPositions : 0;
    // Walks the spares from the last to the first; the test before the decrement keeps the
    // unsigned index from wrapping. With ten letter keys, spareLetters is 2 and indices 1 and 0
    // are hidden.
    for (size_t i = spareLetters; i-- > 0;) {
        m_letters[i]->SetVisible(false);
        for (const auto& loose : m_loose)
            if (!SymbolsMinigame::IsShown(loose) && SymbolOf(*loose) == SymbolOf(*m_letters[i])) {
                loose->SetVisible(true);
                loose->RestoreTexture();
                // One loose key per spare. Since the key just restored now counts as shown, a
                // second spare with the same letter goes on to the next matching loose key.
                break;
            }
    }
    // Spare numbers are only hidden; no loose key is shown in their place here.
    const size_t spareNumbers = m_numbers.size() > kPositions ? m_numbers.size() - kPositions : 0;
    for (size_t i = 0; i < spareNumbers; ++i)
        m_numbers[i]->SetVisible(false);
}

void CSymbolsMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    SetObjectsOverCursor(m_letters, true);
    SetObjectsOverCursor(m_numbers, true);
    SetObjectsOverCursor(m_loose, true);
    SetKeysTakeGestures(true);
    // The panel is created once and kept in the reference, so a panel already set there is reused.
    // Its settings are applied at each start in either case.
    if (!m_CursorPanel.Lock())
        if (std::shared_ptr<CHierarchy> map = GetOwner())
            m_CursorPanel = CastByClassDescriptor<CPanel>(
                map->CreateObjectByClassName(SymbolsMinigame::kCursorPanelName, "CPanel", GetSelfObject()));
    if (std::shared_ptr<CPanel> panel = m_CursorPanel.Lock()) {
        panel->SetRenderLayer(SymbolsMinigame::kCursorPanelLayer);
        panel->SetVisible(false);
        // The panel follows the pointer, so it is kept out of the input that the keys beneath it
        // must receive.
        panel->SetNoInput(true);
        panel->SetPivotInCenter(true);
        panel->SetAlphaBlendMode(1);
    }
    // A device with shorter rows plays on the positions it has.
    if (m_letters.size() < kPositions || m_numbers.size() < kPositions || m_labels.size() < kPositions)
        TOVIK_LOG(this, LOG_WARNING, "CSymbolsMinigame::OnGameStarted",
                  "'%s': %u letter keys, %u number keys and %u labels under \"Letters\", \"Numbers\" and "
                  "\"Labels\" (%u of each make a full device); playing on %u positions",
                  GetName().c_str(), unsigned(m_letters.size()), unsigned(m_numbers.size()),
                  unsigned(m_labels.size()), unsigned(kPositions), unsigned(PositionCount()));
    // The comparison in IsAnswerCorrect needs equal lengths, so the expected word is measured
    // against what can be printed. With eight keys in both rows and six labels, that is six
    // characters. The mismatch is only logged and the game goes on.
    if (m_ExpectedWord.size() != std::min(PositionCount(), m_labels.size()))
        TOVIK_LOG(this, LOG_WARNING, "CSymbolsMinigame::OnGameStarted",
                  "'%s': \"Expected word\" '%s' has %u characters for %u printed positions",
                  GetName().c_str(), m_ExpectedWord.c_str(), unsigned(m_ExpectedWord.size()),
                  unsigned(std::min(PositionCount(), m_labels.size())));
}

// ---- presses -------------------------------------------------------------------------------------------

void CSymbolsMinigame::ButtonLetterPressed(const SEventCallInfo& info)
{
    SocketPressed(info, true);
}

void CSymbolsMinigame::ButtonNumberPressed(const SEventCallInfo& info)
{
    SocketPressed(info, false);
}

void CSymbolsMinigame::SocketPressed(const SEventCallInfo& info, bool letters)
{
    // A reference to the member, so the assignments and the reset below change the hand itself.
    // The hand points at the row key whose texture was cleared, and that key's copy carries the
    // held symbol.
    std::shared_ptr<CMinigameObject>& hand = letters ? m_letterHand : m_numberHand;
    const std::shared_ptr<CMinigameObject>& otherHand = letters ? m_numberHand : m_letterHand;
    std::shared_ptr<CMinigameObject> key = CastByClassDescriptor<CMinigameObject>(info.sender);
    // One hand at a time: while a number is held, letter sockets do not respond, and the other way
    // round. A selected inventory item blocks presses too.
    if (!IsActive() || otherHand || HasItemInHand() || !key)
        return;
    if (!hand && SymbolsMinigame::IsShown(key)) {
        key->ClearTexture();
        hand = key;
        FireEvent(SymbolsMinigame::kOnGrabKey);
    } else if (hand) {
        // The held key carries the symbol; clicking the socket it came from puts it back.
        const bool wasEmpty = !SymbolsMinigame::IsShown(key);
        // If 'a' is held and the pressed socket shows 'b', the socket ends up showing 'a', while
        // the hand's key is cleared and carries 'b', so 'b' is now held. If the socket was empty,
        // the hand is done and gets reset.
        SymbolsMinigame::SwapKeyTextures(hand, key);
        // Clear first, restore second. When the pressed socket is the one the key came from, both
        // pointers name the same object, and the reverse order would leave it empty.
        hand->ClearTexture();
        key->RestoreTexture();
        if (wasEmpty) {
            hand.reset();
            FireEvent(SymbolsMinigame::kOnInsertKey);
        } else {
            FireEvent(SymbolsMinigame::kOnGrabKey);
        }
    }
    // Also reached when an empty socket is pressed with an empty hand; the empty name then just
    // hides the panel.
    UpdateCursorPanel(hand ? hand->GetTextureNameOrCopy() : std::string());
}

void CSymbolsMinigame::LooseKeyPressed(const SEventCallInfo& info)
{
    using SymbolsMinigame::FirstHidden;
    std::shared_ptr<CMinigameObject> loose = CastByClassDescriptor<CMinigameObject>(info.sender);
    if (!IsActive() || HasItemInHand() || !loose)
        return;
    // A shown loose key is picked up; the code after this block handles an empty place, where a
    // held key is laid down.
    if (SymbolsMinigame::IsShown(loose)) {
        const std::shared_ptr<CMinigameObject> held = m_letterHand ? m_letterHand : m_numberHand;
        // Looked up before the hands change, since it depends on the symbol held until now.
        std::shared_ptr<CMinigameObject> back = held ? FirstHidden(m_loose, SymbolOf(*held)) : nullptr;
        bool taken = false;
        // A loose key stands for a row key that is not shown and has the same symbol. The hand
        // takes that row key, not the loose one, so sockets and loose places can later treat the
        // held key alike.
        std::shared_ptr<CMinigameObject> letter = FirstHidden(m_letters, SymbolOf(*loose));
        // A letter may be taken with an empty hand or in exchange for a held letter, but not while
        // a number is held. The number branch mirrors this.
        if (letter && (m_letterHand || !m_numberHand)) {
            m_letterHand = letter;
            UpdateCursorPanel(letter->GetTextureNameOrCopy());
            taken = true;
        } else if (std::shared_ptr<CMinigameObject> number = FirstHidden(m_numbers, SymbolOf(*loose));
                   number && (m_numberHand || !m_letterHand)) {
            m_numberHand = number;
            UpdateCursorPanel(number->GetTextureNameOrCopy());
            taken = true;
        }
        if (taken) {
            // The key held before lies where the taken one lay.
            if (back) {
                // The two loose places trade symbols: the pressed one shows the key that was held,
                // and the other keeps the taken symbol in its cleared copy. Each symbol thus still
                // has a loose place that carries it.
                SymbolsMinigame::SwapKeyTextures(back, loose);
                back->ClearTexture();
                loose->RestoreTexture();
            } else {
                loose->ClearTexture();
            }
        }
        FireEvent(SymbolsMinigame::kOnGrabKey);
        return;
    }
    for (std::shared_ptr<CMinigameObject>* hand : {&m_letterHand, &m_numberHand}) {
        if (!*hand)
            continue;
        // Laying a key down needs a loose place that carries its symbol and is not shown. If there
        // is none, the key stays in the hand.
        std::shared_ptr<CMinigameObject> back = FirstHidden(m_loose, SymbolOf(**hand));
        if (!back)
            return;
        SymbolsMinigame::SwapKeyTextures(back, loose);
        // The place found may be the pressed one itself, so it is cleared before it is restored.
        back->ClearTexture();
        loose->RestoreTexture();
        (*hand)->ClearTexture();
        // The hand is emptied before the panel update, which reads the hands to size the panel.
        hand->reset();
        UpdateCursorPanel(std::string());
        FireEvent(SymbolsMinigame::kOnInsertKey);
        return;
    }
}

void CSymbolsMinigame::LetterInserted(int n)
{
    // Unlike the presses, this works only while the game is not active. The size test also keeps
    // the unsigned subtraction below from wrapping.
    if (IsActive() || IsFinished() || m_letters.size() < size_t(n))
        return;
    // n counts from the end of the row, starting at 1: with ten letter keys, n = 3 is index 7,
    // which is position 2 of the printing.
    const std::shared_ptr<CMinigameObject>& socket = m_letters[m_letters.size() - size_t(n)];
    std::shared_ptr<CInventory> inventory = GetInventory();
    std::shared_ptr<CItem> item = inventory ? inventory->GetSelectedItem() : nullptr;
    // The empty name is ruled out here because the symbol is read with back(), which needs at
    // least one character.
    if (!socket || SymbolsMinigame::IsShown(socket) || !item || item->GetName().empty())
        return;
    // The last character of the item's name is the symbol of the key it brings. The item is
    // removed from the inventory only once a matching key is found, so a wrong item is not lost.
    std::shared_ptr<CMinigameObject> found = SymbolsMinigame::FirstHidden(m_letters, item->GetName().back());
    if (!found)
        return;
    inventory->RemoveItem(item);
    SymbolsMinigame::SwapKeyTextures(found, socket);
    // The key found can be the socket itself, so the clearing has to come before the socket is
    // shown and restored.
    found->ClearTexture();
    socket->SetVisible(true);
    socket->RestoreTexture();
    socket->SetNoInput(false);
    FireEvent(SymbolsMinigame::kOnInsertKey);
}

void CSymbolsMinigame::PressDispatch(const std::shared_ptr<CRttiClass>& object)
{
    // Gestures go through the same handlers as clicks, with a call info that carries nothing but
    // the sender. An object in none of the three lists is ignored.
    SEventCallInfo info;
    info.sender = object;
    if (SymbolsMinigame::Contains(m_letters, object))
        ButtonLetterPressed(info);
    else if (SymbolsMinigame::Contains(m_numbers, object))
        ButtonNumberPressed(info);
    else if (SymbolsMinigame::Contains(m_loose, object))
        LooseKeyPressed(info);
}

// ---- printing ------------------------------------------------------------------------------------------

void CSymbolsMinigame::StartPrinting()
{
    // A zero timer lets the first symbol print on the next Update without a wait. A new pull
    // during printing starts again from position 0.
    m_printTimer = 0.0f;
    m_printing = true;
    m_printIndex = 0;
    FireEvent(SymbolsMinigame::kOnLeverPushed);
}

void CSymbolsMinigame::LeverPushed()
{
    // With a key in the hand its symbol would be missing from the row, so the lever does nothing
    // until the key is put down.
    if (AnyHandHolds())
        return;
    StartPrinting();
}

void CSymbolsMinigame::PrintSymbol(size_t position)
{
    // All three rows are checked, so a position that one of them lacks prints nothing, and the
    // subtractions below cannot wrap.
    if (position >= m_labels.size() || position >= m_letters.size() || position >= m_numbers.size())
        return;
    // Positions count from the end of each row, which lines up rows of different length. With ten
    // letter keys and eight labels, position 0 pairs letter 9 with label 7, and the spares at the
    // front are not reached.
    const std::shared_ptr<CLabel>& label = m_labels[m_labels.size() - 1 - position];
    const std::shared_ptr<CMinigameObject>& letter = m_letters[m_letters.size() - 1 - position];
    const std::shared_ptr<CMinigameObject>& number = m_numbers[m_numbers.size() - 1 - position];
    if (!SymbolsMinigame::IsShown(letter) || !SymbolsMinigame::IsShown(number)) {
        // An empty or hidden key blanks the label, so a letter from an earlier printing does not
        // stay in the word.
        label->SetTextKey(std::string());
        return;
    }
    label->SetTextKey(std::string(1, SymbolsMinigame::ShiftedLetter(SymbolOf(*letter), SymbolOf(*number))));
    label->SetVisible(true);
}

void CSymbolsMinigame::PrintAllSymbols()
{
    // Uses the same index as the timed printing, so it ends past the last label, with nothing left
    // for Update to print.
    for (m_printIndex = 0; m_printIndex < m_labels.size(); ++m_printIndex)
        PrintSymbol(m_printIndex);
    m_printing = false;
}

std::string CSymbolsMinigame::PrintedWord() const
{
    std::string word;
    // Position 0 is the last label, so the word is read from the end of the list to its start.
    for (size_t i = m_labels.size(); i-- > 0;)
        word += m_labels[i]->GetText();
    return word;
}

bool CSymbolsMinigame::IsAnswerCorrect() const
{
    return SymbolsMinigame::SameIgnoringCase(PrintedWord(), m_ExpectedWord);
}

// ---- the cursor panel and the gestures -----------------------------------------------------------------

void CSymbolsMinigame::UpdateCursorPanel(const std::string& textureName)
{
    std::shared_ptr<CPanel> panel = m_CursorPanel.Lock();
    if (!panel)
        return;
    panel->SetVisible(!textureName.empty());
    panel->SetTextureName(textureName);
    // The size comes from whichever key is held, so callers set the hand before calling. With both
    // hands empty the old size stays.
    if (const std::shared_ptr<CMinigameObject>& held = m_letterHand ? m_letterHand : m_numberHand) {
        panel->SetWidth(held->GetWidth());
        panel->SetHeight(held->GetHeight());
    }
    panel->SetPivotInCenter(true);
}

std::shared_ptr<CMinigameObject>
CSymbolsMinigame::DropTarget(const std::shared_ptr<CRttiClass>& key,
                             const std::shared_ptr<CHierarchyObject>& dropObject, const vec2& position,
                             float selfDistance) const
{
    // A drop on nothing gives no target, even close to the key's own place.
    if (!dropObject)
        return nullptr;
    if (std::shared_ptr<CMinigameObject> self = CastByClassDescriptor<CMinigameObject>(key)) {
        const vec2 at = self->GetWorldPosition();
        const float dx = position.x - at.x, dy = position.y - at.y;
        // Squares are compared, so no root is needed, and the limit itself is outside. With a
        // distance of 30, an offset of (18, 24) gives 900, which is not below 900, while (18, 23)
        // gives 853 and counts as the key itself.
        if (dx * dx + dy * dy < selfDistance * selfDistance)
            return self;
    }
    return CastByClassDescriptor<CMinigameObject>(std::static_pointer_cast<CRttiClass>(dropObject));
}

void CSymbolsMinigame::OnMGODragStart(const SEventCallInfo& info, SDragGestureEventInfo* event)
{
    if (event && event->source == GESTURE_SOURCE_TOUCH) {
        IZull* engine = GetEngine();
        if (std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr)
            event->offset = porting->GetDragOffset();
    }
    // The pick-up comes first; it shows and sizes the panel, which is then moved onto the key so
    // that it does not appear at its last position before the first update.
    PressDispatch(info.sender);
    std::shared_ptr<CPanel> panel = m_CursorPanel.Lock();
    if (auto key = CastByClassDescriptor<CHierarchyObject2D>(info.sender); panel && key)
        panel->SetWorldPosition(key->GetWorldPosition());
}

void CSymbolsMinigame::OnMGOGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* event)
{
    // A grab holds the key right at the pointer, whereas a touch drag takes its offset from the
    // porting manager.
    if (event)
        event->offset = vec2{0.0f, 0.0f};
    PressDispatch(info.sender);
    std::shared_ptr<CPanel> panel = m_CursorPanel.Lock();
    if (auto key = CastByClassDescriptor<CHierarchyObject2D>(info.sender); panel && key)
        panel->SetWorldPosition(key->GetWorldPosition());
}

void CSymbolsMinigame::OnMGODragUpdate(const SEventCallInfo&, SDragGestureEventInfo* event)
{
    if (std::shared_ptr<CPanel> panel = m_CursorPanel.Lock(); panel && event)
        panel->SetWorldPosition(
            vec2{event->position.x + m_SymbolsDragOffset.x, event->position.y + m_SymbolsDragOffset.y});
}

void CSymbolsMinigame::OnMGOGrabUpdate(const SEventCallInfo&, SGrabGestureEventInfo* event)
{
    if (std::shared_ptr<CPanel> panel = m_CursorPanel.Lock(); panel && event)
        panel->SetWorldPosition(event->position);
}

void CSymbolsMinigame::OnMGODragEnd(const SEventCallInfo& info, SDragGestureEventInfo* event)
{
    if (event)
        if (std::shared_ptr<CMinigameObject> target =
                DropTarget(info.sender, event->dropObject, event->position, kDragSelfDistance))
            PressDispatch(target);
    // Dropping on an occupied socket exchanges the keys, which leaves the other key in the hand. A
    // drag has no way to go on holding it, so it is returned here, as is a key dropped on nothing.
    if (AnyHandHolds())
        ReleaseGrabbedObject();
}

void CSymbolsMinigame::OnMGOGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* event)
{
    if (!event) {
        ReleaseGrabbedObject();
        return;
    }
    if (std::shared_ptr<CMinigameObject> target =
            DropTarget(info.sender, event->dropObject, event->position, kGrabSelfDistance))
        PressDispatch(target);
    // A mouse grab keeps a key in the hand until a left click puts it down; a right click lets go.
    if (event->source == SymbolsMinigame::kMouseSource)
        event->keepGrab = AnyHandHolds() && event->button != SymbolsMinigame::kRightButton;
    else
        ReleaseGrabbedObject();
}

void CSymbolsMinigame::OnMGOGrabCancel(const SEventCallInfo&, SGrabGestureEventInfo*)
{
    ReleaseGrabbedObject();
}

void CSymbolsMinigame::OnMGGetExpectedGestures(const SEventCallInfo& info)
{
    if (std::shared_ptr<CMinigameObject> key = CastByClassDescriptor<CMinigameObject>(info.sender))
        UpdateKeyGestures(key);
}

void CSymbolsMinigame::UpdateKeyGestures(const std::shared_ptr<CMinigameObject>& key)
{
    // Outside active play the flags stay as SetKeysTakeGestures left them. During play an empty
    // socket refuses both gestures, so a drag or grab cannot begin on it.
    if (!IsActive() || IsFinished() || !key)
        return;
    const bool showsSymbol = !key->IsTextureEmpty();
    key->SetAllowGrab(showsSymbol);
    key->SetAllowDrag(showsSymbol);
}

// ---- letting go ----------------------------------------------------------------------------------------

void CSymbolsMinigame::ReturnHeldKey(const std::shared_ptr<CMinigameObject>& held)
{
    using SymbolsMinigame::FirstHidden;
    if (!held)
        return;
    const char symbol = SymbolOf(*held);
    // Searches by symbol rather than using the held pointer, so another hidden key with the same
    // symbol may be chosen; the symbol shown is the same. Letters are tried before numbers.
    std::shared_ptr<CMinigameObject> home = FirstHidden(m_letters, symbol);
    const bool letterHome = home != nullptr;
    if (!home)
        home = FirstHidden(m_numbers, symbol);
    if (!home)
        return;
    // First choice: the row key is a visible empty socket, so the symbol reappears there. A key
    // taken from a loose place usually fails this test, because its row key is a hidden spare, and
    // it goes back to its loose place below.
    if (home->IsVisibleInTree() && home->IsTextureEmpty()) {
        home->RestoreTexture();
        return;
    }
    if (std::shared_ptr<CMinigameObject> loose = FirstHidden(m_loose, symbol);
        loose && loose->IsVisibleInTree() && loose->IsTextureEmpty()) {
        loose->RestoreTexture();
        return;
    }
    // Last choice: any empty socket of the same row, then any empty loose place. The symbol moves
    // by a swap, so the hidden key takes over the symbol the place had.
    std::shared_ptr<CMinigameObject> empty =
        SymbolsMinigame::FirstEmptySocket(letterHome ? m_letters : m_numbers);
    if (!empty)
        empty = SymbolsMinigame::FirstEmptySocket(m_loose);
    if (empty) {
        SymbolsMinigame::SwapKeyTextures(home, empty);
        empty->RestoreTexture();
    }
}

void CSymbolsMinigame::ReleaseGrabbedObject()
{
    // Both returns run before the resets because they need the symbols of the held keys; an empty
    // hand is passed over. The panel is updated after the resets.
    ReturnHeldKey(m_letterHand);
    ReturnHeldKey(m_numberHand);
    m_letterHand.reset();
    m_numberHand.reset();
    UpdateCursorPanel(std::string());
    CBaseMinigame::ReleaseGrabbedObject();
}

// ---- the life cycle ------------------------------------------------------------------------------------

void CSymbolsMinigame::SolveOnSkip()
{
    // A key in the hand goes back first (a skip by the keys or the fast-forward can come while one is
    // held), so that the solution finds every key and the printing starts.
    ReleaseGrabbedObject();
    // Only the positions there are, and the solution characters there are.
    const size_t positions = PositionCount();
    for (size_t p = 0; p < positions && p < m_solutionLetters.size(); ++p) {
        // Sockets are filled from the end of the row, in the order PrintSymbol reads them.
        const std::shared_ptr<CMinigameObject>& socket = m_letters[m_letters.size() - 1 - p];
        const char symbol = m_solutionLetters[p];
        // The search starts at the front while the filled sockets gather at the end. For the
        // repeated 'i' at position 5, a second unplaced 'i' is thus found before the one already
        // put at position 0.
        if (std::shared_ptr<CMinigameObject> found = SymbolsMinigame::FirstWithSymbol(m_letters, symbol)) {
            SymbolsMinigame::SwapKeyTextures(found, socket);
            socket->RestoreTexture();
            socket->SetVisible(true);
            if (std::shared_ptr<CMinigameObject> loose = SymbolsMinigame::FirstWithSymbol(m_loose, symbol))
                loose->SetVisible(false);
        }
    }
    for (size_t p = 0; p < positions && p < m_solutionDigits.size(); ++p) {
        const std::shared_ptr<CMinigameObject>& socket = m_numbers[m_numbers.size() - 1 - p];
        const char symbol = m_solutionDigits[p];
        if (std::shared_ptr<CMinigameObject> found = SymbolsMinigame::FirstWithSymbol(m_numbers, symbol)) {
            SymbolsMinigame::SwapKeyTextures(found, socket);
            socket->RestoreTexture();
            socket->SetVisible(true);
            if (std::shared_ptr<CMinigameObject> loose = SymbolsMinigame::FirstWithSymbol(m_loose, symbol))
                loose->SetVisible(false);
        }
    }
    // Starts the printing directly; Update then finishes the game when the last label is done.
    StartPrinting();
}

bool CSymbolsMinigame::IsInFlight(float& remaining) const
{
    // The base call stands first so that it runs for a skipped game too and can fill in remaining.
    return CBaseMinigame::IsInFlight(remaining) || WasSkipped();
}

void CSymbolsMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    if (WasSkipped()) {
        PrintAllSymbols();
        FinishGame();
    }
}

void CSymbolsMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if ((map && map->IsEditorMode()) || IsFinished())
        return;
    // Before the game is active, the event is fired on each update for as long as the keys in play
    // are all shown. The count test keeps a device with an empty row from passing as complete.
    if (!IsActive() && PositionCount() > 0) {
        bool allShown = true;
        for (const KeyList* keys : {&m_letters, &m_numbers})
            for (size_t i = keys->size() - std::min(keys->size(), kPositions); i < keys->size(); ++i)
                allShown = allShown && SymbolsMinigame::IsShown((*keys)[i]);
        if (allShown)
            FireEvent(SymbolsMinigame::kOnLettersInserted);
    }
    if (!m_printing)
        return;
    m_printTimer -= dt;
    if (m_printTimer > 0.0f)
        return;
    // At most one symbol is printed per update, however long the frame was. With eight labels and
    // 0.3 seconds between them, the last one appears about 2.1 seconds after the first.
    PrintSymbol(m_printIndex);
    ++m_printIndex;
    // A skip's printing is shortened to the skip's longest show, whatever the letters' print time.
    m_printTimer = WasSkipped() ? SkipShowStep(m_LetterPrintTime, m_labels.size()) : m_LetterPrintTime;
    if (m_printIndex < m_labels.size())
        return;
    // Cleared before the check, so a wrong word simply ends the printing and the lever can be
    // pulled again.
    m_printing = false;
    // A skipped game finishes when its printing ends, whatever word the device was set up to print.
    if (IsAnswerCorrect() || WasSkipped())
        FinishGame();
}

void CSymbolsMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    // Undoes what OnGameStarted switched on, after the base class has finished the game.
    SetObjectsOverCursor(m_letters, false);
    SetObjectsOverCursor(m_numbers, false);
    SetObjectsOverCursor(m_loose, false);
    SetKeysTakeGestures(false);
}

void CSymbolsMinigame::DetachAll()
{
    // These lists and hands are shared pointers that keep the widgets alive, so they are let go
    // before the base class detaches.
    m_letters.clear();
    m_numbers.clear();
    m_loose.clear();
    m_labels.clear();
    m_letterHand.reset();
    m_numberHand.reset();
    CBaseMinigame::DetachAll();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSymbolsMinigame, 0)
{
    bind.Field("Letters", &CSymbolsMinigame::m_Letters);
    bind.Field("Numbers", &CSymbolsMinigame::m_Numbers);
    bind.Field("Labels", &CSymbolsMinigame::m_Labels);
    bind.Field("Loosen Letters", &CSymbolsMinigame::m_LoosenLetters);
    bind.Field("Loosen Numbers", &CSymbolsMinigame::m_LoosenNumbers);
    bind.Field("Letter Print Time", &CSymbolsMinigame::m_LetterPrintTime);
    bind.Field("Expected word", &CSymbolsMinigame::m_ExpectedWord);
    bind.Field("Lever", &CSymbolsMinigame::m_Lever);
    bind.Field("Symbols Drag Offset", &CSymbolsMinigame::m_SymbolsDragOffset);
    bind.Group("Events");
    // The same constants are used with FireEvent, so the names of the action lists and of the
    // fired events cannot drift apart.
    ActionList(bind, SymbolsMinigame::kOnLettersInserted);
    ActionList(bind, SymbolsMinigame::kOnInsertKey);
    ActionList(bind, SymbolsMinigame::kOnGrabKey);
    ActionList(bind, SymbolsMinigame::kOnLeverPushed);
    bind.Group(std::string());
    bind.Field("Cursor Panel", &CSymbolsMinigame::m_CursorPanel, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("ButtonLetterPressed", &CSymbolsMinigame::ButtonLetterPressed));
    bind.Function(MakeFunctionDef("ButtonNumberPressed", &CSymbolsMinigame::ButtonNumberPressed));
    bind.Function(MakeFunctionDef("LooseKeyPressed", &CSymbolsMinigame::LooseKeyPressed));
    // These wrappers take no argument and fix the socket number themselves; LetterInserted is not
    // bound.
    bind.Function(MakeFunctionDef("Letter3Inserted", &CSymbolsMinigame::Letter3Inserted));
    bind.Function(MakeFunctionDef("Letter7Inserted", &CSymbolsMinigame::Letter7Inserted));
    bind.Function(MakeFunctionDef("LeverPushed", &CSymbolsMinigame::LeverPushed));
    // InitGame connects the key triggers to these handlers by name, so a name changed here must be
    // changed there as well.
    bind.Function(MakeFunctionDef("OnMGOGrabStart", &CSymbolsMinigame::OnMGOGrabStart));
    bind.Function(MakeFunctionDef("OnMGOGrabEnd", &CSymbolsMinigame::OnMGOGrabEnd));
    bind.Function(MakeFunctionDef("OnMGOGrabCancel", &CSymbolsMinigame::OnMGOGrabCancel));
    bind.Function(MakeFunctionDef("OnMGOGrabUpdate", &CSymbolsMinigame::OnMGOGrabUpdate));
    bind.Function(MakeFunctionDef("OnMGODragStart", &CSymbolsMinigame::OnMGODragStart));
    bind.Function(MakeFunctionDef("OnMGODragEnd", &CSymbolsMinigame::OnMGODragEnd));
    bind.Function(MakeFunctionDef("OnMGODragUpdate", &CSymbolsMinigame::OnMGODragUpdate));
    bind.Function(MakeFunctionDef("OnMGGetExpectedGestures", &CSymbolsMinigame::OnMGGetExpectedGestures));
}

} // namespace Tovik
