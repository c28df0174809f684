// The classes that count as logic objects for the owner lookup of actions, and the list of what the logic
// folder still waits for.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CClassTypeInfo;
class CHierarchyObject;

// The owner lookup of actions stops at objects of these classes (and their subclasses): the logic
// objects of the game layer, and the hierarchy switcher, which is one.
void RegisterLogicObjectClass(const std::shared_ptr<CClassTypeInfo>& cls);
bool IsLogicObject(const CHierarchyObject& object);

// The project lookup when nothing has installed it yet.
void ListWaitingLogicServices(std::vector<std::string>& names);

} // namespace Tovik
