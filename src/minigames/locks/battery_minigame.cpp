// The battery minigame: the item tag reader, the link's per-frame sum, tints, label and switch, the game's
// link collection and finish, with the binding blocks.
#include "minigames/locks/battery_minigame.h"

#include "core/string_utils.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/field_arrays.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "scenario/scenario.h"
#include "widgets/label_variants.h"

#include <algorithm>

namespace Tovik {

namespace BatteryMinigame {
namespace {

// A part that holds a number: digits after blanks and a sign, or "0x" and a hex digit.
bool ReadTagPart(const std::string& part, int32_t& out)
{
    size_t at = part.find_first_not_of(" \t");
    if (at == std::string::npos)
        return false;
    if (part[at] == '+' || part[at] == '-')
        ++at;
    // Both tests check the index first, so a part that ends right after its sign or after "0x" is
    // answered with false and not read past its end.
    const auto isDigit = [&part](size_t i) { return i < part.size() && part[i] >= '0' && part[i] <= '9'; };
    const auto isHex = [&part](size_t i) {
        return i < part.size() && ((part[i] >= '0' && part[i] <= '9') || (part[i] >= 'a' && part[i] <= 'f') ||
                                   (part[i] >= 'A' && part[i] <= 'F'));
    };
    // The sign is already skipped here, so "-0x1F" counts as hexadecimal. A bare "0x" does not,
    // but its leading 0 passes the digit test below, which leaves the verdict to ParseInt.
    const bool hex = part.compare(at, 2, "0x") == 0 && isHex(at + 2);
    if (!hex && !isDigit(at))
        return false;
    int value = 0;
    // ParseInt gets the whole part, blanks and sign included; the tests above only decide whether
    // it is asked.
    if (!ParseInt(part.c_str(), part.size(), value))
        return false;
    // Written only on success, so the caller's default survives a refused part.
    out = value;
    return true;
}

} // namespace
} // namespace BatteryMinigame

// The defaults go in first and each readable part overwrites only its own. "5:255:51:0" gives the
// value 5 and the tint 1.0, 0.2, 0.0, with alpha left at 1.
void ReadBatteryItemTag(const std::string& tag, int32_t& value, color& tint)
{
    value = 0;
    tint = color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t colon = tag.find(':', start);
        parts.push_back(tag.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        // Splitting stops at the fourth part, so in "1:2:3:4:5" blue is read from "4" and the rest
        // is ignored.
        if (colon == std::string::npos || parts.size() == 4)
            break;
        // After a colon at the very end, start equals the tag's length; substr then yields an
        // empty part and does not throw.
        start = colon + 1;
    }
    if (parts.size() < 4)
        return;
    BatteryMinigame::ReadTagPart(parts[0], value);
    float* channels[] = {&tint.r, &tint.g, &tint.b};
    // One unreadable colour does not spoil the others: "7:x:0:51" leaves red at 1.0 and sets green
    // to 0.0 and blue to 0.2.
    for (int i = 0; i < 3; ++i)
        if (int32_t component = 0; BatteryMinigame::ReadTagPart(parts[i + 1], component))
            *channels[i] = float(component) / 255.0f;
}

// ---- CBatteryLink -------------------------------------------------------------------------------------

CBatteryLink::CBatteryLink() = default;
CBatteryLink::~CBatteryLink() = default;

void CBatteryLink::ItemTagValue(const std::shared_ptr<CItem>& item, int32_t& value, color& tint) const
{
    ReadBatteryItemTag(item ? item->GetTag() : std::string(), value, tint);
}

// The first pass only looks for a changed item; the second adds up all resolved boxes anew, so no
// running total has to be corrected when an item leaves.
void CBatteryLink::Update(float dt)
{
    CPanel::Update(dt);
    std::array<std::shared_ptr<CItemBox>, kBoxCount> boxes;
    bool changed = false;
    for (int i = 0; i < kBoxCount; ++i) {
        boxes[i] = m_ItemBoxes[i].Lock();
        if (!boxes[i])
            continue; // an unset or dangling box counts as unchanged
        // The remembered items start as null, so a link whose boxes have all been empty since the
        // start does no work and leaves its label alone.
        const std::shared_ptr<CItem> seen = m_seenItems[i].lock();
        changed = changed || boxes[i]->GetInsertedItem() != seen;
    }
    if (!changed)
        return;
    // Holds the link alive while its boxes, label and scenario are called below.
    std::shared_ptr<CRttiClass> keep = GetSelf();
    int64_t sum = 0;
    bool anyEmpty = false;
    for (int i = 0; i < kBoxCount; ++i) {
        if (!boxes[i])
            continue;
        const std::shared_ptr<CItem> item = boxes[i]->GetInsertedItem();
        m_seenItems[i] = item;
        int32_t value = 0;
        color tint;
        ItemTagValue(item, value, tint);
        boxes[i]->SetColor(tint);
        sum += value;
        // An empty box adds 0 and blocks the switch; an unset one was skipped above and does not
        // block it.
        anyEmpty = anyEmpty || !item;
    }
    // Four values of the whole int range cannot wrap the sum: it stays at the range's ends.
    const int32_t total = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    // The label is rewritten only when the total differs, so swapping items of equal value leaves
    // its text as it is.
    if (total != m_Sum) {
        m_Sum = total;
        if (std::shared_ptr<CLabel> label = m_Label.Lock())
            label->SetText(std::to_string(m_Sum));
    }
    // With 10 required, items of 2, 3 and 5 beside an empty fourth box reach the sum but leave the
    // link off.
    const bool on = m_Sum == m_RequiredVal && !anyEmpty;
    if (on == m_On)
        return;
    // Stored before the scenario plays, so whatever the scenario sets off already sees the new
    // state.
    m_On = on;
    if (std::shared_ptr<CScenario> scenario = (on ? m_OnScenario : m_OffScenario).Lock())
        scenario->Play();
}

// ---- CBatteryMinigame ---------------------------------------------------------------------------------

CBatteryMinigame::CBatteryMinigame() = default;
CBatteryMinigame::~CBatteryMinigame() = default;

void CBatteryMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if ((map && map->IsEditorMode()) || !IsActive())
        return;
    if (!m_linksCollected) {
        std::vector<std::weak_ptr<CBatteryLink>> found;
        CollectInSubtreeOfClass(GetSelfObject(), found);
        // The game keeps strong references from here on and does not search again, so links added
        // below it later are not judged.
        m_links.clear();
        for (const std::weak_ptr<CBatteryLink>& entry : found)
            if (std::shared_ptr<CBatteryLink> link = entry.lock())
                m_links.push_back(link);
        m_linksCollected = true;
    }
    // Without this return a game with no links would pass the loop below and finish at once.
    if (m_links.empty())
        return;
    for (const std::shared_ptr<CBatteryLink>& link : m_links)
        if (!link->m_On)
            return;
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CBatteryLink, 0)
{
    bind.Field("Required Val", &CBatteryLink::m_RequiredVal);
    BindFieldArray(bind, &CBatteryLink::m_ItemBoxes, "", "Item Box");
    bind.Field("Label", &CBatteryLink::m_Label);
    bind.Field("On Scenario", &CBatteryLink::m_OnScenario);
    bind.Field("Off Scenario", &CBatteryLink::m_OffScenario);
    bind.Field("On", &CBatteryLink::m_On, FIELD_EDITOR_1);
    bind.Field("Sum", &CBatteryLink::m_Sum, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CBatteryMinigame, 0) {}

} // namespace Tovik
