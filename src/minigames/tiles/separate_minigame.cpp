// The separate minigame: the pieces' drift, drag and confinement, the overlap test with its cross-fade and
// confirmation, the scatter of the first start, the scenario played forward or back, the skip, the editor
// outlines, and the binding blocks.
#include "minigames/tiles/separate_minigame.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/unsolved_start.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace Separate {

// Runs a board of round pieces that drift towards their strongest attractor while the player drags
// them apart. InitGame must attach the pieces first, because a piece without its game neither
// moves nor takes drags. From then on each piece's Update moves it, has the game push it back into
// the area, tests it for overlap and runs its cross-fade. A finished fade confirms the piece and a
// later overlap withdraws that, and both reach the game, which plays its scenario forward or back.
// The game's own Update watches for the scenario's end, and finishing depends on the pieces'
// confirmed flags at that moment.
const char kImageFilter[] = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
                            "files (*.*)";
// Fader looks its children up by these names, so renaming one would leave a saved child unfound
// and make a second one beside it.
const std::string kSeparatedFader = "SeparatedFader";
const std::string kGroupedFader = "GroupedFader";
// "Float Speed"'s default.
constexpr float kDefaultFloatSpeed = 10.0f;

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A zero vector stays zero instead of dividing by zero, and callers read that as no movement. For
// example {3, 4} has length 5 and gives {0.6, 0.8}, while {0, 0} gives {0, 0}.
vec2 Normalised(const vec2& v)
{
    const float length = Length(v);
    return length > 0.0f ? vec2{v.x / length, v.y / length} : vec2{0.0f, 0.0f};
}

// The editor's circle round an object's pivot, in 20 segments.
void DrawCircle(CHierarchyObject2D& object, float radius, const color& colour)
{
    // Every lookup here may come back empty, and outside the editor nothing is drawn, so the
    // callers need no check of their own before calling from PrepareRender.
    std::shared_ptr<IHierarchy> map = object.GetHierarchy();
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    if (!map || !map->IsEditorMode() || !renderer)
        return;
    // The first point lies at angle 0, and step 20 reaches the full turn, so the last segment
    // closes the circle. Each segment spans 18 degrees.
    vec2 previous = object.LocalToWorld(vec2{radius, 0.0f}, false);
    for (int k = 1; k <= 20; ++k) {
        const float angle = float(k) * 6.2831855f / 20.0f;
        const vec2 next =
            object.LocalToWorld(vec2{radius * std::cos(angle), radius * std::sin(angle)}, false);
        renderer->DrawDebugLine(previous, next, colour);
        previous = next;
    }
}

} // namespace Separate

// ---- the area and the grouping objects --------------------------------------------------------------------

CSeparateMGGameArea::CSeparateMGGameArea() = default;
CSeparateMGGameArea::~CSeparateMGGameArea() = default;

// The circle drawn is the limit that AreaContains tests against, so the editor shows the real
// boundary and not the panel's rectangle.
void CSeparateMGGameArea::PrepareRender()
{
    CPanel::PrepareRender();
    Separate::DrawCircle(*this, m_Radius, color{0.0f, 1.0f, 0.0f, 1.0f});
}

// The pivot goes to the centre because the distance tests take GetWorldPosition as the middle of
// the circle. The grouping objects and the pieces do the same for the same reason.
void CSeparateMGGameArea::OnCreated(bool loading)
{
    CPanel::OnCreated(loading);
    if (loading)
        SetPivotInCenter(true);
}

void CSeparateMGGameArea::PostLoad()
{
    CPanel::PostLoad();
    if (m_Radius > 0.0f && std::isfinite(m_Radius))
        return;
    // A panel of 300 by 200 gives 100, the largest circle that fits inside it. A side of zero or a
    // size that is not finite falls through to the class default.
    const float half = std::min(GetWidth(), GetHeight()) / 2.0f;
    const float used = half > 0.0f && std::isfinite(half) ? half : kDefaultRadius;
    WarnOfField(*this, "CSeparateMGGameArea::PostLoad", "Radius",
                StringPrintf("%g is no radius of the area; %g is used", double(m_Radius), double(used)));
    m_Radius = used;
}

CSeparateMGGroupingObject::CSeparateMGGroupingObject() = default;
CSeparateMGGroupingObject::~CSeparateMGGroupingObject() = default;

