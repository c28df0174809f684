// The widget base: construction, the switches and the tag, fades, the widescreen fit after loading, the
// registration of the class (fields, functions, events) and of the widget family's base classes.
#include "widgets/widget.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_services.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "widgets/hitmap_image.h"
#include "widgets/widget_component.h"
#include "widgets/widget_fade.h"
#include "widgets/widgets_input_manager.h"

#include <cstdlib>

namespace Tovik {

namespace {
// Keeps a widget's switches, tag and hit map name, runs its alpha fade, and describes all of them
// to reflection. The switches share one path that changes a bit of the object word and then
// reports the field, found through the handles below, which the class registration at the end
// fills. A fade lives in m_Fade: FadeIn and FadeOut create it, Update steps it, and StopFade,
// HaltFade or its last step let it go. Saving reads that same fade to write the widget as it will
// end. The hierarchy reaches widgets through an adapter that RegisterWidgetBaseClasses installs.
FieldHandle s_noInputField;
FieldHandle s_enabledField;
FieldHandle s_fitWidescreenField;
FieldHandle s_tagField;
FieldHandle s_activeAreaField;
FieldHandle s_hitmapFileField;

// The reference screen of the widescreen fit when no input source reports its window.
constexpr float kReferenceScreenWidth = 1024.0f;
// 1024 by 768 is 4:3, so without a window size the fit works out a ratio of 1.
constexpr float kReferenceScreenHeight = 768.0f;

// Editor value list of "WidgetComponents": "..." and every class derived from CWidgetComponent.
void MakeWidgetComponentClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CWidgetComponent");
}
} // namespace

CWidget::CWidget()
{
    // A new widget starts enabled and without the widescreen fit; the bits set by the base
    // constructors stay. The word is written directly, so no field change is reported from here.
    SetObjectWord((GetObjectWord() | kEnabled) & ~kFitWidescreen);
}

// The fade is freed without completing it: destruction raises no events.
CWidget::~CWidget() = default;

bool CWidget::IsInFlight(float& remaining) const
{
    // A fade that a save must wait for decides the remaining time; the base's own flight is asked
    // about only when there is none.
    if (IsFadeInFlight()) {
        remaining = m_Fade->GetRemainingTime();
        return true;
    }
    return CHierarchyObject2D::IsInFlight(remaining);
}

void CWidget::FinishFlight()
{
    // The base's flight lands first, then the fade. The test is IsFading and not IsFadeInFlight,
    // so a fade whose end goes into saves is completed here too.
    CHierarchyObject2D::FinishFlight();
    if (IsFading())
        StopFade();
}

bool CWidget::PutLandingInSave(bool landed)
{
    // Used as a pair around a save: true writes the final state into the widget, false puts the
    // running state back. The base takes part in both calls, and its answer stands when no story
    // fade runs.
    bool put = CHierarchyObject2D::PutLandingInSave(landed);
    if (!IsFading() || !m_Fade->KeepsEndInSaves())
        return put;
    WidgetAlphaFade& fade = *m_Fade;
    if (!landed) {
        // The whole object word is restored, not just the two bits changed below, so a change to
        // another bit between the two calls would be lost.
        m_Color.a = fade.m_alphaAside;
        SetObjectWord(fade.m_wordAside);
        return true;
    }
    // Alpha and word must be set aside before the lines below overwrite them, or the second call
    // would have nothing to return to.
    fade.m_alphaAside = m_Color.a;
    fade.m_wordAside = GetObjectWord();
    // A fade out caught at alpha 0.4 is written as alpha 0 with the visible bit clear; the closing
    // call brings back 0.4 and the old word.
    m_Color.a = fade.IsFadeIn() ? 1.0f : 0.0f;
    uint32_t word = GetObjectWord();
    word = fade.IsFadeIn() ? word | kVisible : word & ~kVisible;
    // "Enabled" goes into the save as the fade recorded it, not as the word holds it now.
    // SetWordBit is bypassed, so this temporary state is not reported as a property change.
    word = fade.WasEnabled() ? word | kEnabled : word & ~kEnabled;
    SetObjectWord(word);
    return true;
}

void CWidget::EndWithStory()
{
    CHierarchyObject2D::EndWithStory();
    // A fade not marked with KeepFadeEndInSaves goes on running.
    if (IsFading() && m_Fade->KeepsEndInSaves())
        HaltFade();
}

void CWidget::Update(float dt)
{
    CHierarchyObject2D::Update(dt);
    UpdateFade(dt);
}

