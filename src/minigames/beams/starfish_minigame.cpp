// The rotating starfish minigame: a starfish's first-start step, its one-step turn on a click, the
// notifiers' fade that shows the gem arriving at their arm, the pair test over the three connection places,
// the skip to step 0, and the binding blocks.
#include "minigames/beams/starfish_minigame.h"

#include "game/board_kit/board_random.h"
#include "game/board_kit/unsolved_start.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/field_arrays.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <cmath>

namespace Tovik {

namespace StarfishMinigame {
namespace {
// Turns five-armed starfish by a fifth of a turn per click and finishes the game once three pairs
// of notifiers show equal gems. A click lowers a starfish's target step, its update sweeps the
// rotation there, and the rotation trigger makes the connected notifiers fade to the arriving gem
// over the same time. The pair test compares the notifiers' texture names, not the starfish's
// steps, so code that places a starfish without a turn must refresh the notifiers before testing.
// The game puts its test off while a listed starfish is turning.
constexpr float kStarfishTurn = 6.2831855f;
// One name for the event slot, the trigger and the notifiers' connection; the three have to stay
// equal for a turn to start the fades.
constexpr const char* kOnRotationStarted = "OnRotationStarted";
constexpr const char* kGemFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
    "image formats (*.dds *.jpg *.jpeg *.png)";

// A random start step: 1 .. 3.
int32_t DrawStep()
{
    const float r = float(BoardRandomRemainder(10000));
    // The quotient is negative and truncation goes towards zero, so the subtraction adds 0, 1 or
    // 2: a remainder of 3333 gives 1, 5000 gives 2 and 9999 gives 3. Step 0, where a skip puts the
    // starfish, is not drawn.
    return 1 - int32_t(std::trunc(3.0f * (r / -10000.0f)));
}

} // namespace
} // namespace StarfishMinigame

// ---- CStarfishObject ----------------------------------------------------------------------------------

CStarfishObject::CStarfishObject() = default;
CStarfishObject::~CStarfishObject() = default;

// Turning on by one step moves each gem to the next arm, so the gem at an arm is the arm less the
// step: arm 1 on step 3 gives -2, which wraps to gem 3. The subtraction is done in 64 bits so that
// extreme values cannot overflow.
const std::string& CStarfishObject::GemAt(int32_t arm, int32_t step) const
{
    // A negative difference takes fives until it is not (its remainder, at once for any arm and step); a
    // difference of 5 or more selects gem 0.
    int64_t gem = int64_t(arm) - step;
    if (gem < 0)
        gem = (gem % kArms + kArms) % kArms;
    if (gem >= kArms)
        gem = 0;
    return m_Gems[size_t(gem)];
}

// Looks only at the direct parent and remembers it through a link that does not keep the game
// alive. Without such a parent the result is null and the lookup is repeated on the next call, so
// callers test for null.
std::shared_ptr<CStarfishMinigame> CStarfishObject::GetMinigame()
{
    if (std::shared_ptr<CStarfishMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CStarfishMinigame> parent = CastByClassDescriptor<CStarfishMinigame>(GetParentObject());
    m_minigame = parent;
    return parent;
}

// Step 0 is the base rotation and each step adds 72 degrees. Fractions are allowed for a turn
// under way, and so is -1, which stands at the same angle as step 4.
void CStarfishObject::SetStepAngle(float step)
{
    SetWorldRotation(step * StarfishMinigame::kStarfishTurn / float(kArms) + m_BaseRotation);
}

void CStarfishObject::CheckMatches()
{
    // A starfish outside a starfish minigame has no pair test to run.
    if (std::shared_ptr<CStarfishMinigame> game = GetMinigame())
        game->CheckMatches();
}

int32_t CStarfishObject::KeepOnStep(const char* field, int32_t step) const
{
    // Five steps make a full turn: a step outside 0 .. 4 stands where its remainder does.
    return KeepFieldWrapped(*this, "CStarfishObject::PostLoad", field, step, kArms);
}

// The first load inside a game takes the drawn rotation as step 0 and chooses the start step;
// later loads rely on the stored base and target.
void CStarfishObject::PostLoad()
{
    CMinigameObject::PostLoad();
    if (Tovik::IsInEditorMap(*this))
        return;
    if (GetMinigame() && !m_InitializedStarfish) {
        // Taken once only: on a later load the rotation may already include the step's turn, and
        // taking it again would add that turn to the base.
        m_BaseRotation = GetWorldRotation();
        // A negative initial state asks for a random step; 0 and above fixes it, wrapped into
        // range, so 7 stands on step 2.
        if (m_InitialState >= 0) {
            m_TargetGem = KeepOnStep("Initial state", m_InitialState);
        } else {
            m_TargetGem = StarfishMinigame::DrawStep();
        }
        m_InitializedStarfish = true;
    } else {
        m_TargetGem = KeepOnStep("target_gem", m_TargetGem);
        // A turn of no number would turn every step to no number: the starfish then stands where its step
        // puts it from its drawn rotation (or from none, where that is no number either).
        if (!std::isfinite(m_BaseRotation)) {
            // The step's share is taken off again, since the step is added back below: a starfish
            // standing at 144 degrees on step 2 gets a base of 0.
            const float drawn =
                GetWorldRotation() - float(m_TargetGem) * StarfishMinigame::kStarfishTurn / float(kArms);
            m_BaseRotation = KeepFieldFinite(*this, "CStarfishObject::PostLoad", "base_rotation",
                                             m_BaseRotation, std::isfinite(drawn) ? drawn : 0.0f);
        }
    }
    SetStepAngle(float(m_TargetGem));
    // A turn that was under way when the game was saved is completed here, because the starfish is
    // already placed on the target step.
    m_CurrentGem = m_TargetGem;
    CheckMatches();
}

// A click during a turn starts nothing and is not queued, as a new turn needs the current and
// target steps to be equal.
void CStarfishObject::HandleMouseClick(int32_t kind, const vec2* position)
{
    CMinigameObject::HandleMouseClick(kind, position);
    std::shared_ptr<CStarfishMinigame> game = GetMinigame();
    if (!game || !game->IsActive())
        return;
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    if (m_TargetGem == m_CurrentGem) {
        m_CurrentRotTime = 0.0f;
        m_TargetGem -= 1;
        // Listeners run before the wrap below, so after a click on step 0 they find a target of
        // -1. GemAt copes with that, and FadeStart reads no step.
        FireEvent(StarfishMinigame::kOnRotationStarted);
        FireTrigger(StarfishMinigame::kOnRotationStarted);
    }
    // Brings -1 back to 4, the same angle, so the stored target stays within 0 .. 4.
    while (m_TargetGem < 0)
        m_TargetGem += kArms;
}

void CStarfishObject::Update(float dt)
{
    CMinigameObject::Update(dt);
    std::shared_ptr<CStarfishMinigame> game = GetMinigame();
    if (!game || !game->IsActive() || m_CurrentGem == m_TargetGem)
        return;
    m_CurrentRotTime += dt;
    // A time of 0 or less turns at once.
    const float time = TurnTime();
    // The negated test also catches a time that is not a number, and it keeps the division below
    // from running with a zero time.
    if (m_CurrentRotTime > time || !(time > 0.0f)) {
        FireEvent("OnRotationFinished");
        m_CurrentRotTime = time;
        // Uses the old step less one rather than the target: from step 0 this ends at -1, where
        // the sweep was heading, although the target is 4.
        SetStepAngle(float(m_CurrentGem - 1));
        // Has to come before the pair test, which gives up while a starfish is still turning.
        m_CurrentGem = m_TargetGem;
        CheckMatches();
        return;
    }
    // Sweeps downwards from the current step: from step 2, halfway through the time, the angle is
    // that of step 1.5. Interpolating to the wrapped target would send a turn from 0 to 4 the long
    // way round.
    SetStepAngle(float(m_CurrentGem) - m_CurrentRotTime / time);
}

// Sets both steps, so no turn starts. It fires no event, runs no pair test and leaves the
// notifiers' textures alone, which lets the start of the game try out steps quietly.
void CStarfishObject::PlaceOnStep(int32_t step)
{
    m_TargetGem = m_CurrentGem = step;
    m_CurrentRotTime = 0.0f;
    SetStepAngle(float(step));
}

void CStarfishObject::SetSolvedState()
{
    m_TargetGem = 0;
    SetWorldRotation(m_BaseRotation);
    m_CurrentGem = 0;
    CheckMatches();
}

// ---- CStarfishNotifier --------------------------------------------------------------------------------

CStarfishNotifier::CStarfishNotifier() = default;
CStarfishNotifier::~CStarfishNotifier() = default;

// Fires an event only when the state changes, so repeated tests of an unchanged board stay silent.
void CStarfishNotifier::SetMatched(bool matched)
{
    if (matched != m_matched)
        FireEvent(matched ? "OnMatchGained" : "OnMatchLost");
    m_matched = matched;
}

// Connection 0 shows the first connection's gem and any other value the second's. With no starfish
// the texture stays as it is.
void CStarfishNotifier::ShowCurrentGem()
{
    if (std::shared_ptr<CStarfishObject> starfish = m_StarfishObject.Lock())
        SetTextureName(m_StarfishConnection == 0 ? starfish->GemAtFirstConnection()
                                                 : starfish->GemAtSecondConnection());
}

// Reached by name through the starfish's rotation trigger. Clearing the swap flag allows one
// texture change in the new fade.
void CStarfishNotifier::FadeStart()
{
    if (!m_StarfishObject.Lock())
        return;
    m_IsFading = true;
    m_swapped = false;
    m_fadeTime = 0.0f;
}

void CStarfishNotifier::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_IsFading)
        return;
    std::shared_ptr<CStarfishObject> starfish = m_StarfishObject.Lock();
    // The starfish gone during the fade: the fade ends, fully shown.
    if (!starfish) {
        m_IsFading = false;
        SetAlpha(1.0f);
        return;
    }
    // The starfish's own turn time, so fade and turn last equally long. With 1 second, alpha is
    // 0.5 at 0.25 s, 0 at 0.5 s when the gem changes, and 0.5 again at 0.75 s.
    const float total = starfish->TurnTime();
    const float half = total * 0.5f;
    m_fadeTime += dt;
    float alpha = 1.0f;
    if (m_fadeTime < half) {
        alpha = 1.0f - m_fadeTime / half;
    } else {
        if (m_fadeTime > total) {
            m_IsFading = false;
            // Cut back to the total so that the last frame of the fade ends at full alpha.
            m_fadeTime = total;
        }
        // Tested after the end of the fade, so a single long frame that jumps past both halves
        // still changes the gem. The target's gem is used because the starfish's current step is
        // the old one until its turn ends.
        if (!m_swapped) {
            SetTextureName(m_StarfishConnection == 0 ? starfish->TargetGemAtFirstConnection()
                                                     : starfish->TargetGemAtSecondConnection());
            m_swapped = true;
        }
        // A turn of no time shows the new gem at once.
        alpha = half > 0.0f ? (m_fadeTime - half) / half : 1.0f;
        if (alpha > 1.0f)
            alpha = 1.0f;
    }
    SetAlpha(alpha);
}

