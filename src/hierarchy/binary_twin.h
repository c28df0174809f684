// The binary twin of an XML map, as a game's data pack ships it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IXMLNode;

// Reads the XML map document as the editor reads it (the objects' editor-mode post-loads run; the
// connections their objects make for play do not, since the game makes them again when it loads the twin)
// and stores the tree in binary form into bytes. source names the map in the load's warnings. False when
// the document holds no objects or the tree could not be written.
bool MakeBinaryTwin(const std::shared_ptr<IXMLNode>& document, const std::string& source,
                    std::vector<unsigned char>& bytes);

} // namespace Tovik
