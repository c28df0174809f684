// The slots of the game rooms' answers to the rooms below them, with the default answers.
#include "game/game_rooms.h"

namespace Tovik {

namespace {

template <class Room> std::shared_ptr<Room>& RoomSlot()
{
    static std::shared_ptr<Room> room;
    return room;
}

template <class Room> Room& Installed()
{
    static Room defaults;
    const std::shared_ptr<Room>& room = RoomSlot<Room>();
    return room ? *room : defaults;
}

} // namespace

void InstallGameHud(std::shared_ptr<IGameHud> hud)
{
    RoomSlot<IGameHud>() = std::move(hud);
}

void InstallGameItems(std::shared_ptr<IGameItems> items)
{
    RoomSlot<IGameItems>() = std::move(items);
}

IGameHud& GameHud()
{
    return Installed<IGameHud>();
}

IGameItems& GameItems()
{
    return Installed<IGameItems>();
}

} // namespace Tovik
