// Editor tools over reflected objects: drop-down lists of the values a field offers, the schema selection
// (several objects seen as one schema) and the property selection (one property of every selected object).
#pragma once

#include "reflection/property.h"
#include "reflection/rtti_class.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// A list of choices in which one index addresses an item's name, its text and, for numeric items,
// its number. Which number getter may be used depends on the Add method that filled the list.
class IDropDownList {
public:
    virtual ~IDropDownList() = default;
    virtual unsigned GetCount() const = 0;
    virtual std::string GetName(unsigned index) const = 0;
    // The index of the property's value among the items; 0 when it is not there.
    virtual unsigned FindIndex(const std::shared_ptr<IProperty>& property) const = 0;
    virtual int GetInt(unsigned index) const = 0;
    virtual std::string GetText(unsigned index) const = 0;
    // Valid for items added with AddDouble, as GetInt is for those added with AddInt.
    virtual double GetDouble(unsigned index) const = 0;
    virtual void AddDouble(double value, const std::string& name) = 0;
    virtual void AddString(const std::string& value, const std::string& name) = 0;
    virtual void AddInt(int value, const std::string& name) = 0;
    virtual void Clear() = 0;
    virtual int GetType() const = 0;
};

// Stores items as parallel vectors. The type code is fixed at construction and steers FindIndex;
// the Add methods do not compare it with what they are given, so the caller has to fill the list
// with the matching one.
class CDropDownList final : public IDropDownList {
public:
    explicit CDropDownList(int typeCode) : m_type(typeCode) {}
    // Counts the names because all three Add methods store one; the number vectors may be empty.
    unsigned GetCount() const override { return unsigned(m_names.size()); }
    std::string GetName(unsigned index) const override { return m_names[index]; }
    unsigned FindIndex(const std::shared_ptr<IProperty>& property) const override;
    // The index is not checked here or in the other getters and must be below GetCount. For a
    // number it must also lie within the matching vector: a list of three strings has a count of 3
    // but no valid index for GetInt.
    int GetInt(unsigned index) const override { return m_ints[index]; }
    std::string GetText(unsigned index) const override { return m_texts[index]; }
    double GetDouble(unsigned index) const override { return m_doubles[index]; }
    void AddDouble(double value, const std::string& name) override;
    void AddString(const std::string& value, const std::string& name) override;
    void AddInt(int value, const std::string& name) override;
    void Clear() override;
    int GetType() const override { return m_type; }

private:
    // Display names, one for each item whatever its kind.
    std::vector<std::string> m_names;
    // Filled by AddInt alone.
    std::vector<int> m_ints;
    // The values as text, one for each item, which is what FindIndex searches in a string list.
    std::vector<std::string> m_texts;
    // Filled by AddDouble alone.
    std::vector<double> m_doubles;
    int m_type;
};

// A new empty list of values of the type code (5 to 11); empty for any other code.
std::shared_ptr<IDropDownList> MakeDropDownList(int typeCode);
// "..." and then the named class and its subclasses, depth first (classes kept out of editor lists are
// passed over, their subclasses are not).
void FillClassDropDown(const std::shared_ptr<IDropDownList>& list, const std::string& baseClassName);

// One property of every selected object: reads from the first, writes to all.
class CPropertySelection final : public IProperty {
public:
    // The first member added becomes the one that answers reads, so the order of calls matters.
    // The member must not be null, because First and ForEach use it without a test.
    void AddMember(const std::shared_ptr<IProperty>& member) { m_members.push_back(member); }
    void RemoveMembersOf(const CRttiClass* object);
    // Remembers the class that declares the first member's field.
    void BindDeclaringClass();
    // Null when no class was bound or when the bound class no longer exists.
    std::shared_ptr<CClassTypeInfo> GetDeclaringClass() const { return m_class.lock(); }

    // The members belong to different objects, so there is no single owner to return; ask a member
    // obtained from GetSubProperty instead.
    std::shared_ptr<CRttiClass> GetObject() const override { return nullptr; }
    // The sub-properties are the members, one for each object that contributed, and not the parts
    // of a structured value.
    unsigned GetSubPropertyCount() const override { return unsigned(m_members.size()); }
    std::shared_ptr<IProperty> GetSubProperty(unsigned index) const override;
    const std::string& GetName() const override;
    int GetKind() const override;
    const std::string& GetGroup() const override;
    const std::string& GetPrefix() const override;
    const std::string& GetClassName() const override;
    const std::string& GetDescription() const override;
    const std::string& GetFullName() const override;

