// What a loaded map holds that the engine would otherwise take without a word: field values that are not
// values of their kind, and references and connections that reach no object, or an object of a class that
// cannot take them. The XML loader checks the texts; the post-load pass of either form checks the links,
// against the objects loaded so far (in the game, where the other maps may not be loaded yet, a link that
// reaches nothing is not warned of) or against the objects of every map of the game (the pack tool).
#include "hierarchy/hierarchy.h"

#include "core/mistake_text.h"
#include "core/string_utils.h"
#include "core/xml.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/unresolved_references.h"
#include "platform/log.h"
#include "platform/thread.h"
#include "reflection/caller.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/function_def.h"
#include "reflection/reference_ptr.h"
#include "reflection/trigger.h"

#include <unordered_map>

namespace Tovik {

namespace {

bool IsBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The readers of values take whatever number a text begins with and give 0 for none; a map's field is
// written well when its whole text is the value: `count` numbers joined by ':', each in the form the
// readers take, with blanks around it; `integer` asks for whole decimal numbers.
bool IsNumbersText(const std::string& text, int count, bool integer)
{
    const char* cursor = text.c_str();
    for (int i = 0; i < count; ++i) {
        while (IsBlankByte(*cursor))
            ++cursor;
        const char* end = cursor;
        if (integer) {
            end += (*end == '-' || *end == '+');
            const char* digits = end;
            while (*end >= '0' && *end <= '9')
                ++end;
            if (end == digits)
                return false;
        } else {
            text_detail::ReadDouble(cursor, &end, nullptr);
            if (end == cursor)
                return false;
        }
        cursor = end;
        while (IsBlankByte(*cursor))
            ++cursor;
        if (i + 1 < count) {
            if (*cursor != ':')
                return false;
            ++cursor;
        }
    }
    return *cursor == '\0';
}

// "0", "1", "true" or "false" in any letter case.
bool IsBoolText(const std::string& text)
{
    return text == "0" || text == "1" || CompareNoCase(text.c_str(), "true") == 0 ||
           CompareNoCase(text.c_str(), "false") == 0;
}

// What a value of the field's kind looks like, for a message; nullptr when the text is one (or the kind
// has no checked text form).
const char* ValueMistake(const CClassField& field, const std::string& text)
{
    switch (field.GetTypeCode()) {
    case TYPE_BOOL:
        return IsBoolText(text) ? nullptr : "is neither 0 nor 1";
    case TYPE_BYTE:
    case TYPE_INT16:
    case TYPE_UINT16:
    case TYPE_INT32:
    case TYPE_UINT32:
        return IsNumbersText(text, 1, true) ? nullptr : "is no whole number";
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
        return IsNumbersText(text, 1, false) ? nullptr : "is no number";
    case TYPE_VEC2:
        return IsNumbersText(text, 2, false) ? nullptr : "is not two numbers joined by ':' (as 12:30)";
    case TYPE_VEC3:
        return IsNumbersText(text, 3, false) ? nullptr : "is not three numbers joined by ':' (as 1:2:3)";
    case TYPE_COLOR:
        return IsNumbersText(text, 4, false) ? nullptr : "is not four numbers joined by ':' (as 1:1:1:1)";
    case TYPE_REFERENCE:
        return text.empty() || IsNumbersText(text, 11, true) ? nullptr
                                                             : "is no GUID (eleven numbers joined by ':')";
    default:
        return nullptr;
    }
}

// The reference fields of a class, found once a class for a pass.
class CReferenceFields {
public:
    const std::vector<const CClassField*>& Of(const CClassTypeInfo& cls)
    {
        auto [it, added] = m_fields.try_emplace(&cls);
        if (added)
            for (unsigned i = 0; i < cls.GetFieldCount(); ++i) {
                const CClassField* field = cls.GetField(i).get();
                if (field && (field->GetTypeRef().modifiers & MOD_REFERENCE_PTR))
                    it->second.push_back(field);
            }
        return it->second;
    }

private:
    std::unordered_map<const CClassTypeInfo*, std::vector<const CClassField*>> m_fields;
};

// Calls found(key) for each key a reference field of the object holds (one, or a vector's), the null key
// left out; read from the references themselves, without their text.
template <class Found> void ForEachKey(const CClassField& field, CRttiClass& object, Found&& found)
{
    ZULL_GUID key;
    if (field.IsVector()) {
        const unsigned count = field.Size(&object);
        for (unsigned i = 0; i < count; ++i)
            if (field.GetElementKey(&object, int(i), key) && key != GetNullGuid())
                found(key);
        return;
    }
    if (!field.GetReferenceKey(&object, key) || key == GetNullGuid())
        return;
    key.scope = object.GetGuidScope();
    found(key);
}

} // namespace

void CHierarchy::WarnOfUnparsedValues(const IXMLNode& schema, CHierarchyObject& object)
{
    const CClassTypeInfo* cls = object.GetClass().get();
    if (!cls)
        return;
    for (unsigned i = 0; i < schema.GetChildCount(); ++i) {
        auto child = schema.GetChild(i);
        if (!child || !child->NameIs("PROPERTY") || child->GetAttribute("MULTIVALUED")[0] == '1')
            continue;
        const std::string full = child->GetAttribute("NAME");
        const size_t dot = full.rfind('.');
        const std::string group = dot == std::string::npos ? std::string() : full.substr(0, dot);
        const std::string name = dot == std::string::npos ? full : full.substr(dot + 1);
        if (auto field = cls->FindFieldByName(name, group))
            WarnOfUnparsedValue(object, *field, full, child->GetValue());
    }
}

void CHierarchy::WarnOfUnparsedValue(CHierarchyObject& object, const CClassField& field,
                                     const std::string& fullName, const std::string& text)
{
    if (field.IsVector())
        return;
    const char* mistake = ValueMistake(field, text);
    if (!mistake)
        return;
    std::string read;
    field.ToString(static_cast<CRttiClass*>(&object), read);
    TOVIK_LOG(this, LOG_WARNING, "CHierarchy::LoadXml", "%s",
              FormatMistake({LoadSourceName(), object.GetName(), object.GetClassName(), fullName},
                            "the value \"" + text + "\" " + mistake + "; it is read as " + read,
                            GuideSection::kFieldValues)
                  .c_str());
}

CHierarchy::SLinkTarget CHierarchy::FindLinkTarget(const ZULL_GUID& key) const
{
    // The objects loaded come first: two maps may give one identifier to objects of their own, and a map
    // links to its own.
    if (std::shared_ptr<CRttiClass> object = FindRegisteredObject(key))
        return {true, object->GetName(), object->GetClass().get()};
    if (!m_GameObjects)
        return {};
    auto it = m_GameObjects->objects.find(FormatGuidText(key));
    if (it == m_GameObjects->objects.end())
        return {};
    return {true, it->second.first, FindClassByName(it->second.second).get()};
}

void CHierarchy::WarnOfBrokenLinks(const std::vector<HierarchyObjectPtr>& all)
{
    CReferenceFields references;
    auto warn = [&](const CHierarchyObject& object, const std::string& field, const char* kind,
                    const std::string& what) {
        SMistakePlace place{LoadSourceName(), object.GetName(), object.GetClassName(), field};
        place.fieldKind = kind;
        TOVIK_LOG(this, LOG_WARNING, "CHierarchy::PostLoadPass", "%s",
                  FormatMistake(place, what, GuideSection::kReferences).c_str());
    };
    // Only the pack tool, which knows every map of the game, can say that nothing has a key.
    const bool allKnown = m_GameObjects != nullptr;
    for (const HierarchyObjectPtr& object : all) {
        const CClassTypeInfo* cls = object->GetClass().get();
        if (!cls)
            continue;
        for (const CClassField* field : references.Of(*cls)) {
            ForEachKey(*field, *object, [&](const ZULL_GUID& key) {
                const SLinkTarget found = FindLinkTarget(key);
                if (!found.known) {
                    if (allKnown)
                        warn(*object, field->GetFullName(), "field",
                             "it names the GUID \"" + FormatGuidText(key) +
                                 "\", which no object of the map or of the game has; the reference finds "
                                 "nothing");
                    return;
                }
                auto target = std::dynamic_pointer_cast<CClassTypeInfo>(field->GetTypeRef().type.lock());
                if (target && found.cls && !found.cls->IsKindOfClass(target.get()))
                    warn(*object, field->GetFullName(), "field",
                         "it names '" + found.name + "' (" + found.cls->GetName() + "), which is no " +
                             target->GetName() + "; the reference finds nothing");
            });
        }
        for (CTrigger* trigger = object->GetTriggerList().get(); trigger;
             trigger = trigger->GetNext().get()) {
            for (unsigned i = 0; i < trigger->GetConnectionCount(); ++i) {
                IFunction* connection = trigger->GetConnection(i);
                CallerBase* caller = connection ? connection->GetCaller(false) : nullptr;
                std::shared_ptr<CFunctionDef> function = caller ? caller->GetFunctionDef() : nullptr;
                if (!function)
                    continue;
                const ZULL_GUID& key = caller->GetTargetKey();
                std::shared_ptr<CClassTypeInfo> owner = function->GetOwnerClass();
                const std::string called =
                    (owner ? owner->GetName() + "::" : std::string()) + function->GetName();
                const SLinkTarget found = FindLinkTarget(key);
                if (!found.known) {
                    if (allKnown)
                        warn(*object, trigger->GetName(), "event",
                             "its connection to " + called + " names the GUID \"" + FormatGuidText(key) +
                                 "\", which no object of the map or of the game has; it calls nothing");
                    continue;
                }
                if (owner && found.cls && !found.cls->IsKindOfClass(owner.get()))
                    warn(*object, trigger->GetName(), "event",
                         "its connection calls " + called + " on '" + found.name + "' (" +
                             found.cls->GetName() + "), whose class has no such function; it calls nothing");
            }
        }
    }
}

} // namespace Tovik

