// The fast-forward: the project plays the game by itself, one hint step a frame, until its stop target's
// conditions hold, a single step is done, a seeded run reaches its step limit or the hints run dry.
#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "project/project_hints.h"
#include "reflection/trigger.h"

namespace Tovik {

namespace {

// More consecutive fruitless steps than this end the run.
constexpr int32_t kFastForwardFailureLimit = 10;
// The waiting pass after a step: every flight of the active map completes at once.
constexpr int kFastForwardFlightMode = 8;

const char kStopConditions[] = "Stop Conditions";

} // namespace

void CProject::FastForwardUntil(const std::weak_ptr<CHierarchyObject>& stopTarget, bool withResources)
{
    m_fastForwardStopTarget = stopTarget;
    m_fastForward = true;
    m_initialiseMapsWhileFastForwarding = withResources;
}

void CProject::StartSeededPlay(int32_t stepLimit)
{
    m_fastForwardStepLimit = stepLimit;
    m_fastForward = true;
    m_fastForwardSeeded = true;
    m_initialiseMapsWhileFastForwarding = false;
}

void CProject::EndFastForward()
{
    m_fastForward = false;
    // A single step, a seeded limit or a stop target belongs to the run that asked for it: a later run
    // started another way does not stop early by it.
    m_fastForwardCompanion = false;
    m_fastForwardSeeded = false;
    m_fastForwardStopTarget.reset();
    // Maps entered without their graphics make them now; a map that has them is left alone.
    if (m_activeMap)
        m_activeMap->CreateGraphics();
}

bool CProject::FastForwardStep()
{
    std::shared_ptr<IProjectHints> hints = FindProjectHints();
    if (!hints || !m_contentLoaded)
        return false;
    // While a switch is under way (its fade-out plays, or has ended and the map is about to change) the
    // map a search would look at is on its way out, and the step that started the switch would only be
    // found again: the run waits for the next map without taking a step; the flights completed after this
    // frame end the fade.
    std::shared_ptr<CTrigger> switchMap = GetTrigger(std::string_view("SwitchMap"));
    if (m_switching || (switchMap && switchMap->IsConnected(GetSelf(), "DoSwitchMap")))
        return true;
    // So does a zoom that opens or closes: its objects take no input yet, or the zoom is on its way out,
    // and the step that opened or closed it would only be found again.
    if (hints->IsViewChanging())
        return true;
    if (std::shared_ptr<CHierarchyObject> target = m_fastForwardStopTarget.lock())
        if (target->CheckConditions(kStopConditions, true)) {
            EndFastForward();
            return false;
        }
    // The stop conditions may have taken the HUD along.
    hints = FindProjectHints();
    if (!hints) {
        EndFastForward();
        return false;
    }
    if (m_fastForwardSeeded && m_fastForwardStepLimit != -1 && m_fastForwardSteps >= m_fastForwardStepLimit) {
        EndFastForward();
        return false;
    }
    ++m_fastForwardSteps;

    // A hidden or disabled HUD finds nothing, as the player could not use it either.
    const bool found = hints->IsHudEnabled() && hints->CollectHintActions(m_fastForwardSeeded);
    if (!found) {
        if (m_activeMap)
            m_activeMap->FinishAllFlights(kFastForwardFlightMode);
        if (++m_fastForwardFailures > kFastForwardFailureLimit) {
            EndFastForward();
            return false;
        }
        return true;
    }

    // Every step found counts as a fruitful one, also when it is the same as the last (two zooms closed in
    // a row, a wheel turned twice).
    m_fastForwardFailures = 0;
    if (!hints->PerformLastHintAction()) {
        // A step of no kind the project can carry out.
        EndFastForward();
        return false;
    }
    if (m_fastForwardCompanion)
        EndFastForward();
    return true;
}

} // namespace Tovik
