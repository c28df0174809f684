// The checks of the items of a whole game: the items nothing gives (the items of every XML file of the game,
// the objects that give one into the bar, the hand or a place, and the uses and conditions that wait for
// one, then each wait whose item no object gives), and the stand-ins a box's "Item Removed" list gives that
// the box's own good pattern fits.
#include "editor/map_items.h"

#include "core/mistake_text.h"
#include "core/xml.h"
#include "game/items/item_box.h"
#include "platform/log.h"
#include "reflection/type_info.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Tovik {

namespace {

// A field of a class whose value names an item.
struct SItemField {
    const char* className;
    const char* field;
};

// Every way an item enters the bar, the hand or a place: an action that gives it (wherever its list lies:
// an element's use, a box's lists, a chat's answer, the end of a minigame or a hidden-object round), an
// action that puts it into a box, the picture of it lying in a place, a box or a slot of the bar that holds
// it as the map is written.
constexpr SItemField kGivers[] = {
    {"CAddItemAction", "Target"},  {"CInsertItemToBox", "Item"}, {"CItemObject", "Item reference"},
    {"CItemBox", "Inserted item"}, {"CInventorySlot", "Item"},
};

// A use or a condition that waits for its item, and where it waits for it.
struct SItemWait {
    const char* className;
    const char* field;
    const char* waiter; // its kind and its verb: "use waits for"
    const char* where;  // where it waits for the item: "in the hand"
};

constexpr const char* kUseWaits = "use waits for";
constexpr const char* kConditionAsks = "condition asks for";
constexpr SItemWait kWaits[] = {
    {"CUseItemAction", "Target", kUseWaits, "in the hand"},
    {"CItemPickedCondition", "Item", kConditionAsks, "in the hand"},
    {"CItemInInvCondition", "Item", kConditionAsks, "in the bar or the hand"},
    {"CItemUsedUpCondition", "Item", kConditionAsks, "used up"},
    {"CItemIsCompletedCondition", "Target", kConditionAsks, "whole"},
    {"CItemInBoxCondition", "Item", kConditionAsks, "in its box"},
};

struct SItemWaitFacts {
    std::string file;
    std::string name;
    std::string className;
    std::string owner; // the element of the place the wait belongs to; empty when there is none
    const SItemWait* wait = nullptr;
    std::string item; // the GUID key of the item waited for
};

struct SItemFacts {
    std::shared_ptr<CClassTypeInfo> itemClass = FindClassByName("CItem");
    std::shared_ptr<CClassTypeInfo> placedClass = FindClassByName("CHierarchyObject2D");
    std::vector<std::shared_ptr<CClassTypeInfo>> givers, waits;
    std::map<std::string, std::string> items; // GUID key: the item's name
    std::set<std::string> given;              // the GUID keys of the items something gives
    std::vector<SItemWaitFacts> waiting;

    SItemFacts()
    {
        for (const SItemField& giver : kGivers)
            givers.push_back(FindClassByName(giver.className));
        for (const SItemWait& wait : kWaits)
            waits.push_back(FindClassByName(wait.className));
    }
    bool Ready() const { return itemClass && placedClass; }
};

// Reads the objects below element; owner is the nearest element of a place they lie in.
void ReadItemObjects(const IXMLNode& element, const std::string& file, const std::string& owner,
                     SItemFacts& facts)
{
    for (unsigned i = 0; i < element.GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = element.GetChild(i);
        if (!child || !child->NameIs("OBJECT") || child->HasAttribute("EDITORONLY"))
            continue;
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(child->GetAttribute("CLASSNAME"));
        const std::string name = child->GetAttribute("NAME");
        if (cls) {
            const std::map<std::string, std::string> values = PropertiesOf(*child);
            if (cls->IsKindOf(facts.itemClass.get())) {
                const std::string key = GuidKeyOf(child->GetAttribute("GUID"));
                if (!key.empty()) {
                    facts.items[key] = name;
                    // A map may put its item into the bar or the hand as it is written.
                    const std::string state = PropertyValue(values, "Object state");
                    if (state == "1" || state == "2")
                        facts.given.insert(key);
                }
            }
            for (size_t g = 0; g < facts.givers.size(); ++g)
                if (facts.givers[g] && cls->IsKindOf(facts.givers[g].get()))
                    if (std::string item = GuidKeyOf(PropertyValue(values, kGivers[g].field)); !item.empty())
                        facts.given.insert(item);
            // A reversed condition holds while the item is not there, which needs no giver.
            for (size_t w = 0; w < facts.waits.size(); ++w)
                if (facts.waits[w] && cls->IsKindOf(facts.waits[w].get()) &&
                    !IsPropertySet(values, "Reverse") && !IsPropertySet(values, "Is bad Item condition"))
                    if (std::string item = GuidKeyOf(PropertyValue(values, kWaits[w].field)); !item.empty())
                        facts.waiting.push_back({file, name, cls->GetName(), owner, &kWaits[w], item});
        }
        const bool placed = cls && cls->IsKindOf(facts.placedClass.get());
        ReadItemObjects(*child, file, placed ? name : owner, facts);
    }
}

} // namespace

