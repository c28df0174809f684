// The project nodes around background work: the cut-scene worker that wires a content part's load or save
// job to the frame and shows its progress, and the custom map node that grafts a map read on the I/O
// manager's loader thread under an object of a running scene.
#include "project/project_nodes.h"

#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/io_manager.h"
#include "project/project.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/reference_family.h"
#include "reflection/trigger.h"
#include "widgets/progress_bar.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CBaseProgressBar);

// ---- CProject_CutSceneWorkingThread
// -------------------------------------------------------------------------

CProject_CutSceneWorkingThread::CProject_CutSceneWorkingThread() = default;
CProject_CutSceneWorkingThread::~CProject_CutSceneWorkingThread() = default;

void CProject_CutSceneWorkingThread::OnEnter(const std::shared_ptr<CHierarchyObject>& argument)
{
    std::shared_ptr<CProject> project = GetProject();
    if (!project)
        return;
    std::shared_ptr<CHierarchyObject> content = argument;
    if (m_jobType == kLoadJob)
        content = m_content.Lock();
    if (!content) {
        NotifyJobCompleted(SEventCallInfo{});
        return;
    }
    if (m_jobType == kLoadJob)
        project->ConnectTrigger("UpdateWorkingThread", content, "PollAsyncLoading");
    else if (m_jobType == kSaveJob)
        project->ConnectTrigger("UpdateWorkingThread", content, "PollAsyncSaving");
    else
        return;
    content->ConnectTrigger("JobCompleted", GetSelf(), "NotifyJobCompleted");
}

void CProject_CutSceneWorkingThread::NotifyJobCompleted(const SEventCallInfo& info)
{
    if (info.sender)
        info.sender->DisconnectTrigger("JobCompleted", GetSelf(), "NotifyJobCompleted");
    FireEvent("OnJobCompleted");
}

void CProject_CutSceneWorkingThread::Update(float dt)
{
    // The maps the start-up job loads are the job's until it has ended: the bar, which lives in such a map,
    // is not looked up (nor written) while the job may still be reading it.
    std::shared_ptr<CProject> project = GetProject();
    if (project && project->HasStartupJob()) {
        CProject_CutScene::Update(dt);
        return;
    }
    float progress = 0.0f;
    if (project)
        if (auto content = m_content.Lock())
            progress = content->GetLoadProgress();
    if (auto bar = m_progressBar.Lock())
        bar->SetValue(progress);
    CProject_CutScene::Update(dt);
}

TOVIK_IMPLEMENT_CLASS(CProject_CutSceneWorkingThread, 2)
{
    bind.Field("Job Type", &CProject_CutSceneWorkingThread::m_jobType).Flags(0x40);
    bind.Field("Content", &CProject_CutSceneWorkingThread::m_content);
    bind.Field("Progress bar", &CProject_CutSceneWorkingThread::m_progressBar);
    bind.EventSlot("OnJobCompleted", 0x80).Values(MakeActionClassList);
    bind.Function(MakeFunctionDef("NotifyJobCompleted", &CProject_CutSceneWorkingThread::NotifyJobCompleted));
}

// ---- CProject_CustomMap
// -------------------------------------------------------------------------------------

CProject_CustomMap::CProject_CustomMap() = default;
CProject_CustomMap::~CProject_CustomMap() = default;

bool CProject_CustomMap::RequestLoad(const std::shared_ptr<CHierarchyObject>& target,
                                     const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!target && !hierarchy)
        return false;
    m_targetHierarchy = hierarchy ? hierarchy : target->GetOwner();
    m_targetObject = target;
    m_state = kLoadRequested;
    return true;
}

void CProject_CustomMap::Update(float dt)
{
    CProject_Hierarchy::Update(dt);
    if (m_state == kIdle)
        return;
    IZull* engine = GetEngine();
    std::shared_ptr<CIOManager> io = engine ? engine->GetIOManager() : nullptr;
    if (!io || io->IsBusy())
        return;
    if (m_state == kLoadRequested) {
        m_loadedMap = engine->CreateHierarchy(false);
        if (!m_loadedMap)
            return;
        m_loadedMap->SetProject(GetProject());
        io->Load(m_loadedMap, GetFileName(), true);
        m_state = kLoading;
        return;
    }
    // The I/O manager runs one job at a time: idle again means this load has ended.
    std::shared_ptr<CHierarchyObject> target = m_targetObject.lock();
    std::shared_ptr<CHierarchy> hierarchy = m_targetHierarchy.lock();
    if (!target && !hierarchy) {
        m_state = kIdle;
        return;
    }
    while (m_loadedMap->HasRoot()) {
        HierarchyObjectPtr root = m_loadedMap->GetRoot();
        if (!root || root->GetChildCount() == 0)
            break;
        if (!m_loadedMap->Reparent(root->GetChildObject(0), target, false))
            break;
    }
    m_loadedMap->Clear();
    m_loadedMap.reset();
    m_state = kIdle;
    FireTrigger("OnLoad");
}

TOVIK_IMPLEMENT_CLASS(CProject_CustomMap, 2)
{
    bind.Event(MakeTriggerDef<void()>("OnLoad"));
}

} // namespace Tovik
