// The fast-forward: the project plays the game by itself, one hint step a frame, until its stop target's
// conditions hold, a single step is done, a seeded run reaches its step limit, or its steps stay fruitless
// (the hints run dry, or the same step comes up again and again and changes nothing), or a dialog waits for
// the player's answer; a run that stops short names the chat or dialog left waiting for an answer, which no
// step gives, the objects of the places it reached that open one, the uses there that wait for an item the
// run never had, and the calls there of story steps the run cannot see.
#include "hierarchy/hierarchy.h"
#include "platform/log.h"
#include "project/project.h"
#include "project/project_hints.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovik {

namespace {

// More consecutive fruitless steps than this end the run.
constexpr int32_t kFastForwardFailureLimit = 10;
// More consecutive frames than this waiting for one switch or one zoom's opening or closing end the run:
// thirty seconds at sixty frames a second, far beyond any fade or zoom animation.
constexpr int32_t kFastForwardWaitLimit = 1800;

const char kStopConditions[] = "Stop Conditions";

} // namespace

void CProject::BeginFastForward()
{
    if (m_fastForward)
        return;
    m_fastForward = true;
    m_fastForwardFailures = 0;
    m_fastForwardWaits = 0;
    m_fastForwardVisits.clear();
    m_fastForwardOpened.clear();
    m_fastForwardOpener.clear();
    m_fastForwardLastStepOpened = false;
    m_fastForwardPlaces.clear();
}

void CProject::FastForwardUntil(const std::weak_ptr<CHierarchyObject>& stopTarget, bool withResources)
{
    m_fastForwardStopTarget = stopTarget;
    BeginFastForward();
    m_initialiseMapsWhileFastForwarding = withResources;
}

void CProject::StartSeededPlay(int32_t stepLimit)
{
    m_fastForwardStepLimit = stepLimit;
    BeginFastForward();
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
    m_fastForwardVisits.clear();
    m_fastForwardWaits = 0;
    m_fastForwardOpened.clear();
    m_fastForwardOpener.clear();
    m_fastForwardLastStepOpened = false;
    m_fastForwardPlaces.clear();
    // Maps entered without their graphics make them now; a map that has them is left alone.
    if (m_activeMap)
        m_activeMap->CreateGraphics();
}

size_t CProject::DigestPlayState(const IProjectHints& hints)
{
    std::vector<unsigned char> state;
    if (m_activeMap && !WriteMapState(*m_activeMap, state))
        state.clear();
    hints.AppendHudState(state);
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(state.data()), state.size()));
}

namespace {

// A run and the hint choose no chat option and answer no dialog: the story step behind an answer is one they
// cannot take, and a game maker looking at the warning is told which answer it waited for.
const char kNoAnswer[] = "; a run and the hint choose no chat option and answer no dialog";

} // namespace

std::string CProject::DescribeFastForwardOpeners(const IProjectHints& hints) const
{
    std::vector<std::shared_ptr<CHierarchy>> places;
    for (const std::weak_ptr<CHierarchy>& weak : m_fastForwardPlaces)
        if (std::shared_ptr<CHierarchy> place = weak.lock())
            places.push_back(std::move(place));
    std::string out;
    for (const std::string& part : {hints.DescribeAnswerOpeners(places), hints.DescribeWaitingUses(places),
                                    hints.DescribeUntakenCalls(places), hints.DescribePassedBoards(places)})
        if (!part.empty())
            out += "; " + part;
    return out;
}

std::string CProject::DescribeFastForwardAnswer(const IProjectHints& hints) const
{
    const std::string open = hints.DescribeOpenAnswer(m_activeMap);
    std::string note;
    if (!open.empty()) {
        note = "; " + open + " stands open";
        if (open == m_fastForwardOpened)
            note += ", opened by the step " + m_fastForwardOpener;
        note += kNoAnswer;
    } else if (m_fastForwardLastStepOpened) {
        note = "; the last step, " + m_fastForwardOpener + ", opened " + m_fastForwardOpened + kNoAnswer;
    }
    return note + DescribeFastForwardOpeners(hints);
}

bool CProject::StopFastForwardAtAnOpenDialog(const IProjectHints& hints)
{
    // A dialog over the place waits for the player's answer, which no step gives; a step taken under it
    // could lead out of the place, and leaving closes the dialog as cancelled, an answer the player never
    // gave. The run stops here and says so.
    const std::string dialog = hints.DescribeOpenDialog(m_activeMap);
    if (dialog.empty())
        return false;
    std::string opener;
    if (dialog == m_fastForwardOpened)
        opener = ", opened by the step " + m_fastForwardOpener;
    TOVIK_LOG(this, LOG_WARNING, "CProject::FastForwardStep",
              "fast-forward stopped: %s waits for an answer%s%s%s", dialog.c_str(), opener.c_str(), kNoAnswer,
              DescribeFastForwardOpeners(hints).c_str());
    EndFastForward();
    return true;
}

