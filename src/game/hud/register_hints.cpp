// The hint classes touched for registration, and the hint system's answers to the folders that ask it:
// the project's automatic play-through, the game map's and the location indicators' available-hint
// questions, each reading the current hint system when it is called.
#include "game/hud/register_hints.h"

#include "game/hud/highlight.h"
#include "game/hud/hint_compass.h"
#include "game/hud/hint_presenter.h"
#include "game/hud/hint_steps.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/scene/game_map.h"
#include "game/scene/location_group_indicator.h"
#include "project/project_hints.h"
#include "project/project_nodes.h"
#include "project/project_parts.h"

namespace Tovik {

namespace {

class CCurrentHintSearch : public IGameMapHintSearch, public ILocationActionQuery {
public:
    bool HasAvailableHint(const std::shared_ptr<CHierarchy>& hierarchy) override
    {
        std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        return hints && hints->HasAvailableHint(hierarchy);
    }
    bool HasAvailableAction(const std::shared_ptr<CProject_Hierarchy>& node) override
    {
        std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        std::shared_ptr<IProjectPlay> project = ProjectPlay(node ? node->GetProject() : nullptr);
        return hints && project && hints->HasAvailableHint(project->GetNodeHierarchy(node));
    }
};

} // namespace

void RegisterHintClasses()
{
    CHintSystem::GetStaticClass();
    CHintCompass::GetStaticClass();

    auto steps = std::make_shared<CGameProjectHints>();
    SetProjectHintsLookup(
        [steps]() -> std::shared_ptr<IProjectHints> { return CHUD::GetInstance() ? steps : nullptr; });
    auto search = std::make_shared<CCurrentHintSearch>();
    SetGameMapHintSearch(search);
    SetLocationActionQuery(search);
    // A hint's focus point is where a running flashlight glides.
    CHintPresenter::SetFocusHandler(&CHighLight::RequestFlashlightDrop);
}

} // namespace Tovik