// The circle is only a picture of the strength, at ten units for each point of it. It is no range
// limit, since FindStrongestAttractor weighs attractors at any distance.
void CSeparateMGGroupingObject::PrepareRender()
{
    CPanel::PrepareRender();
    Separate::DrawCircle(*this, m_AttractionStrength * 10.0f, color{1.0f, 0.0f, 0.0f, 1.0f});
}

void CSeparateMGGroupingObject::OnCreated(bool loading)
{
    CPanel::OnCreated(loading);
    if (loading)
        SetPivotInCenter(true);
}

// ---- CSeparateMGFloatingObject ----------------------------------------------------------------------------

CSeparateMGFloatingObject::CSeparateMGFloatingObject() = default;
CSeparateMGFloatingObject::~CSeparateMGFloatingObject() = default;

void CSeparateMGFloatingObject::OnCreated(bool loading)
{
    CPanel::OnCreated(loading);
    if (loading)
        SetPivotInCenter(true);
}

// Shows the radius that IsSeparated and KeepInArea use, which need not match the size of the
// picture.
void CSeparateMGFloatingObject::PrepareRender()
{
    CPanel::PrepareRender();
    Separate::DrawCircle(*this, m_Radius, color{0.0f, 1.0f, 0.0f, 1.0f});
}

// Puts the separated picture on the panel itself when its field is edited. In play Attach empties
// this texture, because the two faders draw the pictures there.
void CSeparateMGFloatingObject::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (field && field->GetName() == "Separated Texture")
        SetTextureName(m_SeparatedTexture);
}

// The drag is asked for only while the game is active, and a piece not yet attached has no game
// and so asks for nothing.
void CSeparateMGFloatingObject::GetExpectedGestures(std::set<int>& gestures)
{
    std::shared_ptr<CSeparateMinigame> game = m_minigame.lock();
    if (game && game->IsActive())
        gestures.insert(GESTURE_DRAG);
}

// The target is the piece's own place and the direction is zero, so until the first DragUpdate the
// held piece neither moves nor drifts.
void CSeparateMGFloatingObject::DragStart(SDragGestureEventInfo* info)
{
    CPanel::DragStart(info);
    m_dragging = true;
    m_dragTarget = GetWorldPosition();
    m_dragDirection = vec2{0.0f, 0.0f};
}

void CSeparateMGFloatingObject::DragUpdate(SDragGestureEventInfo* info)
{
    // The piece follows the pointer at its own speed in Update, not at once.
    if (!info)
        return;
    // The direction is taken from where the piece stands at this event, and Update keeps using it
    // until the next event, so a resting pointer still draws the piece on towards m_dragTarget.
    const vec2 at = GetWorldPosition();
    m_dragDirection = vec2{info->position.x - at.x, info->position.y - at.y};
    m_dragTarget = info->position;
}

// Clearing the flag is enough: the next Update takes the drift branch and no longer reads the
// target or the direction.
void CSeparateMGFloatingObject::DragEnd(SDragGestureEventInfo*)
{
    m_dragging = false;
}

void CSeparateMGFloatingObject::DragCancel(SDragGestureEventInfo* info)
{
    CPanel::DragCancel(info);
    DragEnd(info);
}

// Returns the child picture of that name, or null if it can't be made. A child found again is
// returned untouched, so its saved alpha survives and the cross-fade goes on from there. The
// texture, size and starting alpha are set only on a newly made one.
std::shared_ptr<CPanel> CSeparateMGFloatingObject::Fader(const std::string& name, const std::string& texture,
                                                         float frameTime, bool hidden)
{
    // A fader saved with the game is found again rather than made twice.
    if (auto kept = CastByClassDescriptor<CPanel>(FindChild(name)))
        return kept;
    std::shared_ptr<CHierarchy> map = GetOwner();
    auto fader =
        map ? CastByClassDescriptor<CPanel>(map->CreateObjectByClassName(name, "CPanel", GetSelfObject()))
            : nullptr;
    if (!fader)
        return nullptr;
    fader->SetTextureName(texture);
    fader->SetFrameAtTime(frameTime);
    fader->SetAlphaBlendMode(1);
    fader->SetWidth(GetWidth());
    fader->SetHeight(GetHeight());
    // A centred pivot at local position zero lays the fader over the piece, whose own pivot is its
    // centre.
    fader->SetPivotInCenter(true);
    fader->SetPosition(vec2{0.0f, 0.0f});
    // The fader covers the whole piece, so without this it could take the input meant for the
    // piece beneath it.
    fader->SetNoInput(true);
    if (hidden)
        fader->SetAlpha(0.0f);
    return fader;
}

