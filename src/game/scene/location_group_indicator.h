// CLocationGroupResolvedIndicator: a HUD panel that checks once a second whether the group of locations
// the player is in still has anything to do, and runs "OnActionsFound" or "OnNoActionsFound" when the
// answer changes. ILocationActionQuery is the question it puts to the hint system.
#pragma once

#include "widgets/panel.h"

#include <memory>
#include <vector>

namespace Tovik {

class CProject_Hierarchy;

// Whether the map of a project node still offers the player an available action. The hint system answers
// it once it exists; until one is installed no location has an available action.
class ILocationActionQuery {
public:
    virtual ~ILocationActionQuery() = default;
    virtual bool HasAvailableAction(const std::shared_ptr<CProject_Hierarchy>& node) = 0;
};

void SetLocationActionQuery(const std::shared_ptr<ILocationActionQuery>& query);
std::shared_ptr<ILocationActionQuery> GetLocationActionQuery();

class CLocationGroupResolvedIndicator : public CPanel {
    TOVIK_CLASS(CLocationGroupResolvedIndicator, CPanel)
public:
    // Seconds between two checks.
    static constexpr float kCheckInterval = 1.0f;

    CLocationGroupResolvedIndicator();
    ~CLocationGroupResolvedIndicator() override;

    // Every direct child is one group; its hierarchy-pointer children name the group's locations.
    void PostLoad() override;
    // The groups are dropped.
    void DetachAll() override;
    // The panel's update, then the check once a second.
    void Update(float dt) override;
    // Finds the group of the indicator's own map, asks whether any of its locations has an available
    // action, and flips "indicate" with its event when the answer changed.
    void Check();

    using Group = std::vector<std::weak_ptr<CProject_Hierarchy>>;
    const std::vector<Group>& GetGroups() const { return m_groups; }

    bool m_Indicate = true;

private:
    const Group* FindOwnGroup() const;

    std::vector<Group> m_groups;
    float m_countdown = 0.0f;
};

} // namespace Tovik
