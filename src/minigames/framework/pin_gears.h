// The pieces of the gears-on-pins games, once for each family of them: a gear (a panel with a round
// footprint that sits on a pin, may be a motor, and shows a highlight while selected), a pin, a put-down
// area for loose gears, the action that locks or unlocks a gear, and the game base that collects them,
// works out every frame which gears mesh and turn, and finishes when every listed finish gear turns.
//
// A family's classes derive from these templates with themselves as the first argument and register
// under their own names (as the pathpoints do); the family's own game adds how a dropped gear is set on a
// pin or laid down, and the gestures that carry the gears.
#pragma once

#include "core/math_types.h"
#include "core/string_utils.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "logic/actions/action_logic.h"
#include "logic/logic_binding.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/gear_train.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CParticleEffect2D;
class CWidget;

// ---- helpers the templates share (pin_gears.cpp) ------------------------------------------------------

// The name of a gear's highlight effects.
inline const std::string kSelectedGearFx = "SelectedGearFx";
// The cursor entry the gears set while the pointer is over them.
inline constexpr int32_t kGearCursorState = 8;
// How near (scene units) a gear must lie to a pin at load to start on it.
inline constexpr float kGearLoadAttachDistance = 5.0f;
// The render layers of a carried gear and of one lying still.
inline constexpr int kCarriedGearLayer = 13;
inline constexpr int kRestingGearLayer = 7;

// Whether the input is touch (the gestures of a finger, not of a mouse).
bool IsGearTouchInput();
// The platform's offset of a carried gear from the finger.
vec2 GearDragOffset();
// The point mapped to screen units through the object's 2D scene; false without a scene.
bool GearSceneToScreen(const CHierarchyObject& object, const vec2& point, vec2& out);
// A screen point mapped back into the object's 2D scene; the point itself without a scene.
vec2 GearScreenToScene(const CHierarchyObject& object, const vec2& point);
// The size mapped to screen units through the object's 2D scene (the difference of two mapped points).
vec2 GearSceneSizeToScreen(const CHierarchyObject& object, const vec2& size);
// The "Hand" cursor on the gears' cursor entry, or none.
void SetGearHandCursor(bool hand);
// Starts or stops every highlight effect of the gear (its "SelectedGearFx" effects).
void ShowGearHighlights(const std::shared_ptr<CHierarchyObject>& gear, bool show);
// The effect copied into the gear as its highlight, once: a gear that has one keeps it.
void AddGearHighlight(const std::shared_ptr<CParticleEffect2D>& effect,
                      const std::shared_ptr<CHierarchyObject2D>& gear);
// In the editor: two circles (the radius and three quarters of it) about the centre.
void DrawGearCircles(const CHierarchyObject& owner, const vec2& centre, float radius);
// In the editor: the outline of the rectangle of the size about the centre.
void DrawGearAreaOutline(const CHierarchyObject& owner, const vec2& centre, const vec2& size);
// The fastest a motor may turn (radians a second): ten turns a second, a sixth of a turn in a frame at 60
// frames a second; faster, the gear is seen to stand or run back, and its angle soon grows past what a
// float holds to a degree.
constexpr float kFastestGearSpeed = 10.0f * 6.2831855f;
// The "Rotation Speed" a map or a save gave a gear, kept a number within -kFastestGearSpeed ..
// kFastestGearSpeed (the nearer bound, 0 for no number), each warned of, naming the map, the gear and
// the field.
float KeepGearSpeed(const CHierarchyObject& gear, float speed);
// The selection widget over the gear (scaled to it when asked), or hidden.
void ShowGearSelection(const std::shared_ptr<CWidget>& selection,
                       const std::shared_ptr<CHierarchyObject2D>& gear, bool scale);

// ---- the pieces -----------------------------------------------------------------------------------------

