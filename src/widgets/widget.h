// CWidget: the base of every user-interface element: the input switches ("Enabled", "No Input"), the
// widescreen fit, the tag, the active area and hit map of the hit test, alpha fades and the input events.
#pragma once

#include "hierarchy/hierarchy_object_2d.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Tovik {

class CHitMap;
class WidgetAlphaFade;
struct SDragGestureEventInfo;
struct SGrabGestureEventInfo;
struct SRotateGestureEventInfo;
struct SZoomGestureEventInfo;
struct SGestureEventRecord;
struct SZoomOpenInfo;
struct SEventCallInfo;

class CWidget;
using WidgetPtr = std::shared_ptr<CWidget>;

class CWidget : public CHierarchyObject2D {
    TOVIK_CLASS(CWidget, CHierarchyObject2D)
public:
    // Bits of the object word that the widget owns (0x01, 0x02 and 0x04 belong to its bases).
    static constexpr uint32_t kEnabled = 0x08;
    static constexpr uint32_t kNoInput = 0x10;
    static constexpr uint32_t kFitWidescreen = 0x800000;

    // Mouse button keys of HandleMouseButtonDown / HandleMouseButtonUp.
    static constexpr int kKeyLeft = 1;
    static constexpr int kKeyRight = 2;
    static constexpr int kKeyMiddle = 3;
    // Click kinds of HandleMouseClick.
    static constexpr int kClickLeft = 0;
    static constexpr int kClickRight = 1;
    static constexpr int kClickMiddle = 2;
    static constexpr int kClickTouch = 3;

    CWidget();
    ~CWidget() override;

    // Overrides of the bases.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // A fade of the story puts its end in a save's "Color", "Visible" and "Enabled".
    bool PutLandingInSave(bool landed) override;
    // A fade of the story stops where it stands, with no end's events (the flight as its base's).
    void EndWithStory() override;
    // True when the owning hierarchy is not in editor mode and "No Input" is set; otherwise HitTest.
    bool ContainsPoint(const vec2& point) const override;
    void Update(float dt) override;
    // The object's and no fade running.
    bool IsAtRest() const override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // The 2D object's post-load, then the widescreen fit.
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // The hierarchy's input gate of the picking walk (descent into the widget): the "Enabled" bit.
    bool AcceptsInput() const override { return IsEnabled(); }

