// A hall for the hidden-object relief: a running hidden-object game "Hall.Scene.<round>" of one key whose
// minigame is the relief "Hall.Stage.<relief>" of 400 x 300, shown in the frame "Hall.Stage.Frame" at
// (100, 100), with the hidden-object inventory and the HUD.
#pragma once

#include "support/map_xml.h"

#include <string>

namespace HoReliefHall {

// The hall of the map number: the relief's fields after its size (its frame named), its children, and more
// objects on its stage.
inline std::string ReliefHallMap(int number, const std::string& round, const std::string& relief,
                                 const std::string& reliefFields, const std::string& reliefChildren,
                                 const std::string& stageObjects)
{
    using TovikTest::Guid;
    using TovikTest::Object;
    using TovikTest::Property;
    const auto id = [number](int n) { return Guid(number, n); };
    const std::string game =
        Object(round, "CHOInstance", id(10),
               Property("HO Scene Root", id(3)) + Property("HO Required Items count", "1") +
                   Property("Built in location", "1") + Property("Ho Minigame", id(50)),
               Object("Key", "CHOItem", id(11),
                      Property("Position", "700:500") + Property("Width", "40") + Property("Height", "40") +
                          Property("HO Item name", "KEY")));
    const std::string puzzle = Object(relief, "CHOReliefMinigame", id(50),
                                      Property("Width", "400") + Property("Height", "300") +
                                          Property("Background Object", id(60)) + reliefFields,
                                      reliefChildren);
    const std::string frame =
        Object("Frame", "CHoMinigameBackground", id(60),
               Property("Position", "100:100") + Property("Width", "400") + Property("Height", "300"));
    const std::string inventory =
        Object("Inventory", "CHOInventory", id(30),
               Property("Position", "0:600") + Property("Width", "800") + Property("Height", "100") +
                   Property("Use old logic", "1") + Property("ShowVisualsOnHoItemFound", "0"));
    return TovikTest::Map(Object("Hall", "CHierarchyRoot", id(1), "",
                                 Object("Scene", "CPanel", id(3), "", game) +
                                     Object("Stage", "CWidget", id(42), "", puzzle + stageObjects + frame) +
                                     inventory + Object("HUD", "CHUD", id(70), "")));
}

} // namespace HoReliefHall