// Must run before the piece can play, since Update, Separated and GetExpectedGestures all go
// through m_minigame. The drag speed is copied here, so a later change of the game's field does
// not reach the piece until it is attached again.
void CSeparateMGFloatingObject::Attach(const std::shared_ptr<CSeparateMinigame>& game)
{
    // The piece's own picture is emptied, or it would show through behind the two faders while
    // they blend.
    SetTextureName(std::string());
    SetAlphaBlendMode(1);
    m_minigame = game;
    m_dragSpeed = game ? game->m_UserDragSpeed : m_dragSpeed;
    const float frameTime = game ? game->m_SeparateTime : 1.0f;
    // A new pair starts at alpha 0 for separated and 1 for grouped, and Update keeps the two
    // adding up to 1.
    m_separatedFader = Fader(Separate::kSeparatedFader, m_SeparatedTexture, frameTime, true);
    m_groupedFader = Fader(Separate::kGroupedFader, m_GroupedTexture, frameTime, false);
    // The pictures show as the faders were saved: a piece that stood apart shows apart.
    m_shownSeparated = m_separatedFader && m_separatedFader->GetColor().a > 0.5f;
}

void CSeparateMGFloatingObject::Separated()
{
    // The flag is set before the game is told, because ConfirmStep counts this piece through
    // IsConfirmed. The other way round, the last piece would never complete the set.
    m_confirmed = true;
    if (std::shared_ptr<CSeparateMinigame> game = m_minigame.lock())
        game->ConfirmStep();
}

// The order matters: the piece moves, is pushed back into the area, and only then is tested for
// overlap, so the test sees the place where it is really shown this frame.
void CSeparateMGFloatingObject::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CSeparateMinigame> game = m_minigame.lock();
    if (!game || !game->IsActive())
        return;
    vec2 at = GetWorldPosition();
    if (m_dragging) {
        const vec2 direction = Separate::Normalised(m_dragDirection);
        const vec2 step{direction.x * dt * m_dragSpeed, direction.y * dt * m_dragSpeed};
        const vec2 left{m_dragTarget.x - at.x, m_dragTarget.y - at.y};
        // When the remaining way is shorter than this frame's step, the piece lands on the target
        // exactly instead of overshooting and swinging back. With a step of 5 and 3 left it goes
        // to the target; with 8 left it moves 5.
        at = Separate::Length(left) < Separate::Length(step) ? m_dragTarget
                                                             : vec2{at.x + step.x, at.y + step.y};
    } else {
        at = game->DriftStep(at, dt);
    }
    SetWorldPosition(at);
    game->KeepInArea(*this);
    const bool separated = game->IsSeparated(*this);
    // Confirmation is lost on the first frame of overlap, without waiting for the picture to fade
    // back. Clearing the flag first makes PlayBackStep run once for each loss.
    if (!separated && m_confirmed) {
        m_confirmed = false;
        game->PlayBackStep();
    }
    m_shownSeparated = separated;
    // The cross-fade runs towards the picture the piece should show, from where it stands.
    if (m_separatedFader && m_groupedFader) {
        // With a fade time of 1 second and dt of 0.25 the alpha changes by 0.25, so a full fade
        // takes four such frames. An overlap halfway turns the fade round from its present value,
        // with no jump.
        const float step = dt / kFadeTime;
        const float shown = m_separatedFader->GetColor().a;
        const float next = separated ? std::min(1.0f, shown + step) : std::max(0.0f, shown - step);
        m_separatedFader->SetAlpha(next);
        m_groupedFader->SetAlpha(1.0f - next);
        // Confirmation waits for the full fade, so brushing past a gap for a moment does not
        // count. The m_confirmed test stops it from being reported again each frame.
        if (separated && next >= 1.0f && !m_confirmed)
            Separated();
    } else if (separated && !m_confirmed) {
        Separated();
    }
}

// ---- CSeparateMinigame ------------------------------------------------------------------------------------

CSeparateMinigame::CSeparateMinigame() = default;
CSeparateMinigame::~CSeparateMinigame() = default;

void CSeparateMinigame::PostLoad()
{
    PostLoadWithEditorInit();
}