// A pin a gear may sit on: a gear whose mask shares a bit with the pin's "Allowed Gears Mask".
template <class Self> class TGearPin : public CPanel {
public:
    void PostLoad() override
    {
        CPanel::PostLoad();
        SetPivotInCenter(true);
    }
    bool Allows(int32_t gearMask) const { return GearFitsPinMask(gearMask, m_AllowedGearsMask); }

    static void BindPin(ClassBinder<Self>& bind)
    {
        bind.Field("Allowed Gears Mask", &Self::m_AllowedGearsMask);
        bind.Group("Events");
        ActionList(bind, "OnGearAttached");
        ActionList(bind, "OnGearDetached");
    }

    int32_t m_AllowedGearsMask = 1;
};

// A rectangle (about its position) where loose gears may be laid down.
template <class Self> class TGearPutDownArea : public CHierarchyObject2D {
public:
    void PostLoad() override
    {
        CHierarchyObject2D::PostLoad();
        SetPivotInCenter(true);
    }
};

// A gear: its fields, the radius that follows its size, its highlight, its cursor and its editor circles.
template <class Self, class Pin, class Game> class TPinGear : public CPanel {
public:
    using PinType = Pin;

    std::shared_ptr<Pin> GetAttachedPin() const
    {
        return const_cast<reference_ptr<Pin>&>(m_AttachedPin).Lock();
    }
    std::shared_ptr<Pin> GetSkipAttachPin() const
    {
        return const_cast<reference_ptr<Pin>&>(m_SkipAttachPin).Lock();
    }
    std::shared_ptr<Game> GetGame() const { return m_game.lock(); }
    void SetGame(const std::shared_ptr<Game>& game) { m_game = game; }
    bool IsHeld() const { return m_held; }
    void SetHeld(bool held) { m_held = held; }
    const vec2& GetHome() const { return m_home; }
    void SetHome(const vec2& home) { m_home = home; }
    bool IsMotor() const { return m_GearLocked && m_RotationSpeed != 0.0f; }
    // Whether the gear asks for gestures at all: not while locked or while its game is gone or not active.
    bool IsMovable() const
    {
        std::shared_ptr<Game> game = GetGame();
        return !m_GearLocked && game && game->IsActive();
    }
    std::shared_ptr<Self> SelfGear() const { return CastByClassDescriptor<Self>(GetSelfObject()); }

    void ShowSelectedGearFx() { ShowGearHighlights(GetSelfObject(), true); }
    void HideSelectedGearFx() { ShowGearHighlights(GetSelfObject(), false); }

    void PostLoad() override
    {
        CPanel::PostLoad();
        SetPivotInCenter(true);
        m_RotationSpeed = KeepGearSpeed(*this, m_RotationSpeed);
    }
    void PrepareRender() override
    {
        CPanel::PrepareRender();
        DrawGearCircles(*this, GetWorldPosition(), m_Radius);
    }
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override
    {
        CPanel::OnPropertyChanged(field);
        if (!field || (field->GetName() != "Width" && field->GetName() != "Height"))
            return;
        const float radius = std::min(GetWidth(), GetHeight()) * 0.5f;
        if (radius == m_Radius)
            return;
        m_Radius = radius;
        NotifyPropertyChanged(Self::GetStaticClass()->FindFieldByName("Radius", ""));
    }
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override
    {
        CPanel::HandleMouseEnter(from, position);
        if (!m_GearLocked)
            if (std::shared_ptr<Game> game = GetGame(); game && game->IsActive())
                SetGearHandCursor(true);
    }
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override
    {
        CPanel::HandleMouseLeave(to, position);
        SetGearHandCursor(false);
    }

    static void BindGear(ClassBinder<Self>& bind)
    {
        bind.Field("Gear Locked", &Self::m_GearLocked);
        bind.Field("Rotation Speed", &Self::m_RotationSpeed, FIELD_ANGLE).CharParam(2);
        bind.Field("Gear Bit Mask", &Self::m_GearBitMask);
        bind.Field("Skip Attach Pin", &Self::m_SkipAttachPin);
        bind.Field("Radius", &Self::m_Radius, FIELD_EDITOR_1);
        bind.Field("attached Pin", &Self::m_AttachedPin, FIELD_EDITOR_1);
        bind.Group("Events");
        ActionList(bind, "OnAttachFailed");
    }

    bool m_GearLocked = false;
    float m_RotationSpeed = 0.0f;
    int32_t m_GearBitMask = 1;
    reference_ptr<Pin> m_SkipAttachPin;
    float m_Radius = 50.0f;
    reference_ptr<Pin> m_AttachedPin;

    // The gears it meshes with (rebuilt with the game's contacts).
    std::vector<std::weak_ptr<Self>> m_neighbours;

protected:
    std::weak_ptr<Game> m_game;
    bool m_held = false;
    vec2 m_home{0.0f, 0.0f};
};

