// The game map tests' world: four project locations A to D, one scene per location whose switchers aim at
// other locations, and a game map whose locations stand for them and whose connectors join them, all read
// from XML; a case names the switchers, connectors and saved states in a few letters.
#pragma once

#include "game/scene/game_map.h"
#include "game/scene/game_map_location.h"
#include "hierarchy/hierarchy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace GameMapTest {

// What a map of the four locations A, B, C and D holds, in letters.
struct SMapWorld {
    // Per location A..D: the letters of the locations its scene's switchers aim at; a lower-case letter is
    // a hidden switcher.
    std::vector<std::string> switchers{"", "", "", ""};
    // "A-B" joins A and B both ways, "A>B" only from A to B.
    std::vector<std::string> connectors;
    // Saved states: the letters of the locations that are revealed, visited, reachable.
    std::string revealed;
    std::string visited;
    std::string reachable;
    int travelMethod = 1;
    int clickType = 0;
    // More XML inside location A, inside the game map and inside the map's root.
    std::string aChildren;
    std::string aProperties;
    std::string mapExtra;
    std::string rootExtra;
    // The class of D's project node (a hidden-object scene's node is no location).
    std::string nodeDClass = "CProject_Location";
    std::string mapProperties;
};

class GameMapFixture : public ::testing::Test {
protected:
    std::shared_ptr<Tovik::CHierarchy> nodes;
    std::vector<std::shared_ptr<Tovik::CHierarchy>> scenes;
    std::shared_ptr<Tovik::CHierarchy> mapHierarchy;
    std::shared_ptr<Tovik::CGameMap> map;

    void SetUp() override;
    void TearDown() override;

    // Loads the nodes, the four scenes and the map of the world (replacing what was loaded).
    void Load(const SMapWorld& world);
    // Replaces the loaded map with the binary twin of the world's map, made as the game's data pack makes
    // it, and read as the game reads it.
    void LoadBinaryTwin(const SMapWorld& world);
    // The map's XML text for the world.
    static std::string MapXml(const SMapWorld& world);
    std::shared_ptr<Tovik::CGameMapLocation> Location(char letter) const;
    std::shared_ptr<Tovik::CGameMapConnector> Connector(int index) const;
    // The letters of the locations whose state flag is set, in order A..D.
    std::string Reachable() const;
    std::string Revealed() const;
    std::string Visited() const;
    void Unload();

    static std::string NodeGuid(char letter);
    static std::string LocationGuid(char letter);
    static std::string SceneRootGuid(char letter);
};

} // namespace GameMapTest
