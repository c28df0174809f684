// The XML form of reflected objects: PROPERTY elements for the fields that differ from their defaults and a
// TRIGGERS element for the event instances, written into and read from the caller's element.
#include "reflection/serialize_xml.h"

#include "core/xml.h"
#include "reflection/class_field.h"
#include "reflection/rtti_class.h"
#include "reflection/trigger.h"

namespace Tovik {

namespace {
XmlGroupChooserFn g_groupChooser = nullptr;
} // namespace

void SetXmlGroupChooser(XmlGroupChooserFn chooser)
{
    g_groupChooser = chooser;
}

std::string ReadMultiValue(const std::shared_ptr<IXMLNode>& node)
{
    std::string fallback;
    // Both lists grow together, so one index names a group and its text. That lets the chooser's
    // answer, an index into the names, pick the text directly.
    std::vector<std::string> groups, texts;
    for (unsigned i = 0; node && i < node->GetChildCount(); ++i) {
        auto child = node->GetChild(i);
        if (!child || !child->NameIs("VALUE"))
            continue;
        std::string group = child->GetAttribute("GROUP");
        if (group.empty()) {
            fallback = child->GetValue();
        } else {
            groups.push_back(std::move(group));
            texts.emplace_back(child->GetValue());
        }
    }
    // The pointers borrow from the strings in groups, so they are gathered only once that list has
    // stopped growing. A later push_back could move the strings and leave them dangling.
    std::vector<const char*> names;
    for (auto& g : groups)
        names.push_back(g.c_str());
    // With two groups, an answer of 1 picks the second text, while -1 or 2 gives the fallback,
    // which is empty if no VALUE child lacks a group.
    int chosen = g_groupChooser && !names.empty() ? g_groupChooser(names) : -1;
    if (chosen < 0 || size_t(chosen) >= texts.size())
        return fallback;
    return texts[size_t(chosen)];
}

// This answer finds no field and leaves the bool as the caller set it, so LoadPropertyText goes on
// to LoadUnknownProperty.
std::shared_ptr<CClassField> CRttiClass::FindLegacyProperty(const std::string&, const std::string&, bool&)
{
    return nullptr;
}

// False marks the property as not taken, which makes LoadXml add the field to its unread list.
bool CRttiClass::LoadUnknownProperty(const std::string&, const std::string&, const std::string&)
{
    return false;
}

void CRttiClass::SavePropertyXml(const std::shared_ptr<IXMLNode>& node, const CClassField& field)
{
    uint32_t flags = field.GetFlags();
    if (flags & (FIELD_SKIP_XML_WRITE | FIELD_NOT_SAVED_XML))
        return;
    // A field left out here keeps whatever value the loading object already holds, so
    // FIELD_ALWAYS_SAVE is tested first to write a field even at its default.
    if (!(flags & FIELD_ALWAYS_SAVE) && GetClass()->IsFieldDefault(field, this))
        return;
    std::string text;
    field.ToString(this, text);
    auto child = node->AddChild();
    child->SetName("PROPERTY");
    child->SetAttribute("NAME", field.GetFullName());
    child->SetValue(text);
}

void CRttiClass::SavePropertiesXml(const std::shared_ptr<IXMLNode>& node,
                                   const std::shared_ptr<CClassTypeInfo>& cls)
{
    if (!node || !cls)
        return;
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i)
        SavePropertyXml(node, *cls->GetField(i));
}

bool CRttiClass::SaveXml(const std::shared_ptr<IXMLNode>& node)
{
    if (!node)
        return false;
    SavePropertiesXml(node, GetClass());
    SaveEventsXml(node);
    return true;
}

// Uses the same test that starts the list in SaveEventsXml, so it is true exactly when that method
// would write a TRIGGERS element.
bool CRttiClass::HasEventsToSave() const
{
    for (CTrigger* t = m_triggers.get(); t; t = t->GetNext().get())
        if (t->GetConnectionCount() != 0)
            return true;
    return false;
}

