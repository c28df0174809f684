// The helpers the gears-on-pins pieces share: the input's kind and the platform's drag offset, the 2D
// scene's mapping, the "Hand" cursor, the highlight effects, the selection widget and the editor's circles
// and outlines.
#include "minigames/framework/pin_gears.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "effects/particle_effect.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/field_warnings.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/framework/swap_board.h"
#include "scenario/base_scene_2d.h"
#include "widgets/widget.h"

namespace Tovik {

namespace PinGears {
namespace {
// Gives the gear pieces stateless helpers that fetch the core, scene, renderer or cursor afresh on
// each call. When one of these is absent, the helper falls back to a neutral result: false, a zero
// offset, the unconverted value or no action. Highlights are tied together by the effect name
// kSelectedGearFx, under which they are added, resumed and stopped. The debug shapes all get their
// renderer from one function that first checks for an editor map.
constexpr int kCircleSegments = 50;
constexpr float kFullTurn = 6.2831855f;

std::shared_ptr<CBaseScene2D> SceneOf(const CHierarchyObject& object)
{
    return CastByClassDescriptor<CBaseScene2D>(object.GetScene());
}

void DrawCircle(CGfxRenderer& renderer, const vec2& centre, float radius)
{
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    vec2 previous{centre.x + radius, centre.y};
    // Each step draws a chord of 7.2 degrees from the previous point. The loop includes i = 50, a
    // full turn, which closes the circle at its starting point.
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float a = kFullTurn * float(i) / float(kCircleSegments);
        const vec2 next{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        renderer.DrawDebugLine(previous, next, white);
        previous = next;
    }
}

std::shared_ptr<CGfxRenderer> EditorRenderer(const CHierarchyObject& owner)
{
    if (!IsInEditorMap(owner))
        return nullptr;
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    return core ? core->GetRenderer() : nullptr;
}
} // namespace
} // namespace PinGears

bool IsGearTouchInput()
{
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<IInput> input = core ? core->GetInput() : nullptr;
    return input && input->IsTouchAvailable();
}

vec2 GearDragOffset()
{
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CPortingManager> porting = core ? core->GetPortingManager() : nullptr;
    return porting ? porting->GetDragOffset() : vec2{0.0f, 0.0f};
}

bool GearSceneToScreen(const CHierarchyObject& object, const vec2& point, vec2& out)
{
    std::shared_ptr<CBaseScene2D> scene = PinGears::SceneOf(object);
    // The output is left untouched on failure, so callers must check the result before using it.
    if (!scene)
        return false;
    out = scene->SceneToScreen(point);
    return true;
}

vec2 GearScreenToScene(const CHierarchyObject& object, const vec2& point)
{
    std::shared_ptr<CBaseScene2D> scene = PinGears::SceneOf(object);
    // Unlike GearSceneToScreen, a missing scene isn't reported here: the point comes back
    // unconverted.
    return scene ? scene->ScreenToScene(point) : point;
}

vec2 GearSceneSizeToScreen(const CHierarchyObject& object, const vec2& size)
{
    std::shared_ptr<CBaseScene2D> scene = PinGears::SceneOf(object);
    if (!scene)
        return size;
    // Maps the size as the difference of two mapped points, which cancels the scene's offset. If
    // the origin maps to (100, 50) and a size of (20, 20) to (140, 90), the result is (40, 40).
    const vec2 a = scene->SceneToScreen(vec2{0.0f, 0.0f}), b = scene->SceneToScreen(size);
    return vec2{b.x - a.x, b.y - a.y};
}

void SetGearHandCursor(bool hand)
{
    std::shared_ptr<CCursor> cursor = MinigameCursor();
    if (!cursor)
        return;
    // Both branches write to the same cursor state, so turning the hand off replaces just what
    // turning it on had set.
    if (hand)
        cursor->SetCursorType(kGearCursorState, 2);
    else
        cursor->SetImageByName(kGearCursorState, std::string());
}

void ShowGearHighlights(const std::shared_ptr<CHierarchyObject>& gear, bool show)
{
    if (!show) {
        StopMarkers(gear, kSelectedGearFx);
        return;
    }
    // Resumes every effect found under the name, so a gear with several copies lights them all.
    for (const std::shared_ptr<CParticleEffect2D>& effect : FindNamedEffects(gear, kSelectedGearFx))
        effect->ResumeEmitting();
}

void AddGearHighlight(const std::shared_ptr<CParticleEffect2D>& effect,
                      const std::shared_ptr<CHierarchyObject2D>& gear)
{
    // The copy must carry the name ShowGearHighlights looks for. The call after it stops the
    // gear's highlights, including one that was already showing, so a new copy stays off until it
    // is asked for.
    AddMarkerCopy(effect, gear, kSelectedGearFx);
    ShowGearHighlights(gear, false);
}

void DrawGearCircles(const CHierarchyObject& owner, const vec2& centre, float radius)
{
    if (std::shared_ptr<CGfxRenderer> renderer = PinGears::EditorRenderer(owner)) {
        PinGears::DrawCircle(*renderer, centre, radius);
        // The inner circle lies at three quarters of the radius, for example 30 inside 40.
        PinGears::DrawCircle(*renderer, centre, radius * 0.75f);
    }
}

void DrawGearAreaOutline(const CHierarchyObject& owner, const vec2& centre, const vec2& size)
{
    std::shared_ptr<CGfxRenderer> renderer = PinGears::EditorRenderer(owner);
    if (!renderer)
        return;
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // The corners go round the rectangle in order, so joining each to its successor never draws a
    // diagonal, and the modulo leads the last back to the first. A centre of (100, 100) with size
    // (40, 20) starts at (80, 90).
    const vec2 corners[4] = {{centre.x - hx, centre.y - hy},
                             {centre.x + hx, centre.y - hy},
                             {centre.x + hx, centre.y + hy},
                             {centre.x - hx, centre.y + hy}};
    for (int i = 0; i < 4; ++i)
        renderer->DrawDebugLine(corners[i], corners[(i + 1) % 4], color{1.0f, 1.0f, 1.0f, 1.0f});
}

float KeepGearSpeed(const CHierarchyObject& gear, float speed)
{
    // The finite check comes before the range check because NaN compares false against both limits
    // and could slip through a plain clamp.
    const float finite = KeepFieldFinite(gear, "TPinGear::PostLoad", "Rotation Speed", speed, 0.0f);
    return KeepFloatFieldWithin(gear, "TPinGear::PostLoad", "Rotation Speed", finite, -kFastestGearSpeed,
                                kFastestGearSpeed);
}

void ShowGearSelection(const std::shared_ptr<CWidget>& selection,
                       const std::shared_ptr<CHierarchyObject2D>& gear, bool scale)
{
    if (!selection)
        return;
    if (!gear) {
        selection->SetVisible(false);
        return;
    }
    // Placed before it is shown, so the widget doesn't become visible at the previous gear's
    // position.
    selection->SetWorldPosition(gear->GetWorldPosition());
    selection->SetVisible(true);
    if (scale) {
        // The lower bound keeps the divisions below from dividing by zero for a widget without
        // size. A widget 50 wide on a gear 100 wide gets a horizontal scale of 2; with scale
        // false, the widget keeps whatever scale it had.
        const float w = std::clamp(selection->GetWidth(), 0.1f, 10000.0f),
                    h = std::clamp(selection->GetHeight(), 0.1f, 10000.0f);
        selection->SetScale(vec2{gear->GetWidth() / w, gear->GetHeight() / h});
    }
}

} // namespace Tovik
