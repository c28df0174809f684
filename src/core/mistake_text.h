// The one wording of the mistakes a game's files can hold, shared by the engine's loaders and the pack
// tool, so that both say the same of one mistake: the file, the object and its class, the field, what is
// wrong, and the section of the game maker's guide (docs/making-a-game.md) that shows how it is written.
#pragma once

#include <string>
#include <vector>

namespace Tovik {

// The sections of the game maker's guide that the messages send a reader to.
namespace GuideSection {
inline constexpr const char* kReferences = "References between objects";
inline constexpr const char* kFieldValues = "Field values";
inline constexpr const char* kElementStates = "A location with an element, an item and a zoom";
inline constexpr const char* kMinigames = "A minigame";
inline constexpr const char* kSokoban = "A Sokoban board";
inline constexpr const char* kFonts = "The fonts description";
inline constexpr const char* kTexts = "The texts file";
inline constexpr const char* kPicturesAndTexts = "Checking a game's pictures and texts";
inline constexpr const char* kXmlMaps = "A map in XML";
inline constexpr const char* kEngineSays = "What the engine says";
inline constexpr const char* kHud = "What the HUD holds";
inline constexpr const char* kZoomInAZoom = "A zoom inside a zoom";
inline constexpr const char* kGameMap = "The game map";
inline constexpr const char* kTraps = "Traps the engine does not warn of";
inline constexpr const char* kMovieCutscene = "A movie cutscene";
inline constexpr const char* kWideScene = "A place wider than the screen";
inline constexpr const char* kDiary = "The diary";
inline constexpr const char* kRingsBoard = "A rings board";
inline constexpr const char* kCalls = "Calling a function of an object";
} // namespace GuideSection

// Where a mistake is: any part may be empty and is then left out of the message.
struct SMistakePlace {
    std::string file;
    std::string object;    // the object's name
    std::string className; // its class
    std::string field;     // the field (or event) of the object
    const char* fieldKind = "field";
};

// "<file>: object '<name>' (<class>), field \"<field>\": <what>; see docs/making-a-game.md, '<section>'".
std::string FormatMistake(const SMistakePlace& where, const std::string& what, const char* guideSection);

// Of the names, the one nearest to the misspelt name (fewest letters added, dropped or changed, a change
// of case counting as one; the first of equals), for a message that says what was probably meant; empty
// when there are no names or the nearest is as far from the name as an unrelated word would be (more
// changes than half the longer one's letters).
std::string FindNearestName(const std::string& name, const std::vector<std::string>& names);

// True the first time in a run that the mistake of that kind and name is asked about ("picture",
// "bullet.png"), so that a mistake the game meets each frame is told of once; false after, and once a few
// thousand are kept.
bool IsFirstMention(const char* kind, const std::string& name);

} // namespace Tovik
