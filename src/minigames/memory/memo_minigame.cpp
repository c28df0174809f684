// The memo minigame: the deal over the place markers, the selection of two pieces, the pair check, the
// collect effect's flight and its removal, the turn back on leaving, and the bindings.
#include "minigames/memory/memo_minigame.h"

#include "core/string_utils.h"
#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/object_2d_flight.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "scenario/scenario.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <cstdio>

namespace Tovik {

namespace MemoGame {

// Deals pairs of pieces over marker widgets and lets the player collect them by selecting two of
// the same type. The tag carries a piece's state: "Type " and a number while it is in play, empty
// once it is collected. A click goes to ObjectSelected, the end of the second piece's "Select"
// scenario leads to CheckSelected, and the end of a matched piece's "End" scenario leads to
// DoCollectEffect. m_Pairs counts down to the finish, and m_Selected1 and m_Selected2 hold the
// open choice. Update later removes the effect copies.
constexpr char kSoundFilter[] = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr char kImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
    "image formats (*.dds *.jpg *.jpeg *.png)";
constexpr char kSelect[] = "Select";
constexpr char kEnd[] = "End";
constexpr char kOnEnd[] = "OnEnd";
constexpr char kTypeTag[] = "Type ";
constexpr float kFlightTime = 1.5f;
// Longer than the flight, so a copy remains for 8.5 after its 1.5 of flight before Update deletes
// it.
constexpr float kEffectLife = 10.0f;

// Looks at direct children only and returns the first scenario with that name, or null, which
// callers take as a piece without that animation.
std::shared_ptr<CScenario> ChildScenario(const CHierarchyObject& piece, const std::string& name)
{
    for (unsigned i = 0; i < piece.GetChildCount(); ++i)
        if (auto scenario = CastByClassDescriptor<CScenario>(piece.GetChildObject(i)))
            if (scenario->GetName() == name)
                return scenario;
    return nullptr;
}

// Stops the piece's scenario of that name and plays it from its start (or its end, backwards); the OnEnd
// connections of earlier plays are dropped.
std::shared_ptr<CScenario> PlayChildScenario(const CHierarchyObject& piece, const std::string& name,
                                             bool backwards)
{
    std::shared_ptr<CScenario> scenario = ChildScenario(piece, name);
    if (!scenario)
        return nullptr;
    scenario->Stop();
    // The "Select" scenario also plays backwards after a wrong pair; a connection left from the
    // earlier play would then call CheckSelected again. Callers therefore have to connect after
    // this function returns, not before.
    scenario->RemoveTrigger(kOnEnd);
    if (backwards)
        scenario->PlayBackward();
    else
        scenario->PlayForward();
    return scenario;
}

bool IsChildScenarioPlaying(const CHierarchyObject& piece, const std::string& name)
{
    std::shared_ptr<CScenario> scenario = ChildScenario(piece, name);
    return scenario && scenario->IsPlaying();
}

// True only when the tag begins with "Type ", so markers without such a tag and collected pieces
// do not count.
bool IsPiece(const CWidget& widget)
{
    return widget.GetTag().rfind(kTypeTag, 0) == 0;
}

} // namespace MemoGame

CMemoMinigame::CMemoMinigame() = default;
CMemoMinigame::~CMemoMinigame() = default;

void CMemoMinigame::InitGame()
{
    ConnectPieces();
}

void CMemoMinigame::OnGameStarted()
{
    // "Pairs" is saved: a loaded board that was dealt keeps its pieces. A count the board does not hold
    // would leave pairs over once the board is cleared, or end the game early: the board's own count is
    // used (a board of markers only, not dealt yet, is dealt).
    if (m_dealt.Begin()) {
        // With 6 saved and 5 held, the count becomes 5 and the board stays as it is. With 6 saved
        // and only markers present, held is 0, so the count becomes 0 and the deal below runs. A
        // saved 0 skips the counting and the warning.
        if (const int32_t held = m_Pairs != 0 ? PairsHeld() : 0; m_Pairs != 0 && m_Pairs != held) {
            WarnOfField(*this, "CMemoMinigame::OnGameStarted", "Pairs",
                        StringPrintf("%d is not the %d pairs the board holds; %s", int(m_Pairs), int(held),
                                     held == 0 ? "the board is dealt" : "the board's count is used"));
            m_Pairs = held;
        }
        if (m_Pairs == 0)
            Deal();
    }
    // Has to come after the deal, since the pieces that Deal creates did not exist when InitGame
    // connected the clicks.
    ConnectPieces();
}

// Counts direct children of the root, where Deal puts its pieces. An odd piece is rounded away, so
// 7 pieces give 3 pairs, and a missing root gives 0.
int32_t CMemoMinigame::PairsHeld()
{
    std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.Lock();
    int32_t pieces = 0;
    for (unsigned i = 0; root && i < root->GetChildCount(); ++i)
        if (auto piece = CastByClassDescriptor<CWidget>(root->GetChildObject(i)))
            pieces += MemoGame::IsPiece(*piece) ? 1 : 0;
    return pieces / 2;
}

void CMemoMinigame::ConnectPieces()
{
    std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.Lock();
    if (!root)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
        if (auto piece = CastByClassDescriptor<CWidget>(root->GetChildObject(i)))
            if (MemoGame::IsPiece(*piece))
                piece->ConnectTriggerOnce("OnClick", self, "ObjectSelected");
}

// Replaces markers with clones of the template, two neighbours in a shuffled list sharing one
// type. It returns early, with m_Pairs unchanged, if the root, template, map or textures are
// missing; an empty texture list would also make the modulo below divide by zero.
void CMemoMinigame::Deal()
{
    std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.Lock();
    std::shared_ptr<CWidget> pieceTemplate = m_PieceTemplate.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!root || !pieceTemplate || m_Textures.empty() || !map)
        return;
    std::vector<std::weak_ptr<CWidget>> found;
    CollectInSubtreeOfClass(root, found);
    std::vector<std::shared_ptr<CWidget>> remaining;
    for (const std::weak_ptr<CWidget>& entry : found)
        if (std::shared_ptr<CWidget> marker = entry.lock())
            if (marker != root)
                remaining.push_back(marker);
    std::vector<std::shared_ptr<CWidget>> markers;
    // Draws a random marker and removes it from the list until none is left, so each marker
    // appears exactly once in the shuffled order.
    while (!remaining.empty()) {
        const size_t r = size_t(BoardRandomIndex(int(remaining.size())));
        markers.push_back(remaining[r]);
        remaining.erase(remaining.begin() + std::ptrdiff_t(r));
    }
    // Rounds down to an even number: 7 markers give 6 pieces and 3 pairs, and the marker that came
    // last in the shuffle stays on the board.
    const size_t pieces = markers.size() / 2 * 2;
    m_Pairs = int32_t(pieces / 2);
    std::shared_ptr<CRttiClass> self = GetSelf();
    size_t type = 0;
    for (size_t i = 0; i < pieces; ++i) {
        // The type changes on even indexes and is kept for the odd one after it. With 2 textures
        // and 3 pairs the types run 0, 0, 1, 1, 0, 0, so four pieces share type 0 and any two of
        // them match.
        if (i % 2 == 0)
            type = (i / 2) % m_Textures.size();
        const std::shared_ptr<CWidget>& marker = markers[i];
        // Position, rotation and name are read before the marker is deleted, and the piece then
        // takes them over.
        const vec2 position = marker->GetPosition();
        const float rotation = marker->GetRotation();
        const std::string name = marker->GetName();
        map->DeleteObject(marker);
        auto piece = CastByClassDescriptor<CWidget>(map->Clone(pieceTemplate, root));
        if (!piece)
            continue;
        piece->SetName(name);
        piece->SetRotation(rotation);
        piece->SetPosition(position);
        // A clone of a template that ignores input would ignore it too, so input is switched on
        // for each piece.
        piece->SetNoInput(false);
        if (auto picture = CastByClassDescriptor<CPanel>(piece->FindChild("GFX")))
            picture->SetTextureName(m_Textures[type]);
        // This tag makes the clone a piece for IsPiece and is what CheckSelected compares, so it
        // must depend on the type alone.
        piece->SetTag(MemoGame::kTypeTag + std::to_string(type));
    }
}

