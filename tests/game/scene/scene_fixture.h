// Shared set-up of the scene room's tests: the classes of every folder up to the game registered once, an
// action that logs its name when it runs, and maps read from XML and copied through the binary form.
#pragma once

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "logic/actions/action_logic.h"
#include "logic/actions/custom_actions.h"
#include "logic/conditions/condition.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace SceneTest {

// Logs its object name into EventLog() when it runs.
class CSceneLogAction : public Tovik::CActionLogic {
    TOVIK_CLASS(CSceneLogAction, Tovik::CActionLogic)
public:
    bool Execute() override;
};

std::vector<std::string>& EventLog();

// A remark: shows its object name as a text through the comment interface ("Minor", "Default", 2 s).
class CSceneRemarkAction : public Tovik::CActionLogic {
    TOVIK_CLASS(CSceneRemarkAction, Tovik::CActionLogic)
public:
    bool Execute() override;
};

// A stand-in of the HUD as the scene elements see it: its "Bad Use Item Action".
class CSceneHudStandIn : public Tovik::CHierarchyObject {
    TOVIK_CLASS(CSceneHudStandIn, Tovik::CHierarchyObject)
public:
    Tovik::reference_ptr<Tovik::CCustomAction> m_BadUseItemAction;
};

// A condition that answers its "Value".
class CSceneFixedCondition : public Tovik::CCondition {
    TOVIK_CLASS(CSceneFixedCondition, Tovik::CCondition)
public:
    bool Evaluate() override { return m_Value; }
    // Stands for an item-in-hand condition, the kind the hint probe looks for.
    bool ProbeTest() override { return m_Probe; }
    bool m_Value = true;
    bool m_Probe = false;
};

// An object whose published "Count" counts its calls in CounterCalls().
class CSceneCounter : public Tovik::CHierarchyObject {
    TOVIK_CLASS(CSceneCounter, Tovik::CHierarchyObject)
public:
    void Count();
};
int& CounterCalls();

// An item's holder whose published "ItemFlightEnd" counts the landings it is told of in CounterCalls().
class CSceneItemHolder : public Tovik::CHierarchyObject2D {
    TOVIK_CLASS(CSceneItemHolder, Tovik::CHierarchyObject2D)
public:
    void ItemFlightEnd();
};

// True once every class of the folders up to game (and the log action) is registered.
bool SceneClassesReady();

// A map read from the XML text (clearFirst), or empty when nothing was read.
std::shared_ptr<Tovik::CHierarchy> LoadMapXml(const std::string& text);
// The map written in binary form and read back into a new map, as a save and a restart do.
std::shared_ptr<Tovik::CHierarchy> CopyThroughBinary(const std::shared_ptr<Tovik::CHierarchy>& map);
// Writes the map as XML and binary, shuts it down (as a quit does, so that no live object holds the
// identifiers) and reads the XML back into a new map, which must save the same text; then the binary form is
// read into the map returned, which must save the same text as well.
std::shared_ptr<Tovik::CHierarchy> ReloadThroughXmlAndBinary(std::shared_ptr<Tovik::CHierarchy>& map);
// The map's XML text.
std::string SaveMapXml(const std::shared_ptr<Tovik::CHierarchy>& map);

// A log action object of that name.
std::string LogAction(const std::string& name, const std::string& guid);

} // namespace SceneTest