void CRttiClass::SaveEventsXml(const std::shared_ptr<IXMLNode>& node)
{
    // From the newest instance that has a connection, every older one is taken.
    std::vector<CTrigger*> taken;
    // With connection counts 0, 2, 0 from newest to oldest, the first instance is skipped and the
    // other two are taken, the last one despite having no connection.
    for (CTrigger* t = m_triggers.get(); t; t = t->GetNext().get()) {
        if (taken.empty() && t->GetConnectionCount() == 0)
            continue;
        taken.push_back(t);
    }
    if (taken.empty())
        return;
    auto triggers = node->AddChild();
    triggers->SetName("TRIGGERS");
    // Walking backwards writes the oldest instance first, since the list itself starts at the
    // newest.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        (*it)->SaveXml(triggers->AddChild());
}

bool CRttiClass::LoadPropertyXml(const std::shared_ptr<CClassTypeInfo>& cls,
                                 const std::shared_ptr<IXMLNode>& node, const GuidRemapMap& map)
{
    std::string full = node->GetAttribute("NAME");
    // The split is at the last dot: "a.b.c" gives group "a.b" and name "c", "c" gives an empty
    // group, and "a." has no name and is refused.
    size_t dot = full.rfind('.');
    std::string group = dot == std::string::npos ? std::string() : full.substr(0, dot);
    std::string name = dot == std::string::npos ? full : full.substr(dot + 1);
    if (name.empty())
        return false;
    std::string multi = node->GetAttribute("MULTIVALUED");
    std::string text =
        (!multi.empty() && multi[0] == '1') ? ReadMultiValue(node) : std::string(node->GetValue());
    return LoadPropertyText(cls, group, name, text, map);
}

bool CRttiClass::LoadPropertyText(const std::shared_ptr<CClassTypeInfo>& cls, const std::string& group,
                                  const std::string& name, const std::string& text, const GuidRemapMap& map)
{
    if (name.empty())
        return false;
    uint32_t scope = GetGuidScope();
    const uint32_t skipRead = FIELD_SKIP_XML_READ | FIELD_NOT_BINARY;
    // True means that the name is known, not that the value changed: a field whose flags forbid
    // reading is passed over and still not reported as unread.
    if (auto field = cls->FindFieldByName(name, group)) {
        if (!(field->GetFlags() & skipRead))
            field->FromStringRemap(this, text, scope, map);
        return true;
    }
    bool whole = false;
    auto legacy = FindLegacyProperty(name, group, whole);
    if (legacy && legacy->GetOwnerClass() == cls) {
        if (legacy->GetFlags() & skipRead)
            return true;
        // A vector gets the text as one more element unless the lookup set whole. PushBackText
        // takes no map, so the remap follows as a step of its own.
        if (!legacy->IsVector() || whole) {
            legacy->FromStringRemap(this, text, scope, map);
        } else {
            legacy->PushBackText(this, text, scope);
            legacy->RemapGuids(this, map);
        }
        return true;
    }
    return LoadUnknownProperty(name, group, text);
}

void CRttiClass::LoadEventsXml(const std::shared_ptr<IXMLNode>& node, const GuidRemapMap&,
                               std::vector<std::string>* unread)
{
    uint32_t scope = GetGuidScope();
    std::string name;
    for (unsigned i = 0; i < node->GetChildCount(); ++i) {
        auto child = node->GetChild(i);
        // A child whose name can't be read is skipped without an entry in unread.
        if (!CTrigger::ReadNameXml(child, name))
            continue;
        if (auto trigger = AcquireTrigger(std::string_view(name)))
            trigger->LoadXml(child, scope);
        else if (unread)
            unread->push_back("event \"" + name + "\"");
    }
}

bool CRttiClass::LoadXml(const std::shared_ptr<IXMLNode>& node, const GuidRemapMap& map,
                         std::vector<std::string>* unread)
{
    if (!node)
        return false;
    auto cls = GetClass();
    // Children are handled in document order, so a later PROPERTY of the same name is applied
    // after an earlier one. Entries in unread don't make the load fail; only a null node does.
    for (unsigned i = 0; i < node->GetChildCount(); ++i) {
        auto child = node->GetChild(i);
        if (!child)
            continue;
        if (child->NameIs("PROPERTY")) {
            if (!LoadPropertyXml(cls, child, map) && unread)
                unread->push_back("field \"" + std::string(child->GetAttribute("NAME")) + "\"");
        } else if (child->NameIs("TRIGGERS")) {
            LoadEventsXml(child, map, unread);
        }
    }
    return true;
}

} // namespace Tovik
