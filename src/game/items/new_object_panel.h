// CNewObjectPanel: the window that presents newly found items (picture, name, fade-in and its sound) until
// the player drops them into the inventory bar, and that remembers the items not yet dropped across a save
// ("Uncollected"), collecting them without a flight at its next activation after a load.
#pragma once

#include "core/math_types.h"
#include "game/items/item.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CScenario;

// What the new-object window asks of the inventory bar beyond IItemInventory: the flight of an accepted
// item out of the window into its slot. The inventory installed by SetItemInventory implements it too; while
// it does not, an accepted item is collected without a flight.
class IItemWindowFlights {
public:
    virtual ~IItemWindowFlights() = default;
    // windowPoint: the world position of the window's item slot ((512, 384) without one).
    virtual void StartPanelFlight(const std::shared_ptr<CItem>& item, const vec2& windowPoint,
                                  const SItemPickInfo& info) = 0;
};

class CNewObjectPanel : public CPanel, public IItemPresenter {
    TOVIK_CLASS(CNewObjectPanel, CPanel)
public:
    // The layer of the widgets input filter on which a shown window keeps slot widgets from input, and the
    // cursor layer of the item area.
    static constexpr int kInputFilterLayer = 4;
    static constexpr int kCursorLayer = 15;
    // The class the filter keeps from input while the window shows.
    static constexpr const char* kBlockedClass = "CSlotBase";
    static constexpr const char* kOpeningSound = "Item_Finding_Window_Opening";
    static constexpr const char* kClosingSound = "Item_Finding_Window_Closing";

    struct SWaitingItem {
        std::weak_ptr<CItem> item;
        SItemPickInfo info;
    };

    CNewObjectPanel();
    ~CNewObjectPanel() override;

    // While items wait (but never during a finish pass whose reason has bit 4 and not bit 1, as a map
    // switch's has), else the panel's answer.
    bool IsInFlight(float& remaining) const override;
    // Never at rest while items wait (it is in flight then): the panel's answer otherwise.
    bool IsAtRest() const override { return m_waiting.empty() && CPanel::IsAtRest(); }
    // The panel's finishing; then, when items wait, the window drops them and turns transparent and hidden.
    void FinishFlight() override;
    // "Uncollected" followed by one digit 0 to 7 in older files.
    std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                    bool& wholeValue) override;
    // The panel's activation; a shown window keeps slot widgets from input; after a load the remembered
    // items go into the inventory at once.
    void Enter() override;
    // Attaching lists the window's two sounds with the project's mechanics sounds.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // The panel's post-load; outside the editor the next activation collects "Uncollected", and the items
    // under the item slot wait in the window.
    void PostLoad() override;

    // Shows the item (false, nothing changed, when refused).
    bool Present(const std::shared_ptr<CItem>& item, const SItemPickInfo& info) override;
    // Sends every waiting item the inventory accepts into the bar and closes the window.
    virtual void DropToInventory();
    // The "Hand" cursor over the item area while items wait; leaving it withdraws the cursor.
    virtual void OnEnterItemArea();
    virtual void OnLeaveItemArea();

    // "Item slot" as a panel, empty otherwise.
    std::shared_ptr<CPanel> GetItemSlot();
    // The font of "Item name label"; false without the label.
    bool GetNameLabelFont(std::string& fontName);

    const std::vector<SWaitingItem>& GetWaitingItems() const { return m_waiting; }
    bool IsShown() const { return m_shown; }
    bool CollectsOnActivation() const { return m_collectOnActivation; }

    reference_ptr<CHierarchyObject2D> m_ItemSlot;
    bool m_AllowMultipleObjects = true;
    reference_ptr<CLabel> m_ItemNameLabel;
    reference_ptr<CScenario> m_FadeInScenario;
    reference_ptr<CScenario> m_FadeOutScenario;
    std::vector<reference_ptr<CItem>> m_Uncollected;

private:
    bool IsWaiting(const CItem& item) const;
    void RemoveUncollected(const CItem& item);
    // The window's own test: items wait, outside a map switch's finish pass.
    bool IsBusy() const;

    std::vector<SWaitingItem> m_waiting;
    bool m_shown = false;
    bool m_collectOnActivation = false;
};

} // namespace Tovik