int WarnOfItemsNothingGives(const std::vector<SGameFileDocument>& files)
{
    SItemFacts facts;
    if (!facts.Ready())
        return 0;
    for (const SGameFileDocument& file : files)
        if (file.document)
            ReadItemObjects(*file.document, file.path, std::string(), facts);
    int warnings = 0;
    for (const SItemWaitFacts& wait : facts.waiting) {
        auto item = facts.items.find(wait.item);
        // An item of no file is the reference checks' to tell of.
        if (item == facts.items.end() || facts.given.count(wait.item))
            continue;
        // "this use of 'BowPost' waits for the item 'CarriedLantern' in the hand".
        const std::string waiter(wait.wait->waiter);
        const size_t space = waiter.find(' ');
        const std::string what = "this " + waiter.substr(0, space) +
                                 (wait.owner.empty() ? std::string() : " of '" + wait.owner + "'") +
                                 waiter.substr(space) + " the item '" + item->second + "' " +
                                 wait.wait->where;
        TOVIK_LOG(nullptr, LOG_WARNING, "WarnOfItemsNothingGives", "%s",
                  FormatMistake({wait.file, wait.name, wait.className, wait.wait->field},
                                what +
                                    ", which nothing of the game gives: no CAddItemAction or "
                                    "CInsertItemToBox names it, no CItemObject shows it in a place, and no "
                                    "item box or slot of the bar holds it, so the player never gets it and "
                                    "the story cannot go on past it; give it by a CAddItemAction (the "
                                    "stand-in of an item taken out of a box is given by the box's \"Item "
                                    "Removed\" list)",
                                GuideSection::kElementStates)
                      .c_str());
        ++warnings;
    }
    return warnings;
}

} // namespace Tovik

namespace Tovik {

namespace {

// A box's list that gives an item, and the item it gives.
struct SStandInGift {
    std::string file;
    std::string box;
    std::string pattern;
    std::string list;
    std::string item; // the GUID key of the item given
};

struct SStandInFacts {
    std::shared_ptr<CClassTypeInfo> itemClass = FindClassByName("CItem");
    std::shared_ptr<CClassTypeInfo> boxClass = FindClassByName("CItemBox");
    std::shared_ptr<CClassTypeInfo> giveClass = FindClassByName("CAddItemAction");
    std::map<std::string, std::string> items; // GUID key: the item's name
    std::vector<SStandInGift> gifts;
    bool Ready() const { return itemClass && boxClass && giveClass; }
};

bool IsKindOfClass(const IXMLNode& element, const std::shared_ptr<CClassTypeInfo>& base)
{
    std::shared_ptr<CClassTypeInfo> cls = FindClassByName(element.GetAttribute("CLASSNAME"));
    return cls && cls->IsKindOf(base.get());
}

// The items the CAddItemActions below the list give, nested action lists too.
void ReadListGifts(const IXMLNode& element, const SStandInGift& list, SStandInFacts& facts)
{
    for (unsigned i = 0; i < element.GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = element.GetChild(i);
        if (!child || !child->NameIs("OBJECT") || child->HasAttribute("EDITORONLY"))
            continue;
        if (IsKindOfClass(*child, facts.giveClass))
            if (std::string item = GuidKeyOf(PropertyValue(PropertiesOf(*child), "Target")); !item.empty()) {
                facts.gifts.push_back(list);
                facts.gifts.back().item = std::move(item);
            }
        ReadListGifts(*child, list, facts);
    }
}

void ReadStandIns(const IXMLNode& element, const std::string& file, SStandInFacts& facts)
{
    for (unsigned i = 0; i < element.GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = element.GetChild(i);
        if (!child || !child->NameIs("OBJECT") || child->HasAttribute("EDITORONLY"))
            continue;
        if (IsKindOfClass(*child, facts.itemClass))
            if (const std::string key = GuidKeyOf(child->GetAttribute("GUID")); !key.empty())
                facts.items[key] = child->GetAttribute("NAME");
        if (IsKindOfClass(*child, facts.boxClass)) {
            const std::string pattern = PropertyValue(PropertiesOf(*child), "Good Item Pattern Name");
            for (unsigned j = 0; !pattern.empty() && j < child->GetChildCount(); ++j) {
                std::shared_ptr<IXMLNode> list = child->GetChild(j);
                const std::string name = list && list->NameIs("OBJECT") ? list->GetAttribute("NAME") : "";
                if (name == "Item Removed" || name == "Good Item Removed")
                    ReadListGifts(*list, {file, child->GetAttribute("NAME"), pattern, name, ""}, facts);
            }
        }
        ReadStandIns(*child, file, facts);
    }
}

} // namespace

int WarnOfStandInsTheBoxTakesBack(const std::vector<SGameFileDocument>& files)
{
    SStandInFacts facts;
    if (!facts.Ready())
        return 0;
    for (const SGameFileDocument& file : files)
        if (file.document)
            ReadStandIns(*file.document, file.path, facts);
    int warnings = 0;
    for (const SStandInGift& gift : facts.gifts) {
        auto item = facts.items.find(gift.item);
        if (item == facts.items.end() || !CItemBox::MatchesNamePattern(gift.pattern, item->second))
            continue;
        TOVIK_LOG(
            nullptr, LOG_WARNING, "WarnOfStandInsTheBoxTakesBack", "%s",
            FormatMistake({gift.file, gift.box, "CItemBox", "Good Item Pattern Name"},
                          "the pattern \"" + gift.pattern + "\" fits '" + item->second +
                              "', the stand-in its \"" + gift.list +
                              "\" list gives into the bar, so the box takes the stand-in back as its good "
                              "item, and the next time it is emptied it gives no stand-in (the story may "
                              "not go on past it); name the stand-in so that the pattern does not fit it",
                          GuideSection::kElementStates)
                .c_str());
        ++warnings;
    }
    return warnings;
}

} // namespace Tovik