void CStarfishNotifier::PostLoad()
{
    CPanel::PostLoad();
    ShowCurrentGem();
    // "FadeStart" must match the function name in this class's binding block.
    if (std::shared_ptr<CStarfishObject> starfish = m_StarfishObject.Lock())
        starfish->ConnectTrigger(StarfishMinigame::kOnRotationStarted, GetSelf(), "FadeStart");
}

// ---- CStarfishMinigame --------------------------------------------------------------------------------

CStarfishMinigame::CStarfishMinigame() = default;
CStarfishMinigame::~CStarfishMinigame() = default;

void CStarfishMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    CollectStarfish();
}

void CStarfishMinigame::CollectStarfish()
{
    // Emptied first so that collecting again does not list a starfish twice.
    m_starfish.clear();
    std::vector<std::weak_ptr<CStarfishObject>> found;
    // Searches the map rather than the game's children, while a starfish finds its game only as
    // its direct parent.
    CollectInMapOfClass(*this, found);
    for (const std::weak_ptr<CStarfishObject>& entry : found)
        if (std::shared_ptr<CStarfishObject> starfish = entry.lock())
            m_starfish.emplace_back(starfish);
}

// With mark set, the notifiers are told the result and may fire their events; without it the call
// is a silent question. All six notifiers must exist before a pair is looked at, so one missing
// link makes the answer false and marks nothing.
bool CStarfishMinigame::PairsMatch(bool mark)
{
    std::shared_ptr<CStarfishNotifier> notifiers[6];
    for (size_t i = 0; i < 6; ++i) {
        notifiers[i] = m_Notifiers[i].Lock();
        if (!notifiers[i])
            return false;
    }
    bool all = true;
    for (size_t pair = 0; pair < 3; ++pair) {
        // A notifier that shows no gem yet (its load has not run) matches nothing.
        const std::string& first = notifiers[pair * 2]->GetTextureName();
        const bool matched = !first.empty() && first == notifiers[pair * 2 + 1]->GetTextureName();
        if (mark) {
            notifiers[pair * 2]->SetMatched(matched);
            notifiers[pair * 2 + 1]->SetMatched(matched);
        }
        // Gathers the result without leaving early, so that the later pairs are marked even when
        // the first one fails.
        all = all && matched;
    }
    return all;
}

