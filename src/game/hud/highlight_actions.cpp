// The highlight, tutorial, progress and difficulty actions' work and their binding blocks.
#include "game/hud/highlight_actions.h"

#include "game/hud/highlight.h"
#include "game/hud/multi_highlight.h"
#include "game/hud/tutorial.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"

namespace Tovik {

namespace {

// Runs the scripted actions for highlights, tutorials, progress and difficulty, and binds their
// fields by name. Each Execute resolves its object, project or profile when it runs, so a target
// that has gone by then gives false rather than a stale call. The two highlight actions share one
// lookup, and the progress and difficulty actions share another, which gives null without a
// profile manager.
std::shared_ptr<IProfile> ActionProfile()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

// Null stands for two cases here: the reference does not resolve, or it resolves to something that
// is not a CHierarchyObject.
std::shared_ptr<CHierarchyObject> LockHighlight(reference_ptr<IHierarchyObject>& reference)
{
    return std::dynamic_pointer_cast<CHierarchyObject>(reference.Lock());
}

} // namespace

bool CInvokeHLAction::Execute()
{
    std::shared_ptr<CHierarchyObject> object = LockHighlight(m_Highlight);
    if (!object)
        return false;
    if (auto single = CastByClassDescriptor<CHighLight>(object))
        single->Activate();
    else if (auto multi = CastByClassDescriptor<CHighLightEx>(object))
        multi->Activate();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CInvokeHLAction, 0)
{
    bind.Field("Highlight", &CInvokeHLAction::m_Highlight)
        .Description("Target Highlight object to be shown by this action.");
}

bool CCloseHLAction::Execute()
{
    std::shared_ptr<CHierarchyObject> object = LockHighlight(m_Highlight);
    if (!object)
        return false;
    // The two highlight classes are tried in turn; an object of neither is left alone and the
    // action still returns true.
    if (auto single = CastByClassDescriptor<CHighLight>(object))
        single->Close();
    else if (auto multi = CastByClassDescriptor<CHighLightEx>(object))
        multi->Close();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CCloseHLAction, 0)
{
    bind.Field("Highlight", &CCloseHLAction::m_Highlight)
        .Description("Target Highlight object to be closed by this action.");
}

void CHideTutorialAction::OnCreated(bool loading)
{
    CActionLogic::OnCreated(loading);
    // The member itself starts as true, so a loaded action with no stored "Show" still shows; only
    // a newly created one is switched to hiding.
    if (!loading)
        m_Show = false;
}

bool CHideTutorialAction::Execute()
{
    std::shared_ptr<CTutorialObject> tutorial = m_Tutorial.Lock();
    if (!tutorial)
        return false;
    // m_Finish matters only on the hiding path.
    if (m_Show)
        tutorial->Show();
    else
        tutorial->Hide(m_Finish);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CHideTutorialAction, 0)
{
    bind.Field("Tutorial", &CHideTutorialAction::m_Tutorial);
    bind.Field("Finish", &CHideTutorialAction::m_Finish);
    bind.Field("Show", &CHideTutorialAction::m_Show).Flags(FIELD_EDITOR_1);
}

bool CPushGameProgressAction::Execute()
{
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    if (!project || !project->GetGameContent())
        return false;
    // The main game and the collector's part count; the extras part changes nothing.
    if (std::shared_ptr<IProfile> profile = ActionProfile())
        profile->IncrementProgress(project->GetGameContentType());
    // Also reached without a current profile: nothing is counted then, but the action still
    // succeeds.
    return true;
}

TOVIK_IMPLEMENT_CLASS(CPushGameProgressAction, 0) {}

bool CSetDifficultyAction::Execute()
{
    std::shared_ptr<IProfile> profile = ActionProfile();
    if (!profile)
        return false;
    profile->SetDifficulty(m_Difficulty);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSetDifficultyAction, 0)
{
    bind.Field("Difficulty", &CSetDifficultyAction::m_Difficulty).Flags(FIELD_EDITOR_40);
}

} // namespace Tovik
