// The hit maps a game's maps ask for, made from the XML maps of a game folder as the pack tool packs it:
// each CWidgetHitmapComponent's widget gets the hit map of its picture, made as the editor's component makes
// it; and the warning of a minigame's pieces that overlap where the one on top is transparent and has none.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Tovik {

class IXMLNode;

// The files of a game folder by leaf name in small letters: their paths.
using GameFilePaths = std::map<std::string, std::string>;

// For each CWidgetHitmapComponent of the map, under the widget that owns it (its parent, else the parent's
// parent when that is a widget): the hit map of the component's "Hitmap generation base", else of the
// widget's picture, made and named as the editor's component makes it, from the picture found in files. A
// hit map that already lies in the folder (one the editor wrote) is kept as it is. The widget's empty
// "Hitmap file" is filled in the document with the hit map's name. Each hit map made is added to made by
// its name, once. A component whose picture is missing, is neither PNG nor DDS, or gives no hit map is
// warned of, naming the map. Returns the number of warnings.
int MakeHitmapsOfMap(IXMLNode& document, const std::string& path, const GameFilePaths& files,
                     std::map<std::string, std::vector<unsigned char>>& made);

// Warns of each pair of pieces of one class (the widgets with a picture drawn with its alpha) of a minigame
// whose rectangles overlap where the one drawn later, over the other, is transparent and has no hit map: a
// press there takes the piece on top although the player sees the one below. The pieces that take a press
// by a shape of their own (the intersecting circles' wheels, the gears that are carried) are left out.
// Rotation and scale are not counted. Returns the number of warnings.
int WarnOfOverlapsWithoutHitmaps(const IXMLNode& document, const std::string& path,
                                 const GameFilePaths& files);

} // namespace Tovik