// Called by a starfish when it has landed. While another one turns nothing is marked or finished;
// that one's own landing runs the test again.
void CStarfishMinigame::CheckMatches()
{
    for (reference_ptr<CStarfishObject>& entry : m_starfish)
        if (std::shared_ptr<CStarfishObject> starfish = entry.Lock(); starfish && starfish->IsTurning())
            return;
    if (PairsMatch(true))
        FinishGame();
}

void CStarfishMinigame::OnGameStarted()
{
    // On later starts the steps come from the save, and a new draw would throw away the player's
    // progress.
    if (!GetFirstTimeStarted())
        return;
    std::vector<std::shared_ptr<CStarfishObject>> drawn;
    for (reference_ptr<CStarfishObject>& entry : m_starfish)
        if (std::shared_ptr<CStarfishObject> starfish = entry.Lock(); starfish && starfish->HasRandomStart())
            drawn.push_back(starfish);
    if (drawn.empty())
        return;
    // PairsMatch reads the textures on show, so each trial placement needs this refresh before it
    // is tested.
    const auto show = [this] {
        for (reference_ptr<CStarfishNotifier>& entry : m_Notifiers)
            if (std::shared_ptr<CStarfishNotifier> notifier = entry.Lock())
                notifier->ShowCurrentGem();
    };
    const auto redraw = [&] {
        for (const std::shared_ptr<CStarfishObject>& starfish : drawn)
            starfish->PlaceOnStep(StarfishMinigame::DrawStep());
        show();
    };
    // The forced move: the first drawn starfish whose other step (of those a draw gives) breaks a pair.
    const auto nudge = [&] {
        for (const std::shared_ptr<CStarfishObject>& starfish : drawn) {
            const int32_t step = starfish->m_CurrentGem;
            for (int32_t other = 1; other <= 3; ++other) {
                starfish->PlaceOnStep(other);
                show();
                if (!PairsMatch(false))
                    return;
            }
            starfish->PlaceOnStep(step);
            show();
        }
    };
    // Gems that match every pair on every step are warned of by the board's check.
    KeepRandomStartUnsolved(
        redraw, [this] { return PairsMatch(false); }, nudge);
    // Marks only the board finally chosen, so the trials fire no match events. The result is
    // ignored: this call does not finish the game.
    PairsMatch(true);
}

