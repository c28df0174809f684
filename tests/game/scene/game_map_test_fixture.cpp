// The game map tests' world read from XML: project location nodes, the scenes with their switchers and the
// map with its locations and connectors.
#include "game_map_test_fixture.h"

#include "scene_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/binary_twin.h"
#include "support/map_xml.h"

#include <cctype>

namespace GameMapTest {

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// Each XML map of the world passes a number of its own to Guid, so the second numbers may repeat:
// every root below has 1.
constexpr int kMapNodesMap = 81;
constexpr int kMapSceneMap = 82; // 82..85 for A..D
// Must stay clear of 82 to 85, the numbers reached by adding the letter index to kMapSceneMap.
constexpr int kMapGameMap = 87;

// 'A' gives 0 and 'D' gives 3. Lower case counts the same, so a hidden switcher's 'b' leads to the
// same node GUID as 'B'. The cast is needed because toupper is undefined for a negative char.
int MapLetterIndex(char letter)
{
    return std::toupper(static_cast<unsigned char>(letter)) - 'A';
}

std::string MapFlag(const std::string& letters, char letter)
{
    // The search is case-sensitive: "CA" sets the flag for A and C, while "ca" sets none. An empty
    // string gives "0" for every letter.
    return letters.find(letter) != std::string::npos ? "1" : "0";
}

} // namespace

std::string GameMapFixture::NodeGuid(char letter)
{
    return Guid(kMapNodesMap, 10 + MapLetterIndex(letter));
}

std::string GameMapFixture::LocationGuid(char letter)
{
    // 'A' to 'D' take the second numbers 10 to 13. The same map uses 1 for its root, 2 for the
    // game map and 30 upwards for connectors.
    return Guid(kMapGameMap, 10 + MapLetterIndex(letter));
}

std::string GameMapFixture::SceneRootGuid(char letter)
{
    // 'C' gives Guid(84, 1). Load gives this GUID to the scene's root and MapXml writes it as
    // "Location Root", which ties a location to its scene.
    return Guid(kMapSceneMap + MapLetterIndex(letter), 1);
}

void GameMapFixture::SetUp()
{
    // A fatal failure in SetUp makes GoogleTest skip the test body.
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    SceneTest::EventLog().clear();
}

void GameMapFixture::TearDown()
{
    Unload();
    // The hint search is set through a free function, not held in the fixture, so it has to be
    // cleared here or it could reach the next case.
    SetGameMapHintSearch(nullptr);
}

void GameMapFixture::Unload()
{
    // The fixture's pointer into the map goes before its hierarchy shuts down. Null hierarchies
    // are skipped, so this may run before anything is loaded and twice in a row.
    map.reset();
    // The loop takes the addresses of the members, so that reset() empties the members and not
    // copies.
    for (auto* h : {&mapHierarchy, &nodes})
        if (*h) {
            (*h)->Shutdown();
            h->reset();
        }
    for (auto& scene : scenes)
        if (scene)
            scene->Shutdown();
    scenes.clear();
}

std::string GameMapFixture::MapXml(const SMapWorld& world)
{
    std::string body;
    // The locations stand in a row at x = 100, 200, 300 and 400 and are 80 wide, so they do not
    // overlap.
    for (char letter = 'A'; letter <= 'D'; ++letter)
        body += Object(std::string(1, letter), "CGameMapLocation", LocationGuid(letter),
                       Property("Position", std::to_string(100 * (MapLetterIndex(letter) + 1)) + ":100") +
                           Property("Width", "80") + Property("Height", "80") +
                           Property("Texture Name", std::string("tex_") + letter) +
                           Property("Normal Texture", std::string("normal_") + letter) +
                           Property("Grey Texture", std::string("grey_") + letter) +
                           Property("Locked Texture", std::string("locked_") + letter) +
                           Property("Location Reference", NodeGuid(letter)) +
                           Property("Location Root", SceneRootGuid(letter)) +
                           Property("Revealed", MapFlag(world.revealed, letter)) +
                           Property("Visited", MapFlag(world.visited, letter)) +
                           Property("Reachable", MapFlag(world.reachable, letter)) +
                           (letter == 'A' ? world.aProperties : std::string()),
                       letter == 'A' ? world.aChildren : std::string());
    for (size_t i = 0; i < world.connectors.size(); ++i) {
        // An entry is read by position: start, kind, end. "B>C" as the first entry becomes "Road
        // 0" from B to C, one way; a middle character other than '>' joins both ways.
        const std::string& c = world.connectors[i];
        body += Object("Road " + std::to_string(i), "CGameMapConnector", Guid(kMapGameMap, 30 + int(i)),
                       Property("Start Location", LocationGuid(c[0])) +
                           Property("End Location", LocationGuid(c[2])) +
                           Property("One Way Connection", c[1] == '>' ? "1" : "0"));
    }
    return Map(Object("Root", "CHierarchyRoot", Guid(kMapGameMap, 1), "",
                      Object("Map", "CGameMap", Guid(kMapGameMap, 2),
                             Property("Travel Method", std::to_string(world.travelMethod)) +
                                 Property("Map Click Action Type", std::to_string(world.clickType)) +
                                 world.mapProperties,
                             body + world.mapExtra) +
                          world.rootExtra));
}