void CMemoMinigame::ObjectSelected(const SEventCallInfo& info, vec2)
{
    if (!IsActive())
        return;
    // With two pieces chosen, further clicks are ignored until CheckSelected has cleared both.
    std::shared_ptr<CWidget> first = m_Selected1.Lock();
    if (first && m_Selected2.Lock())
        return;
    std::shared_ptr<CWidget> piece = CastByClassDescriptor<CWidget>(info.sender);
    // Refused are collected pieces, whose tag is empty, a second click on the first choice, which
    // does not deselect it, and a piece whose "Select" scenario is still running, for example
    // while it turns back after a wrong pair.
    if (!piece || piece->GetTag().empty() || piece == first ||
        MemoGame::IsChildScenarioPlaying(*piece, MemoGame::kSelect))
        return;
    if (!m_SelectSound.empty())
        PlaySound(m_SelectSound);
    if (!first) {
        m_Selected1 = piece;
        MemoGame::PlayChildScenario(*piece, MemoGame::kSelect, false);
        return;
    }
    m_Selected2 = piece;
    // The check waits until the second piece has finished turning. A piece without a "Select"
    // scenario has no end to wait for and is checked at once.
    if (std::shared_ptr<CScenario> select = MemoGame::PlayChildScenario(*piece, MemoGame::kSelect, false))
        select->ConnectTrigger(MemoGame::kOnEnd, GetSelf(), "CheckSelected");
    else
        CheckSelected();
}

