// The stage minigame's run through its stages and the multi minigame's side-by-side sub-minigames, with
// their skips, and their binding blocks.
#include "minigames/framework/stage_minigame.h"

#include "core/mistake_text.h"
#include "hierarchy/hierarchy.h"

#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_services.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigame_object.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "widgets/widget.h"

#include <string>
#include <vector>

namespace Tovik {

namespace {

constexpr char kStageLegacyPrefix[] = "Minigame ";
constexpr char kStagesField[] = "Minigames";
constexpr char kStageFinishedFunction[] = "MinigameHasFinished";
constexpr char kMultiFinishedFunction[] = "MinigameFinished";
constexpr char kSubFinishedTrigger[] = "Minigame finished";

// Whether a click where both objects lie is offered to 'over' before 'under': of two children of one parent
// the later one is asked first, and everything inside an object before the object itself.
bool IsAskedForClicksBefore(CHierarchyObject& over, CHierarchyObject& under)
{
    std::vector<CHierarchyObject*> overPath, underPath;
    for (CHierarchyObject* at = &over; at; at = at->GetParentObject().get())
        overPath.insert(overPath.begin(), at);
    for (CHierarchyObject* at = &under; at; at = at->GetParentObject().get())
        underPath.insert(underPath.begin(), at);
    size_t shared = 0;
    while (shared < overPath.size() && shared < underPath.size() && overPath[shared] == underPath[shared])
        ++shared;
    if (shared == 0)
        return true; // in two trees: nothing to tell them apart, so the later stage is taken to lie over
    if (shared == overPath.size() || shared == underPath.size())
        return shared == underPath.size(); // one inside the other: the one inside is asked first
    CHierarchyObject& parent = *overPath[shared - 1];
    for (unsigned i = parent.GetChildCount(); i-- > 0;) {
        CHierarchyObject* child = parent.GetChildObject(i).get();
        if (child == overPath[shared])
            return true;
        if (child == underPath[shared])
            return false;
    }
    return true;
}

// A sub-minigame skipped with its owner that runs and has not finished yet: it finishes on its own.
bool IsSkippedAndRunning(reference_ptr<CBaseMinigame>& reference)
{
    std::shared_ptr<CBaseMinigame> part = reference.Lock();
    return part && part->WasSkipped() && part->IsActive() && !part->IsFinished();
}

// Whether the map's hit walk, coming to the object (visible in its map) as a child of its parent, gives it
// the click at the point: it takes the click itself, or blocks it.
bool TakesClickAt(CHierarchyObject& over, const vec2& point)
{
    if (over.AcceptsInput()) {
        bool found = false;
        HierarchyObjectPtr hit = over.GetObjectAt(point, false, found);
        return found && hit.get() == &over;
    }
    if (!over.ContainsPoint(point))
        return false;
    const int state = GetWidgetInputState(over);
    return state == WIDGET_NONE || state == WIDGET_ACCEPTED;
}

// Whether the later stage takes a click meant for an object of the earlier stage: of each widget inside that
// stage that is shown, has a size and takes input (or is a minigame object, whose input its game
// turns on), some point of a grid over it (its centre among them) that it holds goes to the later stage.
bool TakesClicksOverObjectsOf(CHierarchyObject& over, const std::shared_ptr<CBaseMinigame>& under)
{
    std::vector<std::shared_ptr<CWidget>> widgets;
    CollectWidgetsInSubtree(under, widgets);
    for (const std::shared_ptr<CWidget>& target : widgets) {
        if (target == under || !target->IsVisibleInTree() || !(target->GetWidth() > 0.0f) ||
            !(target->GetHeight() > 0.0f))
            continue;
        const bool piece = target->IsKindOf(CMinigameObject::GetStaticClass());
        if (!piece && GetWidgetInputState(*target) != WIDGET_ACCEPTED)
            continue;
        vec2 corners[4];
        target->GetWorldCorners(corners);
        for (float u : {0.5f, 0.1f, 0.9f})
            for (float v : {0.5f, 0.1f, 0.9f}) {
                const vec2 point{
                    corners[0].x + u * (corners[1].x - corners[0].x) + v * (corners[2].x - corners[0].x),
                    corners[0].y + u * (corners[1].y - corners[0].y) + v * (corners[2].y - corners[0].y)};
                if (target->ContainsPoint(point) && TakesClickAt(over, point))
                    return true;
            }
    }
    return false;
}

// The sub-minigame is the sender: the reference resolves to it.
bool StageNamesSender(reference_ptr<CBaseMinigame>& reference, const std::shared_ptr<CRttiClass>& sender)
{
    std::shared_ptr<CBaseMinigame> minigame = reference.Lock();
    return minigame && sender && static_cast<CRttiClass*>(minigame.get()) == sender.get();
}

} // namespace

// ---- stage minigame ------------------------------------------------------------------------------------

CStageMinigame::CStageMinigame() = default;
CStageMinigame::~CStageMinigame() = default;

std::shared_ptr<CClassField> CStageMinigame::FindLegacyProperty(const std::string& name,
                                                                const std::string& group, bool& wholeValue)
{
    const std::string prefix = kStageLegacyPrefix;
    if (group.empty() && name.size() == prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0 &&
        name.back() >= '1' && name.back() <= '8')
        if (auto field = GetStaticClass()->FindFieldByName(kStagesField, "")) {
            wholeValue = false;
            return field;
        }
    return CBaseMinigame::FindLegacyProperty(name, group, wholeValue);
}

void CStageMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    if (HasTooManyStages())
        TOVIK_LOG(this, LOG_ERROR, "CStageMinigame::PostLoad",
                  "the stage minigame %s lists %zu stages; only the first %zu can finish it",
                  GetFullName().c_str(), m_Minigames.size(), kNumberedStages);
    WarnOfCoveredStages();
    // A stage that names no minigame is never started and never reports its end.
    for (size_t i = 0; i < m_Minigames.size(); ++i)
        if (!m_Minigames[i].IsNull() && !m_Minigames[i].Lock())
            TOVIK_LOG(this, LOG_ERROR, "CStageMinigame::PostLoad",
                      "stage %zu of the stage minigame %s names no minigame; it is passed over", i + 1,
                      GetFullName().c_str());
}

