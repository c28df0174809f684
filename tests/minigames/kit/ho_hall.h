// A small hidden-object hall for the boards that take the place of an item search: a running
// hidden-object game ("Hall.Scene.Game") with its items to find, its inventory ("Hall.Inventory") and a
// target node ("Hall.Node") under which the board's own root ("Hall.Node.Puzzle") holds the board, as the
// game's minigame map puts it there when it loads.
#pragma once

#include "support/map_xml.h"

#include <string>

namespace MinigameTest {

// The properties of a box at a corner with a size.
inline std::string HallBoxAt(int x, int y, int w, int h)
{
    return TovikTest::Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           TovikTest::Property("Width", std::to_string(w)) + TovikTest::Property("Height", std::to_string(h));
}

// The hall of the map number with the board objects under the puzzle root and the items to find, named
// "Item0", "Item1", ... (identifiers 900 and on). Without board objects the target node stays empty, and the
// game loads its minigame map ("board.zullmap") there when it starts.
inline std::string HOHallMap(int mapNumber, const std::string& board, int items)
{
    using TovikTest::Guid;
    using TovikTest::Object;
    using TovikTest::Property;
    std::string found;
    for (int i = 0; i < items; ++i)
        found += Object("Item" + std::to_string(i), "CHOItem", Guid(mapNumber, 900 + i),
                        HallBoxAt(20 + 50 * i, 500, 40, 40) +
                            Property("HO Item name", "ITEM" + std::to_string(i)));
    const std::string gameFields = Property("HO Scene Root", Guid(mapNumber, 3)) +
                                   Property("HO Required Items count", std::to_string(items)) +
                                   Property("Built in location", "1") +
                                   Property("Minigame target node", Guid(mapNumber, 41)) +
                                   Property("Minigame hierarchy", Guid(mapNumber, 40));
    return TovikTest::Map(
        Object("Hall", "CHierarchyRoot", Guid(mapNumber, 1), "",
               Object("Scene", "CPanel", Guid(mapNumber, 3), HallBoxAt(0, 0, 1024, 560),
                      Object("Game", "CHOInstance", Guid(mapNumber, 10), gameFields, found)) +
                   Object("Node", "CWidget", Guid(mapNumber, 41), "",
                          board.empty() ? std::string()
                                        : Object("Puzzle", "CWidget", Guid(mapNumber, 42), "", board)) +
                   Object("PuzzleMap", "CProject_CustomMap", Guid(mapNumber, 40),
                          Property("Filename", "board.zullmap")) +
                   Object("Inventory", "CHOInventory", Guid(mapNumber, 30),
                          HallBoxAt(0, 600, 1024, 160) + Property("Use old logic", "1") +
                              Property("ShowVisualsOnHoItemFound", "0")) +
                   Object("HUD", "CHUD", Guid(mapNumber, 31), "")));
}

} // namespace MinigameTest