void CStarfishMinigame::CheckStartingBoard()
{
    // The starfish as they will be played, drawn at the start or as a save left them: every pair matches
    // before any turn.
    for (reference_ptr<CStarfishObject>& entry : m_starfish)
        if (std::shared_ptr<CStarfishObject> first = entry.Lock()) {
            if (PairsMatch(false))
                WarnStartsSolved(
                    *first, "CStarfishMinigame::CheckStartingBoard", "First gem",
                    "and the other gems of the starfish match every pair on the steps they start on");
            // One starfish is enough, as it only gives the warning an object to name; the pair
            // test covers the whole board.
            return;
        }
}

// The notifiers are refreshed after the starfish have moved, so they show the gems of step 0. The
// finish does not depend on whether the pairs match.
void CStarfishMinigame::SolveOnSkip()
{
    for (reference_ptr<CStarfishObject>& entry : m_starfish)
        if (std::shared_ptr<CStarfishObject> starfish = entry.Lock())
            starfish->SetSolvedState();
    for (reference_ptr<CStarfishNotifier>& entry : m_Notifiers)
        if (std::shared_ptr<CStarfishNotifier> notifier = entry.Lock())
            notifier->ShowCurrentGem();
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CStarfishObject, 0)
{
    // The order matters: on step 0, arm 0 shows the first gem, arm 1 the second, and so on.
    static const char* const gems[CStarfishObject::kArms] = {"First gem", "Second gem", "Third gem",
                                                             "Fourth gem", "Fifth gem"};
    bind.Field("current_gem", &CStarfishObject::m_CurrentGem, FIELD_EDITOR_1);
    bind.Field("target_gem", &CStarfishObject::m_TargetGem, FIELD_EDITOR_1);
    bind.Field("State element", &CStarfishObject::m_StateElement);
    bind.Field("base_rotation", &CStarfishObject::m_BaseRotation, FIELD_EDITOR_1);
    bind.Field("current_rot_time", &CStarfishObject::m_CurrentRotTime, FIELD_EDITOR_1);
    bind.Field("Rotation time", &CStarfishObject::m_RotationTime);
    for (size_t i = 0; i < size_t(CStarfishObject::kArms); ++i)
        BindFieldArrayElement(bind, &CStarfishObject::m_Gems, i, std::string(), gems[i], FIELD_FILE_NAME)
            .FileFilter(StarfishMinigame::kGemFilter);
    bind.Field("Solution gem", &CStarfishObject::m_SolutionGem);
    bind.Field("First connection", &CStarfishObject::m_FirstConnection);
    bind.Field("Second connection", &CStarfishObject::m_SecondConnection);
    bind.Field("Initial state", &CStarfishObject::m_InitialState);
    // PostLoad uses this flag to tell a first load from a later one, so it belongs together with
    // the target_gem and base_rotation fields.
    bind.Field("initialized_starfish", &CStarfishObject::m_InitializedStarfish);
    bind.Group("Events");
    bind.EventSlot("OnRotationStarted").Values(&MakeActionClassList);
    bind.EventSlot("OnRotationFinished").Values(&MakeActionClassList);
    bind.Group(std::string());
    bind.Event(MakeTriggerDef<void()>(StarfishMinigame::kOnRotationStarted));
}

TOVIK_IMPLEMENT_CLASS(CStarfishNotifier, 0)
{
    bind.Field("Starfish object", &CStarfishNotifier::m_StarfishObject);
    bind.Field("Starfish connection", &CStarfishNotifier::m_StarfishConnection);
    bind.Field("is_fading", &CStarfishNotifier::m_IsFading, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot("OnMatchGained").Values(&MakeActionClassList);
    bind.EventSlot("OnMatchLost").Values(&MakeActionClassList);
    bind.Group(std::string());
    bind.Function(MakeFunctionDef("FadeStart", &CStarfishNotifier::FadeStart));
}

TOVIK_IMPLEMENT_CLASS(CStarfishMinigame, 0)
{
    // PairsMatch compares entries 0 with 1, 2 with 3 and 4 with 5, so the a and b of a pair must
    // stay next to each other.
    static const char* const names[6] = {"StarfishNotifier1a", "StarfishNotifier1b", "StarfishNotifier2a",
                                         "StarfishNotifier2b", "StarfishNotifier3a", "StarfishNotifier3b"};
    for (size_t i = 0; i < 6; ++i)
        BindFieldArrayElement(bind, &CStarfishMinigame::m_Notifiers, i, std::string(), names[i]);
}

} // namespace Tovik
