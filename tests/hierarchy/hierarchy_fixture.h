// Shared set-up of the hierarchy tests: a fresh hierarchy, a recording editor listener, and a text form of
// a tree for comparisons.
#pragma once

#include "core/editor_mode.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy_test_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TovikTest {

// Turns editor callbacks into text events and hierarchy trees into one-line strings, so that tests
// can compare both as plain values. The fixture puts the listener behind a dispatcher in the
// shared hierarchy services, then creates the hierarchy that the tests fill through Node. Describe
// reads a finished tree and does not need the fixture.
class RecordingListener : public Tovik::IEditorModeListner {
public:
    std::vector<std::string> events;
    void OnObjectRemoved(Tovik::HierarchyObjectPtr o) override
    {
        events.push_back("removed:" + o->GetName());
    }
    void OnObject(Tovik::HierarchyObjectPtr o) override { events.push_back("created:" + o->GetName()); }
    void OnObjectChanged(Tovik::HierarchyObjectPtr, Tovik::HierarchyObjectPtr) override {}
    void OnParentChanged(Tovik::HierarchyObjectPtr, Tovik::HierarchyObjectPtr,
                         Tovik::HierarchyObjectPtr) override
    {
    }
    void OnMovedUp(Tovik::HierarchyObjectPtr o) override { events.push_back("up:" + o->GetName()); }
    void OnMovedDown(Tovik::HierarchyObjectPtr o) override { events.push_back("down:" + o->GetName()); }
    void OnNameChanged(Tovik::HierarchyObjectPtr o) override { events.push_back("renamed:" + o->GetName()); }
    void OnMessage(int level, const std::string& caption, const std::string& message) override
    {
        events.push_back("message:" + std::to_string(level) + ":" + caption + ":" + message);
    }
    // Matches by leading text: with "up:A" and "up:AB" recorded, the prefix "up:A" counts 2. An
    // empty prefix counts every event.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

class HierarchyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tovik::InitHierarchyTests();
        listener = std::make_shared<RecordingListener>();
        dispatcher = std::make_shared<Tovik::CEditorModeDispatcher>();
        dispatcher->AddListener(listener);
        Tovik::GetHierarchyServices().editorListener = dispatcher;
        // False makes a game hierarchy, whose loads leave out editor-only objects; tests needing
        // those create their own with true.
        h = Tovik::CHierarchy::Create(false);
    }
    void TearDown() override
    {
        if (h)
            h->Shutdown();
        // The services and the hook log outlive the fixture, so both are emptied here to keep one
        // test's state out of the next.
        Tovik::GetHierarchyServices().editorListener.reset();
        Tovik::HookLog().clear();
    }
    std::shared_ptr<Tovik::CHTNode> Node(const std::string& name,
                                         const Tovik::HierarchyObjectPtr& parent = nullptr,
                                         const char* className = "CHTNode")
    {
        // The cast is unchecked, so className must name CHTNode or a class derived from it.
        return std::static_pointer_cast<Tovik::CHTNode>(h->CreateObjectByClassName(name, className, parent));
    }

    std::shared_ptr<RecordingListener> listener;
    std::shared_ptr<Tovik::CEditorModeDispatcher> dispatcher;
    std::shared_ptr<Tovik::CHierarchy> h;
};

// name(class,hidden,count,speed,caption,target name)[children...]
inline std::string Describe(const Tovik::HierarchyObjectPtr& o)
{
    std::string s = o->GetName() + "(" + o->GetClassName() + (o->IsHidden() ? ",hidden" : "");
    // The sample door gives
    // "Door(CHTNode,3,2.500000,KEY_DOOR,Lamp)[Handle(CHTNode,-4,1.000000,,Door)]"; objects of
    // other classes stop after the hidden mark.
    if (auto n = Tovik::CastByClassDescriptor<Tovik::CHTNode>(o)) {
        s += "," + std::to_string(n->m_count) + "," + std::to_string(n->m_speed) + "," + n->m_caption;
        // Only the target's name is written, so two targets with the same name look equal; tests
        // that care which object is meant compare pointers.
        auto t = n->m_target.Lock();
        s += std::string(",") + (t ? t->GetName() : "-");
    }
    s += ")";
    if (o->GetChildCount()) {
        s += "[";
        for (unsigned i = 0; i < o->GetChildCount(); ++i)
            s += (i ? " " : "") + Describe(o->GetChildObject(i));
        s += "]";
    }
    return s;
}

} // namespace TovikTest
