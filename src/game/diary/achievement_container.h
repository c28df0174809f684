// CAchievementContainer, the hub of the achievements: the achievements registered below it, the game events
// handed to the live ones with the stack of open "Enter" scopes, and the queue of completed achievements
// presented one after another by a scenario cloned under a target widget.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "project/achievements.h"
#include "reflection/reference_ptr.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace Tovik {

class CAchievement;
class CLabel;
class CPanel;
class CScenario;
class CWidget;

// One open "Enter" event.
struct SAchievementScopeEntry {
    int subject = 0;
    std::shared_ptr<CHierarchyObject> object;
    float value = 0.0f;
    bool hasValue = false;
};
using AchievementScope = std::vector<SAchievementScopeEntry>;

class CAchievementContainer : public CHierarchyObject, public IAchievementContainer {
    TOVIK_CLASS(CAchievementContainer, CHierarchyObject)
public:
    CAchievementContainer();
    ~CAchievementContainer() override;

    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    void DetachAll() override;
    void OnCreated(bool loading) override;
    void PostLoad() override;

    // An achievement joins the lists once however often it registers; it is live when it belongs to a
    // hierarchy at that moment.
    void Register(const std::shared_ptr<CAchievement>& achievement);
    void Unregister(const CAchievement* achievement);

    // Hands one game event to every live achievement not completed; true when one became completed.
    virtual bool OnGameEvent(const SGameEvent& event);
    virtual void PushProgressAll();
    virtual void PullProgressAll();
    void ResetForNewGame() override;
    void GainAll() override;
    virtual const std::vector<AchievementScope>& GetEventScopes() const { return m_scopes; }
    virtual const std::vector<std::shared_ptr<CAchievement>>& GetLiveAchievements() const { return m_live; }
    const std::vector<std::shared_ptr<CAchievement>>& GetRegisteredAchievements() const
    {
        return m_registered;
    }
    const std::deque<std::shared_ptr<CAchievement>>& GetPresentationQueue() const { return m_queue; }
    bool IsPresenting() const { return m_presenting; }

    // The node's interface: events, and the progress pushed again after the map was (re)loaded.
    bool ProcessGameEvent(const SGameEvent& event) override { return OnGameEvent(event); }
    void Refresh() override { PushProgressAll(); }

    // Script functions of the presentation.
    void PresentNextAchievement();
    void PresentNextAchievementEnd();
    void DebugPresentFirstAchievement();

    void AttachToProject();

    bool m_Enabled = true;
    bool m_EnabledInExtras = false;
    reference_ptr<CWidget> m_ScenarioTarget;
    reference_ptr<CWidget> m_SecondaryScenarioTarget;
    reference_ptr<CScenario> m_Scenario;
    reference_ptr<CLabel> m_TitleLabel;
    reference_ptr<CLabel> m_DescriptionLabel;
    reference_ptr<CLabel> m_CompletedDescriptionLabel;
    reference_ptr<CPanel> m_Icon;
    reference_ptr<CPanel> m_CompletedIcon;

private:
    std::shared_ptr<CWidget> ResolveTarget();
    bool IsInActiveMap(const std::shared_ptr<CWidget>& target) const;
    int CurrentContentType() const;
    float CurrentPlayTime() const;

    std::vector<std::shared_ptr<CAchievement>> m_registered;
    std::vector<std::shared_ptr<CAchievement>> m_live;
    std::deque<std::shared_ptr<CAchievement>> m_queue;
    std::vector<AchievementScope> m_scopes;
    std::map<std::shared_ptr<CAchievement>, int> m_lastStates;
    bool m_presenting = false;
    bool m_enterSeen = false;
};

} // namespace Tovik