void CStageMinigame::WarnOfCoveredStages()
{
    // A stage is a widget: one that takes the clicks meant for the objects of an earlier stage where it lies
    // over them, while that stage runs, leaves that stage unplayable. Asked as the map's own hit walk asks:
    // a later stage that takes no input, is hidden in its map (shown when its turn comes), lies under the
    // earlier one, or whose area over those objects takes no click (it lies beside them), gives no word.
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || !owner->HasLoadSource())
        return;
    std::vector<std::shared_ptr<CBaseMinigame>> stages;
    for (reference_ptr<CBaseMinigame>& reference : m_Minigames)
        if (std::shared_ptr<CBaseMinigame> stage = reference.Lock())
            stages.push_back(stage);
    for (size_t later = 1; later < stages.size(); ++later) {
        CBaseMinigame& over = *stages[later];
        if (!over.IsVisibleInTree())
            continue;
        for (size_t earlier = 0; earlier < later; ++earlier) {
            CBaseMinigame& under = *stages[earlier];
            if (!IsAskedForClicksBefore(over, under) || !TakesClicksOverObjectsOf(over, stages[earlier]))
                continue;
            TOVIK_LOG(
                this, LOG_WARNING, "CStageMinigame::PostLoad", "%s",
                FormatMistake({owner->LoadSourceName(), over.GetName(), over.GetClassName(), "No Input"},
                              "this stage of '" + GetName() + "' (" + GetClassName() +
                                  ") takes clicks over the earlier stage '" + under.GetName() + "' (" +
                                  under.GetClassName() +
                                  "), which lies under it, so the objects of that stage get none; give "
                                  "the stage \"No Input\" 1 (the objects inside it still take clicks)",
                              GuideSection::kMinigames)
                    .c_str());
            break;
        }
    }
}