void GameMapFixture::Load(const SMapWorld& world)
{
    // Nodes and scenes are loaded before the map, so the objects that the map's GUIDs name already
    // exist when it is read.
    Unload();
    std::string nodeObjects;
    for (char letter = 'A'; letter <= 'D'; ++letter)
        nodeObjects += Object(std::string("Node ") + letter,
                              letter == 'D' ? world.nodeDClass : "CProject_Location", NodeGuid(letter), "");
    nodes =
        SceneTest::LoadMapXml(Map(Object("Nodes", "CHierarchyRoot", Guid(kMapNodesMap, 1), "", nodeObjects)));
    // An ASSERT here leaves Load, not the calling test, which goes on with a world loaded in part.
    ASSERT_TRUE(nodes);
    for (char letter = 'A'; letter <= 'D'; ++letter) {
        const int sceneMap = kMapSceneMap + MapLetterIndex(letter);
        std::string switchers;
        // Number 1 is the scene's root and 41 its room, so 2 to 40 leave space for 39 switchers.
        int n = 2;
        // Indexed without a check, so world.switchers needs an entry for each of the four letters,
        // as its default has.
        for (char target : world.switchers[size_t(MapLetterIndex(letter))]) {
            const bool hidden = std::islower(static_cast<unsigned char>(target)) != 0;
            switchers += Object(std::string("To ") + target, "CHierarchySwitcher", Guid(sceneMap, n++),
                                Property("Target", NodeGuid(target)) + Property("NoFade", "1") +
                                    (hidden ? Property("Visible", "0") : std::string()));
        }
        auto scene = SceneTest::LoadMapXml(
            Map(Object(std::string("Scene ") + letter, "CHierarchyRoot", SceneRootGuid(letter), "",
                       Object("Room", "CWidget", Guid(sceneMap, 1 + 40), "", switchers))));
        ASSERT_TRUE(scene);
        scenes.push_back(scene);
    }
    mapHierarchy = SceneTest::LoadMapXml(MapXml(world));
    ASSERT_TRUE(mapHierarchy);
    map = CastByClassDescriptor<CGameMap>(mapHierarchy->FindObjectByPath("Map"));
    ASSERT_TRUE(map);
}

void GameMapFixture::LoadBinaryTwin(const SMapWorld& world)
{
    const std::string text = MapXml(world);
    std::vector<unsigned char> source(text.begin(), text.end());
    auto document =
        LoadXml(std::make_shared<CMemoryStreamReader>(source.data(), unsigned(source.size()), "map.zullmap"));
    ASSERT_TRUE(document);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(MakeBinaryTwin(document, "map.zullmap", bytes));
    // The old map is given up once the twin's bytes exist, so a failed conversion leaves it
    // loaded. It shuts down before the new one is read, as both carry the same GUIDs. Nodes and
    // scenes stay as Load left them.
    map.reset();
    if (mapHierarchy)
        mapHierarchy->Shutdown();
    mapHierarchy = CHierarchy::Create(false);
    mapHierarchy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    map = CastByClassDescriptor<CGameMap>(mapHierarchy->FindObjectByPath("Map"));
    ASSERT_TRUE(map);
}

std::shared_ptr<CGameMapLocation> GameMapFixture::Location(char letter) const
{
    // Looked up on every call, so it finds the location in the present map also after
    // LoadBinaryTwin has replaced it. A map must be loaded.
    return CastByClassDescriptor<CGameMapLocation>(
        mapHierarchy->FindObjectByPath(std::string("Map.") + letter));
}

std::shared_ptr<CGameMapConnector> GameMapFixture::Connector(int index) const
{
    // The index is the entry's position in SMapWorld::connectors, which MapXml wrote into the
    // name.
    return CastByClassDescriptor<CGameMapConnector>(
        mapHierarchy->FindObjectByPath("Map.Road " + std::to_string(index)));
}

std::string GameMapFixture::Reachable() const
{
    std::string letters;
    // A location that is not found is left out, just like one whose flag is off. With A and C
    // reachable the result is "AC", with none it is empty.
    for (char letter = 'A'; letter <= 'D'; ++letter)
        if (auto location = Location(letter); location && location->m_Reachable)
            letters += letter;
    return letters;
}

std::string GameMapFixture::Revealed() const
{
    // The result has the form of SMapWorld::revealed, so it can be compared directly with what a
    // case loaded.
    std::string letters;
    for (char letter = 'A'; letter <= 'D'; ++letter)
        if (auto location = Location(letter); location && location->m_Revealed)
            letters += letter;
    return letters;
}

std::string GameMapFixture::Visited() const
{
    std::string letters;
    for (char letter = 'A'; letter <= 'D'; ++letter)
        if (auto location = Location(letter); location && location->m_Visited)
            letters += letter;
    return letters;
}

} // namespace GameMapTest
