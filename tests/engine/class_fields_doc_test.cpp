// The list of the classes a game places and their fields (docs/class-fields.md), which the game maker's
// guide sends its reader to, is the one the engine's classes give: every class the demo's files and the
// guide's own game place, the classes the guide names, and the classes they derive from, each with its base,
// its own fields with the kind of value each takes, its lists and the events it adds, a mark on those of
// the demo's Puzzles page, and a note on the few whose use the fields do not tell (a timer, a sound, the
// switchers' name under the pointer). When a class gains or loses a field the test fails and writes the list
// as it now is beside the test programs.
#include "engine/register_classes.h"
#include "platform/platform_files.h"
#include "reflection/class_field.h"
#include "reflection/function_def.h"
#include "reflection/type_info.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace ClassFieldsDocTest {

using namespace Tovik;

std::filesystem::path SourceRoot()
{
    return std::filesystem::path(TovikTest::DataPath("")).parent_path().parent_path().parent_path();
}

std::set<std::string> ClassNamesOf(const std::filesystem::path& map)
{
    std::ifstream in(map);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    static const std::regex pattern("CLASSNAME=\"([A-Za-z0-9_]+)\"");
    std::set<std::string> names;
    for (std::sregex_iterator it(all.begin(), all.end(), pattern), end; it != end; ++it)
        names.insert((*it)[1].str());
    return names;
}

const char* KindOf(const CClassField& field)
{
    if (field.GetFlags() & FIELD_EVENT_SLOT)
        return "a list of actions or conditions";
    if (field.IsVector())
        return field.GetTypeCode() == TYPE_REFERENCE ? "references joined by \"\\|\""
                                                     : "values joined by \"\\|\"";
    switch (field.GetTypeCode()) {
    case TYPE_BOOL:
        return "0 or 1";
    case TYPE_BYTE:
    case TYPE_CHAR:
    case TYPE_INT16:
    case TYPE_UINT16:
    case TYPE_INT32:
    case TYPE_UINT32:
        return "a whole number";
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
        return "a number";
    case TYPE_STRING:
        return "a text";
    case TYPE_REFERENCE:
        return "a reference (GUID)";
    case TYPE_VEC2:
        return "two numbers (x:y)";
    case TYPE_VEC3:
        return "three numbers";
    case TYPE_COLOR:
        return "a colour (r:g:b:a)";
    default:
        return "a value";
    }
}

// The class names the XML files of a folder use (maps and project files).
void AddClassNamesOf(const std::filesystem::path& folder, std::set<std::string>& all,
                     std::set<std::string>* puzzles)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".zullmap" && extension != ".zullproject")
            continue;
        std::set<std::string> names = ClassNamesOf(entry.path());
        all.insert(names.begin(), names.end());
        if (puzzles && entry.path().filename().string().rfind("puzzles_", 0) == 0)
            puzzles->insert(names.begin(), names.end());
    }
}

// What a reader looks a class up for that its fields do not tell, written after its lists and events.
const std::map<std::string, std::string>& ClassNotes()
{
    static const std::string soundScript =
        "\"Sound\" names a sound script, a \".snd\" file of the game's folders (an XML file that names the "
        "sample files\nit plays), never a sample file itself (\".wav\", \".ogg\"); see making-a-game.md, \"A "
        "sound, and a timer that\ncomes back\", and audio.md, \"Sound scripts and the sound manager\".\n";
    static const std::string cursorOnly = "Under the pointer it shows its cursor only, never its \"Cursor "
                                          "Context Text\" (the field is read but "
                                          "not shown),\nand one tap on a touch screen opens it at once. A "
                                          "name the player is to read by it goes "
                                          "where the player\nsees it another way (a remark of an element "
                                          "beside it, say); see making-a-game.md, "
                                          "\"A location with an\nelement, an item and a zoom\".\n";
    static const std::map<std::string, std::string> notes = {
        {"CAmbientSound", soundScript},
        {"CHierarchySwitcher",
         "Every switcher shows its cursor under the pointer; its \"Cursor Context Text\" shows there, while "
         "the player\nholds no item, only on a `CLocationSwitcher` and a `CBackSwitcher`, and on a "
         "`CFullscreenZoomSwitcher` loaded\nfrom a map (not on one set up anew). A plain "
         "`CHierarchySwitcher`, a `CMinigameSwitcher`, a `CHOSwitcher`, a\n`CExitGameSwitcher` and a "
         "`CForceNewGameSwitcher` show their cursor only. See making-a-game.md, \"A location\nwith an "
         "element, an item and a zoom\".\n"},
        {"CHOSwitcher", cursorOnly},
        {"CMinigameSwitcher", cursorOnly},
        {"CPlaySoundAction", soundScript},
        {"CStopSoundAction", soundScript},
        {"CTimer",
         "The timer runs its \"OnTimer\" list once \"Timer\" seconds have passed; with \"Looped\" 1 "
         "it counts down again\neach time (for ever while \"Repeat Count\" is 0). \"Active\" 1 in "
         "the map starts it as the map loads;\nwithout it, a `CStartTimerAction` starts it (in the "
         "location's \"OnEnter\" list: at each entry). See\nmaking-a-game.md, \"A sound, and a "
         "timer that comes back\".\n"},
        {"CStartTimerAction",
         "Starts the `CTimer` that \"Target Timer\" names, its countdown afresh while "
         "\"Force Reset Timer\" is 1\n(the default); in a location's \"OnEnter\" list "
         "it starts the timer at each entry. See making-a-game.md,\n\"A sound, and a timer "
         "that comes back\".\n"},
    };
    return notes;
}