bool CProject::WaitForFastForward(const char* what)
{
    if (++m_fastForwardWaits <= kFastForwardWaitLimit)
        return true;
    std::shared_ptr<IProjectHints> hints = FindProjectHints();
    const std::string answer = hints ? DescribeFastForwardAnswer(*hints) : std::string();
    TOVIK_LOG(this, LOG_WARNING, "CProject::FastForwardStep",
              "fast-forward stopped after %d frames waiting for %s%s", int(m_fastForwardWaits - 1), what,
              answer.c_str());
    EndFastForward();
    return false;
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
        return WaitForFastForward("a switch of maps that never ends");
    // So does a zoom that opens or closes: its objects take no input yet, or the zoom is on its way out,
    // and the step that opened or closed it would only be found again.
    if (hints->IsViewChanging())
        return WaitForFastForward("a zoom's opening or closing that never ends (the zoom scene's \"OnShow\" "
                                  "or \"OnHide\" events are to end in its AfterShow or AfterHide)");
    m_fastForwardWaits = 0;
    if (std::shared_ptr<CHierarchyObject> target = m_fastForwardStopTarget.lock())
        if (target->CheckConditions(kStopConditions, true)) {
            TOVIK_LOG(this, LOG_INFO, "CProject::FastForwardStep",
                      "fast-forward stopped after %d steps: the stop conditions of '%s' hold",
                      int(m_fastForwardSteps), target->GetName().c_str());
            EndFastForward();
            return false;
        }
    // The stop conditions may have taken the HUD along.
    hints = FindProjectHints();
    // A run that ends short of its stop conditions says so as a warning, which a game maker sees.
    if (!hints) {
        TOVIK_LOG(this, LOG_WARNING, "CProject::FastForwardStep", "fast-forward stopped: the HUD is gone");
        EndFastForward();
        return false;
    }
    if (m_activeMap) {
        const auto same = [this](const std::weak_ptr<CHierarchy>& place) {
            return place.lock() == m_activeMap;
        };
        if (std::none_of(m_fastForwardPlaces.begin(), m_fastForwardPlaces.end(), same))
            m_fastForwardPlaces.push_back(m_activeMap);
    }
    if (StopFastForwardAtAnOpenDialog(*hints))
        return false;
    if (m_fastForwardSeeded && m_fastForwardStepLimit != -1 && m_fastForwardSteps >= m_fastForwardStepLimit) {
        TOVIK_LOG(this, LOG_INFO, "CProject::FastForwardStep",
                  "fast-forward stopped at its limit of %d steps", int(m_fastForwardStepLimit));
        EndFastForward();
        return false;
    }
    ++m_fastForwardSteps;

    // A hidden or disabled HUD finds nothing, as the player could not use it either.
    const bool found = hints->IsHudEnabled() && hints->CollectHintActions(m_fastForwardSeeded);
    if (!found) {
        if (m_activeMap)
            m_activeMap->FinishAllFlights(kFastForwardFlightsPass);
        if (++m_fastForwardFailures > kFastForwardFailureLimit) {
            TOVIK_LOG(this, LOG_WARNING, "CProject::FastForwardStep",
                      "fast-forward stopped: %d steps in a row found nothing to do%s",
                      int(m_fastForwardFailures), DescribeFastForwardAnswer(*hints).c_str());
            EndFastForward();
            return false;
        }
        return true;
    }

    // A step found in a play state it was found in before in this run brought the play back round to where
    // it was: the same step found again with nothing changed (a lever that does not move), steps that undo
    // each other (a switch and its counterpart, a zoom opened and closed again), or a round of steps of any
    // length (a dial turned through all its notches, a walk round the same places). Found again in another
    // state (two zooms closed in a row, a wheel turned twice) a step is fruitful. So many fruitless steps in
    // a row end the run as searches that find nothing do.
    const std::string step = hints->DescribeFoundStep();
    const bool fruitless =
        !m_fastForwardVisits.insert({std::hash<std::string>{}(step), DigestPlayState(*hints)}).second;
    if (!fruitless) {
        m_fastForwardFailures = 0;
    } else if (++m_fastForwardFailures > kFastForwardFailureLimit) {
        TOVIK_LOG(
            this, LOG_WARNING, "CProject::FastForwardStep",
            "fast-forward stopped: %d steps in a row changed nothing, each found again in a state of the "
            "play it was found in before; the last was the step %s%s",
            int(m_fastForwardFailures), step.c_str(), DescribeFastForwardAnswer(*hints).c_str());
        EndFastForward();
        return false;
    }
    // What the step opens that waits for an answer is told of when the run stops short.
    const std::string openBefore = hints->DescribeOpenAnswer(m_activeMap);
    if (!hints->PerformLastHintAction()) {
        // A step of no kind the project can carry out.
        TOVIK_LOG(this, LOG_WARNING, "CProject::FastForwardStep",
                  "fast-forward stopped: the step %s is of no kind the project carries out%s", step.c_str(),
                  DescribeFastForwardAnswer(*hints).c_str());
        EndFastForward();
        return false;
    }
    const std::string openAfter = hints->DescribeOpenAnswer(m_activeMap);
    m_fastForwardLastStepOpened = !openAfter.empty() && openAfter != openBefore;
    if (m_fastForwardLastStepOpened) {
        m_fastForwardOpened = openAfter;
        m_fastForwardOpener = step;
    }
    if (m_fastForwardCompanion)
        EndFastForward();
    return true;
}

} // namespace Tovik
