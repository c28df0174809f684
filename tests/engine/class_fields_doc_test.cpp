// The list of the classes a game places and their fields (docs/class-fields.md), which the game maker's
// guide sends its reader to, is the one the engine's classes give: every class the demo's files and the
// guide's own game place, the classes the guide names, and the classes they derive from, each with its base,
// its own fields with the kind of value each takes, its lists, the events and the functions it adds, a mark
// on those of the demo's Puzzles page, and a note on the few whose use the fields do not tell (a timer, a
// sound, the switchers' name under the pointer). When a class gains or loses a field the test fails and
// writes the list as it now is beside the test programs.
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

// Works upwards from the test data folder. When a path ends in a slash, the first parent_path()
// only drops that slash, so three calls climb two folders. The folder returned must hold "demo",
// "docs" and "tests", because every path in these tests is built from it.
std::filesystem::path SourceRoot()
{
    return std::filesystem::path(TovikTest::DataPath("")).parent_path().parent_path().parent_path();
}

// Searches the file as plain text and does not parse the XML, so a class counts wherever the
// attribute's exact spelling stands. A file that cannot be opened gives an empty set, not an
// error.
std::set<std::string> ClassNamesOf(const std::filesystem::path& map)
{
    std::ifstream in(map);
    std::stringstream text;
    text << in.rdbuf();
    // The regex iterators below point into this string, so it needs a name of its own: str()
    // returns a temporary that would be gone before the loop read it.
    const std::string all = text.str();
    // Static, so that the pattern is compiled once and not again for each map read. The brackets
    // capture the name alone: CLASSNAME="CTimer" gives CTimer.
    static const std::regex pattern("CLASSNAME=\"([A-Za-z0-9_]+)\"");
    std::set<std::string> names;
    for (std::sregex_iterator it(all.begin(), all.end(), pattern), end; it != end; ++it)
        names.insert((*it)[1].str());
    return names;
}

// The order of the tests matters: the event-slot flag is asked first, then whether the field holds
// many values, and only then the type code. A vector of numbers is therefore described as joined
// values and never reaches the switch.
const char* KindOf(const CClassField& field)
{
    if (field.GetFlags() & FIELD_EVENT_SLOT)
        return "a list of actions or conditions";
    // The backslash before the bar ends up in the document on purpose: these words go into a
    // Markdown table cell, where a bare bar would end the cell.
    if (field.IsVector())
        return field.GetTypeCode() == TYPE_REFERENCE ? "references joined by \"\\|\""
                                                     : "values joined by \"\\|\"";
    // Types of different widths share one wording, since a map's author writes them alike. A type
    // code with no case of its own falls to "a value", so a new type does not break the list but
    // reads vaguely there until it gets a case.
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

// A function as a reader writes it: its result, its name and its arguments' types ("bool IsSolved()").
std::string SignatureOf(const CFunctionDef& function)
{
    // The type is held weakly, so it has to be locked before its name is read; a type that is gone
    // gives "?". The name is returned by value because the lock ends with the lambda.
    const auto name = [](const TypeRef& ref) {
        std::shared_ptr<CTypeInfo> type = ref.type.lock();
        return type ? type->GetName() : std::string("?");
    };
    // A function F with a bool result and arguments of types A and B comes out as "bool F(A, B)";
    // with no arguments the brackets stay empty.
    std::string text = name(function.GetReturnType()) + " " + function.GetName() + "(";
    for (int i = 0; i < function.GetParameterCount(); ++i)
        if (const TypeRef* argument = function.GetArgumentType(i))
            text += (i ? ", " : "") + name(*argument);
    return text + ")";
}

// The class names the XML files of a folder use (maps and project files).
void AddClassNamesOf(const std::filesystem::path& folder, std::set<std::string>& all,
                     std::set<std::string>* puzzles)
{
    // Goes down into subfolders too. The iterator throws when the folder does not exist, so a
    // moved folder stops the test and does not pass for one without classes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // The extension includes its dot and is compared with regard to case.
        const std::string extension = entry.path().extension().string();
        if (extension != ".zullmap" && extension != ".zullproject")
            continue;
        // The names of each file are gathered on their own first, since they may go into two sets:
        // the one of all classes, and the one of the Puzzles page when the caller passed it.
        std::set<std::string> names = ClassNamesOf(entry.path());
        all.insert(names.begin(), names.end());
        // rfind with position 0 asks whether the name starts with the prefix: "puzzles_1.zullmap"
        // counts, "old_puzzles_1.zullmap" does not. A class placed both there and in another map
        // is still marked.
        if (puzzles && entry.path().filename().string().rfind("puzzles_", 0) == 0)
            puzzles->insert(names.begin(), names.end());
    }
}

