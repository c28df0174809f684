// Shared set-up of the widget tests: the engine's classes with the widget base registered, a recorder
// object that logs the events connected to it, a widget subclass that logs its hooks, and a hierarchy.
#pragma once

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"
#include "input/gesture_records.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

struct SEventCallInfo;

// What the recorders and the logging widget saw, in order.
std::vector<std::string>& WidgetLog();

// Logs its own name when one of its functions is called; the drag and grab forms also log the watched
// widget's world position at that moment.
class CWTRecorder : public CHierarchyObject {
    TOVIK_CLASS(CWTRecorder, CHierarchyObject)
public:
    static std::weak_ptr<CWidget> s_watched;
    void Note();
    void NoteVec(vec2 at);
    void NoteDrag(SDragGestureEventInfo* info);
    void NoteGrab(SGrabGestureEventInfo* info);
};

// A widget that logs its hooks and counts its property changes by field name.
class CWTWidget : public CWidget {
    TOVIK_CLASS(CWTWidget, CWidget)
public:
    std::vector<std::string> m_changes;
    float m_fadeOutFromDone = -1.0f; // when >= 0, FadeInDone starts a fade out of that length
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void FadeInDone() override;
    void FadeOutDone() override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    int Changes(const std::string& field) const;
};

// An action filed under an event slot: firing it logs "action:<name>".
class CWTAction : public CHierarchyObject {
    TOVIK_CLASS(CWTAction, CHierarchyObject)
};

void InitWidgetTests();

} // namespace Tovik

namespace TovikTest {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tovik::InitWidgetTests();
        Tovik::WidgetLog().clear();
        h = Tovik::CHierarchy::Create(false);
    }
    void TearDown() override
    {
        if (h)
            h->Shutdown();
        Tovik::WidgetLog().clear();
    }
    std::shared_ptr<Tovik::CWTWidget> Widget(const std::string& name,
                                             const Tovik::HierarchyObjectPtr& parent = nullptr)
    {
        return std::static_pointer_cast<Tovik::CWTWidget>(
            h->CreateObjectByClassName(name, "CWTWidget", parent));
    }
    // A recorder named after the event, connected to it through the function given.
    void Record(const std::shared_ptr<Tovik::CWidget>& w, const std::string& event,
                const std::string& function = "Note")
    {
        auto r = h->CreateObjectByClassName(event, "CWTRecorder", nullptr);
        ASSERT_TRUE(r);
        ASSERT_TRUE(w->ConnectTrigger(event, r, function)) << event;
    }

    std::shared_ptr<Tovik::CHierarchy> h;
};

} // namespace TovikTest
