// The snow dome: the board collected from the whole map, neighbours through the nearest path points, the
// texture-set look-ups, selection and swaps by clicks, the first start's scramble, the skip, and the
// binding blocks.
#include "minigames/mazes/snowdome_minigame.h"

#include "game/board_kit/board_random.h"
#include "game/board_kit/unsolved_start.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/pathpoint.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

namespace Tovik {

namespace SnowdomeMinigame {

const color kNormal{1.0f, 1.0f, 1.0f, 1.0f};
const color kHovered{0.7f, 0.7f, 0.7f, 1.0f};
const color kSelected{1.0f, 0.5f, 0.5f, 1.0f};
const color kCandidate{0.5f, 1.0f, 0.5f, 1.0f};
constexpr int kShuffleSwaps = 250;
const char kImageFilter[] = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
                            "image formats (*.dds *.jpg "
                            "*.jpeg *.png)";

// The entry of the list nearest to the object (squared distance; the earlier entry wins a tie); entries
// whose objects are gone are passed over.
template <class T>
std::shared_ptr<T> Nearest(const std::vector<std::weak_ptr<T>>& list, CHierarchyObject2D& object)
{
    const vec2 at = object.GetWorldPosition();
    std::shared_ptr<T> best;
    float bestDistance = 0.0f;
    for (const std::weak_ptr<T>& entry : list) {
        std::shared_ptr<T> candidate = entry.lock();
        if (!candidate)
            continue;
        const vec2 p = candidate->GetWorldPosition();
        const float dx = p.x - at.x, dy = p.y - at.y;
        const float distance = dy * dy + dx * dx;
        if (!best || distance < bestDistance) {
            best = std::move(candidate);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace SnowdomeMinigame

// ---- CSnowdomeTextureSet ------------------------------------------------------------------------------

CSnowdomeTextureSet::CSnowdomeTextureSet() = default;
CSnowdomeTextureSet::~CSnowdomeTextureSet() = default;

const std::string& CSnowdomeTextureSet::TextureFor(int32_t kind) const
{
    switch (kind) {
    case 1:
        return m_RightTexture;
    case 2:
        return m_LeftTexture;
    default:
        return m_TopTexture;
    }
}

// ---- CSnowdomeElement ---------------------------------------------------------------------------------

CSnowdomeElement::CSnowdomeElement() = default;
CSnowdomeElement::~CSnowdomeElement() = default;

void CSnowdomeElement::PostLoad()
{
    CPanel::PostLoad();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!map || !map->IsEditorMode())
        ResetHighlight();
}

std::shared_ptr<CSnowdomeMinigame> CSnowdomeElement::GetMinigame()
{
    if (std::shared_ptr<CSnowdomeMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CSnowdomeMinigame> found = FindAncestorOfClass<CSnowdomeMinigame>(*this);
    m_minigame = found;
    return found;
}

void CSnowdomeElement::ResetHighlight()
{
    SetColor(SnowdomeMinigame::kNormal);
    m_selected = m_candidate = false;
    if (m_hovered)
        SetColor(SnowdomeMinigame::kHovered);
}

void CSnowdomeElement::MarkCandidate()
{
    SetColor(SnowdomeMinigame::kCandidate);
    m_selected = false;
    m_candidate = true;
}

void CSnowdomeElement::MarkSelected()
{
    SetColor(SnowdomeMinigame::kSelected);
    m_selected = true;
    m_candidate = false;
}

void CSnowdomeElement::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CPanel::HandleMouseEnter(from, position);
    std::shared_ptr<CSnowdomeMinigame> game = GetMinigame();
    if (!game || !game->IsActive() || game->IsBusy())
        return;
    if (!IsMarked())
        SetColor(SnowdomeMinigame::kHovered);
    m_hovered = true;
}

void CSnowdomeElement::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CPanel::HandleMouseLeave(to, position);
    if (!IsMarked())
        SetColor(SnowdomeMinigame::kNormal);
    m_hovered = false;
}

void CSnowdomeElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CSnowdomeMinigame> game = GetMinigame();
    if (!game || !game->IsActive() || game->IsBusy() || !IsShownCursorVisible())
        return;
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    std::shared_ptr<CSnowdomeElement> self = CastByClassDescriptor<CSnowdomeElement>(GetSelf());
    if (!IsMarked())
        game->SelectElement(self);
    else if (m_candidate)
        game->SwapWithSelected(self);
    else
        game->DeselectElement(self);
}

bool CSnowdomeElement::IsSolved()
{
    std::shared_ptr<CSnowdomeMinigame> game = GetMinigame();
    std::shared_ptr<CSnowdomeTextureSet> set =
        game ? game->FindTextureSet(GetTextureName(), m_PartType) : nullptr;
    return set && set->m_SolutionFor == m_PartType;
}

void CSnowdomeElement::ShowSolution()
{
    if (std::shared_ptr<CSnowdomeMinigame> game = GetMinigame())
        SetTextureName(game->GetSolutionTexture(m_PartType));
}

// ---- CSnowdomeMinigame --------------------------------------------------------------------------------

CSnowdomeMinigame::CSnowdomeMinigame() = default;
CSnowdomeMinigame::~CSnowdomeMinigame() = default;

void CSnowdomeMinigame::DetachAll()
{
    m_elements.clear();
    m_sets.clear();
    m_pathpoints.clear();
    m_selected.reset();
    CBaseMinigame::DetachAll();
}

void CSnowdomeMinigame::InitGame()
{
    CollectObjects();
    if (GetFirstTimeInitialized())
        Shuffle();
}

void CSnowdomeMinigame::CollectObjects()
{
    // The whole map's pieces: the dome is meant to stand in a map of its own.
    CollectInMapOfClass(*this, m_elements);
    CollectInMapOfClass(*this, m_sets);
    CollectInMapOfClass(*this, m_pathpoints);
}

std::shared_ptr<CSnowdomeElement> CSnowdomeMinigame::FindNearestElement(CHierarchyObject2D& object) const
{
    return SnowdomeMinigame::Nearest(m_elements, object);
}

std::shared_ptr<CPathpoint> CSnowdomeMinigame::FindNearestPathpoint(CHierarchyObject2D& object) const
{
    return SnowdomeMinigame::Nearest(m_pathpoints, object);
}

void CSnowdomeMinigame::CollectNeighbours(CSnowdomeElement& element,
                                          std::vector<std::shared_ptr<CSnowdomeElement>>& out) const
{
    std::shared_ptr<CPathpoint> point = FindNearestPathpoint(element);
    if (!point)
        return;
    for (int i = 0; i < point->GetNextPathpointCount(); ++i)
        if (std::shared_ptr<CPathpoint> next = point->GetNextPathpoint(i))
            if (std::shared_ptr<CSnowdomeElement> neighbour = FindNearestElement(*next))
                out.push_back(std::move(neighbour));
}

std::shared_ptr<CSnowdomeTextureSet> CSnowdomeMinigame::FindTextureSet(const std::string& texture,
                                                                       int32_t kind) const
{
    for (const std::weak_ptr<CSnowdomeTextureSet>& entry : m_sets)
        if (std::shared_ptr<CSnowdomeTextureSet> set = entry.lock())
            if (set->TextureFor(kind) == texture)
                return set;
    return nullptr;
}

std::string CSnowdomeMinigame::GetSolutionTexture(int32_t kind) const
{
    for (const std::weak_ptr<CSnowdomeTextureSet>& entry : m_sets)
        if (std::shared_ptr<CSnowdomeTextureSet> set = entry.lock())
            if (set->m_SolutionFor == kind)
                return set->TextureFor(kind);
    return std::string();
}

void CSnowdomeMinigame::SwapElements(CSnowdomeElement& first, CSnowdomeElement& second, bool check)
{
    std::shared_ptr<CSnowdomeTextureSet> s2 = FindTextureSet(second.GetTextureName(), second.m_PartType);
    std::shared_ptr<CSnowdomeTextureSet> s1 = FindTextureSet(first.GetTextureName(), first.m_PartType);
    if (s1 && s2) {
        first.SetTextureName(s2->TextureFor(first.m_PartType));
        second.SetTextureName(s1->TextureFor(second.m_PartType));
    }
    if (check)
        CheckSolved();
}

bool CSnowdomeMinigame::AllPartsSolved() const
{
    for (const std::weak_ptr<CSnowdomeElement>& entry : m_elements) {
        std::shared_ptr<CSnowdomeElement> element = entry.lock();
        if (element && !element->IsSolved())
            return false;
    }
    return true;
}

void CSnowdomeMinigame::CheckSolved()
{
    if (AllPartsSolved())
        FinishGame();
}

void CSnowdomeMinigame::ResetAround(const std::shared_ptr<CSnowdomeElement>& element)
{
    std::vector<std::shared_ptr<CSnowdomeElement>> neighbours;
    CollectNeighbours(*element, neighbours);
    for (const std::shared_ptr<CSnowdomeElement>& neighbour : neighbours)
        neighbour->ResetHighlight();
    element->ResetHighlight();
}

void CSnowdomeMinigame::SelectElement(const std::shared_ptr<CSnowdomeElement>& element)
{
    if (!element)
        return;
    if (std::shared_ptr<CSnowdomeElement> old = m_selected.lock())
        ResetAround(old);
    std::vector<std::shared_ptr<CSnowdomeElement>> neighbours;
    CollectNeighbours(*element, neighbours);
    for (const std::shared_ptr<CSnowdomeElement>& neighbour : neighbours)
        neighbour->MarkCandidate();
    m_selected = element;
    element->MarkSelected();
}

void CSnowdomeMinigame::DeselectElement(const std::shared_ptr<CSnowdomeElement>&)
{
    if (std::shared_ptr<CSnowdomeElement> old = m_selected.lock())
        ResetAround(old);
    m_selected.reset();
}

void CSnowdomeMinigame::SwapWithSelected(const std::shared_ptr<CSnowdomeElement>& element)
{
    if (std::shared_ptr<CSnowdomeElement> selected = m_selected.lock(); selected && element) {
        ResetAround(selected);
        SwapElements(*selected, *element, true);
        m_selected.reset();
    }
    if (!m_SwitchElementsSound.empty())
        PlaySound(m_SwitchElementsSound);
    CheckSolved();
}

void CSnowdomeMinigame::Shuffle()
{
    std::vector<std::shared_ptr<CSnowdomeElement>> live;
    for (const std::weak_ptr<CSnowdomeElement>& entry : m_elements)
        if (std::shared_ptr<CSnowdomeElement> element = entry.lock())
            live.push_back(std::move(element));
    // An empty board has nothing to draw from: it stays as it is.
    if (live.empty())
        return;
    const auto scramble = [&] {
        for (int i = 0; i < SnowdomeMinigame::kShuffleSwaps; ++i) {
            const std::shared_ptr<CSnowdomeElement>& element =
                live[size_t(BoardRandomIndex(int(live.size())))];
            std::vector<std::shared_ptr<CSnowdomeElement>> neighbours;
            CollectNeighbours(*element, neighbours);
            if (neighbours.empty())
                continue;
            SwapElements(*element, *neighbours[size_t(BoardRandomIndex(int(neighbours.size())))], false);
        }
    };
    // The forced move: the first swap of neighbours that leaves a part out of place (two parts of one
    // kind swap nothing visible).
    const auto nudge = [&] {
        for (const std::shared_ptr<CSnowdomeElement>& element : live) {
            std::vector<std::shared_ptr<CSnowdomeElement>> neighbours;
            CollectNeighbours(*element, neighbours);
            for (const std::shared_ptr<CSnowdomeElement>& neighbour : neighbours) {
                SwapElements(*element, *neighbour, false);
                if (!AllPartsSolved())
                    return;
                SwapElements(*element, *neighbour, false);
            }
        }
    };
    scramble();
    // A dome no swap takes out of its solved state is warned of by the board's check.
    KeepRandomStartUnsolved(
        scramble, [this] { return AllPartsSolved(); }, nudge);
}

void CSnowdomeMinigame::CheckStartingBoard()
{
    // The dome as it will be played, shuffled at its start or as a save left it: solved before any swap.
    for (const std::weak_ptr<CSnowdomeElement>& entry : m_elements)
        if (std::shared_ptr<CSnowdomeElement> first = entry.lock()) {
            if (AllPartsSolved())
                WarnStartsSolved(*first, "CSnowdomeMinigame::CheckStartingBoard", "Part type",
                                 "of the parts lets no swap take the dome out of its solved state");
            return;
        }
}

void CSnowdomeMinigame::SolveOnSkip()
{
    for (const std::weak_ptr<CSnowdomeElement>& entry : m_elements)
        if (std::shared_ptr<CSnowdomeElement> element = entry.lock())
            element->ShowSolution();
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSnowdomeMinigame, 0)
{
    bind.Field("Switch elements sound", &CSnowdomeMinigame::m_SwitchElementsSound);
}

TOVIK_IMPLEMENT_CLASS(CSnowdomeElement, 0)
{
    bind.Field("Part type", &CSnowdomeElement::m_PartType, FIELD_EDITOR_40);
}

TOVIK_IMPLEMENT_CLASS(CSnowdomeTextureSet, 0)
{
    bind.Field("Top texture", &CSnowdomeTextureSet::m_TopTexture, FIELD_FILE_NAME)
        .FileFilter(SnowdomeMinigame::kImageFilter);
    bind.Field("Left texture", &CSnowdomeTextureSet::m_LeftTexture, FIELD_FILE_NAME)
        .FileFilter(SnowdomeMinigame::kImageFilter);
    bind.Field("Right texture", &CSnowdomeTextureSet::m_RightTexture, FIELD_FILE_NAME)
        .FileFilter(SnowdomeMinigame::kImageFilter);
    bind.Field("Solution for", &CSnowdomeTextureSet::m_SolutionFor, FIELD_EDITOR_40);
}

} // namespace Tovik