void CWidget::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::SetHierarchy(hierarchy);
}

void CWidget::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject2D::OnPropertyChanged(field);
}

void CWidget::PostLoad()
{
    CHierarchyObject2D::PostLoad();
    FitToWidescreen();
}

vec2 ComputeWidescreenScale(const vec2& screen, const vec2& scale)
{
    // The quotients in double precision, the ratio then rounded to single precision.
    const double aspect = double(screen.x) / double(screen.y);
    // Example: a 1280 by 800 window has aspect 1.6, and 1.6 / 1.3333334 gives 1.2. A 1920 by 1080
    // window would give about 1.333 and is cut to the limit, which is reached near an aspect of
    // 5:3.
    float ratio = float(aspect / double(1.3333334f));
    if (ratio > 1.2499999f)
        ratio = 1.2499999f;
    // The horizontal scale is replaced, not multiplied: with ratio 1.2, a scale of (0.5, 0.8)
    // becomes (1.2, 1.92). Fitting again to the same screen therefore gives the same scale, apart
    // from rounding. The caller must rule out a zero scale.x and a zero screen height.
    return vec2{ratio, scale.y * ratio / scale.x};
}

void CWidget::FitToWidescreen()
{
    // The cheap tests first: most widgets stop at the platform or their own flag.
    const int platform = GetEnginePlatformType();
    if (platform != PLATFORM_IOS && platform != PLATFORM_ANDROID && platform != PLATFORM_PHONE8)
        return;
    if (!IsFitWidescreen())
        return;
    // A widget without an owner is still fitted; just an owner in editor mode stops it, so the
    // authored scale is not altered while editing.
    auto hierarchy = GetOwner();
    if (hierarchy && hierarchy->IsEditorMode())
        return;
    // The game area of the platform input source; the reference screen without one.
    vec2 screen{kReferenceScreenWidth, kReferenceScreenHeight};
    // If the engine, its input or the input source is missing, the reference size set above
    // remains.
    if (IZull* engine = GetEngine()) {
        if (auto input = engine->GetInput()) {
            if (auto source = input->GetInputSource())
                screen = source->GetWindowSize();
        }
    }
    const vec2 scale = GetScale();
    // A zero horizontal scale has no proportion to keep (the result would be infinite), and a window of
    // no height no aspect: the widget keeps its scale.
    if (scale.x == 0.0f || !(screen.y > 0.0f))
        return;
    SetScale(ComputeWidescreenScale(screen, scale));
}

// ---- switches, tag, visibility ----

void CWidget::SetWordBit(uint32_t mask, bool on, const std::shared_ptr<CClassField>& field)
{
    // The mask counts as on when one of its bits is set, so it should hold a single bit, as it
    // does in the callers here.
    const uint32_t word = GetObjectWord();
    if (((word & mask) != 0) == on)
        return;
    // The word is stored before the report, so whoever handles the change already reads the new
    // value. Setting the value it already has ends above, without a report.
    SetObjectWord(on ? (word | mask) : (word & ~mask));
    NotifyPropertyChanged(field);
}

void CWidget::SetNoInput(bool on)
{
    // The handle holds the field weakly; lock gives null if the field does not exist, and that
    // null is what gets passed on.
    SetWordBit(kNoInput, on, s_noInputField.field.lock());
}

void CWidget::SetEnabled(bool on)
{
    SetWordBit(kEnabled, on, s_enabledField.field.lock());
}

void CWidget::SetVisible(bool visible)
{
    // "Visible" is declared by a base class, so no handle of this file refers to it and the field
    // is looked up by name at each call.
    auto cls = CVisibleObject::GetStaticClass();
    SetWordBit(kVisible, visible, cls ? cls->FindFieldByName("Visible", "") : nullptr);
}

bool CWidget::IsInputEnabled() const
{
    // "Enabled" plays no part here: a disabled widget with "No Input" clear still answers true.
    return !GetNoInput();
}

std::string CWidget::GetTag() const
{
    return m_Tag;
}

int32_t CWidget::GetTagAsInt() const
{
    // For example, "12b" gives 12 and "b12" gives 0.
    return int32_t(std::atoi(m_Tag.c_str()));
}

void CWidget::SetTag(const std::string& tag)
{
    if (tag == m_Tag)
        return;
    // Stored before the report, so a handler that calls GetTag gets the new text.
    m_Tag = tag;
    NotifyPropertyChanged(s_tagField.field.lock());
}