    // The out-parameter getters leave their argument untouched when there are no members, so the
    // caller should initialise it first. The As methods return a fallback value instead.
    void GetColor(color& out) const override;
    void GetQuaternion(quaternion& out) const override;
    void GetVec3(vec3& out) const override;
    void GetVec2(vec2& out) const override;
    void GetGuid(ZULL_GUID& out) const override;
    void GetString(std::string& out) const override;
    void GetDouble(double& out) const override;
    void GetFloat(float& out) const override;
    void GetInt(int& out) const override;
    void GetBool(bool& out) const override;
    // The typed setters hand the same value to the members one after another, in the order they
    // were added. This class does not follow them with NotifyChanged, which is a separate call.
    void SetColor(const color& v) override;
    void SetQuaternion(const quaternion& v) override;
    void SetVec3(const vec3& v) override;
    void SetVec2(const vec2& v) override;
    void SetGuid(const ZULL_GUID& v) override;
    void SetString(const std::string& v) override;
    void SetString(const char* v) override;
    void SetDouble(double v) override;
    void SetFloat(float v) override;
    void SetInt(int v) override;
    void SetBool(bool v) override;
    bool SetVariant(const std::shared_ptr<IVariant>& value) override;

    // Editing through a selection covers element text alone. The GUID and raw value forms, and the
    // calls that insert, erase, move or resize elements, return false and change nothing.
    bool GetElementGuid(int, ZULL_GUID&) const override { return false; }
    bool GetElementValue(int, void*, int) const override { return false; }
    bool GetElementText(int index, std::string& out) const override;
    bool SetElementGuid(int, const ZULL_GUID&) override { return false; }
    bool SetElementValue(int, const void*, int) override { return false; }
    bool SetElementText(int index, const std::string& text) override;
    bool InsertElementGuid(int, const ZULL_GUID&) override { return false; }
    bool InsertElementValue(int, const void*, int) override { return false; }
    bool InsertDefaultElement(int) override { return false; }
    bool EraseElement(int) override { return false; }
    bool MoveElementDown(int) override { return false; }
    bool MoveElementUp(int) override { return false; }
    bool ResizeElements(unsigned) override { return false; }
    bool PopBackElement() override { return false; }

    bool IsFileName() const override;
    bool IsFont() const override;
    bool IsTextKey() const override;
    bool HasFlags(uint32_t mask) const override;
    bool IsVector() const override;
    uint32_t GetFlags() const override;
    int GetTypeCode() const override;
    std::shared_ptr<CClassField> GetField() const override;
    std::shared_ptr<IVariant> GetValueCopy() const override;
    void NotifyChanged() override;
    // The count of the first member; other members may hold a different number of elements.
    int GetElementCount() const override;
    bool SetText(const std::string& text) override;

    int AsInt() const override;
    float AsFloat() const override;
    double AsDouble() const override;
    bool AsBool() const override;
    std::string AsString() const override;
    const ZULL_GUID& AsGuid() const override;
    vec2 AsVec2() const override;
    vec3 AsVec3() const override;
    quaternion AsQuaternion() const override;
    color AsColor() const override;

    bool HasFlag1() const override;
    bool HasMixedValues() const override;
    bool HasValueList() const override;
    std::shared_ptr<IDropDownList> GetDropDownList() override;
    void SelectListEntry(int index) override;
    uint8_t GetCharParam() const override;
    float GetStep() const override;
    float GetDisplayScale() const override;
    const std::string& GetFileFilter() const override;
    bool IsDefault() const override;
    const std::string& GetExtraText() const override;
    bool CanReference(const std::shared_ptr<CTypeInfo>& type) const override;
    std::shared_ptr<CTypeInfo> GetReferencedType() const override;

private:
    // A borrowed pointer, null when there are no members. It stays valid as long as m_members
    // holds that property, so it should not be kept across RemoveMembersOf.
    IProperty* First() const { return m_members.empty() ? nullptr : m_members.front().get(); }
    // The callback must not add or remove members of this selection, since that would invalidate
    // the iterators of the running loop.
    template <class Fn> void ForEach(Fn fn)
    {
        for (auto& m : m_members)
            fn(*m);
    }

    // Shared ownership keeps the properties alive while they are selected. The order is that of
    // AddMember, and the front one speaks for the rest.
    std::vector<std::shared_ptr<IProperty>> m_members;
    // Weak, so that a selection does not keep a class alive. PruneProperties uses it to decide
    // whether the property is still shared.
    std::weak_ptr<CClassTypeInfo> m_class;
};

