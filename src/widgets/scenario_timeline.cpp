// The cast from a hierarchy object to the scenario timeline the widgets drive.
#include "widgets/scenario_timeline.h"

#include "hierarchy/hierarchy_object.h"

namespace Tovik {

IScenarioTimeline* AsScenarioTimeline(const std::shared_ptr<CHierarchyObject>& object)
{
    return dynamic_cast<IScenarioTimeline*>(object.get());
}

} // namespace Tovik
