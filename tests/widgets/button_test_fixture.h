// Shared set-up of the button, toggle-button and check-box tests: the panel fixture (renderer over the
// null backend, a hierarchy with its graphics) plus one log of triggers, actions and mechanics sounds.
#pragma once

#include "panel_test_support.h"

#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_services.h"
#include "support/function_logic.h"
#include "support/hierarchy_answers.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// The log every recorder, action and sound hook writes to, in order.
std::vector<std::string>& ButtonLog();

// Logs "<own name>" or "<own name>(0|1)" when one of its functions is called through a connection.
class CBTRecorder : public CHierarchyObject {
    TOVIK_CLASS(CBTRecorder, CHierarchyObject)
public:
    void Note();
    void NoteBool(bool value);
};

} // namespace Tovik

namespace TovikTest {

class ButtonTest : public PanelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A widget of that class below parent (the root when empty) in the hierarchy given (h when empty).
    template <class T>
    std::shared_ptr<T> MakeIn(const std::string& className, const std::string& name,
                              const Tovik::HierarchyObjectPtr& parent = nullptr,
                              std::shared_ptr<Tovik::CHierarchy> in = nullptr)
    {
        if (!in)
            in = h;
        return Tovik::CastByClassDescriptor<T>(
            in->CreateObjectByClassName(name, className, parent ? parent : in->GetRoot()));
    }
    // Files an action under the object's event list; firing it logs "action:<object>.<event>".
    void AddAction(const Tovik::HierarchyObjectPtr& object, const std::string& event);
    // Connects the object's trigger to a recorder that logs "<object>.<event>" (with "(0|1)" for a bool).
    void Record(const Tovik::HierarchyObjectPtr& object, const std::string& event, bool withBool = false);
    // Sets a property of the object through its property interface.
    static void SetBool(Tovik::CRttiClass& object, const std::string& name, bool value);
    static void SetString(Tovik::CRttiClass& object, const std::string& name, const std::string& value);
    static void SetInt(Tovik::CRttiClass& object, const std::string& name, int value);

    std::vector<std::string>& log = Tovik::ButtonLog();

private:
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> m_project{TovikTest::kDeferInstall};
    TovikTest::KeepLogic m_keptLogic;
};

} // namespace TovikTest
