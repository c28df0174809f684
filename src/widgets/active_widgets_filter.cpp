// The active-widgets filter: the layered allow and deny rules the hit test and the gesture set ask, the
// list of widgets in use (dragged or grabbed) that no hit test may pick, and the widgets kept open.
#include "widgets/active_widgets_filter.h"

#include "reflection/type_info.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Tovik {

namespace {

// Answers which widgets may take input from a list of rule layers sorted by key, where the last
// entry, the one with the highest key, decides alone. Adding a rule creates its layer, while the
// clear calls for one key just empty its lists; IsAllowed later pops such spent layers off the
// top, so a query can change what the gesture filter and the debug name see. Rules hold widgets by
// guid, and the used and kept-open lists hold weak pointers, so the filter keeps no widget alive.
// The order of this table must follow the layer keys, which index it.
const char* const kLayerNames[] = {"EVIDENCE",    "MINIGAME",  "HO_PUNISH", "INV_ITEM",
                                   "UNKNOWN",     "MATCHMANY", "CUTSCENE",  "CURSOR_ANIMATION",
                                   "SUDDEN_ZOOM", "MAPSWITCH", "TUTORIAL",  "INGAMEDIALOG"};

template <class T> bool Contains(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Gesture rules do not count here, so a layer that holds nothing else is spent and loses them when
// IsAllowed pops it.
bool HasClassRules(const CActiveWidgetsFilter::SEntry& entry)
{
    return !entry.deniedClasses.empty() || !entry.allowedClasses.empty() || !entry.allowedWidgets.empty();
}

} // namespace

const char* GetFilterLayerName(int key)
{
    // Keys such as -1 or 12 fall outside the twelve names and read the same as key 4.
    if (key < 0 || key >= int(std::size(kLayerNames)))
        return "UNKNOWN";
    return kLayerNames[key];
}

CActiveWidgetsFilter::CActiveWidgetsFilter() = default;
CActiveWidgetsFilter::~CActiveWidgetsFilter() = default;

// The pointer leads into m_Entries and goes stale as soon as a layer is added, sorted or popped.
CActiveWidgetsFilter::SEntry* CActiveWidgetsFilter::Find(int key)
{
    for (SEntry& entry : m_Entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

CActiveWidgetsFilter::SEntry& CActiveWidgetsFilter::Obtain(int key)
{
    if (SEntry* entry = Find(key))
        return *entry;
    SEntry fresh;
    fresh.key = key;
    m_Entries.push_back(std::move(fresh));
    // Equal keys cannot occur (one entry per key), so a stable sort only has to place the new one.
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
                     [](const SEntry& a, const SEntry& b) { return a.key < b.key; });
    // The entry is looked up again because the sort may have moved it: adding key 3 to 1 and 6
    // gives 1, 6, 3 and then 1, 3, 6.
    return *Find(key);
}

void CActiveWidgetsFilter::ClearAllowedWidgets(int key)
{
    if (SEntry* entry = Find(key))
        entry->allowedWidgets.clear();
}

void CActiveWidgetsFilter::AddAllowedWidget(const std::shared_ptr<CWidget>& widget, int key)
{
    // Tested before Obtain, which would otherwise create a layer for nothing.
    if (!widget)
        return;
    Obtain(key).allowedWidgets.push_back(*widget->GetGuid());
}

void CActiveWidgetsFilter::ClearDeniedClasses(int key)
{
    if (SEntry* entry = Find(key))
        entry->deniedClasses.clear();
}

void CActiveWidgetsFilter::AddDeniedClass(const std::string& className, int key)
{
    Obtain(key).deniedClasses.push_back(className);
}

void CActiveWidgetsFilter::ClearAllowedClasses(int key)
{
    if (SEntry* entry = Find(key))
        entry->allowedClasses.clear();
}

// Empties the layer but leaves it in the list. While it is on top it still answers for gestures
// and the filter name, until IsAllowed pops it.
void CActiveWidgetsFilter::ClearEntry(int key)
{
    SEntry* entry = Find(key);
    if (!entry)
        return;
    entry->deniedClasses.clear();
    entry->allowedClasses.clear();
    entry->allowedWidgets.clear();
    entry->allowedGestures.clear();
    entry->gestureExemptWidgets.clear();
}

void CActiveWidgetsFilter::AddAllowedClass(const std::string& className, int key)
{
    Obtain(key).allowedClasses.push_back(className);
}

void CActiveWidgetsFilter::ClearAllowedGestures(int key)
{
    if (SEntry* entry = Find(key))
        entry->allowedGestures.clear();
}

void CActiveWidgetsFilter::SetAllowedGestures(const std::set<int>& gestures, int key)
{
    // Replaces the whole set, unlike the calls that add one rule at a time. An empty set means no
    // narrowing.
    Obtain(key).allowedGestures = gestures;
}

void CActiveWidgetsFilter::ClearGestureExemptWidgets(int key)
{
    if (SEntry* entry = Find(key))
        entry->gestureExemptWidgets.clear();
}

void CActiveWidgetsFilter::AddGestureExemptWidget(const std::shared_ptr<CWidget>& widget, int key)
{
    if (!widget)
        return;
    Obtain(key).gestureExemptWidgets.push_back(*widget->GetGuid());
}

// The order of the tests is the order of precedence: use, the disabled switch, the allowed
// widgets, the kept-open widgets and last the classes.
bool CActiveWidgetsFilter::IsAllowed(const std::shared_ptr<CWidget>& widget)
{
    if (!widget)
        return false;
    // Comes before the disabled test, so a dragged or grabbed widget is refused even while the
    // filter is off.
    for (const std::weak_ptr<CWidget>& used : m_UsedWidgets)
        if (used.lock() == widget)
            return false;
    if (m_Disabled)
        return true;
    // Layers on top that no longer hold class or widget rules are spent: the layer below decides again.
    while (!m_Entries.empty() && !HasClassRules(m_Entries.back()))
        m_Entries.pop_back();
    if (m_Entries.empty())
        return true;
    const SEntry& top = m_Entries.back();
    if (Contains(top.allowedWidgets, *widget->GetGuid()))
        return true;
    // Being kept open helps only against the layers whose keys were given; another layer on top
    // may still refuse the widget.
    if (m_KeptOpenKeys.count(top.key) && IsKeptOpen(widget))
        return true;
    // The nearest class of the chain that a rule names decides.
    for (auto cls = widget->GetClass(); cls; cls = cls->GetBaseClass()) {
        const std::string& name = cls->GetName();
        // Allowing is tested before denying, so a class named in both lists passes. With CWidget
        // denied and CButton allowed, a button passes at CButton before the walk gets to CWidget.
        if (Contains(top.allowedClasses, name))
            return true;
        if (Contains(top.deniedClasses, name))
            return false;
    }
    // A class no rule names is let through, so allowed classes matter only where a denied class
    // would otherwise catch the widget.
    return true;
}

// The used widgets and the disabled switch are not rules and stay as they are.
void CActiveWidgetsFilter::ClearAll()
{
    m_Entries.clear();
    ClearKeptOpen();
}

void CActiveWidgetsFilter::SetKeptOpen(const std::vector<std::shared_ptr<CWidget>>& widgets,
                                       const std::set<int>& keys)
{
    m_KeptOpen.assign(widgets.begin(), widgets.end());
    // Null pointers in the given list count as expired too and are removed here.
    std::erase_if(m_KeptOpen, [](const std::weak_ptr<CWidget>& kept) { return kept.expired(); });
    m_KeptOpenKeys = keys;
}

void CActiveWidgetsFilter::ClearKeptOpen()
{
    m_KeptOpen.clear();
    m_KeptOpenKeys.clear();
}

bool CActiveWidgetsFilter::IsKeptOpen(const std::shared_ptr<CWidget>& widget) const
{
    // Without this test a null widget would match an entry whose widget is gone, since both
    // compare as null.
    if (!widget)
        return false;
    for (const std::weak_ptr<CWidget>& kept : m_KeptOpen)
        if (kept.lock() == widget)
            return true;
    return false;
}

std::string CActiveWidgetsFilter::GetCurrentFilterName()
{
    if (m_Entries.empty())
        return "NO FILTER";
    return GetFilterLayerName(m_Entries.back().key);
}

void CActiveWidgetsFilter::SetDisabled(bool disabled)
{
    m_Disabled = disabled;
}

void CActiveWidgetsFilter::AddUsedWidget(const std::shared_ptr<CWidget>& widget)
{
    m_UsedWidgets.push_back(widget);
}

void CActiveWidgetsFilter::RemoveUsedWidget(const std::shared_ptr<CWidget>& widget)
{
    if (!widget)
        return;
    // Removes all entries of the widget, so one call undoes repeated adds.
    std::erase_if(m_UsedWidgets, [&](const std::weak_ptr<CWidget>& used) { return used.lock() == widget; });
}

// Works on the top layer as it stands and does not pop spent ones.
void CActiveWidgetsFilter::FilterExpectedGestures(const std::shared_ptr<CWidget>& widget,
                                                  std::set<int>& gestures)
{
    if (m_Entries.empty())
        return;
    const SEntry& top = m_Entries.back();
    if (widget && Contains(top.gestureExemptWidgets, *widget->GetGuid()))
        return;
    if (top.allowedGestures.empty())
        return;
    // Takes gestures away but adds none: {1, 2, 3} under an allowed {2} becomes {2}.
    std::erase_if(gestures, [&](int id) { return top.allowedGestures.count(id) == 0; });
}

std::vector<std::string> CActiveWidgetsFilter::GetDebugLines() const
{
    std::vector<std::string> lines;
    lines.push_back(std::string("Input filter: ") +
                    (m_Entries.empty() ? "NO FILTER" : GetFilterLayerName(m_Entries.back().key)));
    for (const std::weak_ptr<CWidget>& used : m_UsedWidgets) {
        auto widget = used.lock();
        // Entries of destroyed widgets are listed too, which shows a use that was not removed.
        lines.push_back("Input filter used widget: " +
                        (widget ? widget->GetName() : std::string("empty ptr")));
    }
    return lines;
}

} // namespace Tovik