bool CWidget::IsTagEmpty() const
{
    return m_Tag.empty();
}

void CWidget::SetHitmapFile(const std::string& file)
{
    if (file == m_HitmapFile)
        return;
    m_HitmapFile = file;
    NotifyPropertyChanged(s_hitmapFileField.field.lock());
}

void CWidget::FillZoomOpenInfo(SZoomOpenInfo&) {}

bool CWidget::HasLinkedWidget()
{
    // A plain widget has no link; a class that overrides this should override GetLinkedWidget to
    // match.
    return false;
}

WidgetPtr CWidget::GetLinkedWidget()
{
    return nullptr;
}

// ---- fades ----

void CWidget::FadeIn(float seconds)
{
    // A fade already held is completed, end events included, before the new one is created, so
    // whoever waits for the first one's end still hears of it.
    if (m_Fade)
        StopFade();
    m_Fade = std::make_unique<WidgetAlphaFade>(CastByClassDescriptor<CWidget>(GetSelf()), seconds, true);
    // The fade advances just through Update, so the widget has to be woken for it; IsAtRest then
    // answers false as long as the fade is held.
    WakeInUpdate();
}

void CWidget::FadeOut(float seconds)
{
    if (m_Fade)
        StopFade();
    // The last argument is the direction: false fades out, true in FadeIn fades in.
    m_Fade = std::make_unique<WidgetAlphaFade>(CastByClassDescriptor<CWidget>(GetSelf()), seconds, false);
    WakeInUpdate();
}

void CWidget::StopFade()
{
    // Taken out first: the finishing events may start a new fade on this widget.
    std::unique_ptr<WidgetAlphaFade> fade = std::move(m_Fade);
    if (!fade)
        return;
    // Stop raises events that may release the last reference to this widget; this one keeps it
    // alive until the function returns.
    auto keep = GetSelf();
    fade->Stop();
}

void CWidget::HaltFade()
{
    // Moved out before Halt, so the widget already counts as not fading while the fade gives back
    // what it took.
    std::unique_ptr<WidgetAlphaFade> fade = std::move(m_Fade);
    if (fade)
        fade->Halt();
}

bool CWidget::IsAtRest() const
{
    // The pointer is tested, not IsFading, so a fade that has ended but is not yet freed still
    // keeps the widget from resting.
    return !m_Fade && CHierarchyObject2D::IsAtRest();
}

void CWidget::UpdateFade(float dt)
{
    if (!m_Fade)
        return;
    // The finishing events may start a new fade or drop the widget's last owner.
    auto keep = GetSelf();
    // While Step runs, m_Fade is empty: a handler sees IsFading as false, and a FadeIn it calls
    // creates a new fade without stopping the one being stepped.
    std::unique_ptr<WidgetAlphaFade> fade = std::move(m_Fade);
    fade->Step(dt);
    // The old fade returns only if it still runs and no handler has put a new one in its place;
    // otherwise it is freed on return.
    if (fade->IsRunning() && !m_Fade)
        m_Fade = std::move(fade);
}

bool CWidget::IsFading() const
{
    return m_Fade && m_Fade->IsRunning();
}

bool CWidget::IsFadeInFlight() const
{
    // A story fade drops out just during a save-in-place query; for other callers it is in flight
    // like an ordinary fade.
    return IsFading() && !(m_Fade->KeepsEndInSaves() && IsSaveInPlaceQuery());
}

void CWidget::KeepFadeEndInSaves(bool owedByWidget)
{
    // The mark belongs to the fade held now, so call this after FadeIn or FadeOut; a mark set
    // earlier does not pass to the fade they create. Without a fade nothing happens.
    if (m_Fade && owedByWidget)
        m_Fade->KeepEndOwedByWidget();
    else if (m_Fade)
        m_Fade->KeepEndInSaves();
    if (m_Fade)
        NoteMovementUnderWay();
}

void CWidget::NotifyFadeInFinished()
{
    // The trigger fires before the virtual hook, so a derived class's FadeInDone runs after the
    // event has been raised.
    FireTrigger("OnFadeInFinished");
    FadeInDone();
}

void CWidget::NotifyFadeOutFinished()
{
    FireTrigger("OnFadeOutFinished");
    FadeOutDone();
}

void CWidget::FireFadeEnd(bool fadeIn)
{
    // A fade in raises just its finishing notice. A fade out raises "OnHide" first, then
    // "OnFadeOutFinished", then calls FadeOutDone.
    if (fadeIn) {
        NotifyFadeInFinished();
        return;
    }
    FireTrigger("OnHide");
    NotifyFadeOutFinished();
}