namespace Tovik {

void CHierarchy::WarnOfUnboundConnections(const IXMLNode& schema, const CHierarchyObject& object)
{
    for (unsigned i = 0; i < schema.GetChildCount(); ++i) {
        auto triggers = schema.GetChild(i);
        if (!triggers || !triggers->NameIs("TRIGGERS"))
            continue;
        for (unsigned t = 0; t < triggers->GetChildCount(); ++t) {
            auto trigger = triggers->GetChild(t);
            if (!trigger || !trigger->NameIs("TRIGGER"))
                continue;
            for (unsigned f = 0; f < trigger->GetChildCount(); ++f) {
                auto connection = trigger->GetChild(f);
                if (!connection || !connection->NameIs("FUNCTION") ||
                    connection->GetAttribute("empty")[0] == '1' || connection->HasAttribute("ID"))
                    continue;
                const std::string signature = connection->GetAttribute("FunID");
                std::string className, functionName;
                auto type = ParseFunctionSignature(signature, className, functionName);
                auto cls = type ? FindClassByName(className) : nullptr;
                std::string what;
                if (!type)
                    what = "its connection names \"" + signature + "\", which is no function's signature";
                else if (!cls)
                    what = "its connection names " + className + "::" + functionName +
                           ", and there is no class " + className;
                else if (!cls->FindFunction(functionName, type))
                    what = "its connection names \"" + signature + "\", which " + cls->GetName() +
                           " does not have";
                else
                    continue;
                SMistakePlace place{LoadSourceName(), object.GetName(), object.GetClassName(),
                                    trigger->GetAttribute("name")};
                place.fieldKind = "event";
                TOVIK_LOG(
                    this, LOG_WARNING, "CHierarchy::LoadXml", "%s",
                    FormatMistake(place, what + "; the connection is not made", GuideSection::kReferences)
                        .c_str());
            }
        }
    }
}

} // namespace Tovik

