// Binding helpers shared by the action and condition classes, so that each class's binding block names
// its lists in one line: event lists of actions ("Events" group), the ungrouped "Conditions" list and
// ungrouped action lists. Included by the .cpp files of those classes only.
#pragma once

#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"

namespace Tovik {

// An action list in the group "Events", fired through FireEvent.
template <class T> FieldBuilder ActionList(ClassBinder<T>& bind, const std::string& name)
{
    return bind.EventSlot(name).Values(MakeActionClassList);
}

// An action list without a group, collected directly by its owner.
template <class T> FieldBuilder UngroupedActionList(ClassBinder<T>& bind, const std::string& name)
{
    return bind.Add(MakeEventField("", name), FIELD_EVENT_SLOT).Values(MakeActionClassList);
}

// The "Conditions" list (no group) of an action or of any object that owns one.
template <class T> FieldBuilder ConditionList(ClassBinder<T>& bind, const std::string& name = "Conditions")
{
    return bind.Add(MakeEventField("", name), FIELD_EVENT_SLOT).Values(MakeConditionClassList);
}

} // namespace Tovik
