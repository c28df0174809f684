// The second-generation item model's definitions and instances: a CItemV2Def names an item, limits its
// copies and carries its looks; each CItemV2Instance is one live copy, a child of its definition. Also the
// process-wide dragged and used item, and the destruction of an instance.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <string_view>

namespace Tovik {

class CItemV2Appearance;
class CItemV2Instance;
class CItemV2Inventory;
class CItemV2Owner;
class CItemV2SimpleAppearance;
class CItemV2Widget;

class CItemV2Def : public CHierarchyObject {
    TOVIK_CLASS(CItemV2Def, CHierarchyObject)
public:
    // The name of the list of appearance presets.
    static const char* const kAppearancesList;
    // The name of every simple appearance the definition makes on demand.
    static const char* const kMadeAppearanceName;

    CItemV2Def();
    ~CItemV2Def() override;

    virtual std::string_view GetItemName() const { return m_ItemName; }
    // A new bound instance under this definition; empty once "Max Instances" are made or on failure.
    virtual std::shared_ptr<CItemV2Instance> CreateInstance();
    // "Default Appearance", made from "Default Texture Name" on first need and kept.
    virtual std::shared_ptr<CItemV2Appearance> GetDefaultAppearance();
    // The appearance of the first preset of that state, else the default one.
    virtual std::shared_ptr<CItemV2Appearance> GetAppearance(int state);
    // The bare instance object, a child of this definition named "__ItemV2Instance".
    virtual std::shared_ptr<CItemV2Instance> CreateInstanceObject();

    int32_t GetCreatedInstances() const { return m_CreatedInstances; }

    std::string m_ItemName;
    int32_t m_MaxInstances = 0;
    std::string m_DefaultTextureName;
    reference_ptr<CItemV2Appearance> m_DefaultAppearance;
    int32_t m_CreatedInstances = 0;

private:
    // A hidden simple appearance of that texture under this definition, centred and taking no input.
    std::shared_ptr<CItemV2SimpleAppearance> MakeSimpleAppearance(const std::string& texture);
};

class CItemV2Instance : public CHierarchyObject {
    TOVIK_CLASS(CItemV2Instance, CHierarchyObject)
public:
    static const char* const kObjectName;
    static const char* const kWidgetName;

    CItemV2Instance();
    ~CItemV2Instance() override;

    // Binds the instance to its definition once; false for no definition or when already bound.
    virtual bool Initialize(const std::shared_ptr<CItemV2Def>& definition);
    // The two object hooks no item class answers.
    virtual bool AttachObject(const std::shared_ptr<CHierarchyObject>&) { return false; }
    virtual bool DetachObject(const std::shared_ptr<CHierarchyObject>&) { return false; }
    // "IsAlive": bound to its definition (named apart from the object's own alive state).
    virtual bool IsItemAlive() const { return m_IsAlive; }
    virtual std::shared_ptr<CItemV2Def> GetDefinition();
    // The owner that holds the instance ("Item Owner").
    virtual std::shared_ptr<CItemV2Owner> GetItemOwner();
    virtual std::string GetItemName();
    virtual bool CanBePicked() { return true; }
    virtual void SetItemOwner(const std::shared_ptr<CItemV2Owner>& owner);
    // The first item inventory of the instance's map, or empty.
    virtual std::shared_ptr<CItemV2Inventory> GetInventory();
    virtual void MarkAsUsed();
    // Empties the used item, whichever instance it held.
    virtual void ClearUsed();

    // The widget, made as "__ItemV2Widget" under the instance when create is set and there is none.
    std::shared_ptr<CItemV2Widget> GetWidget(bool create);

    reference_ptr<CItemV2Def> m_Definition;
    reference_ptr<CItemV2Widget> m_Widget;
    reference_ptr<CItemV2Owner> m_ItemOwner;
    bool m_IsAlive = false;
};

// The dragged item when it resolves, else the used item (possibly empty).
std::shared_ptr<CItemV2Instance> GetCurrentItemInstance();
// The process-wide dragged item; the item widget sets it while its item is dragged or grabbed.
void SetDraggedItemInstance(const std::shared_ptr<CItemV2Instance>& instance);
std::shared_ptr<CItemV2Instance> GetDraggedItemInstance();
std::shared_ptr<CItemV2Instance> GetUsedItemInstance();
// Clears the dragged and used item when they hold it, releases it from its owner, queues its widget for
// deletion and deletes the instance at once. An empty pointer does nothing.
void DestroyItemInstance(const std::shared_ptr<CItemV2Instance>& instance);
// Deletes the object during the project's next update (at once when no project runs the map).
void DeleteItemObjectLater(const std::shared_ptr<CHierarchyObject>& object);

} // namespace Tovik