// Entries that no longer resolve are skipped, so an index into the result need not match the same
// index in m_FloatingObjects.
std::vector<std::shared_ptr<CSeparateMGFloatingObject>> CSeparateMinigame::Pieces()
{
    std::vector<std::shared_ptr<CSeparateMGFloatingObject>> pieces;
    for (reference_ptr<CSeparateMGFloatingObject>& entry : m_FloatingObjects)
        if (auto piece = entry.Lock())
            pieces.push_back(piece);
    return pieces;
}

void CSeparateMinigame::InitGame()
{
    // Once per load: a game saved while running resumes without a new start.
    if (IsInEditorMap())
        return;
    // A speed of no number would drift every piece to no place, where none overlaps another: the game would
    // finish at once. The field's default is taken instead.
    m_FloatSpeed = KeepFieldFinite(*this, "CSeparateMinigame::InitGame", "Float Speed", m_FloatSpeed,
                                   Separate::kDefaultFloatSpeed);
    std::shared_ptr<CSeparateMinigame> self = CastByClassDescriptor<CSeparateMinigame>(GetSelf());
    for (const auto& piece : Pieces()) {
        // A radius of no number keeps a piece apart from every other (or never apart, infinitely wide): the
        // board would be solved at once, or never. The class's radius is taken instead.
        piece->m_Radius = KeepFieldFinite(*piece, "CSeparateMinigame::InitGame", "Radius", piece->m_Radius,
                                          CSeparateMGFloatingObject::kDefaultRadius);
        piece->Attach(self);
    }
}

void CSeparateMinigame::OnGameStarted()
{
    // Scattered on the first start only ("FirstTimeStarted" is saved): a resume keeps the pieces.
    if (GetFirstTimeStarted())
        Scatter();
}

// Draws a start near the grouping objects and makes sure that it is not already solved. Reset uses
// it too: confirmed flags are not cleared here, but a piece that now overlaps another loses its
// flag in its next Update.
void CSeparateMinigame::Scatter()
{
    const std::vector<std::shared_ptr<CSeparateMGFloatingObject>> pieces = Pieces();
    const int groups = int(m_GroupingObjects.size());
    const auto draw = [&] {
        for (const auto& piece : pieces) {
            // Without a grouping object to start from the piece stays where it stands.
            std::shared_ptr<CSeparateMGGroupingObject> group;
            if (groups > 0) {
                const int k = BoardRandomRemainder(groups);
                group = m_GroupingObjects[size_t(k)].Lock();
                const int dx = BoardRandomRemainder(20), dy = BoardRandomRemainder(20);
                const int s = BoardRandomRemainder(2) - 1;
                if (group) {
                    const vec2 at = group->GetWorldPosition();
                    piece->SetWorldPosition(vec2{at.x + float(s * dx), at.y + float(s * dy)});
                }
            }
            // The offset from the grouping object may carry the piece over the edge, so the limit
            // is applied after each placement.
            KeepInArea(*piece);
        }
    };
    draw();
    // A start drawn round several grouping objects may leave every piece apart already: it would confirm
    // itself and finish without a move, so it is drawn again, and at last one piece is laid on another.
    if (groups == 0)
        return;
    const auto solved = [&] {
        for (const auto& piece : pieces)
            if (!IsSeparated(*piece))
                return false;
        return true;
    };
    const auto nudge = [&] {
        if (pieces.size() < 2)
            return;
        // Two centres on one spot are at distance 0, which is less than the sum of any positive
        // radii, so the two pieces overlap. KeepInArea then sees to it that the moved piece
        // respects its own radius.
        pieces[1]->SetWorldPosition(pieces[0]->GetWorldPosition());
        KeepInArea(*pieces[1]);
    };
    // Pieces of which no two can overlap are warned of by the board's check.
    KeepRandomStartUnsolved(draw, solved, nudge);
}

void CSeparateMinigame::CheckStartingBoard()
{
    // The pieces as they will be played, scattered at the start or where a save left them: every one
    // already stands apart, so each confirms itself and the game finishes with no move.
    const std::vector<std::shared_ptr<CSeparateMGFloatingObject>> pieces = Pieces();
    if (pieces.empty())
        return;
    for (const auto& piece : pieces)
        if (!IsSeparated(*piece))
            return;
    // Blames a piece's radius before the layout. The negated test also catches a value that is not
    // a number, which a plain comparison with zero would let through.
    for (const auto& piece : pieces)
        if (!(piece->m_Radius > 0.0f)) {
            WarnStartsSolved(
                *piece, "CSeparateMinigame::CheckStartingBoard", "Radius",
                StringPrintf("%g keeps the piece apart from every other", double(piece->m_Radius)));
            return;
        }
    WarnStartsSolved(*this, "CSeparateMinigame::CheckStartingBoard", "Floating Objects",
                     "stand apart where the board starts, and no two overlap");
}

