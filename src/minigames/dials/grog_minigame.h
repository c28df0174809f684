// The ladle tracing game: symbols placed under "Symbols parent", each a subtree of focus objects (masks and
// pieces numbered from 0); one random symbol shows at a time and the player traces it by carrying the ladle
// (or, without one, the pointer or a finger) over its pieces in order. A piece entered in order lights up;
// one out of order, a mask left, or (by the ladle's option) every focus object left resets the trace. The
// last piece ends the symbol: it waits, fades out and counts; after "Symbols to generate" the game finishes.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGrogLadleObject;
class CGrogMinigame;
class CScenario;
struct SEventCallInfo;

// One area of a symbol: a mask or a piece with its place in the tracing order. It announces the pointer
// coming onto it and going off it through its events, and carries the piece's lit state.
class CGrogFocusObject : public CPanel {
    TOVIK_CLASS(CGrogFocusObject, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int32_t kMask = 0;
    static constexpr int32_t kSymbolPiece = 1;

    CGrogFocusObject();
    ~CGrogFocusObject() override;

    // Without a ladle a drag that starts on a focus object traces for its game: the drag is the game's.
    void GetExpectedGestures(std::set<int>& gestures) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }

    virtual void FireFocusEnter() { FireTrigger("OnFocusEnter"); }
    virtual void FireFocusLeave() { FireTrigger("OnFocusLeave"); }
    virtual void SetFocused(bool on);

    int32_t m_OrderNumber = -1;
    bool m_Active = false;
    int32_t m_Type = kMask;

private:
    // The game this object traces for when it has no ladle; empty otherwise.
    std::shared_ptr<CGrogMinigame> LadlelessGame() const;

    bool m_focused = false;
};

class CGrogMinigame : public CBaseMinigame {
    TOVIK_CLASS(CGrogMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // Tracing states.
    static constexpr int32_t kTracing = 0;
    static constexpr int32_t kTraced = 1;
    static constexpr int32_t kFadingOut = 2;
    static constexpr int32_t kFadingIn = 3;

    CGrogMinigame();
    ~CGrogMinigame() override;

    // While a fast-forward finishes flights, an active game counts as in flight; its finish ends the game.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    // The symbols from "Symbols parent"; saved counters outside their ranges restart the symbol (logged).
    void PostLoad() override;
    // Without a ladle the game takes the drag itself and traces under the pointer.
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GetExpectedGestures(std::set<int>& gestures) override;
    // The shown symbol taken down and the ladle put down, then the framework's finish.
    void FinishGame() override;
    // A taken ladle is put down (a dialog, a pause, a press on the way out).
    void ReleaseGrabbedObject() override;
    // A random symbol shown with its trace cleared.
    void OnGameStarted() override;
    // A symbol past tracing whose completion reaches the count: the game starts solved.
    void CheckStartingBoard() override;

    // Script function "OnPieceEnter": a piece was entered; lit when in order, else the trace is reset.
    void OnPieceEnter(const SEventCallInfo& info);
    // Script function "OnMaskLeave": the trace of the shown symbol is reset.
    void OnMaskLeave();
    void SetActiveSymbol(int index);
    void ChooseNextSymbol();
    std::shared_ptr<CGrogFocusObject> GetPieceByOrder(int n) const;
    void HighlightPiece(const std::shared_ptr<CGrogFocusObject>& piece);
    void SetHoveredObject(const std::shared_ptr<CHierarchyObject>& object);

    size_t GetSymbolCount() const { return m_symbols.size(); }
    const std::vector<std::weak_ptr<CGrogFocusObject>>& GetSymbol(size_t index) const
    {
        return m_symbols[index];
    }
    std::shared_ptr<CGrogLadleObject> GetLadle() { return m_Ladle.Lock(); }

    reference_ptr<CHierarchyObject> m_SymbolsParent;
    int32_t m_SymbolsToGenerate = 1;
    int32_t m_ActiveSymbol = -1;
    int32_t m_Completed = 0;
    reference_ptr<CGrogLadleObject> m_Ladle;
    float m_FadeTime = 1.0f;
    int32_t m_State = kTracing;
    float m_SwitchDelay = 1.0f;
    reference_ptr<CScenario> m_HighlightScenario;

private:
    void BuildSymbols();
    // "completed" kept below the count of a running game; a count reached before any trace is warned of.
    void KeepCompletedCount();
    void LightPiece(CGrogFocusObject& piece);
    const std::vector<std::weak_ptr<CGrogFocusObject>>* Shown() const;

    std::vector<std::vector<std::weak_ptr<CGrogFocusObject>>> m_symbols;
    float m_stateTimer = 0.0f;
    std::weak_ptr<CGrogFocusObject> m_hoveredFocus;
};

// The ladle: taken up by a click or tap, then carried by a drag (or a grab) over the symbol, entering and
// leaving the focus objects under it; it flies back to where each gesture began.
class CGrogLadleObject : public CMinigameObject {
    TOVIK_CLASS(CGrogLadleObject, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The cursor types the ladle uses: "Dragging" while hovered, "Pick Up" hidden while it is carried.
    static constexpr uint32_t kHoverCursorType = 3;
    static constexpr int32_t kPickUpEntry = 8;
    static constexpr uint32_t kRightMouseKey = 2;

    CGrogLadleObject();
    ~CGrogLadleObject() override;

    // A right-button release puts a taken ladle down (unless clicks are overridden).
    void Update(float dt) override;
    void Leave() override;
    void PostLoad() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabUpdate(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override { GrabEnd(info); }
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // A left or touch click while the game runs takes the ladle up, or puts a taken one down.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    virtual bool IsTaken() const { return m_taken; }
    virtual void ResetTrace(bool reset);
    virtual void SetHoveredObject(const std::shared_ptr<CHierarchyObject>& object);

    // Script functions "TakeUp" and "PutDown".
    void TakeUp();
    void PutDown();
    std::shared_ptr<CGrogMinigame> GetMinigame();
    bool IsGrabbing() const { return m_grabbing; }

    std::string m_CursorTexture;
    vec2 m_CursorHotspot{0.0f, 0.0f};
    float m_FlightAnimationTime = 0.33f;
    bool m_CancelWhenOutOfBounds = true;
    bool m_UseDrag = true;
    std::string m_Cursor = "Default";
    bool m_OverrideOnClick = false;

private:
    void ApplyRestingGestures();
    // A drag or grab begins: its start position kept and its event run; it ends: the flight back to that
    // position, the trace reset by the ladle's option, and its event.
    void BeginGesture(const char* event);
    void EndGesture(const char* event);

    bool m_taken = false;
    bool m_grabbing = false;
    vec2 m_gestureStart{0.0f, 0.0f};
    std::weak_ptr<CGrogFocusObject> m_hoveredFocus;
    std::weak_ptr<CGrogMinigame> m_minigame;
};

} // namespace Tovik
