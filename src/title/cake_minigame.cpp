// The cake minigame: the colour clicks, the neighbours named by tag, the win test after each click, the
// reset to the start positions, and the binding block.
#include "title/cake_minigame.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "widgets/label_variants.h"

#include <string>

namespace Tovik {

namespace cake {

// The index is the piece's state, so the order must stay red, green, blue, yellow as the "current
// state" description numbers them. A new colour needs its prefix here as well as a larger
// kColours, since an entry left out would be a null pointer.
const char* const kStatePrefixes[CCakeMinigameElement::kColours] = {
    "Minigame_cake_red_", "Minigame_cake_green_", "Minigame_cake_blue_", "Minigame_cake_yellow_"};

// An object outside any hierarchy counts as not being in the editor.
bool InEditor(const CHierarchyObject& object)
{
    std::shared_ptr<IHierarchy> map = object.GetHierarchy();
    return map && map->IsEditorMode();
}

} // namespace cake

// ---- CCakeMinigameElement -----------------------------------------------------------------------------

CCakeMinigameElement::CCakeMinigameElement() : CTitlePanel(EGestures::Tap, kTitleCursorHand) {}
CCakeMinigameElement::~CCakeMinigameElement() = default;

// State 2 on a piece tagged "a3" gives "Minigame_cake_blue_a3.png".
std::string CCakeMinigameElement::TextureForState(int state) const
{
    // Keeps the prefix table from being read out of range; callers take the empty name as "leave
    // the texture alone".
    if (state < 0 || state >= kColours)
        return std::string();
    return std::string(cake::kStatePrefixes[state]) + GetTag() + ".png";
}

void CCakeMinigameElement::PostLoad()
{
    CPanel::PostLoad();
    // The click handler wraps only on reaching exactly kColours, so a loaded 7 would count on to 8
    // and never come back into range.
    m_CurrentState = int(KeepFieldWithin(*this, "CCakeMinigameElement::PostLoad", "current state",
                                         m_CurrentState, 0, kColours - 1));
}

void CCakeMinigameElement::Update(float dt)
{
    CPanel::Update(dt);
    if (!cake::InEditor(*this))
        return;
    const std::string texture = TextureForState(m_CurrentState);
    // Sets the texture only when the name differs, so an unchanged piece is not given the same
    // texture again each frame.
    if (!texture.empty() && texture != GetTextureName())
        SetTextureName(texture);
}

void CCakeMinigameElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    if (kind != 0 && kind != 3)
        return;
    // A paused or finished cake takes no moves, as its pieces then expect no gestures.
    std::shared_ptr<CCakeMinigame> owner = Owner<CCakeMinigame>();
    if (!owner || !owner->IsActive())
        return;
    // The states run in a ring: 0, 1, 2, 3, then 4 is turned back into 0 before anything reads it.
    ++m_CurrentState;
    if (m_CurrentState == kColours)
        m_CurrentState = 0;
    owner->ShowState(m_CurrentState);
    const std::string texture = TextureForState(m_CurrentState);
    if (!texture.empty())
        SetTextureName(texture);
    // Comes last, so the label and the texture already show the new colour when this click
    // finishes the game.
    owner->CheckSolved();
}

// Links run one way: a piece that names another is not thereby its neighbour. CheckSolved goes
// through every piece, so a pair named from one side only is still compared.
void CCakeMinigameElement::LinkNeighbours(const std::vector<std::shared_ptr<CCakeMinigameElement>>& pieces)
{
    // Linking runs at every start, and without this the links would pile up.
    m_neighbours.clear();
    for (reference_ptr<CPanel>& entry : m_ConnectedPanels) {
        std::shared_ptr<CPanel> named = entry.Lock();
        if (!named)
            continue; // an entry that names no live panel links nothing
        const std::string tag = named->GetTag();
        // The panel named serves only for its tag; each piece carrying that tag is linked, so
        // several pieces may come from one entry.
        for (const std::shared_ptr<CCakeMinigameElement>& piece : pieces)
            if (piece->GetTag() == tag)
                m_neighbours.push_back(piece);
    }
}

bool CCakeMinigameElement::SharesColourWithNeighbour() const
{
    // The links are weak, so pieces that name each other do not keep each other alive; one that
    // has gone is skipped.
    for (const std::weak_ptr<CCakeMinigameElement>& entry : m_neighbours)
        if (std::shared_ptr<CCakeMinigameElement> neighbour = entry.lock())
            if (neighbour->m_CurrentState == m_CurrentState)
                return true;
    return false;
}

// ---- CCakeMinigameOthers ------------------------------------------------------------------------------

CCakeMinigameOthers::CCakeMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorUse) {}
CCakeMinigameOthers::~CCakeMinigameOthers() = default;

// ---- CCakeMinigame ------------------------------------------------------------------------------------

CCakeMinigame::CCakeMinigame() = default;
CCakeMinigame::~CCakeMinigame() = default;

void CCakeMinigame::DetachAll()
{
    m_pieces.clear();
    m_others.clear();
    // Makes Reset do nothing until the next start has recorded positions again.
    m_started = false;
    CBaseMinigame::DetachAll();
}

void CCakeMinigame::InitGame()
{
    CollectOwnedPieces(m_pieces);
    CollectOwnedPieces(m_others);
}

void CCakeMinigame::OnGameStarted()
{
    m_started = true;
    for (const std::shared_ptr<CCakeMinigameElement>& piece : m_pieces) {
        // Taken at every start, so Reset goes back to the latest one. It relies on InitGame having
        // filled m_pieces.
        piece->m_startPosition = piece->GetPosition();
        piece->LinkNeighbours(m_pieces);
    }
}

void CCakeMinigame::Reset()
{
    // Before the first start no piece has a start position to go back to.
    if (!m_started)
        return;
    for (const std::shared_ptr<CCakeMinigameElement>& piece : m_pieces)
        piece->SetPosition(piece->m_startPosition);
}

void CCakeMinigame::ShowState(int state)
{
    if (std::shared_ptr<CLabel> label = m_Label.Lock())
        label->SetText(std::to_string(state));
}

void CCakeMinigame::CheckSolved()
{
    // One clash is enough to go on playing. Pieces without neighbours set no condition: with A in
    // state 0 linked to B in state 1, a lone C may have any colour.
    for (const std::shared_ptr<CCakeMinigameElement>& piece : m_pieces)
        if (piece->HasNeighbours() && piece->SharesColourWithNeighbour())
            return;
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCakeMinigameElement, 0)
{
    // These numbers index kStatePrefixes, so the two must change together.
    bind.Field("current state", &CCakeMinigameElement::m_CurrentState)
        .Description("0 - red, 1 - green, 2 - blue, 3 - yellow");
    bind.Field("connected panels", &CCakeMinigameElement::m_ConnectedPanels);
}

TOVIK_IMPLEMENT_CLASS(CCakeMinigameOthers, 0) {}

TOVIK_IMPLEMENT_CLASS(CCakeMinigame, 0)
{
    bind.Field("m_Label", &CCakeMinigame::m_Label);
    bind.Field("Select sound", &CCakeMinigame::m_SelectSound);
}

} // namespace Tovik