void CMemoMinigame::CheckSelected()
{
    std::shared_ptr<CWidget> first = m_Selected1.Lock();
    std::shared_ptr<CWidget> second = m_Selected2.Lock();
    if (!first || !second)
        return;
    // Cleared before the outcome is handled, so the next pair can be started while these two still
    // play their scenarios.
    m_Selected1.Reset();
    m_Selected2.Reset();
    if (first->GetTag() == second->GetTag()) {
        // Emptied only after the comparison; from here on the pieces refuse clicks and are not
        // counted by PairsHeld, even though they are still on the board.
        first->SetTag(std::string());
        second->SetTag(std::string());
        for (const std::shared_ptr<CWidget>& piece : {first, second})
            if (auto end = MemoGame::PlayChildScenario(*piece, MemoGame::kEnd, false))
                end->ConnectTrigger(MemoGame::kOnEnd, GetSelf(), "DoCollectEffect");
        --m_Pairs;
        if (!m_ProperSelectSound.empty())
            PlaySound(m_ProperSelectSound);
        FireTrigger("OnPairCollected");
        FireEvent("OnPairCollected");
        // The finish follows the notifications for the last pair but does not wait for the "End"
        // scenarios, whose effects may start later.
        if (m_Pairs < 1)
            FinishGame();
        return;
    }
    // Playing backwards also drops the connection to CheckSelected, so the end of this turn
    // triggers no new check.
    for (const std::shared_ptr<CWidget>& piece : {first, second})
        MemoGame::PlayChildScenario(*piece, MemoGame::kSelect, true);
    if (!m_WrongSelectSound.empty())
        PlaySound(m_WrongSelectSound);
}

// The sender is the "End" scenario, so the piece is reached as its parent. The effect is optional:
// if it or the destination is not set, nothing flies.
void CMemoMinigame::DoCollectEffect(const SEventCallInfo& info)
{
    std::shared_ptr<CScenario> scenario = CastByClassDescriptor<CScenario>(info.sender);
    if (!scenario)
        return;
    auto piece = CastByClassDescriptor<CHierarchyObject2D>(scenario->GetParentObject());
    std::shared_ptr<CHierarchyObject2D> effect = m_CollectEffect.Lock();
    std::shared_ptr<CHierarchyObject2D> destination = m_FlightDestinationObject.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!piece || !effect || !destination || !map)
        return;
    // The copy is placed under the minigame's object and not under the piece, so it does not move
    // or vanish with the piece.
    auto copy = CastByClassDescriptor<CHierarchyObject2D>(map->Clone(effect, GetSelfObject()));
    if (!copy)
        return;
    copy->StartFlight(piece->GetWorldPosition(), destination->GetWorldPosition(), MemoGame::kFlightTime, true,
                      0, std::make_shared<CObject2DSinFlight>(100.0f, 1));
    m_pendingEffects.push_back({MemoGame::kEffectLife, copy});
}

void CMemoMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<CHierarchy> map = GetOwner();
    // The index advances only past entries that stay. When entry 0 expires and is erased, the next
    // one moves into slot 0 and is still counted down once in this pass.
    for (size_t i = 0; i < m_pendingEffects.size();) {
        SPendingEffect& entry = m_pendingEffects[i];
        entry.timeLeft -= dt;
        if (entry.timeLeft > 0.0f) {
            ++i;
            continue;
        }
        // The copy may already be gone, in which case only the entry is dropped. The entry is a
        // reference into the vector, so it must not be used after the erase below.
        if (std::shared_ptr<CHierarchyObject2D> effect = entry.effect.lock(); effect && map)
            map->DeleteObject(effect);
        m_pendingEffects.erase(m_pendingEffects.begin() + std::ptrdiff_t(i));
    }
}

void CMemoMinigame::Leave()
{
    // Pointers to the two members are used so that Reset clears the fields themselves and not
    // copies of them.
    for (reference_ptr<CWidget>* selected : {&m_Selected1, &m_Selected2}) {
        if (std::shared_ptr<CWidget> piece = selected->Lock())
            if (auto select = MemoGame::PlayChildScenario(*piece, MemoGame::kSelect, true))
                select->FinishFlight();
        selected->Reset();
    }
    CBaseMinigame::Leave();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMemoMinigame, 0)
{
    bind.Field("Objects Root", &CMemoMinigame::m_ObjectsRoot);
    bind.Field("Piece Template", &CMemoMinigame::m_PieceTemplate);
    bind.Field("Textures", &CMemoMinigame::m_Textures, FIELD_FILE_NAME).FileFilter(MemoGame::kImageFilter);
    bind.Field("Select Sound", &CMemoMinigame::m_SelectSound, FIELD_FILE_NAME)
        .FileFilter(MemoGame::kSoundFilter);
    bind.Field("Proper Select Sound", &CMemoMinigame::m_ProperSelectSound, FIELD_FILE_NAME)
        .FileFilter(MemoGame::kSoundFilter);
    bind.Field("Wrong Select Sound", &CMemoMinigame::m_WrongSelectSound, FIELD_FILE_NAME)
        .FileFilter(MemoGame::kSoundFilter);
    bind.Field("Collect Effect", &CMemoMinigame::m_CollectEffect).FileFilter("Effect (*.tovikeffect)");
    bind.Field("Flight Destination Object", &CMemoMinigame::m_FlightDestinationObject);
    bind.Field("Pairs", &CMemoMinigame::m_Pairs, FIELD_EDITOR_1);
    bind.Field("Selected 1", &CMemoMinigame::m_Selected1, FIELD_EDITOR_1);
    bind.Field("Selected 2", &CMemoMinigame::m_Selected2, FIELD_EDITOR_1);
    // The click and scenario connections above look these functions up by name, so the strings
    // have to stay the same in both places.
    bind.Function(MakeFunctionDef("ObjectSelected", &CMemoMinigame::ObjectSelected));
    bind.Function(MakeFunctionDef("CheckSelected", &CMemoMinigame::CheckSelected));
    bind.Function(MakeFunctionDef("DoCollectEffect", &CMemoMinigame::DoCollectEffect));
    bind.Group("Events");
    // "OnPairCollected" is registered twice, as an event slot with a list of actions and as a
    // trigger, which is why CheckSelected calls both FireTrigger and FireEvent.
    bind.EventSlot("OnPairCollected").Values(&MakeActionClassList);
    bind.Group("Logic");
    bind.Event(MakeTriggerDef<void()>("OnPairCollected"));
}

} // namespace Tovik
