// The widget test fixture's classes: the recorder, the test widget and the test action, their
// registration with the widget folder's classes, and the log they write.
#include "widget_test_fixture.h"

#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "support/function_logic.h"
#include "widgets/register_widgets.h"

#include <cstdio>

namespace Tovik {

std::vector<std::string>& WidgetLog()
{
    // A function-local static is built at the first call and outlives the tests, so entries carry
    // over from one test to the next unless cleared; WidgetTest clears it in both SetUp and
    // TearDown.
    static std::vector<std::string> log;
    return log;
}

std::weak_ptr<CWidget> CWTRecorder::s_watched;

namespace {
std::string Position(const std::weak_ptr<CWidget>& watched)
{
    // An expired or unset pointer gives an empty string, so the entry is then the bare name, while
    // a null info gives the name with "-".
    auto w = watched.lock();
    if (!w)
        return "";
    char text[64];
    // %g drops trailing zeros: (10, 20.5) becomes "@10,20.5".
    std::snprintf(text, sizeof(text), "@%g,%g", w->GetWorldPosition().x, w->GetWorldPosition().y);
    return text;
}
} // namespace

void CWTRecorder::Note()
{
    WidgetLog().push_back(GetName());
}

void CWTRecorder::NoteVec(vec2 at)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%g,%g)", at.x, at.y);
    WidgetLog().push_back(GetName() + text);
}

void CWTRecorder::NoteDrag(SDragGestureEventInfo* info)
{
    WidgetLog().push_back(GetName() + (info ? Position(s_watched) : "-"));
}

void CWTRecorder::NoteGrab(SGrabGestureEventInfo* info)
{
    WidgetLog().push_back(GetName() + (info ? Position(s_watched) : "-"));
}

void CWTWidget::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    // The base class sees the change first, null field included; a null field has no name to
    // count.
    CWidget::OnPropertyChanged(field);
    if (field)
        m_changes.push_back(field->GetName());
}

void CWTWidget::FadeInDone()
{
    WidgetLog().push_back("FadeInDone");
    // Zero passes this test too and starts a fade of length 0; the default of -1 leaves the widget
    // as it is.
    if (m_fadeOutFromDone >= 0.0f)
        FadeOut(m_fadeOutFromDone);
}

void CWTWidget::FadeOutDone()
{
    WidgetLog().push_back("FadeOutDone");
}

void CWTWidget::DragEnd(SDragGestureEventInfo* info)
{
    // The base handler runs before the position is read, so the entry shows where the widget
    // stands after that handling.
    CWidget::DragEnd(info);
    WidgetLog().push_back("DragEnd" + Position(CastByClassDescriptor<CWidget>(GetSelf())));
}

void CWTWidget::GrabEnd(SGrabGestureEventInfo* info)
{
    CWidget::GrabEnd(info);
    WidgetLog().push_back("GrabEnd" + Position(CastByClassDescriptor<CWidget>(GetSelf())));
}

int CWTWidget::Changes(const std::string& field) const
{
    int n = 0;
    // The comparison adds 1 or 0, so a field changed twice counts 2.
    for (const auto& c : m_changes)
        n += c == field;
    return n;
}

void InitWidgetTests()
{
    // Runs once per process, with the class registrations ahead of InitializeReflection. The
    // result is kept, so a failed start fails the assertion for later tests as well.
    static bool done = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        RegisterInputClasses();
        RegisterWidgetsClasses();
        RegisterWidgetBaseClasses();
        CWTRecorder::GetStaticClass();
        CWTWidget::GetStaticClass();
        CWTAction::GetStaticClass();
        return InitializeReflection();
    }();
    ASSERT_TRUE(done);
    // The widget hooks of the hierarchy services, in case another test replaced them.
    RegisterWidgetBaseClasses();
    // Installed again on each call, outside the static block. Objects that are not a CWTAction
    // answer LOGIC_NOT_APPLICABLE and leave no entry.
    TovikTest::InstallFunctionLogic([](const std::shared_ptr<CHierarchyObject>& o) -> int {
        if (!CastByClassDescriptor<CWTAction>(o))
            return LOGIC_NOT_APPLICABLE;
        WidgetLog().push_back("action:" + o->GetName());
        return LOGIC_TRUE;
    });
}

TOVIK_IMPLEMENT_CLASS(CWTRecorder, 0)
{
    // These strings are the function names a test hands to Record, which passes them to
    // ConnectTrigger; a renamed one must change in both places.
    bind.Function(MakeFunctionDef("Note", &CWTRecorder::Note));
    bind.Function(MakeFunctionDef("NoteVec", &CWTRecorder::NoteVec));
    bind.Function(MakeFunctionDef("NoteDrag", &CWTRecorder::NoteDrag));
    bind.Function(MakeFunctionDef("NoteGrab", &CWTRecorder::NoteGrab));
}

TOVIK_IMPLEMENT_CLASS(CWTWidget, 0) {}

TOVIK_IMPLEMENT_CLASS(CWTAction, 0) {}

} // namespace Tovik