void CSeparateMinigame::Reset()
{
    Scatter();
}

// Tests the whole circle, not just its centre: in an area of radius 100 a piece of radius 30 is
// inside up to 70 from the centre. Without an area every place counts as inside.
bool CSeparateMinigame::AreaContains(const vec2& point, float radius)
{
    std::shared_ptr<CSeparateMGGameArea> area = m_AreaObject.Lock();
    if (!area)
        return true;
    const vec2 centre = area->GetWorldPosition();
    return area->m_Radius - radius >= Separate::Length(vec2{point.x - centre.x, point.y - centre.y});
}

void CSeparateMinigame::KeepInArea(CSeparateMGFloatingObject& piece)
{
    std::shared_ptr<CSeparateMGGameArea> area = m_AreaObject.Lock();
    const vec2 at = piece.GetWorldPosition();
    if (!area || AreaContains(at, piece.m_Radius))
        return;
    const vec2 centre = area->GetWorldPosition();
    const vec2 d{centre.x - at.x, centre.y - at.y};
    const vec2 n = Separate::Normalised(d);
    // The push is the overshoot past the edge. With area radius 100, piece radius 30 and distance
    // 90 it is 90 - 100 + 30 = 20, which brings the piece to 70, where its rim touches the
    // boundary.
    const float by = Separate::Length(d) - area->m_Radius + piece.m_Radius;
    piece.SetWorldPosition(vec2{at.x + n.x * by, at.y + n.y * by});
}

// Returns the vector to the attractor with the greatest strength divided by distance, not
// normalised, or zero if none pulls. Strength 1 at distance 10 gives 0.1 and beats strength 4 at
// distance 100, which gives 0.04. A strength of zero or less never exceeds the starting 0, so it
// is ignored; on a tie the earlier entry stays.
vec2 CSeparateMinigame::FindStrongestAttractor(const vec2& point)
{
    vec2 result{0.0f, 0.0f};
    float best = 0.0f;
    for (reference_ptr<CSeparateMGGroupingObject>& entry : m_GroupingObjects) {
        std::shared_ptr<CSeparateMGGroupingObject> group = entry.Lock();
        if (!group)
            continue;
        const vec2 at = group->GetWorldPosition();
        const vec2 d{at.x - point.x, at.y - point.y};
        const float distance = Separate::Length(d);
        if (distance <= 0.0f)
            continue; // standing on it: no pull from it
        const float quotient = group->m_AttractionStrength / distance;
        if (best < quotient) {
            best = quotient;
            result = d;
        }
    }
    return result;
}

// Strength decides only the direction, and the pace is m_FloatSpeed units a second whatever the
// pull. With no attractor the direction is zero and the point comes back unchanged.
vec2 CSeparateMinigame::DriftStep(const vec2& point, float dt)
{
    const vec2 v = Separate::Normalised(FindStrongestAttractor(point));
    return vec2{point.x + v.x * dt * m_FloatSpeed, point.y + v.y * dt * m_FloatSpeed};
}

// Circles that just touch count as apart: two radii of 50 overlap at distance 99 but not at 100.
// The piece is recognised by address, so listing it twice does not make it overlap itself, and a
// lone piece is separated.
bool CSeparateMinigame::IsSeparated(CSeparateMGFloatingObject& piece)
{
    const vec2 at = piece.GetWorldPosition();
    for (const auto& other : Pieces()) {
        if (other.get() == &piece)
            continue;
        const vec2 o = other->GetWorldPosition();
        if (Separate::Length(vec2{at.x - o.x, at.y - o.y}) < piece.m_Radius + other->m_Radius)
            return false;
    }
    return true;
}

bool CSeparateMinigame::AllConfirmed()
{
    for (const auto& piece : Pieces())
        if (!piece->IsConfirmed())
            return false;
    return true;
}

