// The binary twin of an XML map, as a game's data pack ships it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IXMLNode;
struct SGameObjects;

// Reads the XML map document as the editor reads it (the objects' editor-mode post-loads run; the
// connections their objects make for play do not, since the game makes them again when it loads the twin)
// and stores the tree in binary form into bytes. source names the map in the load's warnings. False when
// the document holds no objects or the tree could not be written. Objects marked EDITORONLY are left out, as
// the game leaves them out of the XML form. With the objects of every map of the game given, the load warns
// of links that reach no object of any of them.
bool MakeBinaryTwin(const std::shared_ptr<IXMLNode>& document, const std::string& source,
                    std::vector<unsigned char>& bytes, const SGameObjects* gameObjects = nullptr);

// Adds the objects of an XML map document (each OBJECT element's GUID, name and class, and the fields it
// writes) to the game's.
void AddGameObjects(const IXMLNode& document, SGameObjects& objects);

// Adds the objects of the map file path (read through the engine's file system) to the game's; false when
// the map is not there in XML form (only its binary twin, or nothing readable).
bool AddGameObjectsOfMapFile(const std::string& path, SGameObjects& objects);

} // namespace Tovik
