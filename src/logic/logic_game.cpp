// The slots of the game rooms' answers to actions, conditions and the cutscene invoker.
#include "logic/logic_game.h"

namespace Tovik {

namespace {

// Each interface type instantiates its own slot, so a room's installer and its getter meet in the
// same pointer.
template <class Room> std::shared_ptr<Room>& Slot()
{
    // Made empty on first use, so an install during another file's static initialisation still
    // finds a constructed slot.
    static std::shared_ptr<Room> room;
    return room;
}

} // namespace

void InstallLogicScene(std::shared_ptr<ILogicScene> scene)
{
    // Drops the slot's share in the previous room, which is destroyed here if nobody else owns it.
    Slot<ILogicScene>() = std::move(scene);
}

void InstallLogicHud(std::shared_ptr<ILogicHud> hud)
{
    Slot<ILogicHud>() = std::move(hud);
}

void InstallLogicItems(std::shared_ptr<ILogicItems> items)
{
    Slot<ILogicItems>() = std::move(items);
}

void InstallLogicHiddenObjects(std::shared_ptr<ILogicHiddenObjects> hiddenObjects)
{
    Slot<ILogicHiddenObjects>() = std::move(hiddenObjects);
}

void InstallLogicMinigames(std::shared_ptr<ILogicMinigames> minigames)
{
    Slot<ILogicMinigames>() = std::move(minigames);
}

ILogicScene* LogicScene()
{
    return Slot<ILogicScene>().get();
}

ILogicHud* LogicHud()
{
    return Slot<ILogicHud>().get();
}

ILogicItems* LogicItems()
{
    return Slot<ILogicItems>().get();
}

ILogicHiddenObjects* LogicHiddenObjects()
{
    return Slot<ILogicHiddenObjects>().get();
}

// The pointer carries no ownership: test it for null and fetch it again after any install.
ILogicMinigames* LogicMinigames()
{
    return Slot<ILogicMinigames>().get();
}

} // namespace Tovik
