// The content filters' visibility tests, the cheat-profile filter's monitor and the game-content
// filter's enter, with their binding blocks.
#include "game/scene/content_filters.h"

#include "core/engine_instance.h"
#include "core/game_variables.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"

namespace Tovik {

namespace {

// The truth value of a game variable: false when it is missing or empty, else "1" or "true" in any case.
bool GameVariableIsTrue(const std::string& name)
{
    IZull* engine = GetEngine();
    std::shared_ptr<IJSONManager> variables = engine ? engine->GetJSONManager() : nullptr;
    // With no engine or no variable store the answer is false, so a filter that shows its children
    // on a false variable still shows them then.
    if (!variables)
        return false;
    const std::string& text = variables->GetVariable(name);
    return !text.empty() && StringToBool(text);
}

} // namespace

// ---- CContentFilter -------------------------------------------------------------------------------------

CContentFilter::CContentFilter() = default;
CContentFilter::~CContentFilter() = default;

bool CContentFilter::IsVisibleInTree() const
{
    // The base's refusal is final: the edition can hide the filter further but can't show it
    // against the base.
    if (!CHierarchyObject2D::IsVisibleInTree())
        return false;
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    if (!project)
        return true;
    // With m_ContentType 1 only the first half can hold, with 0 only the second. A value of 2
    // fails both halves, so the filter hides in either edition.
    return (m_ContentType == 1 && project->IsCE()) || (m_ContentType == 0 && !project->IsCE());
}

TOVIK_IMPLEMENT_CLASS(CContentFilter, 0)
{
    bind.Field("Content Type", &CContentFilter::m_ContentType, FIELD_EDITOR_40);
}

// ---- CExternalLinksFilter ------------------------------------------------------------------------------

CExternalLinksFilter::CExternalLinksFilter() = default;
CExternalLinksFilter::~CExternalLinksFilter() = default;

bool CExternalLinksFilter::IsVisibleInTree() const
{
    if (!CHierarchyObject2D::IsVisibleInTree())
        return false;
    if (!GetProject())
        return true;
    // The comparison serves both settings: with the field true a set variable shows the children,
    // and with the field false a missing, empty or false variable does (false == false).
    return GameVariableIsTrue("allow_external_links") == m_ShowChildrenIfExternalLinksAllowed;
}

TOVIK_IMPLEMENT_CLASS(CExternalLinksFilter, 0)
{
    bind.Field("Show children if external links allowed",
               &CExternalLinksFilter::m_ShowChildrenIfExternalLinksAllowed);
}

// ---- CVarFilter ----------------------------------------------------------------------------------------

CVarFilter::CVarFilter() = default;
CVarFilter::~CVarFilter() = default;

bool CVarFilter::IsVisibleInTree() const
{
    if (!CHierarchyObject2D::IsVisibleInTree())
        return false;
    if (!GetProject())
        return true;
    // An empty or mistyped m_VarName reads as false like a missing variable, so with the field at
    // its default of true the children hide, and with it cleared they show.
    return GameVariableIsTrue(m_VarName) == m_ShowChildrenIfVarIsTrue;
}

TOVIK_IMPLEMENT_CLASS(CVarFilter, 0)
{
    bind.Field("Var name", &CVarFilter::m_VarName)
        .Description("Provide a name for the var in game.json to be checked.");
    bind.Field("Show children if var is true", &CVarFilter::m_ShowChildrenIfVarIsTrue)
        .Description("When selected, contents are filtered out if the var is false or does not exist.");
}

// ---- CDebugFilter --------------------------------------------------------------------------------------

CDebugFilter::CDebugFilter() = default;
CDebugFilter::~CDebugFilter() = default;

bool CDebugFilter::IsVisibleInTree() const
{
    if (!CHierarchyObject2D::IsVisibleInTree())
        return false;
    // Once a project is there the flag alone decides and no build mode is asked: true hides, false
    // shows.
    return !GetProject() || !m_ShowChildrenIfDebugIsEnabled;
}

TOVIK_IMPLEMENT_CLASS(CDebugFilter, 0)
{
    bind.Field("Show children if debug is enabled", &CDebugFilter::m_ShowChildrenIfDebugIsEnabled)
        .Description("When selected, contents are filtered out if the game is built in Debug or RD mode.");
}

// ---- CCheatProfileFilter -------------------------------------------------------------------------------

class CCheatProfileFilter::ProfileMonitor : public CProfileMonitorBase {
public:
    explicit ProfileMonitor(CCheatProfileFilter* filter) : m_filter(filter) {}
    void OnProfileSelected(const std::shared_ptr<IProfile>&) override
    {
        // After Detach the pointer is null, and a late notice from the manager ends here.
        if (m_filter)
            m_filter->OnProfileSelected();
    }
    void Detach() { m_filter = nullptr; }

private:
    // Not owning: the filter holds the monitor through m_monitor, and an owning pointer back would
    // keep both alive for ever. It is valid until Detach.
    CCheatProfileFilter* m_filter;
};

CCheatProfileFilter::CCheatProfileFilter() = default;

CCheatProfileFilter::~CCheatProfileFilter()
{
    // Covers a filter destroyed without DetachAll; after DetachAll there is no monitor left and
    // the call does nothing.
    UnregisterMonitor();
}

bool CCheatProfileFilter::IsVisibleInTree() const
{
    if (!CVisibleObject::IsVisibleInTree())
        return false;
    return !GetProject() || IsCheatProfileActive();
}

void CCheatProfileFilter::OnCreated(bool loading)
{
    CVisibleObject::OnCreated(loading);
    // While loading, registration is left to PostLoad.
    if (!loading)
        RegisterMonitor();
}

void CCheatProfileFilter::PostLoad()
{
    CVisibleObject::PostLoad();
    RegisterMonitor();
}

void CCheatProfileFilter::DetachAll()
{
    CVisibleObject::DetachAll();
    UnregisterMonitor();
}

void CCheatProfileFilter::OnProfileSelected()
{
    // IsVisibleInTree depends on the selected profile, which changes without any call on the
    // filter, so the new answer has to be pushed to the filter and its children here.
    UpdateGfxVisibility();
    RefreshSubtreeVisibility();
}

void CCheatProfileFilter::RegisterMonitor()
{
    // Drops an earlier registration first, so a filter that passes through here twice still has
    // one monitor and gets one notice per selection.
    UnregisterMonitor();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    // Returns before a monitor is made, so a set m_monitor means that it was handed to a manager.
    if (!profiles)
        return;
    m_monitor = std::make_shared<ProfileMonitor>(this);
    profiles->AddMonitor(m_monitor);
}

void CCheatProfileFilter::UnregisterMonitor()
{
    if (!m_monitor)
        return;
    // The monitor forgets the filter first, so a manager that still holds it never reaches a gone filter.
    m_monitor->Detach();
    // When the manager is already gone there is nothing to remove from, but the monitor is
    // detached and released all the same.
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->RemoveMonitor(m_monitor);
    m_monitor.reset();
}

TOVIK_IMPLEMENT_CLASS(CCheatProfileFilter, 0)
{
    bind.Field("Only Cheat Profile", &CCheatProfileFilter::m_OnlyCheatProfile);
}

// ---- CGameContentFilter --------------------------------------------------------------------------------

CGameContentFilter::CGameContentFilter() = default;
CGameContentFilter::~CGameContentFilter() = default;

void CGameContentFilter::Enter()
{
    CWidget::Enter();
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    const bool match = project && project->GetGameContentType() == m_ContentType;
    // Visible when exactly one of the two is true: a match without inversion, or no match with it.
    // A missing project counts as no match, so the plain filter hides and the inverted one shows.
    // The result is stored, so a later change of the content type shows at the next enter.
    SetVisible(match != m_InvertFunction);
}

TOVIK_IMPLEMENT_CLASS(CGameContentFilter, 0)
{
    bind.Field("Content Type", &CGameContentFilter::m_ContentType, FIELD_EDITOR_40)
        .Description("Select Game Content Type in which the contents should be visible. See also the "
                     "description of Invert function property.");
    bind.Field("Invert function", &CGameContentFilter::m_InvertFunction)
        .Description(
            "If selected, the children will be hidden in selected Game Content, and visible in others.");
}

} // namespace Tovik