std::string FieldsText()
{
    const std::filesystem::path root = SourceRoot();
    std::set<std::string> placed, puzzles;
    AddClassNamesOf(root / "demo" / "Game", placed, &puzzles);
    AddClassNamesOf(root / "tests" / "engine" / "guide_game" / "Game", placed, nullptr);
    // And every class the guide names (in backticks), placed by a map or not: a reader who meets one there
    // looks it up here.
    {
        std::ifstream in(root / "docs" / "making-a-game.md");
        std::stringstream guide;
        guide << in.rdbuf();
        const std::string all = guide.str();
        static const std::regex named("`(C[A-Za-z0-9_]+)`");
        for (std::sregex_iterator it(all.begin(), all.end(), named), end; it != end; ++it)
            if (FindClassByName((*it)[1].str()))
                placed.insert((*it)[1].str());
    }
    // Each class with every class it derives from, by the names the engine gives them.
    std::set<std::string> listed;
    for (const std::string& name : placed)
        for (std::shared_ptr<CClassTypeInfo> cls = FindClassByName(name); cls; cls = cls->GetBaseClass())
            listed.insert(cls->GetName());
    std::string text =
        "# The fields of the classes a game places\n\n"
        "Every class that the demo's maps and project file (`demo/Game`) and the guide's own game\n"
        "(`tests/engine/guide_game/Game`) place, every class the guide names, and every class they derive "
        "from,\n"
        "with the class each derives from (whose fields it has too), its own fields and the kind of value "
        "each takes, its lists and the\n"
        "events it adds. A class marked \"Puzzles page\" is placed by the demo's Puzzles page (the maps\n"
        "`demo/Game/maps/puzzles_*.zullmap`, one a tab), where it can be seen at work. How fields, lists "
        "and\n"
        "events are written is in [making-a-game.md](making-a-game.md). The test `ClassFieldsDocTest` keeps\n"
        "this list as the engine's classes give it.\n";
    for (const std::string& name : listed) {
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(name);
        if (!cls)
            continue;
        text += "\n## " + name + "\n\n";
        std::shared_ptr<CClassTypeInfo> base = cls->GetBaseClass();
        if (base)
            text += "Derives from `" + base->GetName() + "`.";
        if (puzzles.count(name))
            text += std::string(base ? " " : "") + "Puzzles page.";
        if (base || puzzles.count(name))
            text += "\n";
        std::string fields, lists;
        for (unsigned i = 0; i < cls->GetOwnFieldCount(); ++i) {
            const CClassField& field = *cls->GetOwnField(i);
            // A list is named by its own name, as its members are.
            if (field.GetFlags() & FIELD_EVENT_SLOT) {
                lists += (lists.empty() ? "" : ", ") + ("\"" + field.GetName() + "\"");
                continue;
            }
            const std::string full =
                field.GetPrefix().empty() ? field.GetName() : field.GetPrefix() + "." + field.GetName();
            fields += "| \"" + full + "\" | " + KindOf(field) + " |\n";
        }
        if (!fields.empty())
            text += "\n| field | value |\n|---|---|\n" + fields;
        if (!lists.empty())
            text += "\nLists: " + lists + ".\n";
        // The events the class adds to those of its base.
        std::string events;
        for (unsigned i = 0; i < cls->GetTriggerDefCount(); ++i)
            if (std::shared_ptr<CTriggerDef> trigger = cls->GetTriggerDef(i);
                trigger && !(base && base->FindTriggerDef(trigger->GetName())))
                events += (events.empty() ? "" : ", ") + ("\"" + trigger->GetName() + "\"");
        if (!events.empty())
            text += "\nEvents: " + events + ".\n";
        if (auto note = ClassNotes().find(name); note != ClassNotes().end())
            text += "\n" + note->second;
    }
    return text;
}

TEST(ClassFieldsDocTest, TheListOfTheClassesAGamePlacesIsTheOneTheEngineGives)
{
    RegisterEngineClasses();
    ASSERT_TRUE(InitializeReflection());
    const std::string expected = FieldsText();
    const std::filesystem::path doc = SourceRoot() / "docs" / "class-fields.md";
    std::ifstream in(doc);
    std::stringstream written;
    written << in.rdbuf();
    if (written.str() != expected) {
        const std::string fresh = GetExecutableDirectory() + "/class-fields.md";
        TovikTest::WriteFile(fresh, expected);
        FAIL() << doc << " is not the list the engine's classes give; the list as it is now is written to "
               << fresh;
    }
}

} // namespace ClassFieldsDocTest