void CWidget::FadeInDone() {}

void CWidget::FadeOutDone() {}

// ---- hooks of the hierarchy services ----

int GetWidgetInputState(const CHierarchyObject& object)
{
    // The kind test is what makes the static_cast below valid; an object that is no widget gets
    // WIDGET_NONE.
    const auto& cls = CWidget::GetStaticClass();
    if (!cls || !object.IsKindOf(cls))
        return WIDGET_NONE;
    const auto& widget = static_cast<const CWidget&>(object);
    // "No Input" is settled before the filter, which is not asked about such a widget. "Enabled"
    // is not looked at here; it gates the walk through AcceptsInput.
    if (!widget.IsInputEnabled())
        return WIDGET_NO_INPUT;
    // The active-widgets filter of the engine's widgets input manager decides between accepted and
    // refused; without a filter every widget may take input.
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
        if (!filter->IsAllowed(std::static_pointer_cast<CWidget>(widget.GetSelf())))
            return WIDGET_REFUSED;
    return WIDGET_ACCEPTED;
}

namespace {

// What a map asks of its widgets: their part in hit testing, the input manager's forgetting of a deleted
// widget, and a widget's fading, alpha and mouse leave (objects that are no widget are left alone).
class CHierarchyWidgetAnswers : public IHierarchyWidgets {
public:
    int WidgetInputState(const CHierarchyObject& object) override { return GetWidgetInputState(object); }
    void ForgetWidget(const std::shared_ptr<CHierarchyObject>& object) override
    {
        // With no input manager there is nothing that could remember the widget.
        if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
            if (auto w = CastByClassDescriptor<CWidget>(object))
                manager->OnWidgetRemoved(w);
    }
    bool IsFading(const std::shared_ptr<CHierarchyObject>& object) override
    {
        // An object that is no widget counts as not fading.
        auto w = CastByClassDescriptor<CWidget>(object);
        return w && w->IsFading();
    }
    void FadeIn(const std::shared_ptr<CHierarchyObject>& object, float seconds) override
    {
        if (auto w = CastByClassDescriptor<CWidget>(object))
            w->FadeIn(seconds);
    }
    void FadeOut(const std::shared_ptr<CHierarchyObject>& object, float seconds) override
    {
        if (auto w = CastByClassDescriptor<CWidget>(object))
            w->FadeOut(seconds);
    }
    void SetAlpha(const std::shared_ptr<CHierarchyObject>& object, float alpha) override
    {
        if (auto w = CastByClassDescriptor<CWidget>(object))
            w->SetAlpha(alpha);
    }
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& object) override
    {
        // There is no next widget and no position in this case, so overrides of HandleMouseLeave
        // must accept null for both.
        if (auto w = CastByClassDescriptor<CWidget>(object))
            w->HandleMouseLeave(nullptr, nullptr);
    }
};

} // namespace

void RegisterWidgetBaseClasses()
{
    // The returned classes are not used; the calls are made to get the classes registered, bases
    // ahead of the hit-map component.
    CWidget::GetStaticClass();
    CWidgetComponent::GetStaticClass();
    CWidgetHitmapComponent::GetStaticClass();

    InstallHierarchyWidgets(std::make_shared<CHierarchyWidgetAnswers>());
}

