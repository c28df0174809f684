// The check of the ways a back switcher loses: the project's nodes, each map's switchers and the places of
// the game maps, read from the XML files, then each location a minigame or hidden-object node is entered
// from and left back into.
#include "editor/map_ways.h"

#include "core/guid.h"
#include "core/mistake_text.h"
#include "core/xml.h"
#include "platform/log.h"
#include "reflection/type_info.h"

#include <map>
#include <set>

namespace Tovik {

// Merges all SCHEMA children of the object; when a name is written twice, the later value wins.
// Child objects are not entered, so their properties never mix with those of this object. The
// result holds copies and may outlive the element.
std::map<std::string, std::string> PropertiesOf(const IXMLNode& object)
{
    std::map<std::string, std::string> values;
    for (unsigned i = 0; i < object.GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> schema = object.GetChild(i);
        if (!schema || !schema->NameIs("SCHEMA"))
            continue;
        for (unsigned j = 0; j < schema->GetChildCount(); ++j)
            if (std::shared_ptr<IXMLNode> property = schema->GetChild(j);
                property && property->NameIs("PROPERTY"))
                values[property->GetAttribute("NAME")] = property->GetValue();
    }
    return values;
}

// An existing property is changed where it stands, so repeated calls with one name do not pile up
// duplicates.
void SetPropertyOf(IXMLNode& object, const std::string& name, const std::string& value)
{
    std::shared_ptr<IXMLNode> schema = object.FindChild("SCHEMA");
    if (!schema) {
        schema = object.AddChild();
        schema->SetName("SCHEMA");
    }
    for (unsigned j = 0; j < schema->GetChildCount(); ++j)
        if (std::shared_ptr<IXMLNode> property = schema->GetChild(j);
            property && property->NameIs("PROPERTY") && name == property->GetAttribute("NAME")) {
            property->SetValue(value);
            return;
        }
    std::shared_ptr<IXMLNode> property = schema->AddChild();
    property->SetName("PROPERTY");
    property->SetAttribute("NAME", name);
    property->SetValue(value);
}

// The keys of SWayFacts and the targets of the switchers all go through here, which is what lets
// them be compared as plain strings. Callers test for the empty key before they store it, so an
// empty target matches no node and no place.
std::string GuidKeyOf(const std::string& text)
{
    const ZULL_GUID guid = ParseGuidText(text.c_str());
    return guid == GetNullGuid() ? std::string() : FormatGuidText(guid);
}

// A property left out and one written empty look the same here. A caller for whom the difference
// matters has to search the map itself, as ReadObjects does for "Visible".
std::string PropertyValue(const std::map<std::string, std::string>& values, const char* name)
{
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

// The comparison is exact: "True" or "1 " counts as not set, and so does a property that is left
// out.
bool IsPropertySet(const std::map<std::string, std::string>& values, const char* name)
{
    const std::string value = PropertyValue(values, name);
    return value == "1" || value == "true";
}

namespace {

// A node of the project file. Its fileName leads to the map of that node through SWayFacts::maps.
struct SWayNode {
    std::string name;
    std::string className;
    std::string fileName;
    bool forceNoBack = false;
    bool visit =
        false; // a minigame or a hidden-object scene: a place the player goes into and comes back from
};

// A switcher as its file writes it, before any play changes it. The target is a GuidKeyOf key,
// empty when the switcher names no node.
struct SWaySwitcher {
    std::string name;
    std::string className;
    std::string target;
    bool back = false;
    // False when the switcher's own properties hide it or take its input; the state of its parents
    // is not looked at.
    bool interactive = true;
    bool canBackToHO =
        true; // a back switcher with "Can back to HO" 0 keeps its target on a hidden-object visit
};

// The switchers of one file at any depth. The path is kept whole for the warnings, while the file
// is looked up by its leaf name.
struct SWayMap {
    std::string path;
    std::vector<SWaySwitcher> switchers;
};

// What the files hold that the check needs.
struct SWayFacts {
    std::map<std::string, SWayNode> nodes; // by GUID
    // A file read later replaces an earlier one of the same leaf name.
    std::map<std::string, SWayMap> maps;   // by leaf name
    std::set<std::string> places;          // the nodes that the marks of a game map name
};

// The classes the check asks about, found once.
struct SWayClasses {
    std::shared_ptr<CClassTypeInfo> node = FindClassByName("CProject_Hierarchy");
    std::shared_ptr<CClassTypeInfo> miniGame = FindClassByName("CProject_MiniGame");
    std::shared_ptr<CClassTypeInfo> hoGame = FindClassByName("CProject_HOGame");
    std::shared_ptr<CClassTypeInfo> switcher = FindClassByName("CHierarchySwitcher");
    std::shared_ptr<CClassTypeInfo> backSwitcher = FindClassByName("CBackSwitcher");
    std::shared_ptr<CClassTypeInfo> mark = FindClassByName("CGameMapLocation");

    // Has to hold before ReadObjects runs, since that hands these classes to IsKindOf without
    // testing them again.
    bool Ready() const { return node && miniGame && hoGame && switcher && backSwitcher && mark; }
};

// Cuts at the last separator of either kind: "maps/hall\room.xml" gives "room.xml", and a path
// without a separator is returned whole. A node's "Filename" and a file's path need not start at
// the same folder, so only their leaves are compared.
std::string LeafOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Adds the switchers to the map of the file being read, and the nodes and places to the facts that
// all files share. An EDITORONLY object is skipped with everything below it, while an object of an
// unknown class is passed over but its children are still read.
void ReadObjects(const IXMLNode& element, const SWayClasses& classes, SWayMap& map, SWayFacts& facts)
{
    for (unsigned i = 0; i < element.GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = element.GetChild(i);
        if (!child || !child->NameIs("OBJECT") || child->HasAttribute("EDITORONLY"))
            continue;
        if (std::shared_ptr<CClassTypeInfo> cls = FindClassByName(child->GetAttribute("CLASSNAME"))) {
            const std::map<std::string, std::string> values = PropertiesOf(*child);
            const std::string name = child->GetAttribute("NAME");
            if (cls->IsKindOf(classes.node.get())) {
                SWayNode node{name, cls->GetName(), PropertyValue(values, "Filename"),
                              IsPropertySet(values, "Force No Back"),
                              cls->IsKindOf(classes.miniGame.get()) || cls->IsKindOf(classes.hoGame.get())};
                // A node without a GUID is dropped, as no switcher or mark could name it.
                if (std::string key = GuidKeyOf(child->GetAttribute("GUID")); !key.empty())
                    facts.nodes[key] = std::move(node);
            } else if (cls->IsKindOf(classes.switcher.get())) {
                auto noInput = values.find("No Input");
                auto visible = values.find("Visible");
                // Only a written value can hide a switcher: with neither property written it is
                // interactive, with "Visible" 0 or "No Input" 1 it is not. Reading a missing
                // "Visible" through IsPropertySet alone would hide each switcher that leaves it
                // out.
                const bool hidden = (noInput != values.end() && IsPropertySet(values, "No Input")) ||
                                    (visible != values.end() && !IsPropertySet(values, "Visible"));
                // Left out means allowed, so the property has to be present and not set to count.
                const bool noBackToHO =
                    values.count("Can back to HO") && !IsPropertySet(values, "Can back to HO");
                map.switchers.push_back(
                    SWaySwitcher{name, cls->GetName(), GuidKeyOf(PropertyValue(values, "Target")),
                                 cls->IsKindOf(classes.backSwitcher.get()), !hidden, !noBackToHO});
            } else if (cls->IsKindOf(classes.mark.get())) {
                if (std::string place = GuidKeyOf(PropertyValue(values, "Location Reference"));
                    !place.empty())
                    facts.places.insert(place);
            }
        }
        ReadObjects(*child, classes, map, facts);
    }
}

// Counts back switchers and switchers written as hidden too, unlike HasFixedWayTo: it asks whether
// the two maps are linked at all.
bool HasSwitcherTo(const SWayMap& map, const std::string& target)
{
    for (const SWaySwitcher& switcher : map.switchers)
        if (switcher.target == target)
            return true;
    return false;
}

bool HasBackSwitcher(const SWayMap& map)
{
    for (const SWaySwitcher& switcher : map.switchers)
        if (switcher.back)
            return true;
    return false;
}

// A way from the map to the place that no player's visit changes: a switcher other than a back switcher.
bool HasFixedWayTo(const SWayMap& map, const std::string& place)
{
    for (const SWaySwitcher& switcher : map.switchers)
        if (!switcher.back && switcher.interactive && switcher.target == place)
            return true;
    return false;
}

} // namespace

// Works in two steps. All files are read first, because the nodes, the switchers and the marks
// that one warning joins may lie in three different files; only then is each visit paired with
// each node it can be entered from.
int WarnOfWaysLostToBackSwitchers(const std::vector<SGameFileDocument>& files)
{
    const SWayClasses classes;
    if (!classes.Ready())
        return 0;
    SWayFacts facts;
    for (const SGameFileDocument& file : files) {
        if (!file.document)
            continue;
        SWayMap map{file.path, {}};
        ReadObjects(*file.document, classes, map, facts);
        facts.maps[LeafOf(file.path)] = std::move(map);
    }
    // Null for a node without a "Filename" or one whose file was not among those read. The
    // pointers stay valid because facts.maps no longer changes after the reading loop.
    const auto mapOf = [&](const SWayNode& node) -> const SWayMap* {
        auto it = node.fileName.empty() ? facts.maps.end() : facts.maps.find(LeafOf(node.fileName));
        return it == facts.maps.end() ? nullptr : &it->second;
    };
    int warnings = 0;
    for (const auto& [visitKey, visit] : facts.nodes) {
        // "Force No Back" takes a visit out of the check here, as it is the remedy the warning
        // proposes.
        const SWayMap* visitMap = visit.visit && !visit.forceNoBack ? mapOf(visit) : nullptr;
        if (!visitMap)
            continue;
        for (const auto& [fromKey, from] : facts.nodes) {
            const SWayMap* fromMap = fromKey == visitKey ? nullptr : mapOf(from);
            // Entered from here, and left back into here: by the visit's own back switcher, which leads to
            // where the player came from, or by a switcher that names this node.
            if (!fromMap || !HasSwitcherTo(*fromMap, visitKey) ||
                !(HasBackSwitcher(*visitMap) || HasSwitcherTo(*visitMap, fromKey)))
                continue;
            for (const SWaySwitcher& back : fromMap->switchers) {
                // What is left is an interactive back switcher to a marked place with no fixed way
                // beside it. Say the hall's back switcher targets the lobby, a marked place, and
                // another switcher enters a puzzle that has a back switcher: the hall is warned of
                // once. A plain interactive switcher from the hall to the lobby would silence it.
                // "Can back to HO" 0 excuses the switcher for hidden-object visits only, so a
                // minigame entered from the same map still warns.
                if (!back.back || !back.interactive || back.target == visitKey || back.target == fromKey ||
                    !facts.places.count(back.target) || HasFixedWayTo(*fromMap, back.target) ||
                    (visit.className == "CProject_HOGame" && !back.canBackToHO))
                    continue;
                // A mark may name a GUID that no node read carries; the warning then shows the
                // GUID in place of a name.
                auto place = facts.nodes.find(back.target);
                const std::string placeName = place == facts.nodes.end() ? back.target : place->second.name;
                TOVIK_LOG(nullptr, LOG_WARNING, "WarnOfWaysLostToBackSwitchers", "%s",
                          FormatMistake(
                              {fromMap->path, back.name, back.className, "Target"},
                              "this back switcher is the only way from '" + from.name + "' to '" + placeName +
                                  "', a place of the game map; a back switcher leads to the node the player "
                                  "came from, so after a visit to '" +
                                  visit.name + "' (" + visit.className +
                                  "), entered from here, it leads into '" + visit.name +
                                  "' again and the game map marks '" + placeName +
                                  "' locked; give the node '" + visit.name +
                                  "' \"Force No Back\" 1, or lead to '" + placeName +
                                  "' by a CLocationSwitcher (a back switcher with \"Can back to HO\" 0 "
                                  "keeps its target when the player comes back from a hidden-object scene)",
                              GuideSection::kGameMap)
                              .c_str());
                ++warnings;
            }
        }
    }
    return warnings;
}

} // namespace Tovik