namespace Tovik {

SMistakePlace MistakePlaceInPlay(const CHierarchyObject& object, const std::string& field)
{
    std::shared_ptr<CHierarchy> owner = object.GetOwner();
    return {owner ? owner->SourceNameInPlay() : "", object.GetName(), object.GetClassName(), field};
}

bool WarnOfUnresolvedReference(const CHierarchyObject& object, const std::string& field,
                               const std::string& what, const char* guideSection, const char* function)
{
    // The story may pass the object again and again: each of its fields is told of once.
    if (!IsFirstMention("reference that finds nothing", object.GetFullName() + "\n" + field))
        return false;
    TOVIK_LOG(&object, LOG_WARNING, function, "%s",
              FormatMistake(MistakePlaceInPlay(object, field), what, guideSection).c_str());
    return true;
}

void WarnOfReferencesToNoObject(CHierarchyObject& object, const char* function)
{
    const CClassTypeInfo* cls = object.GetClass().get();
    if (!cls)
        return;
    // The reference fields of each class are found once a run.
    static CCriticalSection lock;
    static CReferenceFields fieldsOfClasses;
    std::vector<const CClassField*> fields;
    {
        CScopedLock hold(lock);
        fields = fieldsOfClasses.Of(*cls);
    }
    for (const CClassField* field : fields)
        ForEachKey(*field, object, [&](const ZULL_GUID& key) {
            if (!FindRegisteredObject(key))
                WarnOfUnresolvedReference(
                    object, field->GetFullName(),
                    "it names the GUID \"" + FormatGuidText(key) +
                        "\", which no object of a loaded map has, so the reference finds "
                        "nothing when the object uses it",
                    GuideSection::kReferences, function);
        });
}

} // namespace Tovik