// Does nothing without a scenario. The time is read first and written back after Play, so turning
// round halfway continues from that moment whatever Play does to the position.
void CSeparateMinigame::PlayScenario(bool forward)
{
    std::shared_ptr<CScenario> scenario = m_SeparatedScenario.Lock();
    if (!scenario)
        return;
    const float t = scenario->GetTime();
    scenario->SetForwardFlag(forward);
    if (!scenario->IsPlaying())
        scenario->Play();
    scenario->SetTime(t);
    // Read back from the scenario instead of being set to true, so that Update does not take a run
    // that never started for one that has ended.
    m_scenarioPlaying = scenario->IsPlaying();
}

// Called each time a piece is confirmed, but goes on only for the last one. With a scenario the
// finish is left to Update, which sees the run end.
void CSeparateMinigame::ConfirmStep()
{
    if (!AllConfirmed())
        return;
    if (m_SeparatedScenario.Lock())
        PlayScenario(true);
    else
        FinishGame();
}

// Called for each piece that loses its confirmation, whether or not the others still have theirs.
// Without a scenario there is nothing to take back.
void CSeparateMinigame::PlayBackStep()
{
    PlayScenario(false);
}

// The backward run ends here as well, so the flags are asked again: a run played back because of
// an overlap does not finish the game unless the pieces have all been confirmed since.
void CSeparateMinigame::ScenarioFinished()
{
    if (AllConfirmed())
        FinishGame();
}

void CSeparateMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    // The scenario's end (at either end of its run) is watched here, so no connection is added to it.
    std::shared_ptr<CScenario> scenario = m_SeparatedScenario.Lock();
    if (!scenario || !m_scenarioPlaying || scenario->IsPlaying())
        return;
    // Cleared before the end is handled, so one run is reported once. It is cleared even when the
    // game is inactive, and that end is then dropped.
    m_scenarioPlaying = false;
    if (IsActive())
        ScenarioFinished();
}

// Leaves the pieces where they are and takes the scenario straight to its last moment. The finish
// follows at once and does not depend on the confirmed flags.
void CSeparateMinigame::SolveOnSkip()
{
    CBaseMinigame::SolveOnSkip();
    if (std::shared_ptr<CScenario> scenario = m_SeparatedScenario.Lock()) {
        scenario->SetTime(scenario->GetDuration());
        scenario->SetForwardFlag(true);
        if (!scenario->IsPlaying())
            scenario->Play();
    }
    FinishGame();
}

// ---- bindings ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSeparateMinigame, 0)
{
    bind.Field("Grouping Objects", &CSeparateMinigame::m_GroupingObjects);
    bind.Field("Floating Objects", &CSeparateMinigame::m_FloatingObjects);
    bind.Field("Area Object", &CSeparateMinigame::m_AreaObject);
    bind.Field("Separated Scenario", &CSeparateMinigame::m_SeparatedScenario);
    bind.Field("Separate Time", &CSeparateMinigame::m_SeparateTime);
    bind.Field("Float Speed", &CSeparateMinigame::m_FloatSpeed);
    bind.Field("User Drag Speed", &CSeparateMinigame::m_UserDragSpeed);
    bind.Function(MakeFunctionDef("ScenarioFinished", &CSeparateMinigame::ScenarioFinished));
}

TOVIK_IMPLEMENT_CLASS(CSeparateMGFloatingObject, 0)
{
    bind.Field("Radius", &CSeparateMGFloatingObject::m_Radius);
    // OnPropertyChanged compares with this exact name, so the two strings must change together. In
    // the same way the warnings above name fields as they are bound here.
    bind.Field("Separated Texture", &CSeparateMGFloatingObject::m_SeparatedTexture, FIELD_FILE_NAME)
        .FileFilter(Separate::kImageFilter);
    bind.Field("Grouped Texture", &CSeparateMGFloatingObject::m_GroupedTexture, FIELD_FILE_NAME)
        .FileFilter(Separate::kImageFilter);
    bind.Function(MakeFunctionDef("Separated", &CSeparateMGFloatingObject::Separated));
}

TOVIK_IMPLEMENT_CLASS(CSeparateMGGameArea, 0)
{
    bind.Field("Radius", &CSeparateMGGameArea::m_Radius);
}

TOVIK_IMPLEMENT_CLASS(CSeparateMGGroupingObject, 0)
{
    bind.Field("Attraction Strength", &CSeparateMGGroupingObject::m_AttractionStrength);
}

} // namespace Tovik