TOVIK_IMPLEMENT_CLASS(CWidget, 0)
{
    bind.ReactsTo({});
    // Flags are bound to bits of the object word, not to members. Each mask must be the one its
    // setter uses, or a reported change would name a different switch.
    bind.Flag("No Input", CWidget::kNoInput)
        .Description("When true, the object is transparent to input, regardless of other properties. Read "
                     "the documentation for more information.")
        .Handle(s_noInputField);
    bind.Flag("Enabled", CWidget::kEnabled)
        .Description("When true, the object will receive input events. Read the documentation for more "
                     "information.")
        .Handle(s_enabledField);
    bind.Flag("FitWidescreen", CWidget::kFitWidescreen).Handle(s_fitWidescreenField);
    // Fields are also found by their text: the hit-map component looks up "Hitmap file" by name,
    // so a renamed field must be changed there as well.
    bind.Field("Tag", &CWidget::m_Tag).Description("Tag").Handle(s_tagField);
    bind.Field("Active Area Offset", &CWidget::m_ActiveAreaOffset)
        .CharParam(1)
        .Step(0.5f)
        .Handle(s_activeAreaField);
    bind.Field("Hitmap file", &CWidget::m_HitmapFile, FIELD_FILE_NAME)
        .FileFilter("")
        .Description("Provide a filename of a hitmap file.")
        .Handle(s_hitmapFileField);
    bind.Add(MakeEventField("", "WidgetComponents"), FIELD_EVENT_SLOT).Values(&MakeWidgetComponentClassList);
    bind.Group("Logic");
    // This slot holds actions chosen in the editor; the event of the same name further down is a
    // separate registration that carries a position.
    bind.EventSlot("OnClick").Description("").Values(&MakeActionClassList);
    bind.Group("");

    using ShowFn = void (CWidget::*)(const SEventCallInfo&);
    using HideFn = void (CWidget::*)();
    // The casts pick one overload: Show with the call info, Hide without arguments.
    bind.Function(MakeFunctionDef("Show", static_cast<ShowFn>(&CWidget::Show), FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Hide", static_cast<HideFn>(&CWidget::Hide), FUNCTION_STORY_STEP));

    bind.Event(MakeTriggerDef<void()>("OnMouseEnter"));
    bind.Event(MakeTriggerDef<void()>("OnMouseLeave"));
    bind.Event(MakeTriggerDef<void()>("OnMouseMoveOver"));
    bind.Event(MakeTriggerDef<void()>("OnMouseButtonDown"));
    bind.Event(MakeTriggerDef<void()>("OnMouseLeftButtonDown"));
    bind.Event(MakeTriggerDef<void()>("OnMouseRightButtonDown"));
    bind.Event(MakeTriggerDef<void()>("OnMouseMiddleButtonDown"));
    bind.Event(MakeTriggerDef<void()>("OnMouseButtonUp"));
    bind.Event(MakeTriggerDef<void()>("OnMouseLeftButtonUp"));
    bind.Event(MakeTriggerDef<void()>("OnMouseRightButtonUp"));
    bind.Event(MakeTriggerDef<void()>("OnMouseMiddleButtonUp"));
    bind.Event(MakeTriggerDef<void(vec2)>("OnClick"));
    bind.Event(MakeTriggerDef<void()>("OnTouchClick"));
    bind.Event(MakeTriggerDef<void()>("OnMouseClick"));
    bind.Event(MakeTriggerDef<void()>("OnMouseLeftClick"));
    bind.Event(MakeTriggerDef<void()>("OnMouseRightClick"));
    bind.Event(MakeTriggerDef<void()>("OnMouseMiddleClick"));
    bind.Event(MakeTriggerDef<void()>("OnRotateStart"));
    bind.Event(MakeTriggerDef<void()>("OnRotateUpdate"));
    bind.Event(MakeTriggerDef<void()>("OnRotateEnd"));
    bind.Event(MakeTriggerDef<void()>("OnRotateCancel"));
    bind.Event(MakeTriggerDef<void()>("OnZoomStart"));
    bind.Event(MakeTriggerDef<void()>("OnZoomUpdate"));
    bind.Event(MakeTriggerDef<void()>("OnZoomEnd"));
    bind.Event(MakeTriggerDef<void()>("OnZoomCancel"));
    // This name and the next must match the strings given to FireTrigger in the notify functions.
    bind.Event(MakeTriggerDef<void()>("OnFadeInFinished"));
    bind.Event(MakeTriggerDef<void()>("OnFadeOutFinished"));
    // Drag and grab events hand over their gesture record, whereas the rotate and zoom events
    // above carry no arguments.
    bind.Event(MakeTriggerDef<void(SDragGestureEventInfo*)>("OnDragStart"));
    bind.Event(MakeTriggerDef<void(SDragGestureEventInfo*)>("OnDragUpdate"));
    bind.Event(MakeTriggerDef<void(SDragGestureEventInfo*)>("OnDragEnd"));
    bind.Event(MakeTriggerDef<void(SDragGestureEventInfo*)>("OnDragCancel"));
    bind.Event(MakeTriggerDef<void(SGrabGestureEventInfo*)>("OnGrabStart"));
    bind.Event(MakeTriggerDef<void(SGrabGestureEventInfo*)>("OnGrabUpdate"));
    bind.Event(MakeTriggerDef<void(SGrabGestureEventInfo*)>("OnGrabEnd"));
    bind.Event(MakeTriggerDef<void(SGrabGestureEventInfo*)>("OnGrabCancel"));
}

} // namespace Tovik
