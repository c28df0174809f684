// The explicit class lists of the minigames: the framework and each collection keep one, one line a class,
// and registering a list asks each of its classes for its class record (static libraries drop objects that
// nothing references, so no class registers itself).
#pragma once

#include <memory>
#include <span>

namespace Tovik {

class CClassTypeInfo;

using MinigameClassGetter = const std::shared_ptr<CClassTypeInfo>& (*)();

// Asks each class of the list for its class record, in list order, and notes it as a minigame class.
void TouchMinigameClassList(std::span<const MinigameClassGetter> classes);
// The class is one of the minigames' own (of the framework, a collection or the title module), noted by
// TouchMinigameClassList: the class of a board's piece, not of the story's objects (items, switchers,
// buttons) that a board's map may hold as well.
bool IsMinigameClass(const std::shared_ptr<CClassTypeInfo>& cls);

// One collection of minigames (or the framework) in the registration list that the folder above hands down.
struct SMinigameCollection {
    const char* name;                                  // the collection's folder under src/minigames/
    std::span<const MinigameClassGetter> (*classes)(); // its classes, one line a class
    void (*registerClasses)();                         // its Register<Collection>Classes
};

} // namespace Tovik