// What a reader looks a class up for that its fields do not tell, written after its lists and events.
const std::map<std::string, std::string>& ClassNotes()
{
    // The notes go into the document character for character, so their line breaks are part of the
    // text the test compares. Each ends in a line break of its own, as FieldsText adds none after
    // it.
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
    // Keyed by the class name the engine gives. FieldsText looks up only the classes it lists, and
    // a class does not take over its base's note: the switchers that need one have an entry each.
    // The shared texts above must be built first, since the map copies them.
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

// What each field of an action means, by class and field: the list gives the classes that have them a third
// column. Every field of an action the guide's own game places (and of the classes it derives from) has its
// meaning, which the test checks.
const std::map<std::string, std::map<std::string, std::string>>& FieldMeanings()
{
    static const std::string shown = "the objects it shows (makes visible)";
    static const std::string hidden = "the objects it hides";
    // The outer key is the class that declares the field, not one that inherits it: "All
    // conditions must be true" stands once, under CActionLogic, and serves every action derived
    // from it. The inner key has to match the registered field name letter for letter, "Custom
    // Pick Tetxure" included, because the lookups are exact. Changing a meaning changes the
    // expected document as well, so docs/class-fields.md has to follow.
    static const std::map<std::string, std::map<std::string, std::string>> meanings = {
        {"CActionLogic",
         {{"All conditions must be true", "1: the action runs only when every condition of its "
                                          "\"Conditions\" list holds; 0: when one of them "
                                          "does (an empty list always holds)"}}},
        {"CAddItemAction",
         {{"Target", "the item given (a `CItem`), or the item object of the place that is picked up"},
          {"Instant Collect", "1: the item goes into the bar at once, with no window and no flight"},
          {"Collect From Cursor Position",
           "1: the item flies into the bar from the pointer, with no new-item window; with neither this nor "
           "\"Instant Collect\" the new-item window shows it first"},
          {"Custom Pick Tetxure", "a picture (its file name) that flies into the bar in place of the item's "
                                  "icon; empty: the icon"}}},
        {"CCallFunctionAction",
         {{"Object", "the object whose function is called"},
          {"Function",
           "the name of the function called: one that the object's class, or a base of it, lists under "
           "\"Functions\" here (no arguments, no result)"}}},
        {"CCollectAchievementAction", {{"Achievement", "the achievement collected"}}},
        {"CControlMapAction",
         {{"Control Type",
           "0 shows the game map, 1 hides it, 2 (the default) shows it when it is hidden and hides it when "
           "shown"},
          {"Instant", "1: at once, with no fade"}}},
        {"CCustomAction",
         {{"Only Once", "1: its \"OnTrigger\" list runs at the first trigger only"},
          {"Was executed",
           "kept by the engine (a map leaves it out): 1 once a list of \"Only Once\" 1 has run, which a save "
           "keeps"}}},
        {"CDestroyItemAction",
         {{"Target", "the item taken away (out of the bar and the hand); unset: the item in the hand"}}},
        {"CFastForwardAction",
         {{"With Resources",
           "1: the places the run enters load their pictures and sounds as it goes; 0: they load without "
           "them, which is faster, and make them once the run stops"}}},
        {"CFinishMinigameAction",
         {{"Target", "the minigame finished, as if solved (its \"OnFinished\" list runs)"}}},
        {"CFlyToAction",
         {{"Target Object2D", "the object that flies, from where it stands"},
          {"End Position Object2D", "the object at whose place (in the scene) the flight ends"},
          {"Type", "how \"Type Value\" is read: 0 (the default) as a time, 1 as a speed"},
          {"Type Value", "with \"Type\" 0 the flight's seconds (1 by default), with \"Type\" 1 its speed in "
                         "pixels a second; "
                         "a value that gives no time above 0 starts no flight"}}},
        {"CHideAction",
         {{"Target", hidden},
          {"Do fade", "1: they fade out over \"Fade time\"; 0: they vanish at once"},
          {"Fade time", "the seconds of the fade (1 by default)"}}},
        {"CHideDialogAction",
         {{"Dialog", "the dialog closed"},
          {"Is Cancel",
           "1: it closes as cancelled (its \"OnCancel\" list runs); 0: as accepted (\"OnAccept\")"}}},
        {"CInvokeChatAction", {{"Target Chat", "the chat started on the chat panel"}}},
        {"CInvokeCommentAction",
         {{"Comment", "the text key of the remark shown"},
          {"Minor Comment Type",
           "the comment preset of the project that styles the remark (\"Default\" by default)"},
          {"Expert Comment", "the text key shown in place of \"Comment\" at the harder difficulties (1 to "
                             "3); empty: \"Comment\" at "
                             "every difficulty"},
          {"type",
           "the \"Comment Type\" of the `CComment` that shows the remark (\"Minor\" by default; the old "
           "\"DEFAULT\" is read as \"Minor\")"},
          {"Fade out delay", "the seconds the remark stays up before it fades (10 by default)"}}},
        {"CInvokeCutsceneAction",
         {{"Target", "what the step plays: a `CScenario` (with the black bars), a switcher (its switch), a "
                     "`CCutsceneInvoker`, or the `CPanel` of a movie"},
          {"Movie", "the `CPanel` whose movie the step plays (in place of \"Target\" for a movie)"},
          {"Treat as full screen element",
           "1: the movie covers the whole screen, so nothing behind it is drawn"}}},
        {"CPlayerFinishedGameAction",
         {{"Enable CE Content",
           "1: the player's profile opens the collector's edition part (\"SaveCE_\" saves), "
           "which the condition `CCEContentEnabledCondition` then finds open"},
          {"Enable Extras",
           "1: the player's profile opens the extras part (\"SaveExtras_\" saves), which the "
           "condition `CExtrasEnabledCondition` then finds open"}}},
        {"CPlaySoundAction",
         {{"Sound", "the sound script played (below)"},
          {"Pan", "where it sounds, from -1 (left) to 1 (right); 0, the default, the middle"},
          {"Pitch",
           "the speed it plays at: 1 (the default) as recorded, 2 twice as fast and an octave higher"},
          {"Volume", "a factor on the script's volume: 1 (the default) as the script gives, 0 silent"}}},
        {"CSetStateAction",
         {{"Target", "the element whose state is set (a `CActiveElement`)"},
          {"Resize after change", "1: the element takes the size its new state gives; 0: it keeps its size"},
          {"State", "the \"State Name\" of the state set"}}},
        {"CShowAction",
         {{"Target", shown},
          {"Do fade", "1: they fade in over \"Fade time\"; 0: they show at once"},
          {"Fade time", "the seconds of the fade (1 by default)"}}},
        {"CShowDialogAction",
         {{"Dialog", "the dialog shown"},
          {"Awaiting Answer",
           "kept by the engine (a map leaves it out): 1 while a dialog asked from a list of the story waits "
           "for its answer, so that a restart asks it again"}}},
        {"CStartMGAction", {{"Minigame", "the minigame object started (of a map that is loaded)"}}},
        {"CStartTimerAction",
         {{"Target Timer", "the timer started"},
          {"Force Reset Timer", "1 (the default): its countdown starts afresh; 0: only a paused countdown "
                                "goes on where it stopped, and "
                                "any other is left as it is"}}},
        {"CSwitchAction",
         {{"Target", "the switcher whose switch it makes, as a click on it would; or the object of a zoom "
                     "switcher, whose "
                     "zoom it opens"},
          {"Allow Switch On Save",
           "1: a save taken while the switch is under way writes the player at its target, as a switch out "
           "of a cutscene, a minigame or a hidden-object scene is written; 0: at the place being left"}}},
        {"CTriggerAction", {{"Custom action", "the `CCustomAction` whose \"OnTrigger\" list it runs"}}},
        {"CUseItemAction",
         {{"Target", "the item that must be in the hand for the action to run"},
          {"Action",
           "what becomes of the item: 0 (the default) uses one instance up, 1 puts it back into its slot"},
          {"Deactivate Owner",
           "1: the element whose list holds the action takes no more input after the use"}}},
    };
    return meanings;
}

// Builds the whole expected document in three steps: it gathers class names from the demo, the
// guide's game and the guide's text, widens them with their base classes, then writes a section
// for each. The engine's classes must be registered and reflection initialised beforehand, since
// everything is looked up through FindClassByName. The result is compared exactly, so each space
// and line break counts.
std::string FieldsText()
{
    const std::filesystem::path root = SourceRoot();
    std::set<std::string> placed, puzzles;
    // Only the demo fills the set of Puzzles page classes; the guide's game passes null below, so
    // its maps never give a class that mark, whatever their file names.
    AddClassNamesOf(root / "demo" / "Game", placed, &puzzles);
    AddClassNamesOf(root / "tests" / "engine" / "guide_game" / "Game", placed, nullptr);
    // And every class the guide names (in backticks), placed by a map or not: a reader who meets one there
    // looks it up here.
    {
        std::ifstream in(root / "docs" / "making-a-game.md");
        std::stringstream guide;
        guide << in.rdbuf();
        const std::string all = guide.str();
        // The closing backtick must follow the name directly, so `CTimer` matches and `CTimer::X`
        // does not. The guide may put other words starting with C in backticks, which is why a
        // match counts only when the engine knows a class of that name.
        static const std::regex named("`(C[A-Za-z0-9_]+)`");
        for (std::sregex_iterator it(all.begin(), all.end(), named), end; it != end; ++it)
            if (FindClassByName((*it)[1].str()))
                placed.insert((*it)[1].str());
    }
    // Each class with every class it derives from, by the names the engine gives them.
    std::set<std::string> listed;
    // Walks from each class up to the root. If A derives from B and B from C, placing A alone
    // lists all three; the set absorbs bases that several classes share. A name the engine has no
    // class for gives null at once and adds nothing.
    for (const std::string& name : placed)
        for (std::shared_ptr<CClassTypeInfo> cls = FindClassByName(name); cls; cls = cls->GetBaseClass())
            listed.insert(cls->GetName());
    std::string text =
        "# The fields of the classes a game places\n\n"
        "Every class that the demo's maps and project file (`demo/Game`) and the guide's own game\n"
        "(`tests/engine/guide_game/Game`) place, every class the guide names, and every class they derive "
        "from,\n"
        "with the class each derives from (whose fields it has too), its own fields and the kind of value "
        "each takes, its lists, the\n"
        "events it adds and the functions it publishes (a `CCallFunctionAction` calls those listed as "
        "\"Functions\" by their\n"
        "names; a class has its bases' functions too). The actions the guide's own game places, and those "
        "they "
        "derive from,\n"
        "give each field's meaning in a third column. A class marked \"Puzzles page\" is placed by the "
        "demo's Puzzles page (the maps\n"
        "`demo/Game/maps/puzzles_*.zullmap`, one a tab), where it can be seen at work. How fields, lists "
        "and\n"
        "events are written is in [making-a-game.md](making-a-game.md). The test `ClassFieldsDocTest` keeps\n"
        "this list as the engine's classes give it.\n";
    // A std::set hands out its names sorted, so the sections keep the same order from run to run
    // and the text can be compared at all.
    for (const std::string& name : listed) {
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(name);
        if (!cls)
            continue;
        text += "\n## " + name + "\n\n";
        // Null for a class at the root. It is kept for the whole section, because the events and
        // functions further down are checked against it.
        std::shared_ptr<CClassTypeInfo> base = cls->GetBaseClass();
        if (base)
            text += "Derives from `" + base->GetName() + "`.";
        // The space is wanted only after a "Derives from" sentence; a root class on the Puzzles
        // page starts the line with the mark.
        if (puzzles.count(name))
            text += std::string(base ? " " : "") + "Puzzles page.";
        // Ends the line only if one of the two sentences was written, so a class with neither gets
        // no extra blank line under its heading.
        if (base || puzzles.count(name))
            text += "\n";
        std::string fields, lists;
        // Decided once for the class and not for each field, because the table's header and all
        // its rows must have the same number of columns.
        const auto meanings = FieldMeanings().find(name);
        const bool meant = meanings != FieldMeanings().end();
        // Own fields only: inherited ones stand in the base's section, which is sure to be in the
        // list since the bases were added above.
        for (unsigned i = 0; i < cls->GetOwnFieldCount(); ++i) {
            const CClassField& field = *cls->GetOwnField(i);
            // A list is named by its own name, as its members are.
            if (field.GetFlags() & FIELD_EVENT_SLOT) {
                lists += (lists.empty() ? "" : ", ") + ("\"" + field.GetName() + "\"");
                continue;
            }
            // A field X with prefix P is written "P.X", one without a prefix just "X". This full
            // name is also the one its meaning is looked up by.
            const std::string full =
                field.GetPrefix().empty() ? field.GetName() : field.GetPrefix() + "." + field.GetName();
            fields += "| \"" + full + "\" | " + KindOf(field) + " |";
            if (meant) {
                const auto meaning = meanings->second.find(full);
                // A field without a meaning still gets an empty third cell, so that its row
                // matches the three-column header.
                fields += " " + (meaning != meanings->second.end() ? meaning->second : std::string()) + " |";
            }
            fields += "\n";
        }
        // The blank line before the header is needed for Markdown to see a table. A class whose
        // own fields are all lists, or that has none, gets no table.
        if (!fields.empty())
            text += meant ? "\n| field | value | meaning |\n|---|---|---|\n" + fields
                          : "\n| field | value |\n|---|---|\n" + fields;
        if (!lists.empty())
            text += "\nLists: " + lists + ".\n";
        // The events the class adds to those of its base.
        std::string events;
        // An event whose name the base already knows is left out, so it is listed once, at the
        // class highest up that has it.
        for (unsigned i = 0; i < cls->GetTriggerDefCount(); ++i)
            if (std::shared_ptr<CTriggerDef> trigger = cls->GetTriggerDef(i);
                trigger && !(base && base->FindTriggerDef(trigger->GetName())))
                events += (events.empty() ? "" : ", ") + ("\"" + trigger->GetName() + "\"");
        if (!events.empty())
            text += "\nEvents: " + events + ".\n";
        // The functions the class publishes that its base does not: those a call by name can call (no
        // arguments, no result), and the others by their signatures.
        std::string callable, others;
        // Two checks keep inherited functions out: the owner must be this very class, and the base
        // must not know the name. The second also drops a function that the class declares anew
        // under a name its base has, since the base's section already gives it.
        for (unsigned i = 0; i < cls->GetFunctionCount(); ++i) {
            std::shared_ptr<CFunctionDef> function = cls->GetFunction(i);
            if (!function || function->GetOwnerClass() != cls ||
                (base && base->FindFunction(function->GetName())))
                continue;
            // Asks the engine's own lookup for calls by name and does not judge the signature
            // here. The function counts as callable only if the lookup gives back this same
            // object; finding nothing, or another function of that name, puts it among those
            // listed by signature.
            if (FindCallableFunction(*cls, function->GetName()) == function)
                callable += (callable.empty() ? "" : ", ") + ("\"" + function->GetName() + "\"");
            else
                others += (others.empty() ? "" : ", ") + ("`" + SignatureOf(*function) + "`");
        }
        if (!callable.empty())
            text += "\nFunctions: " + callable + ".\n";
        if (!others.empty())
            text += "\nFunctions with arguments or a result, which a call by name does not take: " + others +
                    ".\n";
        // Comes last, so that notes can speak of the fields, lists and events printed above them.
        if (auto note = ClassNotes().find(name); note != ClassNotes().end())
            text += "\n" + note->second;
    }
    return text;
}

// The classes a guide's section is about: those named in backticks at the head of a section (the first
// characters after a heading) or of a paragraph that opens with its title in bold.
std::set<std::string> ClassesWithASection(const std::string& guide)
{
    // Lets only a class name that fills the whole backticked span count, as in the search of
    // FieldsText. Here the names are not checked against the engine; the caller looks its own
    // board names up in the result.
    static const std::regex named("`(C[A-Za-z0-9_]+)`");
    std::set<std::string> found;
    std::istringstream lines(guide);
    std::string line, head;
    bool afterHeading = false;
    // Only the first 160 characters of the collected head are searched. A name whose closing
    // backtick falls beyond them does not count, so a class mentioned in passing later in a
    // paragraph does not pass for one with a section.
    const auto take = [&] {
        const std::string start = head.substr(0, 160);
        for (std::sregex_iterator it(start.begin(), start.end(), named), end; it != end; ++it)
            found.insert((*it)[1].str());
        head.clear();
    };
    while (std::getline(lines, line)) {
        // The heading's own text is not searched; it only marks the next paragraph as one to look
        // at.
        if (line.rfind("#", 0) == 0) {
            afterHeading = true;
            continue;
        }
        // Skips blank lines without clearing afterHeading, so the usual heading, blank line,
        // paragraph still counts as a paragraph under a heading.
        if (line.empty())
            continue;
        if (afterHeading || line.rfind("**", 0) == 0) {
            head = line;
            // The paragraph's head may run over its first lines.
            std::string next;
            // Joins lines until the window is full, the paragraph ends or the text runs out. Two
            // lines of 90 characters give 90 + 1 + 90 = 181, which is enough. The lines read here
            // are used up, the blank one that ends the paragraph included, so the outer loop goes
            // on after them.
            while (head.size() < 160 && std::getline(lines, next) && !next.empty())
                head += " " + next;
            take();
        }
        // From here to the next heading, only paragraphs that open in bold are looked at.
        afterHeading = false;
    }
    return found;
}

// Every board kind of the Puzzles page (a minigame class its maps place) has its section in the guide or on
// the page of the boards: its pictures' names, its input and when it is solved.
TEST(ClassFieldsDocTest, EveryBoardKindOfThePuzzlesPageHasItsSectionInTheGuide)
{
    // Each test registers the classes and starts reflection itself, so it can be run alone. The
    // assertion stops the test there, as every lookup below depends on it.
    RegisterEngineClasses();
    ASSERT_TRUE(InitializeReflection());
    std::set<std::string> placed, puzzles;
    AddClassNamesOf(SourceRoot() / "demo" / "Game", placed, &puzzles);
    std::set<std::string> sections;
    for (const char* page : {"making-a-game.md", "boards.md"}) {
        std::ifstream in(SourceRoot() / "docs" / page);
        std::stringstream text;
        text << in.rdbuf();
        // The two pages are taken together: a section on either is enough. A page that cannot be
        // read adds no names, so its boards are then reported as lacking a section.
        sections.merge(ClassesWithASection(text.str()));
    }
    const std::shared_ptr<CClassTypeInfo> minigame = FindClassByName("CBaseMinigame");
    ASSERT_TRUE(minigame);
    std::set<std::string> boards;
    // The puzzle maps place other objects besides boards; only classes that descend from the
    // minigame base are held to the rule.
    for (const std::string& name : puzzles)
        if (std::shared_ptr<CClassTypeInfo> cls = FindClassByName(name);
            cls && cls->IsKindOfClass(minigame.get()))
            boards.insert(name);
    // Without this, maps that were renamed or moved would leave nothing to check, and the loop
    // below would pass without having tested a board.
    ASSERT_FALSE(boards.empty());
    // EXPECT and not ASSERT, so that one run names every board that lacks a section.
    for (const std::string& board : boards)
        EXPECT_TRUE(sections.count(board)) << board << " has no section in making-a-game.md or boards.md";
}

// Every field of an action the guide's own game places, and of the classes the action derives from, has
// its meaning, and every meaning names a field its class has.
TEST(ClassFieldsDocTest, EveryFieldOfAnActionTheGuidesGamePlacesHasItsMeaning)
{
    RegisterEngineClasses();
    ASSERT_TRUE(InitializeReflection());
    std::set<std::string> placed;
    // Only the guide's own game is read, so an action that just the demo places may go without
    // meanings.
    AddClassNamesOf(SourceRoot() / "tests" / "engine" / "guide_game" / "Game", placed, nullptr);
    const std::shared_ptr<CClassTypeInfo> action = FindClassByName("CActionLogic");
    ASSERT_TRUE(action);
    int actions = 0;
    for (const std::string& name : placed) {
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(name);
        if (!cls || !cls->IsKindOfClass(action.get()))
            continue;
        ++actions;
        // Climbs past CActionLogic up to the root, so plain fields declared above it need a
        // meaning too. A base shared by several actions is visited once for each, and a gap in it
        // is reported as often; "placed as" tells which action led there.
        for (; cls; cls = cls->GetBaseClass()) {
            const auto meanings = FieldMeanings().find(cls->GetName());
            for (unsigned i = 0; i < cls->GetOwnFieldCount(); ++i) {
                const CClassField& field = *cls->GetOwnField(i);
                if (field.GetFlags() & FIELD_EVENT_SLOT)
                    continue;
                // The check against end() has to come first: a class with no entry has no inner
                // map to look in.
                EXPECT_TRUE(meanings != FieldMeanings().end() && meanings->second.count(field.GetName()))
                    << cls->GetName() << " \"" << field.GetName() << "\" (placed as " << name << ")";
            }
        }
    }
    // Guards against an empty pass: if no action were found in the guide's game, the loop above
    // would have checked nothing.
    EXPECT_GT(actions, 0);
    // The other direction: a meaning left behind after its field was renamed or removed fails
    // here. It covers every entry, including those for actions the guide's game does not place.
    for (const auto& [name, meanings] : FieldMeanings()) {
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(name);
        // ASSERT, because the class is used right below; a name the engine does not know ends the
        // test at that entry.
        ASSERT_TRUE(cls) << name;
        for (const auto& [field, meaning] : meanings) {
            bool own = false;
            // Looks at own fields only, so a meaning filed under a derived class for a field of
            // its base is reported.
            for (unsigned i = 0; i < cls->GetOwnFieldCount(); ++i)
                own = own || cls->GetOwnField(i)->GetName() == field;
            EXPECT_TRUE(own) << name << " has no field \"" << field << "\"";
        }
    }
}

// Compares the document with the generated text as a whole, so hand edits to it fail as surely as
// a changed class does. Wording is changed in the texts above, and the document is then replaced
// by the newly written one.
TEST(ClassFieldsDocTest, TheListOfTheClassesAGamePlacesIsTheOneTheEngineGives)
{
    RegisterEngineClasses();
    ASSERT_TRUE(InitializeReflection());
    const std::string expected = FieldsText();
    const std::filesystem::path doc = SourceRoot() / "docs" / "class-fields.md";
    std::ifstream in(doc);
    // A document that is missing or unreadable gives an empty text, which differs from the
    // expected one, so the new list is written in that case too.
    std::stringstream written;
    written << in.rdbuf();
    if (written.str() != expected) {
        // Written beside the test program and not over the document, so a run leaves the docs
        // folder as it was; taking over the new list stays a deliberate step.
        const std::string fresh = GetExecutableDirectory() + "/class-fields.md";
        TovikTest::WriteFile(fresh, expected);
        FAIL() << doc << " is not the list the engine's classes give; the list as it is now is written to "
               << fresh;
    }
}

} // namespace ClassFieldsDocTest
