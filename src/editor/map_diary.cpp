// The check of the diary tabs whose page turn can never run: the tabs, the arrows that turn them and the
// scenarios with the tabs their switch actions turn, read from every XML file of the game, then each tab
// an arrow turns against the scenario it names.
#include "editor/map_diary.h"

#include "core/xml.h"
#include "game/diary/diary.h"
#include "game/diary/diary_objectives.h"
#include "platform/log.h"
#include "reflection/type_info.h"

#include <map>
#include <set>
#include <string>

namespace Tovik {

namespace {

struct SDiaryTabFacts {
    std::string file;
    std::string name;
    std::string className;
    std::string scenario; // the GUID key of its "Switch page scenario"
};

struct SDiaryScenario {
    std::string name;
    std::set<std::string> turnedTabs; // the tabs its CSwitchDiaryPageAction objects name
};

struct SDiaryFacts {
    std::shared_ptr<CClassTypeInfo> tabClass = FindClassByName("CDiaryTab");
    std::shared_ptr<CClassTypeInfo> arrowClass = FindClassByName("CChangeDiaryPageAction");
    std::shared_ptr<CClassTypeInfo> switchClass = FindClassByName("CSwitchDiaryPageAction");
    std::shared_ptr<CClassTypeInfo> scenarioClass = FindClassByName("CScenario");
    std::map<std::string, SDiaryTabFacts> tabs;      // by GUID key, in key order
    std::map<std::string, std::string> arrows;       // tab key: the first arrow's name
    std::map<std::string, SDiaryScenario> scenarios; // by GUID key

    bool Ready() const { return tabClass && arrowClass && switchClass && scenarioClass; }
};

// Reads the objects below element; scenarios are the keys of the scenarios the element lies in.
void ReadDiaryObjects(const IXMLNode& element, const std::string& file, std::vector<std::string>& scenarios,
                      SDiaryFacts& facts)
{
    for (unsigned i = 0; i < element.GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = element.GetChild(i);
        if (!child || !child->NameIs("OBJECT") || child->HasAttribute("EDITORONLY"))
            continue;
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(child->GetAttribute("CLASSNAME"));
        bool inScenario = false;
        if (cls) {
            const std::map<std::string, std::string> values = PropertiesOf(*child);
            const std::string key = GuidKeyOf(child->GetAttribute("GUID"));
            if (cls->IsKindOf(facts.tabClass.get()) && !key.empty()) {
                facts.tabs[key] = {file, child->GetAttribute("NAME"), cls->GetName(),
                                   GuidKeyOf(PropertyValue(values, "Switch page scenario"))};
            } else if (cls->IsKindOf(facts.arrowClass.get())) {
                if (std::string tab = GuidKeyOf(PropertyValue(values, "Diary tab")); !tab.empty())
                    facts.arrows.emplace(tab, child->GetAttribute("NAME"));
            } else if (cls->IsKindOf(facts.switchClass.get())) {
                if (std::string tab = GuidKeyOf(PropertyValue(values, "Diary tab")); !tab.empty())
                    for (const std::string& scenario : scenarios)
                        facts.scenarios[scenario].turnedTabs.insert(tab);
            } else if (cls->IsKindOf(facts.scenarioClass.get()) && !key.empty()) {
                facts.scenarios[key].name = child->GetAttribute("NAME");
                scenarios.push_back(key);
                inScenario = true;
            }
        }
        ReadDiaryObjects(*child, file, scenarios, facts);
        if (inScenario)
            scenarios.pop_back();
    }
}

} // namespace

int WarnOfDiaryTabsThatTurnNoPage(const std::vector<SGameFileDocument>& files)
{
    SDiaryFacts facts;
    if (!facts.Ready())
        return 0;
    for (const SGameFileDocument& file : files)
        if (file.document) {
            std::vector<std::string> scenarios;
            ReadDiaryObjects(*file.document, file.path, scenarios, facts);
        }
    int warnings = 0;
    for (const auto& [key, tab] : facts.tabs) {
        auto arrow = facts.arrows.find(key);
        if (arrow == facts.arrows.end())
            continue;
        std::string scenarioName;
        if (!tab.scenario.empty()) {
            auto scenario = facts.scenarios.find(tab.scenario);
            // A scenario of no file is the reference checks' to tell of.
            if (scenario == facts.scenarios.end() || scenario->second.name.empty() ||
                scenario->second.turnedTabs.count(key))
                continue;
            scenarioName = scenario->second.name;
        }
        TOVIK_LOG(nullptr, LOG_WARNING, "WarnOfDiaryTabsThatTurnNoPage", "%s",
                  DiaryTabTurnsNoPageMistake(tab.file, tab.name, tab.className, arrow->second, scenarioName)
                      .c_str());
        ++warnings;
    }
    return warnings;
}

} // namespace Tovik
