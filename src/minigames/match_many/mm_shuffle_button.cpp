// The match-many shuffle button's visibility and click, and its binding block.
#include "minigames/match_many/mm_shuffle_button.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/match_many_minigame.h"
#include "project/project_parts.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <vector>

namespace Tovik {

namespace mm_shuffle {

// Drives a button that transforms the gems of its map's match-many game on a click and, in a
// hidden-object game, hides while the minigame is busy. Enter decides whether this visibility
// control applies, and Update then looks up the current instance and its loaded minigame until
// both are found. Leave drops both references and remembers whether it hid the button, so that the
// next Enter can show it again. The click path is separate and finds its game anew each time.
std::shared_ptr<CHOInstance> CurrentInstance()
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    return inventory ? inventory->GetCurrentInstance() : nullptr;
}

} // namespace mm_shuffle

CMMShuffleButton::CMMShuffleButton() = default;
CMMShuffleButton::~CMMShuffleButton() = default;

std::shared_ptr<CMatchManyMinigame> CMMShuffleButton::FindMatchManyMinigame()
{
    std::vector<std::weak_ptr<CMatchManyMinigame>> games;
    CollectInMapOfClass(*this, games);
    // Exactly one game must be in the map: with none or with two the result is null and a click
    // does nothing.
    return games.size() == 1 ? games.front().lock() : nullptr;
}

void CMMShuffleButton::Enter()
{
    CButton::Enter();
    // Undoes just the hiding done by Leave. A button that was already hidden for another reason
    // stays hidden here.
    if (m_HiddenByLeave) {
        m_HiddenByLeave = false;
        SetVisible(true);
    }
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    m_enabled = project && project->IsCurrentNodeHOGame();
    m_instance.reset();
    m_target.reset();
    if (m_enabled)
        m_instance = mm_shuffle::CurrentInstance();
}

void CMMShuffleButton::Leave()
{
    CButton::Leave();
    m_enabled = false;
    m_instance.reset();
    m_target.reset();
    // The flag is set only when the button was visible, so a button already hidden is not marked
    // for showing on the next entry.
    if (IsVisible()) {
        SetVisible(false);
        m_HiddenByLeave = true;
    }
}

void CMMShuffleButton::Update(float dt)
{
    CButton::Update(dt);
    if (!m_enabled)
        return;
    // The instance and its minigame may not be there on the first frames, so each lookup is
    // repeated until it succeeds and then kept until the next Leave or Enter.
    if (!m_instance)
        m_instance = mm_shuffle::CurrentInstance();
    if (m_instance && !m_target)
        m_target = CastByClassDescriptor<CBaseMinigame>(m_instance->GetLoadedMinigameObject());
    if (!m_target)
        return;
    const bool shown = !m_target->IsBusy();
    if (shown != IsVisible())
        SetVisible(shown);
}

void CMMShuffleButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    CButton::HandleMouseClick(kind, position);
    // The base button handles every kind of click first; the board reacts to left clicks and
    // touches alone.
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    if (std::shared_ptr<CMatchManyMinigame> game = FindMatchManyMinigame())
        game->PerformTransformation();
}

TOVIK_IMPLEMENT_CLASS(CMMShuffleButton, 0)
{
    bind.Field("Hidden by leave", &CMMShuffleButton::m_HiddenByLeave, FIELD_EDITOR_1);
}

} // namespace Tovik