bool CStageMinigame::AwaitsSkippedParts()
{
    for (reference_ptr<CBaseMinigame>& reference : m_Minigames)
        if (IsSkippedAndRunning(reference))
            return true;
    return false;
}

void CStageMinigame::ShowHint()
{
    FireEvent(GetActiveStage() ? "OnShowHint" : "OnShowHintWhenMGIsntActive");
}

void CStageMinigame::InitGame()
{
    // Connected once: the connections are saved with the map, and InitGame runs again after every load.
    HierarchyObjectPtr self = GetSelfObject();
    for (reference_ptr<CBaseMinigame>& reference : m_Minigames)
        if (std::shared_ptr<CBaseMinigame> stage = reference.Lock()) {
            stage->SetDontTouchHUD(true);
            stage->ConnectTriggerOnce(kSubFinishedTrigger, self, kStageFinishedFunction);
        }
}

std::shared_ptr<CBaseMinigame> CStageMinigame::GetActiveStage()
{
    for (reference_ptr<CBaseMinigame>& reference : m_Minigames)
        if (std::shared_ptr<CBaseMinigame> stage = reference.Lock(); stage && stage->IsActive())
            return stage;
    return nullptr;
}

std::shared_ptr<CBaseMinigame> CStageMinigame::FindNextStage(size_t& index)
{
    for (size_t i = 0; i < m_Minigames.size(); ++i)
        if (std::shared_ptr<CBaseMinigame> stage = m_Minigames[i].Lock();
            stage && !stage->IsActive() && !stage->IsFinished()) {
            index = i;
            return stage;
        }
    return nullptr;
}

bool CStageMinigame::StartNextStage()
{
    if (GetActiveStage())
        return false;
    size_t index = 0;
    std::shared_ptr<CBaseMinigame> next = FindNextStage(index);
    if (!next)
        return false;
    FireEvent("OnStageStarted_" + std::to_string(index + 1));
    next->StartGame();
    return true;
}

void CStageMinigame::MinigameHasFinished(const SEventCallInfo& info)
{
    if (!CastByClassDescriptor<CBaseMinigame>(info.sender))
        return;
    size_t index = 0;
    while (index < m_Minigames.size() && !StageNamesSender(m_Minigames[index], info.sender))
        ++index;
    if (index >= m_Minigames.size() || index >= kNumberedStages)
        return;
    FireEvent("OnStageFinished_" + std::to_string(index + 1));
    if (!WasSkipped() || m_StartAndFinishAllOnSkip) {
        size_t next = 0;
        if (FindNextStage(next)) {
            if (WasSkipped() || !m_AutostartNextStage)
                return;
            StartNextStage();
            return;
        }
    }
    FinishGame();
}

void CStageMinigame::SolveOnSkip()
{
    bool handled = false;
    // Resolved anew each time: a stage's end may finish the stage minigame and run actions on the list.
    for (size_t i = 0; i < m_Minigames.size(); ++i) {
        std::shared_ptr<CBaseMinigame> stage = m_Minigames[i].Lock();
        if (!stage || stage->IsFinished())
            continue;
        if (!stage->IsActive() && m_StartAndFinishAllOnSkip)
            stage->StartGame();
        if (stage->IsActive()) {
            if (m_NoSkipInActiveStage)
                stage->FinishGame();
            else
                stage->SkipGame();
        }
        handled = true;
    }
    if (!handled)
        FinishGame();
}

TOVIK_IMPLEMENT_CLASS(CStageMinigame, 0)
{
    bind.Field(kStagesField, &CStageMinigame::m_Minigames);
    bind.Field("Autostart next stage", &CStageMinigame::m_AutostartNextStage);
    bind.Field("Start and Finish all MG on Skip", &CStageMinigame::m_StartAndFinishAllOnSkip);
    bind.Field("No Skip in Active Stage", &CStageMinigame::m_NoSkipInActiveStage)
        .Description("If set to true SkipGame method will not be called for active stage when Stage Minigame "
                     "is skipped.");
    for (size_t i = 1; i <= kNumberedStages; ++i)
        bind.EventSlot("OnStageStarted_" + std::to_string(i)).Values(&MakeActionClassList);
    for (size_t i = 1; i <= kNumberedStages; ++i)
        bind.EventSlot("OnStageFinished_" + std::to_string(i)).Values(&MakeActionClassList);
    bind.EventSlot("OnShowHintWhenMGIsntActive").Values(&MakeActionClassList);
    bind.Function(MakeFunctionDef(kStageFinishedFunction, &CStageMinigame::MinigameHasFinished));
}

