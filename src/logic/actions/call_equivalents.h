// The one table of what a call of a published function does, told as the action that does the same: a
// CCallFunctionAction of "Show" on an element is read by the hint's probe as a CShowAction of that element,
// so that a list's step counts the same whether the game maker wrote it as an action or as a call. The
// folders above add the calls of their own classes (a hidden-object round's "StartHoGame").
#pragma once

#include <memory>
#include <string>

namespace Tovik {

class CActionLogic;
class CClassTypeInfo;
class CHierarchyObject;

// Makes the action equal to a call of the function on the object, its target set to the object.
using CallEquivalentMaker =
    std::shared_ptr<CActionLogic> (*)(const std::shared_ptr<CHierarchyObject>& object);

// Registers the action a call of the function on an object of the class (or of a class below it that has
// none of its own) equals, for a folder above this one whose classes publish the function; a second
// registration of one class and name takes the place of the first.
void RegisterCallEquivalent(const std::shared_ptr<CClassTypeInfo>& cls, const char* function,
                            CallEquivalentMaker make);
// The action equal to a call of the function on the object, its target set to the object (made anew, in no
// map, for the caller to keep); null when the call equals no action.
std::shared_ptr<CActionLogic> MakeCallEquivalent(const std::shared_ptr<CHierarchyObject>& object,
                                                 const std::string& function);

} // namespace Tovik
