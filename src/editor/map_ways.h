// The ways between the places of a game map that a back switcher loses, told from the XML files of a whole
// game folder (the pack tool reads them all before it packs any): the game loads its maps as the player
// goes, and a back switcher's "Target" changes as the player goes, so only the written files tell it. Also
// the readers of an object element's properties that the checks of a whole game folder share.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IXMLNode;

// An XML file of the game folder: a map, or the project file; path names it in the warnings.
struct SGameFileDocument {
    std::string path;
    std::shared_ptr<IXMLNode> document;
};

// The "PROPERTY" values of an OBJECT element's SCHEMA, by name.
std::map<std::string, std::string> PropertiesOf(const IXMLNode& object);
// Sets the value of the object element's PROPERTY of that name, made (with a SCHEMA) when it has none.
void SetPropertyOf(IXMLNode& object, const std::string& name, const std::string& value);
// The GUID a property's text names, in one written form, so that two texts of one GUID compare equal; empty
// for no GUID.
std::string GuidKeyOf(const std::string& text);
// The value of the property of that name; empty when the object writes none.
std::string PropertyValue(const std::map<std::string, std::string>& values, const char* name);
// Whether the property of that name is written set ("1" or "true").
bool IsPropertySet(const std::map<std::string, std::string>& values, const char* name);

// A back switcher leads to the node the player came from, set anew at every entry of its map. Warns, for
// each location whose back switcher is its only way to a place of a game map, of each minigame or
// hidden-object node without "Force No Back" that the player enters from that location and comes back
// from: after such a visit the back switcher leads into the minigame again, and the map marks the place
// locked. The maps are matched to the project's nodes by their "Filename". Returns the number of warnings.
int WarnOfWaysLostToBackSwitchers(const std::vector<SGameFileDocument>& files);

} // namespace Tovik