// ---- multi minigame ------------------------------------------------------------------------------------

CMultiMinigame::CMultiMinigame() = default;
CMultiMinigame::~CMultiMinigame() = default;

reference_ptr<CBaseMinigame>& CMultiMinigame::Slot(size_t index)
{
    switch (index) {
    case 0:
        return m_Minigame1;
    case 1:
        return m_Minigame2;
    case 2:
        return m_Minigame3;
    case 3:
        return m_Minigame4;
    default:
        return m_Minigame5;
    }
}

void CMultiMinigame::InitGame()
{
    HierarchyObjectPtr self = GetSelfObject();
    for (size_t i = 0; i < kSlots; ++i)
        if (std::shared_ptr<CBaseMinigame> sub = Slot(i).Lock()) {
            sub->SetDontTouchHUD(true);
            sub->ConnectTriggerOnce(kSubFinishedTrigger, self, kMultiFinishedFunction);
        }
}

void CMultiMinigame::OnGameStarted()
{
    for (size_t i = 0; i < kSlots; ++i)
        if (std::shared_ptr<CBaseMinigame> sub = Slot(i).Lock())
            sub->StartGame();
}

void CMultiMinigame::SolveOnSkip()
{
    for (size_t i = 0; i < kSlots; ++i) {
        std::shared_ptr<CBaseMinigame> sub = Slot(i).Lock();
        if (!sub || sub->IsFinished())
            continue;
        if (!sub->IsActive())
            sub->StartGame();
        sub->SkipGame();
    }
    // With every slot empty or already finished no sub-minigame reports, so the multi minigame ends here.
    if (IsActive() && !IsFinished() && AreAllFinished())
        FinishGame();
}

bool CMultiMinigame::AwaitsSkippedParts()
{
    for (size_t i = 0; i < kSlots; ++i)
        if (IsSkippedAndRunning(Slot(i)))
            return true;
    return false;
}

int CMultiMinigame::FindSubMinigame(const std::shared_ptr<CRttiClass>& sender)
{
    for (size_t i = 0; i < kSlots; ++i)
        if (StageNamesSender(Slot(i), sender))
            return int(i);
    return -1;
}

bool CMultiMinigame::AreAllFinished()
{
    for (size_t i = 0; i < kSlots; ++i) {
        std::shared_ptr<CBaseMinigame> sub = Slot(i).Lock();
        if (sub && !sub->IsFinished())
            return false;
    }
    return true;
}

void CMultiMinigame::MinigameFinished(const SEventCallInfo& info)
{
    const int slot = FindSubMinigame(info.sender);
    if (slot < 0)
        return;
    FireEvent("OnMGFinished_" + std::to_string(slot + 1));
    if (AreAllFinished())
        FinishGame();
}

TOVIK_IMPLEMENT_CLASS(CMultiMinigame, 0)
{
    bind.Field("Minigame 1", &CMultiMinigame::m_Minigame1);
    bind.Field("Minigame 2", &CMultiMinigame::m_Minigame2);
    bind.Field("Minigame 3", &CMultiMinigame::m_Minigame3);
    bind.Field("Minigame 4", &CMultiMinigame::m_Minigame4);
    bind.Field("Minigame 5", &CMultiMinigame::m_Minigame5);
    for (size_t i = 1; i <= kSlots; ++i)
        bind.EventSlot("OnMGFinished_" + std::to_string(i)).Values(&MakeActionClassList);
    bind.Function(MakeFunctionDef(kMultiFinishedFunction, &CMultiMinigame::MinigameFinished));
}

} // namespace Tovik