    // The widget's own operations, in slot order.
    virtual void DragStart(SDragGestureEventInfo* info);
    virtual void DragUpdate(SDragGestureEventInfo* info);
    virtual void DragEnd(SDragGestureEventInfo* info);
    virtual void DragCancel(SDragGestureEventInfo* info);
    virtual void GrabStart(SGrabGestureEventInfo* info);
    virtual void GrabUpdate(SGrabGestureEventInfo* info);
    virtual void GrabEnd(SGrabGestureEventInfo* info);
    virtual void GrabCancel(SGrabGestureEventInfo* info);
    virtual void RotateStart(SRotateGestureEventInfo* info);
    virtual void RotateUpdate(SRotateGestureEventInfo* info);
    virtual void RotateEnd(SRotateGestureEventInfo* info);
    virtual void RotateCancel(SRotateGestureEventInfo* info);
    virtual void ZoomStart(SZoomGestureEventInfo* info);
    virtual void ZoomUpdate(SZoomGestureEventInfo* info);
    virtual void ZoomEnd(SZoomGestureEventInfo* info);
    virtual void ZoomCancel(SZoomGestureEventInfo* info);
    virtual void HandleGestureStart(SGestureEventRecord* record);
    virtual void HandleGestureUpdate(SGestureEventRecord* record);
    virtual void HandleGestureEnd(SGestureEventRecord* record);
    virtual void HandleGestureCancel(SGestureEventRecord* record);
    virtual void HandleFirstTouch(SGestureEventRecord* record);
    virtual std::string GetTag() const;
    // "Tag" read with atoi's rules (leading blanks and a sign, up to the first non-digit; 0 when none).
    virtual int32_t GetTagAsInt() const;
    virtual void SetTag(const std::string& tag);
    virtual bool IsTagEmpty() const;
    virtual bool HitTest(float x, float y);
    virtual void SetVisible(bool visible);
    // The widget's own input test: true while "No Input" is clear. The name AcceptsInput belongs to the
    // hierarchy's gate of the picking walk, which a widget answers with "Enabled" (above); code that
    // asks whether a widget takes input in the "No Input" sense calls this. Both reach the picking walk,
    // this one through GetWidgetInputState.
    virtual bool IsInputEnabled() const;
    // A zoom this widget opens asks it to add its part to the open record; nothing here.
    virtual void FillZoomOpenInfo(SZoomOpenInfo& info);
    virtual void FadeOut(float seconds);
    virtual void HandleMouseEnter(const WidgetPtr& from, const vec2* position);
    virtual void HandleMouseLeave(const WidgetPtr& to, const vec2* position);
    virtual void HandleMouseMoveOver(const vec2* position);
    virtual void HandleMouseButtonDown(int32_t key, const vec2* position);
    virtual void HandleMouseButtonUp(int32_t key, const vec2* position);
    virtual void HandleMouseClick(int32_t kind, const vec2* position);
    virtual void HandleMouseWheel(float delta, const vec2* position);
    virtual void GetExpectedGestures(std::set<int>& gestures);
    virtual void HandleDragStart(SDragGestureEventInfo* info);
    virtual void HandleDragUpdate(SDragGestureEventInfo* info);
    virtual void HandleDragEnd(SDragGestureEventInfo* info);
    virtual void HandleDragCancel(SDragGestureEventInfo* info);
    virtual void HandleGrabStart(SGrabGestureEventInfo* info);
    virtual void HandleGrabUpdate(SGrabGestureEventInfo* info);
    virtual void HandleGrabEnd(SGrabGestureEventInfo* info);
    virtual void HandleGrabCancel(SGrabGestureEventInfo* info);
    virtual void HandleRotateStart(SRotateGestureEventInfo* info);
    virtual void HandleRotateUpdate(SRotateGestureEventInfo* info);
    virtual void HandleRotateEnd(SRotateGestureEventInfo* info);
    virtual void HandleRotateCancel(SRotateGestureEventInfo* info);
    virtual void HandleZoomStart(SZoomGestureEventInfo* info);
    virtual void HandleZoomUpdate(SZoomGestureEventInfo* info);
    virtual void HandleZoomEnd(SZoomGestureEventInfo* info);
    virtual void HandleZoomCancel(SZoomGestureEventInfo* info);
    virtual void DispatchGestureStart(SGestureEventRecord* record);
    virtual void DispatchGestureUpdate(SGestureEventRecord* record);
    virtual void DispatchGestureEnd(SGestureEventRecord* record);
    virtual void DispatchGestureCancel(SGestureEventRecord* record);
    virtual void DispatchFirstTouch(SGestureEventRecord* record);
    virtual void HandleDragEnter(const WidgetPtr& dragged, SDragGestureEventInfo* info);
    virtual void HandleDragOver(const WidgetPtr& dragged, SDragGestureEventInfo* info);
    virtual void HandleDragLeave(const WidgetPtr& dragged, SDragGestureEventInfo* info);
    virtual void HandleDragDrop(const WidgetPtr& dragged, SDragGestureEventInfo* info);
    virtual void HandleGrabEnter(const WidgetPtr& grabbed, SGrabGestureEventInfo* info);
    virtual void HandleGrabOver(const WidgetPtr& grabbed, SGrabGestureEventInfo* info);
    virtual void HandleGrabLeave(const WidgetPtr& grabbed, SGrabGestureEventInfo* info);
    virtual void HandleGrabDrop(const WidgetPtr& grabbed, SGrabGestureEventInfo* info);
    virtual void HandleKeyDown(int key);
    virtual void HandleKeyUp(int key);
    virtual void HandleChar(int character);
    virtual void FadeInDone();
    virtual void FadeOutDone();
    virtual bool HasLinkedWidget();
    virtual WidgetPtr GetLinkedWidget();

