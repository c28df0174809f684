// The item generator's fill and requests, and its binding block.
#include "minigames/match_many/mm_item_generator.h"

#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/match_many_minigame.h"
#include "reflection/class_binder.h"
#include "scenario/scenario.h"

namespace Tovik {

CMMHOItemGenerator::CMMHOItemGenerator() = default;
CMMHOItemGenerator::~CMMHOItemGenerator() = default;

std::shared_ptr<CMatchManyMinigame> CMMHOItemGenerator::GetMinigame()
{
    return FindAncestorOfClassCached(*this, m_game);
}

// Both Update and AddObject end here after raising m_fill, so a request can come from time or from
// a destroyed object. By default, time alone fills the bar in 500 / 2 = 250 seconds.
void CMMHOItemGenerator::Step()
{
    const float target = float(m_NumberToGenerate);
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    // With a count of 0 the target is 0, so each step counts as full.
    if (m_fill >= target) {
        const int left = game ? game->GetHOItemsLeft() : 0;
        const int room = game ? game->CountHOPointsWithoutGems() : 0;
        if (game && room < left && game->CanAddHOPickItem()) {
            // The surplus is dropped: 500.4 becomes 0, not 0.4.
            m_fill = 0.0f;
            game->RequestHOItem();
            if (std::shared_ptr<CScenario> full = m_OnFullScenario.Lock())
                full->Play();
            if (std::shared_ptr<CScenario> emptying = m_EmptyingScenario.Lock())
                emptying->Play();
        } else {
            // Holding the fill at the target keeps the fraction at 1 and lets the next step ask
            // again.
            m_fill = target;
        }
    }
    // A generator that needs no fill shows a full bar.
    const float fraction = m_NumberToGenerate > 0 ? m_fill / target : 1.0f;
    SetValue(fraction);
    std::shared_ptr<CScenario> emptying = m_EmptyingScenario.Lock();
    // While the emptying scenario plays, the progress scenario's time is left alone. Otherwise
    // half a fill puts a 4-second scenario at 2 seconds.
    if (std::shared_ptr<CScenario> progress = m_ProgressScenario.Lock();
        progress && !(emptying && emptying->IsPlaying()))
        progress->SetTime(progress->GetDuration() * fraction);
}

void CMMHOItemGenerator::AddObject(const std::shared_ptr<CMMObject>&)
{
    m_fill += 1.0f;
    Step();
}

// This does not go through Step, so the progress scenario keeps its time until the next step.
void CMMHOItemGenerator::Empty()
{
    m_fill = 0.0f;
    SetValue(0.0f);
}

void CMMHOItemGenerator::Update(float dt)
{
    CProgressBar::Update(dt);
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    // An inactive or busy board stops the fill by time only; AddObject still counts.
    if (!game || !game->IsBoardActive() || game->IsBusy())
        return;
    m_fill += dt * m_AutofillScale;
    Step();
}

TOVIK_IMPLEMENT_CLASS(CMMHOItemGenerator, 0)
{
    bind.Field("Number to generate", &CMMHOItemGenerator::m_NumberToGenerate);
    bind.Field("Autofill scale", &CMMHOItemGenerator::m_AutofillScale);
    bind.Field("OnFull scenario", &CMMHOItemGenerator::m_OnFullScenario);
    bind.Field("Progress scenario", &CMMHOItemGenerator::m_ProgressScenario);
    bind.Field("Emptying scenario", &CMMHOItemGenerator::m_EmptyingScenario);
}

} // namespace Tovik