// Several objects seen as one schema: the properties they share and the functions and events of their
// nearest common class.
class ISchemaSelection : public ISchema {
public:
    virtual unsigned GetObjectCount() const = 0;
    virtual std::shared_ptr<CRttiClass> GetObject(unsigned index) const = 0;
    virtual void AddObject(const std::shared_ptr<CRttiClass>& object) = 0;
    virtual void RemoveObject(const std::shared_ptr<CRttiClass>& object) = 0;
    virtual void Clear() = 0;
    virtual std::shared_ptr<IProperty> GetProperty(unsigned index) const = 0;
    virtual std::shared_ptr<IProperty> FindProperty(std::string_view name, std::string_view prefix) const = 0;
};

// Three pieces of state have to agree: the objects, their nearest common class and the properties
// declared by that class or its bases. AddObject, RemoveObject and Clear bring them into line, in
// the order objects, class, properties where the class has to be computed again.
class CSchemaSelection final : public ISchemaSelection {
public:
    // Several objects have no single identity, so the null GUID stands for them; the pointer
    // itself is not null.
    const ZULL_GUID* GetGuid() const override { return &GetNullGuid(); }
    unsigned GetPropertyCount() const override { return unsigned(m_properties.size()); }
    // The index is not checked, here or in GetProperty, and must be below GetPropertyCount.
    int GetPropertyKind(unsigned index) const override { return m_properties[index]->GetKind(); }
    std::shared_ptr<IProperty> GetProperty(unsigned index) const override { return m_properties[index]; }
    std::shared_ptr<IProperty> FindProperty(std::string_view name, std::string_view prefix) const override;

    const std::string& GetName() const override;
    const std::string& GetClassName() const override;
    unsigned GetFunctionCount() const override;
    std::shared_ptr<CFunctionDef> GetFunction(unsigned index) const override;
    std::shared_ptr<CFunctionDef> FindFunction(std::string_view name) const override;
    std::shared_ptr<CFunctionDef> FindFunction(std::string_view name,
                                               const std::shared_ptr<CFunctionType>& type) const override;
    unsigned GetTriggerDefCount() const override;
    std::shared_ptr<CTriggerDef> GetTriggerDef(unsigned index) const override;
    bool ListFunctionsOfType(const std::shared_ptr<CFunctionType>& type,
                             std::vector<std::string>& names) const override;
    bool ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& def,
                                    std::vector<std::string>& names) const override;
    bool ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& def,
                                 std::vector<std::string>& names) const override;
    // Returns a reference to the cached pointer, so what it refers to changes with the selection.
    // A caller that needs the class beyond the next AddObject, RemoveObject or Clear should copy
    // the pointer.
    const std::shared_ptr<CClassTypeInfo>& GetClass() const override { return m_common; }
    bool HasPropertyGroup(std::string_view group) const override;
    unsigned GetTriggerCount() const { return 0; }

    // Includes objects that have since been destroyed but whose entries have not been dropped yet.
    unsigned GetObjectCount() const override { return unsigned(m_objects.size()); }
    // Null for an object that no longer exists, so a loop over GetObjectCount has to test each
    // result. The index itself is not checked.
    std::shared_ptr<CRttiClass> GetObject(unsigned index) const override { return m_objects[index].lock(); }
    void AddObject(const std::shared_ptr<CRttiClass>& object) override;
    void RemoveObject(const std::shared_ptr<CRttiClass>& object) override;
    void Clear() override;

private:
    // Fills m_common when it is empty and otherwise returns it as it is. To force a new search,
    // reset m_common first.
    std::shared_ptr<CClassTypeInfo> ComputeCommonClass();
    void PruneProperties();
    // Drops expired entries; the first live object, or empty.
    std::shared_ptr<CRttiClass> FirstLive() const;

    // Empty when nothing is selected or when the objects share no class; the queries about
    // functions and groups test for that.
    std::shared_ptr<CClassTypeInfo> m_common;
    // Weak, so selecting an object does not prolong its life. Mutable because FirstLive drops
    // expired entries from const methods.
    mutable std::vector<std::weak_ptr<CRttiClass>> m_objects;
    // Shared because GetProperty and FindProperty hand the selections out. One that a caller still
    // holds after it was dropped from here stays valid, but objects added later no longer join it.
    std::vector<std::shared_ptr<CPropertySelection>> m_properties;
};

std::shared_ptr<ISchemaSelection> MakeSchemaSelection();

} // namespace Tovik