    // Non-virtual operations.
    bool IsEnabled() const { return (GetObjectWord() & kEnabled) != 0; }
    bool GetNoInput() const { return (GetObjectWord() & kNoInput) != 0; }
    bool IsFitWidescreen() const { return (GetObjectWord() & kFitWidescreen) != 0; }
    // Each sets or clears its bit and reports the field change, only when the value differs.
    void SetNoInput(bool on);
    void SetEnabled(bool on);

    void FadeIn(float seconds);
    // The running fade is a step of the story (a show or hide action's): a save as played writes the widget
    // as the fade will leave it, and the save need not wait for it.
    // With owedByWidget, no action owes the fade's end: the widget's own class fires it after a load.
    void KeepFadeEndInSaves(bool owedByWidget = false);
    // Completes a running fade at once (with its finishing steps and events) and frees it.
    void StopFade();
    // Ends a running fade where it stands, with none of its finishing steps or events but the input and the
    // blend mode it took given back, and frees it.
    void HaltFade();
    // Steps the running fade; frees it once it no longer runs.
    void UpdateFade(float dt);
    bool IsFading() const;
    // A fade runs that a save must wait for (one of the story whose end the save writes need not be waited
    // for by a save of the maps as they stand).
    bool IsFadeInFlight() const;

    const std::string& GetHitmapFile() const { return m_HitmapFile; }
    // Sets "Hitmap file"; a hit map already loaded stays until LoadHitmap runs again.
    void SetHitmapFile(const std::string& file);
    // Drops the held hit map and takes the shared cache's one for "Hitmap file" (possibly none).
    void LoadHitmap();
    std::shared_ptr<CHitMap> GetHitmap() const { return m_Hitmap; }
    const vec2& GetActiveAreaOffset() const { return m_ActiveAreaOffset; }
    bool HitTestWithOffset(const vec2* point, const vec2* offset, bool force);
    // How much the active rectangle must grow on each side for the widget to measure at least the given
    // size (centimetres) on the screen; GetMinimumSizeOffset uses the screen's dots per inch.
    vec2 GetMinimumSizeOffset(float sizeCm);
    vec2 ComputeMinimumSizeOffset(float sizeCm, float dpi);

    // Raise "OnFadeInFinished" / "OnFadeOutFinished", then call FadeInDone / FadeOutDone.
    void NotifyFadeInFinished();
    void NotifyFadeOutFinished();
    // The events a fade's end fires ("OnHide" of a fade out, then the finishing notice), for a widget a load
    // finds where a fade under way at the save leaves it.
    void FireFadeEnd(bool fadeIn);

    // Fields.
    std::shared_ptr<CHitMap> m_Hitmap;
    std::string m_HitmapFile;
    vec2 m_ActiveAreaOffset;
    std::string m_Tag;
    std::unique_ptr<WidgetAlphaFade> m_Fade;

private:
    // Sets or clears bits of the object word and reports the change of the field behind them.
    void SetWordBit(uint32_t mask, bool on, const std::shared_ptr<CClassField>& field);
    // The widescreen fit of PostLoad.
    void FitToWidescreen();
};

// The scale of the widescreen fit for a screen of that size and a widget of that scale: the horizontal
// scale becomes the screen's aspect over 4:3 (at most 1.2499999), the proportion of the two stays.
vec2 ComputeWidescreenScale(const vec2& screen, const vec2& scale);

// The hit-test state of an object for the picking walk (EWidgetInputState of the hierarchy services).
int GetWidgetInputState(const CHierarchyObject& object);

// Registers CWidget and the widget component classes (before InitializeReflection), and installs the
// widgets' hooks of the hierarchy services.
void RegisterWidgetBaseClasses();

} // namespace Tovik
