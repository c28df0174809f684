// The owners of second-generation items: widgets that hold at most one item instance and show its widget;
// the hand-over protocol between them, the plain slot, the inventory slot and the pick-up of a scene.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Tovik {

class CItemV2Def;
class CItemV2Instance;
class CItemV2Inventory;
class CItemV2Widget;
class IGfxImage2D;

class CItemV2Owner : public CWidget {
    TOVIK_CLASS(CItemV2Owner, CWidget)
public:
    CItemV2Owner();
    ~CItemV2Owner() override;

    // A tap on the held item's widget: sends the item to the inventory with a flight.
    virtual void OnWidgetClicked(const std::shared_ptr<CItemV2Widget>& widget);
    // The widget at rest: shown, scale (1, 1), the owner's size, the owner's appearance, at (0, 0).
    virtual void PlaceWidget(const std::shared_ptr<CItemV2Widget>& widget);
    virtual void OnInstanceRemoved(const std::shared_ptr<CItemV2Instance>& /*instance*/) {}
    virtual bool CanAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreOccupied,
                           bool ignoreOwner);
    virtual bool CanPut(const std::shared_ptr<CItemV2Instance>& instance);
    // "Active" and visible in the tree.
    virtual bool IsInteractive();
    virtual bool CanPick() { return false; }
    virtual bool CanAcceptDrop(const std::shared_ptr<CItemV2Instance>&) { return false; }
    virtual bool CanBePickedUp() { return false; }
    // Takes a free instance into this free owner; the widget flies here or is placed at once.
    virtual bool Accept(const std::shared_ptr<CItemV2Instance>& instance, bool animate);
    // Moves the held instance to target (swapping with its instance when allowed); false, with the
    // instance left where it was, when the target does not take it.
    virtual bool GiveInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                                const std::shared_ptr<CItemV2Owner>& target, bool animate, bool allowSwap);
    virtual bool Pick() { return false; }
    virtual bool OnInstanceDropped(const std::shared_ptr<CItemV2Instance>&) { return false; }
    // Hands the held instance to the inventory of its map.
    virtual bool SendToInventory(bool animate);
    // "Active" (named apart from the widget's own active state).
    virtual bool IsOwnerActive() const { return m_Active; }
    // In the content of the zoom that is open now, and that content is active.
    virtual bool IsInOpenZoom();
    virtual void SetActive(bool active) { m_Active = active; }
    virtual void Refresh() {}
    virtual std::shared_ptr<CItemV2Instance> GetInstance();
    virtual std::shared_ptr<CItemV2Widget> GetItemWidget();
    virtual std::shared_ptr<CItemV2Def> GetDefinition();
    virtual bool HasInstance();
    virtual int GetAppearanceState() const { return 1; }

    reference_ptr<CItemV2Instance> m_ItemInstance;
    reference_ptr<CItemV2Widget> m_ItemWidget;
    bool m_Active = true;

protected:
    std::shared_ptr<CItemV2Owner> SelfOwner() const;
    // Takes back an instance (and its widget) whose hand-over was refused after it had been let go.
    void RestoreInstance(const std::shared_ptr<CItemV2Instance>& instance,
                         const std::shared_ptr<CItemV2Widget>& widget);
};

// A plain owner in a scene.
class CItemV2Slot : public CItemV2Owner {
    TOVIK_CLASS(CItemV2Slot, CItemV2Owner)
public:
    CItemV2Slot();
    ~CItemV2Slot() override;
};

// One slot of an inventory: its item is dragged and grabbed, not tapped.
class CItemV2InvSlot : public CItemV2Owner {
    TOVIK_CLASS(CItemV2InvSlot, CItemV2Owner)
public:
    CItemV2InvSlot();
    ~CItemV2InvSlot() override;

    void OnWidgetClicked(const std::shared_ptr<CItemV2Widget>&) override {}
    void PlaceWidget(const std::shared_ptr<CItemV2Widget>& widget) override;
    bool CanAcceptDrop(const std::shared_ptr<CItemV2Instance>& instance) override;
    bool Accept(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override;
    // A widget dropped here: taken from its owner (never swapping) or accepted with a flight.
    bool OnInstanceDropped(const std::shared_ptr<CItemV2Instance>& instance) override;
    int GetAppearanceState() const override { return 2; }
    virtual void SetInventory(const std::shared_ptr<CItemV2Inventory>& inventory);

    reference_ptr<CItemV2Inventory> m_Inventory;
};

// Makes instances of one definition in a scene and hands them to the inventory when tapped, until its
// count is used up; may show a picture of its own instead of the item.
class CItemV2Pickup : public CItemV2Owner {
    TOVIK_CLASS(CItemV2Pickup, CItemV2Owner)
public:
    static constexpr float kFadeOutSeconds = 0.5f;

    CItemV2Pickup();
    ~CItemV2Pickup() override;

    bool IsInteractive() override;
    bool CanPick() override { return IsInteractive(); }
    bool CanBePickedUp() override { return CanPick(); }
    // Fires "OnPick" and sends the item to the inventory without a flight.
    bool Pick() override;
    bool SendToInventory(bool animate) override;
    std::shared_ptr<CItemV2Def> GetDefinition() override;
    void Refresh() override { Restock(); }
    // Makes the next instance when empty and the count allows, or fades out once the count is used up.
    virtual void Restock();

    // Entering the scene restocks.
    void Enter() override;
    void LoadGfxResources() override;
    void ReleaseGfxResources() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;

    const std::shared_ptr<IGfxImage2D>& GetPicture() const { return m_picture; }

    std::string m_TextureName;
    reference_ptr<CItemV2Def> m_Definition;
    int32_t m_PickupsCount = 1;
    bool m_ShowItem = false;
    bool m_AutoFadeOut = true;

private:
    // Makes the pick-up's own picture afresh, or none when "Texture Name" is empty.
    void MakePicture();

    std::shared_ptr<IGfxImage2D> m_picture;
};

} // namespace Tovik
