// The active-widgets filter: layered rules (denied and allowed classes, allowed widgets, allowed gestures)
// that decide which widgets hit tests may pick and which gestures they may get, plus the widgets in use and
// the widgets some layers keep open whatever they deny.
#pragma once

#include "core/guid.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CWidget;

// Layer keys of the filter entries; the highest key present decides.
enum EActiveWidgetsFilterLayer : int {
    FILTER_EVIDENCE = 0,
    FILTER_MINIGAME = 1,
    FILTER_HO_PUNISH = 2,
    FILTER_INV_ITEM = 3,
    FILTER_UNKNOWN = 4,
    FILTER_MATCHMANY = 5,
    FILTER_CUTSCENE = 6,
    FILTER_CURSOR_ANIMATION = 7,
    FILTER_SUDDEN_ZOOM = 8,
    FILTER_MAPSWITCH = 9,
    FILTER_TUTORIAL = 10,
    FILTER_INGAMEDIALOG = 11,
};

// The debug name of a layer key ("UNKNOWN" outside the table).
const char* GetFilterLayerName(int key);

class IActiveWidgetsFilter {
public:
    virtual ~IActiveWidgetsFilter() = default;
    virtual void ClearAllowedWidgets(int key) = 0;
    virtual void AddAllowedWidget(const std::shared_ptr<CWidget>& widget, int key) = 0;
    virtual void ClearDeniedClasses(int key) = 0;
    virtual void AddDeniedClass(const std::string& className, int key) = 0;
    virtual void ClearAllowedClasses(int key) = 0;
    virtual void ClearEntry(int key) = 0;
    virtual void AddAllowedClass(const std::string& className, int key) = 0;
    virtual void ClearAllowedGestures(int key) = 0;
    virtual void SetAllowedGestures(const std::set<int>& gestures, int key) = 0;
    virtual void ClearGestureExemptWidgets(int key) = 0;
    virtual void AddGestureExemptWidget(const std::shared_ptr<CWidget>& widget, int key) = 0;
    virtual bool IsAllowed(const std::shared_ptr<CWidget>& widget) = 0;
    virtual void ClearAll() = 0;
    virtual std::string GetCurrentFilterName() = 0;
    virtual void SetDisabled(bool disabled) = 0;
    virtual void AddUsedWidget(const std::shared_ptr<CWidget>& widget) = 0;
    virtual void RemoveUsedWidget(const std::shared_ptr<CWidget>& widget) = 0;
};

class CActiveWidgetsFilter : public IActiveWidgetsFilter {
public:
    // One layer of rules.
    struct SEntry {
        int key = 0;
        std::vector<std::string> deniedClasses;
        std::vector<ZULL_GUID> allowedWidgets;
        std::vector<std::string> allowedClasses;
        std::set<int> allowedGestures;
        std::vector<ZULL_GUID> gestureExemptWidgets;
    };

    CActiveWidgetsFilter();
    ~CActiveWidgetsFilter() override;

    void ClearAllowedWidgets(int key) override;
    void AddAllowedWidget(const std::shared_ptr<CWidget>& widget, int key) override;
    void ClearDeniedClasses(int key) override;
    void AddDeniedClass(const std::string& className, int key) override;
    void ClearAllowedClasses(int key) override;
    void ClearEntry(int key) override;
    void AddAllowedClass(const std::string& className, int key) override;
    void ClearAllowedGestures(int key) override;
    void SetAllowedGestures(const std::set<int>& gestures, int key) override;
    void ClearGestureExemptWidgets(int key) override;
    void AddGestureExemptWidget(const std::shared_ptr<CWidget>& widget, int key) override;
    bool IsAllowed(const std::shared_ptr<CWidget>& widget) override;
    void ClearAll() override;
    std::string GetCurrentFilterName() override;
    void SetDisabled(bool disabled) override;
    void AddUsedWidget(const std::shared_ptr<CWidget>& widget) override;
    void RemoveUsedWidget(const std::shared_ptr<CWidget>& widget) override;
    // Narrows the gesture set of a widget (which may be empty) by the top layer's allowed gestures.
    virtual void FilterExpectedGestures(const std::shared_ptr<CWidget>& widget, std::set<int>& gestures);

    // Widgets that the layers of the given keys never refuse, whatever those layers deny (the way out of a
    // running minigame: its narrowing of input never shuts out the HUD's buttons nor the way back). Kept
    // apart from the layers' own rules, so a layer cleared and rebuilt keeps them; replaces the widgets
    // kept open before. ClearAll forgets them as well.
    void SetKeptOpen(const std::vector<std::shared_ptr<CWidget>>& widgets, const std::set<int>& keys);
    void ClearKeptOpen();
    // The widget is one of those kept open (whichever layer is on top).
    bool IsKeptOpen(const std::shared_ptr<CWidget>& widget) const;

    // The debug text lines: the current filter name, then one line per used widget.
    std::vector<std::string> GetDebugLines() const;

    const std::vector<SEntry>& GetEntries() const { return m_Entries; }
    bool IsDisabled() const { return m_Disabled; }

private:
    SEntry* Find(int key);
    // The entry of the key, created (and the list re-sorted) when missing.
    SEntry& Obtain(int key);

    std::vector<SEntry> m_Entries;
    bool m_Disabled = false;
    std::vector<std::weak_ptr<CWidget>> m_UsedWidgets;
    std::vector<std::weak_ptr<CWidget>> m_KeptOpen;
    std::set<int> m_KeptOpenKeys;
};

} // namespace Tovik