// The action that sets a gear's "Gear Locked" to its "Value".
template <class Self, class Gear> class TGearLockAction : public CActionLogic {
public:
    bool Execute() override
    {
        std::shared_ptr<Gear> gear = m_Target.Lock();
        if (!gear)
            return false;
        gear->m_GearLocked = m_Value;
        return true;
    }
    static void BindAction(ClassBinder<Self>& bind)
    {
        bind.Field("Value", &Self::m_Value)
            .Description("Value of 'Gear locked' field to be set by this action");
        bind.Field("Target", &Self::m_Target);
    }

    bool m_Value = false;
    reference_ptr<Gear> m_Target;
};

// The game: its pieces collected at load, the gears meshing and turning every frame, the win, the
// selection widget and the highlights, the skip.
template <class Self, class Gear, class Pin, class Area> class TPinGearsGame : public CBaseMinigame {
public:
    using GearPtr = std::shared_ptr<Gear>;

    std::vector<GearPtr> Gears() const { return Live(m_gears); }
    std::vector<std::shared_ptr<Pin>> Pins() const { return Live(m_pins); }
    std::vector<std::shared_ptr<Area>> Areas() const { return Live(m_areas); }
    const std::vector<std::weak_ptr<Gear>>& Motors() const { return m_motors; }
    GearPtr GetSelectedGear() const { return m_selected; }
    void SetSelectedGear(const GearPtr& gear) { m_selected = gear; }
    void ShowSelection(const GearPtr& gear)
    {
        if (gear)
            ShowGearSelection(m_Selection.Lock(), gear, m_ScaleSelection);
    }
    void HideSelection() { ShowGearSelection(m_Selection.Lock(), nullptr, false); }

    // The point in screen units; false without a scene.
    bool ToScreen(const vec2& point, vec2& out) const { return GearSceneToScreen(*this, point, out); }
    vec2 ScreenOf(const std::shared_ptr<CHierarchyObject2D>& object) const
    {
        vec2 out{0.0f, 0.0f};
        if (object)
            ToScreen(object->GetWorldPosition(), out);
        return out;
    }

    // Every gear on a pin lists the other gears on pins, not carried, that it meshes with.
    void RebuildGearContacts()
    {
        const std::vector<GearPtr> gears = Gears();
        for (const GearPtr& gear : gears) {
            gear->m_neighbours.clear();
            if (!gear->GetAttachedPin())
                continue;
            for (const GearPtr& other : gears)
                if (other != gear && !other->IsHeld() && other->GetAttachedPin() &&
                    GearsMesh(ScreenOf(gear), gear->m_Radius, ScreenOf(other), other->m_Radius))
                    gear->m_neighbours.push_back(other);
        }
    }

    // The trains of the motors for dt seconds: the gears turn, and with every finish gear in a train the
    // game finishes. A finished board rests: its motors turn no gear after the finish.
    void Update(float dt) override
    {
        CBaseMinigame::Update(dt);
        if (dt == 0.0f || IsFinished())
            return;
        const std::vector<GearPtr> gears = Gears();
        SGearTrainFrame frame;
        const bool driven = RunTrains(gears, dt, frame);
        const bool won = driven && IsActive();
        for (size_t i = 0; i < gears.size(); ++i)
            if (frame.groups[i] != 0 && frame.increments[i] != 0.0f)
                gears[i]->SetRotation(gears[i]->GetRotation() + frame.increments[i]);
        if (won)
            FinishGame();
    }

    // Each gear is given its copy of "Selected Gear Highlight", once; at the very first start, a board whose
    // finish gears a motor drives before any move is warned of.
    void OnGameStarted() override
    {
        std::shared_ptr<CParticleEffect2D> effect = m_SelectedGearHighlight.Lock();
        if (!effect)
            return;
        for (const GearPtr& gear : Gears())
            AddGearHighlight(effect, gear);
    }

    // Finish gears that turn before any move: the game starts solved (warned of).
    void CheckStartingBoard() override { (void)WarnIfDrivenAtTheStart(); }

    // Every gear with a skip pin is set on it, then the game finishes.
    void SolveOnSkip() override
    {
        for (const GearPtr& gear : Gears())
            if (std::shared_ptr<Pin> pin = gear->GetSkipAttachPin())
                gear->AttachToPin(pin, true);
        RebuildGearContacts();
        FinishGame();
    }

    void DetachAll() override
    {
        CBaseMinigame::DetachAll();
        m_gears.clear();
        m_motors.clear();
        m_pins.clear();
    }

    std::vector<reference_ptr<Gear>> m_FinishGears;
    reference_ptr<CWidget> m_Selection;
    bool m_ScaleSelection = true;
    reference_ptr<CParticleEffect2D> m_SelectedGearHighlight;

protected:
    template <class T> static std::vector<std::shared_ptr<T>> Live(const std::vector<std::weak_ptr<T>>& list)
    {
        std::vector<std::shared_ptr<T>> out;
        for (const std::weak_ptr<T>& entry : list)
            if (std::shared_ptr<T> object = entry.lock())
                out.push_back(object);
        return out;
    }

    // The motors' trains over the gears for dt seconds (the gears' turns in the frame, nothing turned yet):
    // true when every finish gear (there is at least one) is in a train.
    bool RunTrains(const std::vector<GearPtr>& gears, float dt, SGearTrainFrame& frame)
    {
        std::vector<SGearTrainGear> train(gears.size());
        for (size_t i = 0; i < gears.size(); ++i) {
            train[i].radius = gears[i]->m_Radius;
            train[i].locked = gears[i]->m_GearLocked;
            train[i].speed = gears[i]->m_RotationSpeed;
            for (const std::weak_ptr<Gear>& entry : gears[i]->m_neighbours)
                if (GearPtr neighbour = entry.lock())
                    if (auto at = std::find(gears.begin(), gears.end(), neighbour); at != gears.end())
                        train[i].neighbours.push_back(size_t(at - gears.begin()));
        }
        std::vector<size_t> motors;
        for (const std::weak_ptr<Gear>& entry : m_motors)
            if (GearPtr motor = entry.lock())
                if (auto at = std::find(gears.begin(), gears.end(), motor); at != gears.end())
                    motors.push_back(size_t(at - gears.begin()));
        StepGearTrains(train, motors, dt, frame);
        if (m_FinishGears.empty())
            return false;
        for (reference_ptr<Gear>& entry : m_FinishGears)
            if (GearPtr gear = entry.Lock())
                if (auto at = std::find(gears.begin(), gears.end(), gear);
                    at == gears.end() || frame.groups[size_t(at - gears.begin())] == 0)
                    return false;
        return true;
    }
    // The warning of finish gears that turn before any move, naming what turns them: the motor's "Rotation
    // Speed" when a finish gear is itself a motor; else the "Rotation Speed" of the motor whose train holds
    // the first finish gear, with the "Radius" of every gear of the trains that hold finish gears (the
    // meshing that reaches them where the gears stand). The trains run one frame of the usual 60 a second:
    // a jam is a difference of a frame's turns, so a longer step would see jams that no frame sees.
    // Whether it warned.
    bool WarnIfDrivenAtTheStart()
    {
        constexpr const char* kWhere = "TPinGearsGame::CheckStartingBoard";
        const std::vector<GearPtr> gears = Gears();
        SGearTrainFrame frame;
        if (!RunTrains(gears, 1.0f / 60.0f, frame))
            return false;
        for (reference_ptr<Gear>& entry : m_FinishGears)
            if (GearPtr gear = entry.Lock(); gear && gear->IsMotor()) {
                WarnStartsSolved(
                    *gear, kWhere, "Rotation Speed",
                    StringPrintf("%g turns the locked finish gear itself", double(gear->m_RotationSpeed)));
                return true;
            }
        const auto indexOf = [&gears](const GearPtr& gear) {
            return size_t(std::find(gears.begin(), gears.end(), gear) - gears.begin());
        };
        // The trains that hold finish gears (every finish gear there is in one: RunTrains said so).
        std::vector<int32_t> trains;
        std::string finishGears;
        for (reference_ptr<Gear>& entry : m_FinishGears)
            if (GearPtr gear = entry.Lock()) {
                const int32_t train = frame.groups[indexOf(gear)];
                if (std::find(trains.begin(), trains.end(), train) == trains.end())
                    trains.push_back(train);
                finishGears += (finishGears.empty() ? "'" : ", '") + gear->GetName() + "'";
            }
        if (trains.empty()) {
            WarnStartsSolved(*this, kWhere, "Finish Gears", "names no gear that is there");
            return true;
        }
        GearPtr motor;
        for (const std::weak_ptr<Gear>& entry : m_motors)
            if (GearPtr candidate = entry.lock(); candidate && indexOf(candidate) < gears.size() &&
                                                  frame.groups[indexOf(candidate)] == trains.front()) {
                motor = candidate;
                break;
            }
        std::string radii;
        for (size_t i = 0; i < gears.size(); ++i)
            if (std::find(trains.begin(), trains.end(), frame.groups[i]) != trains.end())
                radii += StringPrintf("%s'%s' %g", radii.empty() ? "" : ", ", gears[i]->GetName().c_str(),
                                      double(gears[i]->m_Radius));
        // Every train is numbered by the motor that drives it, so the motor is found; the game is named
        // only were it not.
        const std::string why = StringPrintf("the finish gears (%s) where the gears stand, before any move: "
                                             "they mesh by the \"Radius\" of %s",
                                             finishGears.c_str(), radii.c_str());
        if (motor)
            WarnStartsSolved(*motor, kWhere, "Rotation Speed",
                             StringPrintf("%g drives ", double(motor->m_RotationSpeed)) + why);
        else
            WarnStartsSolved(*this, kWhere, "Finish Gears", "a motor drives " + why);
        return true;
    }

    // The pins, the put-down areas and the gears of the game's subtree; the motors; each gear linked to
    // the game and set (without an event) on the pins it lies on. stopHighlights first stops each gear's
    // highlight.
    void CollectPieces(bool stopHighlights)
    {
        m_pins.clear();
        m_areas.clear();
        m_gears.clear();
        m_motors.clear();
        CollectInSubtreeOfClass(GetSelfObject(), m_pins);
        CollectInSubtreeOfClass(GetSelfObject(), m_areas);
        CollectInSubtreeOfClass(GetSelfObject(), m_gears);
        std::shared_ptr<Self> self = CastByClassDescriptor<Self>(GetSelfObject());
        const std::vector<std::shared_ptr<Pin>> pins = Pins();
        for (const GearPtr& gear : Gears()) {
            if (stopHighlights)
                gear->HideSelectedGearFx();
            if (gear->IsMotor())
                m_motors.push_back(gear);
            gear->SetGame(self);
            for (const std::shared_ptr<Pin>& pin : pins) {
                const vec2 a = gear->GetWorldPosition(), b = pin->GetWorldPosition();
                if (std::hypot(a.x - b.x, a.y - b.y) < kGearLoadAttachDistance)
                    gear->AttachToPin(pin, false);
            }
        }
    }

    // The nearest enabled pin closer to the point (screen units) than the gear's radius whose mask allows
    // the gear and that accept(pin) lets through; empty when none does.
    template <class Accept>
    std::shared_ptr<Pin> ChoosePin(const Gear& gear, const vec2& point, Accept&& accept) const
    {
        std::shared_ptr<Pin> chosen;
        float best = 100000.0f;
        for (const std::shared_ptr<Pin>& pin : Pins()) {
            if (!pin->IsEnabled() || !pin->Allows(gear.m_GearBitMask) || !accept(pin))
                continue;
            const vec2 at = ScreenOf(pin);
            const float d = std::hypot(at.x - point.x, at.y - point.y);
            if (d < gear.m_Radius && d < best) {
                chosen = pin;
                best = d;
            }
        }
        return chosen;
    }

    // Whether another pin (enabled only, when asked) lies under a gear of the radius on the chosen pin.
    bool CoversAnotherPin(const std::shared_ptr<Pin>& chosen, float radius, bool enabledOnly) const
    {
        const vec2 at = ScreenOf(chosen);
        for (const std::shared_ptr<Pin>& pin : Pins()) {
            if (pin == chosen || (enabledOnly && !pin->IsEnabled()))
                continue;
            const vec2 p = ScreenOf(pin);
            if (std::hypot(p.x - at.x, p.y - at.y) < radius)
                return true;
        }
        return false;
    }

    // The gear laid into the nearest put-down area that takes it at the point (screen units; any area when
    // forced), inside the area's border; "OnAttachFailed" and false when no area takes it.
    bool LayIntoArea(const GearPtr& gear, const vec2& point, bool force)
    {
        std::shared_ptr<Area> best;
        float bestDistance = 0.0f;
        SGearRestArea bestRect;
        for (const std::shared_ptr<Area>& area : Areas()) {
            const SGearRestArea rect{ScreenOf(area),
                                     GearSceneSizeToScreen(*this, {area->GetWidth(), area->GetHeight()})};
            float distance = 0.0f;
            if (!GearRestAreaTakes(rect, point, gear->m_Radius, force, distance))
                continue;
            if (!best || distance < bestDistance) {
                best = area;
                bestDistance = distance;
                bestRect = rect;
            }
        }
        if (!best) {
            gear->FireEvent("OnAttachFailed");
            return false;
        }
        gear->DetachAndMove(best,
                            GearScreenToScene(*this, ClampIntoGearRestArea(bestRect, point, gear->m_Radius)));
        RebuildGearContacts();
        return true;
    }

    static void BindSelection(ClassBinder<Self>& bind, bool described)
    {
        bind.Field("Selection", &Self::m_Selection)
            .Description(described ? "Additional widget displayed over selected gear" : "");
        bind.Field("Scale Selection", &Self::m_ScaleSelection)
            .Description(described ? "If set to true 'selection' widget will be scalled to match size of gear"
                                   : "");
    }
    static void BindHighlight(ClassBinder<Self>& bind, bool described)
    {
        bind.Field("Selected Gear Highlight", &Self::m_SelectedGearHighlight)
            .Description(described ? "Particle effect displayed when gear is selected" : "")
            .FileFilter("Effect (*.tovikeffect)");
    }

    std::vector<std::weak_ptr<Pin>> m_pins;
    std::vector<std::weak_ptr<Area>> m_areas;
    std::vector<std::weak_ptr<Gear>> m_gears;
    std::vector<std::weak_ptr<Gear>> m_motors;
    GearPtr m_selected;
};

} // namespace Tovik
