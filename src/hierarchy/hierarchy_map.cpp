// Map files: the XML map document, its binary twin (a block container with a name dictionary) and the raw
// binary form; the GUID pre-scan that gives reused identifiers fresh ones, and the post-load pass.
#include "hierarchy/hierarchy.h"

#include "core/object_registry.h"
#include "core/stream.h"
#include "core/stream_memory.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/save_as_played.h"
#include "platform/log.h"
#include "platform/thread.h"
#include "reflection/caller.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/reference_ptr.h"
#include "reflection/serialize_binary.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace Tovik {

namespace {

constexpr uint8_t kTagObject = 2;
constexpr uint8_t kTagMap = 7;
constexpr uint8_t kTagData = 3;
// The bits of an object's stored flag word.
constexpr uint16_t kFlagHidden = 1;
constexpr uint16_t kFlagEditorOnly = 2;
constexpr uint32_t kChunkHeader = 6;
// Deeper trees than the block container can nest are refused; the raw reader keeps the same limit.
constexpr int kMaxRawDepth = kMaxBlockDepth - 2;
// The room a binary map takes for each object before writing them.
constexpr uint32_t kRoomPerObject = 256;
// The smallest raw object chunk: header, two empty strings, GUID, hidden byte, data header, child count.
constexpr uint32_t kMinRawObject = kChunkHeader + 4 + 4 + 20 + 1 + kChunkHeader + 4;

std::shared_ptr<IFileSystem> Files()
{
    return GetHierarchyServices().fileSystem;
}

bool IsUnderRootPath(IFileSystem& fs, const std::string& folder)
{
    std::vector<std::string> roots;
    if (!fs.GetRootPaths(roots))
        return false;
    for (const auto& root : roots) {
        if (root.empty() || folder.size() < root.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < root.size() && same; ++i) {
            char a = folder[i], b = root[i];
            if (a >= 'A' && a <= 'Z')
                a = char(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z')
                b = char(b - 'A' + 'a');
            same = a == b;
        }
        if (same && (folder.size() == root.size() || folder[root.size()] == '/'))
            return true;
    }
    return false;
}

// A parsed document that holds nothing is a failed parse.
bool IsEmptyDocument(const std::shared_ptr<IXMLNode>& document)
{
    return !document || (document->GetName()[0] == '\0' && document->GetChildCount() == 0);
}

std::shared_ptr<CMemoryStreamReader> CopyToMemory(IStreamReader& stream)
{
    stream.Seek(0);
    return std::make_shared<CMemoryStreamReader>(stream, stream.GetSize());
}

// A stream that already reads from memory is read in place, from its start; any other is copied first.
std::shared_ptr<IStreamReader> InMemory(const std::shared_ptr<IStreamReader>& stream)
{
    if (auto memory = std::dynamic_pointer_cast<CMemoryStreamReader>(stream)) {
        memory->Seek(0);
        return memory;
    }
    return CopyToMemory(*stream);
}

// The identifiers one load reserves: those listed in its map chunk, or a fresh identifier in place of one
// already taken (kept with it for the replacer). When the load ends, every reservation that no loaded
// object claimed (an object skipped, or an identifier that a damaged or hostile file lists for nothing) is
// released, so the process-wide table does not grow with each load.
class CFreshGuids {
public:
    CFreshGuids() = default;
    CFreshGuids(const CFreshGuids&) = delete;
    CFreshGuids& operator=(const CFreshGuids&) = delete;
    ~CFreshGuids() { ObjectRegistry::ReleaseUnclaimed(m_reserved.data(), m_reserved.size()); }

    // Reserves the identifier, or a fresh one in its place when it is taken, which is then kept for the
    // replacer. An identifier that comes twice is taken the second time.
    void Reserve(ObjectRegistry::CHeld& registry, ZULL_GUID guid, uint32_t scope)
    {
        guid.scope = scope;
        if (registry.ReserveIfFree(guid)) {
            m_reserved.push_back(guid);
            return;
        }
        ZULL_GUID fresh = ObjectRegistry::CreateGuid();
        fresh.scope = scope;
        registry.Reserve(fresh);
        m_pairs.emplace_back(guid, fresh);
        m_reserved.push_back(fresh);
    }

    // Reserves the identifiers of a map's list (scoped) as Reserve does one by one, all at once, and keeps
    // them as listed beside the ones they were given, for a load that reads its objects in the order of
    // the list. The fresh identifiers go in after the listed ones: being new, they meet none of them.
    void ReserveListed(ObjectRegistry::CHeld& registry, std::vector<ZULL_GUID>&& listed)
    {
        using EFound = ObjectRegistry::CHeld::EFound;
        m_listed = std::move(listed);
        const size_t count = m_listed.size();
        std::vector<EFound> found(count);
        registry.ReserveEachIfFree(m_listed.data(), count, found.data());
        m_reserved.reserve(count);
        std::vector<ZULL_GUID> fresh;
        for (size_t i = 0; i < count; ++i) {
            const ZULL_GUID& guid = m_listed[i];
            if (found[i] == EFound::Free) {
                m_reserved.push_back(guid);
                continue;
            }
            // An entry that holds no live object may be this load's own reservation of an identifier
            // listed twice.
            if (found[i] == EFound::Empty)
                m_maybeRepeated = true;
            ZULL_GUID given = ObjectRegistry::CreateGuid();
            given.scope = guid.scope;
            m_pairs.emplace_back(guid, given);
            m_reserved.push_back(given);
            fresh.push_back(given);
        }
        registry.ReserveEach(fresh.data(), fresh.size());
    }
    const std::vector<ZULL_GUID>& Listed() const { return m_listed; }
    const std::vector<ZULL_GUID>& Given() const { return m_reserved; }
    // True when an identifier may have been listed twice: then the replacer alone says what each object
    // of it is given (the later fresh one).
    bool MaybeRepeated() const { return m_maybeRepeated; }

    // Adds the kept pairs in scan order; for an identifier kept twice the later fresh one holds.
    void MoveTo(CGuidReplacer& replacer)
    {
        replacer.AssignAll(m_pairs.data(), m_pairs.size());
        m_pairs.clear();
    }

private:
    std::vector<std::pair<ZULL_GUID, ZULL_GUID>> m_pairs;
    std::vector<ZULL_GUID> m_reserved;
    std::vector<ZULL_GUID> m_listed;
    bool m_maybeRepeated = false;
};

// Reserves the identifier of every object element of the document, depth first.
std::shared_ptr<CGuidReplacer> PrescanXml(const std::shared_ptr<IXMLNode>& document, uint32_t scope,
                                          CFreshGuids& fresh)
{
    auto replacer = std::make_shared<CGuidReplacer>();
    {
        ObjectRegistry::CHeld registry;
        std::vector<std::shared_ptr<IXMLNode>> stack{document};
        while (!stack.empty()) {
            auto node = std::move(stack.back());
            stack.pop_back();
            if (!node)
                continue;
            if (node->NameIs("OBJECT"))
                fresh.Reserve(registry, ParseGuidText(node->GetAttribute("GUID")), scope);
            for (unsigned i = node->GetChildCount(); i-- > 0;)
                stack.push_back(node->GetChild(i));
        }
    }
    fresh.MoveTo(*replacer);
    return replacer;
}

// The identifiers the object's fields and connections hold, replaced. A load whose reads replaced the
// fields' identifiers already (each field read takes the replacer) has only the connections left.
void RemapObject(CHierarchyObject& object, const CGuidReplacer& replacer, bool fieldsRemapped)
{
    if (replacer.empty())
        return;
    if (auto cls = fieldsRemapped ? nullptr : object.GetClass()) {
        for (unsigned i = 0; i < cls->GetFieldCount(); ++i) {
            const auto& field = cls->GetField(i);
            if (field)
                field->RemapGuids(static_cast<CRttiClass*>(&object), replacer);
        }
    }
    for (CTrigger* t = object.GetTriggerList().get(); t; t = t->GetNext().get()) {
        for (unsigned i = 0; i < t->GetConnectionCount(); ++i) {
            IFunction* connection = t->GetConnection(i);
            CallerBase* caller = connection ? connection->GetCaller(true) : nullptr;
            if (!caller)
                continue;
            ZULL_GUID mapped = RemapGuid(replacer, caller->GetTargetKey());
            if (mapped != caller->GetTargetKey())
                caller->SetTargetKey(mapped);
        }
    }
}

} // namespace

std::string CHierarchy::GetBinaryMapName(const std::string& path)
{
    if (path.find(".zullmap") == std::string::npos || path.size() < 3)
        return std::string();
    return path.substr(0, path.size() - 3) + "bin";
}

// Post-load pass

void CHierarchy::PostLoadPass(const std::vector<HierarchyObjectPtr>& loaded, const CGuidReplacer& replacer,
                              size_t expected, bool fieldsRemapped)
{
    std::vector<HierarchyObjectPtr> all;
    all.reserve(expected);
    for (const auto& o : loaded)
        CollectSubtree(o, all);
    WarnOfStrayListMembers(all);
    for (const auto& o : all) {
        RemapObject(*o, replacer, fieldsRemapped);
        o->PostLoad();
        if (m_GraphicsCreated)
            o->LoadGfxResources();
    }
    if (m_GraphicsCreated)
        for (const auto& o : all)
            o->OnGfxResourcesLoaded();
    WarnOfBrokenLinks(all);
}

// Choosing the stored form

namespace {
// Outside the editor a map's binary twin, when there is one, is read with `loadBinary(twin)`; else the
// XML document is read and handed to `loadDocument(document)`.
template <class LoadBinary, class LoadDocument>
void LoadMapForm(const void* sender, bool editorMode, const std::string& path, const char* function,
                 LoadBinary loadBinary, LoadDocument loadDocument)
{
    auto fs = Files();
    if (!fs)
        return;
    std::string twin = CHierarchy::GetBinaryMapName(path);
    if (!editorMode && !twin.empty() && fs->FileExists(twin)) {
        loadBinary(twin);
        return;
    }
    auto stream = fs->OpenFile(path, false);
    if (!stream)
        return;
    auto document = Tovik::LoadXml(stream);
    if (IsEmptyDocument(document)) {
        TOVIK_LOG(sender, LOG_ERROR, function, "%s: the map document cannot be read", path.c_str());
        return;
    }
    loadDocument(document);
}
} // namespace

void CHierarchy::Load(const std::string& path, bool clearFirst)
{
    m_Name = GetFileBaseName(path);
    m_MapFile = path;
    LoadMapForm(
        this, m_EditorMode, path, "CHierarchy::Load",
        [&](const std::string& twin) {
            CLoadSource source(*this, twin);
            LoadBinaryFile(twin, clearFirst);
        },
        [&](const std::shared_ptr<IXMLNode>& document) { LoadXmlDocument(document, clearFirst, path); });
}

void CHierarchy::LoadFile(const std::string& path, const HierarchyObjectPtr& parent)
{
    LoadMapForm(
        this, m_EditorMode, path, "CHierarchy::LoadFile",
        [&](const std::string& twin) {
            CLoadSource source(*this, twin);
            LoadBinaryName(twin, parent);
        },
        [&](const std::shared_ptr<IXMLNode>& document) {
            CLoadSource source(*this, path);
            LoadXml(document, parent);
        });
}

CHierarchy::CLoadSource::CLoadSource(CHierarchy& hierarchy, const std::string& name)
    : m_Hierarchy(hierarchy), m_Previous(hierarchy.m_LoadSource)
{
    if (!name.empty())
        m_Hierarchy.m_LoadSource = name;
}

CHierarchy::CLoadSource::~CLoadSource()
{
    m_Hierarchy.m_LoadSource = std::move(m_Previous);
}

const char* CHierarchy::LoadSourceName() const
{
    return m_LoadSource.empty() ? "the map" : m_LoadSource.c_str();
}

std::string CHierarchy::SourceNameInPlay() const
{
    if (!m_LoadSource.empty() || m_Name.empty())
        return LoadSourceName();
    return "the map '" + m_Name + "'";
}

std::string CHierarchy::MapFileInPlay() const
{
    if (!m_LoadSource.empty() || m_MapFile.empty())
        return SourceNameInPlay();
    return m_MapFile;
}

// Loaded lists

namespace {

// Whether the class declares a list (of actions or conditions) of that name.
bool DeclaresList(const CClassTypeInfo& cls, std::string_view name)
{
    for (unsigned i = 0; i < cls.GetFieldCount(); ++i) {
        const CClassField& field = *cls.GetField(i);
        if ((field.GetFlags() & FIELD_EVENT_SLOT) && field.GetName() == name)
            return true;
    }
    return false;
}

// Whether a list of the owner holds the object: the owner declares a list whose name and "_" begin the
// object's name, or the object sits in a folder named like a list of the folder's own parent.
bool IsListMember(const CHierarchyObject& object)
{
    const HierarchyObjectPtr& parent = object.GetParentObject();
    if (!parent)
        return true;
    const std::string& name = object.GetName();
    if (const CClassTypeInfo* cls = parent->GetClass().get())
        for (size_t cut = name.find('_'); cut != std::string::npos; cut = name.find('_', cut + 1))
            if (DeclaresList(*cls, std::string_view(name).substr(0, cut)))
                return true;
    const HierarchyObjectPtr& owner = parent->GetParentObject();
    return owner && owner->GetClass() && DeclaresList(*owner->GetClass(), parent->GetName());
}

// The names of the lists the class declares, for a message ("none" when it declares none).
std::string ListNames(const CClassTypeInfo* cls)
{
    std::string names;
    for (unsigned i = 0; cls && i < cls->GetFieldCount(); ++i) {
        const CClassField& field = *cls->GetField(i);
        if (field.GetFlags() & FIELD_EVENT_SLOT)
            names += (names.empty() ? "" : ", ") + field.GetName();
    }
    return names.empty() ? "none" : names;
}

// What a folder named after an event of its owner's class is, for a message: an event is no list, and
// what it runs is connected in the owner's TRIGGERS; empty for any other name.
std::string EventFolderNote(const CHierarchyObject& folder, const CHierarchyObject* owner)
{
    const CClassTypeInfo* cls = owner ? owner->GetClass().get() : nullptr;
    if (!cls || !cls->FindTriggerDef(folder.GetName()))
        return std::string();
    return "; \"" + folder.GetName() + "\" is an event of " + cls->GetName() +
           ", not a list: connect what it is to call in the TRIGGERS of the SCHEMA of '" + owner->GetName() +
           "', a function of an object for each connection (see \"Events that call functions\" in "
           "making-a-game.md)";
}

} // namespace

void CHierarchy::WarnOfStrayListMembers(const std::vector<HierarchyObjectPtr>& all)
{
    // The bases of the objects that run only as members of a list.
    const std::shared_ptr<CClassTypeInfo> bases[] = {FindClassByName("CActionLogic"),
                                                     FindClassByName("CCondition")};
    if (!bases[0] && !bases[1])
        return;
    // Objects of one class mostly come together: the answer for the class before is kept.
    const CClassTypeInfo* lastClass = nullptr;
    bool lastMember = false;
    // A folder named after no list of its owner (a misnamed event, "OnClik") is named once, with the members
    // it holds, in place of a line for each member.
    std::map<const CHierarchyObject*, std::vector<const CHierarchyObject*>> strayFolders;
    std::vector<const CHierarchyObject*> folderOrder;
    for (const HierarchyObjectPtr& object : all) {
        const CClassTypeInfo* cls = object->GetClass().get();
        if (cls != lastClass) {
            lastClass = cls;
            lastMember = false;
            for (const auto& base : bases)
                lastMember = lastMember || (base && cls && cls->IsKindOfClass(base.get()));
        }
        const bool member = lastMember;
        if (!member || IsListMember(*object))
            continue;
        const HierarchyObjectPtr& parent = object->GetParentObject();
        const CClassTypeInfo* parentClass = parent->GetClass().get();
        const HierarchyObjectPtr& owner = parent->GetParentObject();
        if (ListNames(parentClass) == "none" && owner && ListNames(owner->GetClass().get()) != "none") {
            auto& members = strayFolders[parent.get()];
            if (members.empty())
                folderOrder.push_back(parent.get());
            members.push_back(object.get());
            continue;
        }
        TOVIK_LOG(
            this, LOG_WARNING, "CHierarchy::PostLoadPass",
            "%s: object '%s' (%s) belongs to no list of '%s' (%s) and never runs; a member of a list is "
            "named after it, as \"<list>_%s\", and the lists of %s are: %s%s",
            LoadSourceName(), object->GetName().c_str(), object->GetClassName().c_str(),
            parent->GetName().c_str(), parent->GetClassName().c_str(), object->GetName().c_str(),
            parent->GetClassName().c_str(), ListNames(parentClass).c_str(),
            EventFolderNote(*parent, owner.get()).c_str());
    }
    for (const CHierarchyObject* folder : folderOrder) {
        const std::vector<const CHierarchyObject*>& members = strayFolders[folder];
        std::string list;
        for (size_t i = 0; i < members.size(); ++i)
            list += (i == 0                    ? ""
                     : i + 1 == members.size() ? " and "
                                               : ", ") +
                    ("'" + members[i]->GetName() + "' (" + members[i]->GetClassName() + ")");
        const HierarchyObjectPtr& owner = folder->GetParentObject();
        TOVIK_LOG(
            this, LOG_WARNING, "CHierarchy::PostLoadPass",
            "%s: object '%s' (%s) is named after no list of '%s' (%s), so %s in it never run%s; a folder "
            "of a list is named as the list, and the lists of %s are: %s%s",
            LoadSourceName(), folder->GetName().c_str(), folder->GetClassName().c_str(),
            owner->GetName().c_str(), owner->GetClassName().c_str(), list.c_str(),
            members.size() == 1 ? "s" : "", owner->GetClassName().c_str(),
            ListNames(owner->GetClass().get()).c_str(), EventFolderNote(*folder, owner.get()).c_str());
    }
}

// XML

void CHierarchy::LoadXmlDocument(const std::shared_ptr<IXMLNode>& document, bool clearFirst,
                                 const std::string& source)
{
    CScopedLock lock(GetHierarchyLoadLock());
    CLoadSource named(*this, source);
    if (clearFirst)
        Clear();
    LoadXml(document, nullptr);
}

void CHierarchy::LoadXml(const std::shared_ptr<IXMLNode>& document, const HierarchyObjectPtr& parent)
{
    SLoadContext context;
    LoadXmlTree(document, parent, context);
}

bool CHierarchy::LoadXmlTree(const std::shared_ptr<IXMLNode>& document, const HierarchyObjectPtr& parent,
                             SLoadContext& context)
{
    CScopedLock lock(GetHierarchyLoadLock());
    if (!document)
        return true;
    CLoadScope scope(*this);
    CFreshGuids fresh;
    auto replacer = PrescanXml(document, m_GuidScope, fresh);
    std::shared_ptr<IXMLNode> node = document;
    if (parent && document->GetChildCount() > 0) {
        auto first = document->GetChild(0);
        if (first && first->NameIs("OBJECT") &&
            std::strcmp(first->GetAttribute("CLASSNAME"), "CHierarchyRoot") == 0)
            node = first;
    }
    std::vector<HierarchyObjectPtr> loaded;
    for (unsigned i = 0; i < node->GetChildCount(); ++i) {
        auto child = node->GetChild(i);
        if (!child)
            continue;
        if (!child->NameIs("OBJECT")) {
            TOVIK_LOG(this, LOG_WARNING, "CHierarchy::LoadXml",
                      "%s: the element <%s> of <%s> is not read; a map holds OBJECT elements",
                      LoadSourceName(), child->GetName(), node->GetName());
            continue;
        }
        if (auto object = ReadXmlObject(child, parent, *replacer))
            loaded.push_back(object);
    }
    PostLoadPass(loaded, *replacer);
    if (context.wantReplacer)
        context.replacer = replacer;
    return true;
}

HierarchyObjectPtr CHierarchy::CreateReadObject(ZULL_GUID guid, bool unreadable, const std::string& name,
                                                const std::string& className, const std::string& guidText,
                                                const HierarchyObjectPtr& parent)
{
    // An object without an identifier of its own (none that reads, or one an object of this load already
    // holds) takes a fresh one, so that it does not take another object's place in the registry; the
    // links that name the identifier keep the object that had it first.
    const bool repeated = !unreadable && ObjectRegistry::Find(guid);
    if (unreadable)
        TOVIK_LOG(this, LOG_WARNING, "CHierarchy::LoadXml",
                  "%s: object '%s' (%s): its GUID \"%s\" is no identifier; it takes a fresh one",
                  LoadSourceName(), name.c_str(), className.c_str(), guidText.c_str());
    else if (repeated)
        WarnOfRepeatedGuid(name, className, guidText);
    if (unreadable || repeated)
        guid = NewGuid();
    return CreateLoadedObject(guid, name, className, parent, true);
}

HierarchyObjectPtr CHierarchy::ReadXmlObject(const std::shared_ptr<IXMLNode>& element,
                                             const HierarchyObjectPtr& parent, const CGuidReplacer& replacer)
{
    const char* guidText = element->GetAttribute("GUID");
    ZULL_GUID guid = ParseGuidText(guidText);
    const bool unreadable = guid == GetNullGuid();
    guid.scope = m_GuidScope;
    if (!ObjectRegistry::Contains(guid))
        return nullptr;
    guid = RemapGuid(replacer, guid);
    if (element->HasAttribute("EDITORONLY") && (!m_EditorMode || m_LeaveOutEditorOnly))
        return nullptr;
    auto object = CreateReadObject(guid, unreadable, element->GetAttribute("NAME"),
                                   element->GetAttribute("CLASSNAME"), guidText, parent);
    if (!object)
        return nullptr;
    object->SetHidden(std::strcmp(element->GetAttribute("HIDDEN"), "1") == 0);
    std::shared_ptr<IXMLNode> schema;
    for (unsigned i = 0; i < element->GetChildCount(); ++i) {
        auto child = element->GetChild(i);
        if (!child || child->NameIs("OBJECT"))
            continue;
        if (child->NameIs("SCHEMA")) {
            schema = child;
            WarnOfUnreadSchemaElements(*child, *object);
            continue;
        }
        TOVIK_LOG(this, LOG_WARNING, "CHierarchy::LoadXml",
                  "%s: object '%s' (%s): the element <%s> is not read; an OBJECT holds SCHEMA and OBJECT "
                  "elements, and PROPERTY and TRIGGERS go inside SCHEMA",
                  LoadSourceName(), object->GetName().c_str(), object->GetClassName().c_str(),
                  child->GetName());
    }
    if (schema) {
        std::vector<std::string> unread;
        object->LoadXml(schema, replacer, &unread);
        WarnOfUnparsedValues(*schema, *object);
        WarnOfUnboundConnections(*schema, *object);
        WarnOfUnread(*object, unread);
    }
    for (unsigned i = 0; i < element->GetChildCount(); ++i) {
        auto child = element->GetChild(i);
        if (child && child->NameIs("OBJECT"))
            ReadXmlObject(child, object, replacer);
    }
    return object;
}

void CHierarchy::WarnOfUnread(const CHierarchyObject& object, const std::vector<std::string>& unread)
{
    for (const std::string& what : unread)
        TOVIK_LOG(this, LOG_WARNING, "CHierarchy::LoadXml",
                  "%s: object '%s' (%s): its class has no %s; it is not read", LoadSourceName(),
                  object.GetName().c_str(), object.GetClassName().c_str(), what.c_str());
}

void CHierarchy::WarnOfRepeatedGuid(const std::string& name, const std::string& className,
                                    const std::string& guidText)
{
    TOVIK_LOG(
        this, LOG_WARNING, "CHierarchy::Load",
        "%s: object '%s' (%s): its GUID \"%s\" is another object's of the map; it takes a fresh one, and the "
        "links that name the GUID reach the other object",
        LoadSourceName(), name.c_str(), className.c_str(), guidText.c_str());
}

void CHierarchy::WarnOfUnreadSchemaElements(const IXMLNode& schema, const CHierarchyObject& object)
{
    for (unsigned i = 0; i < schema.GetChildCount(); ++i) {
        auto child = schema.GetChild(i);
        if (!child || child->NameIs("PROPERTY") || child->NameIs("TRIGGERS"))
            continue;
        TOVIK_LOG(this, LOG_WARNING, "CHierarchy::LoadXml",
                  "%s: object '%s' (%s): the element <%s> of its SCHEMA is not read; a SCHEMA holds PROPERTY "
                  "elements and one TRIGGERS element",
                  LoadSourceName(), object.GetName().c_str(), object.GetClassName().c_str(),
                  child->GetName());
    }
}

void CHierarchy::SaveXml(const std::shared_ptr<IXMLNode>& node)
{
    SaveObjectXml(node, GetRoot(), true);
}

void CHierarchy::SaveObjectXml(const std::shared_ptr<IXMLNode>& node, const HierarchyObjectPtr& object,
                               bool withSubtree)
{
    SetModified(false);
    if (!node || !object)
        return;
    node->SetName("HIERARCHY");
    WriteXmlObject(node->AddChild(), object, withSubtree);
}

void CHierarchy::WriteXmlObject(const std::shared_ptr<IXMLNode>& element, const HierarchyObjectPtr& object,
                                bool withSubtree)
{
    element->SetName("OBJECT");
    element->SetAttribute("NAME", object->GetName());
    element->SetAttribute("CLASSNAME", object->GetClassName());
    if (object->IsHidden())
        element->SetAttribute("HIDDEN", "1");
    element->SetAttribute("GUID", FormatGuidText(*object->GetGuid()));
    auto schema = element->AddChild();
    schema->SetName("SCHEMA");
    object->SaveXml(schema);
    if (schema->GetChildCount() == 0)
        element->RemoveChild(element->GetChildCount() - 1);
    if (!withSubtree)
        return;
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        WriteXmlObject(element->AddChild(), object->GetChildObject(i), true);
}

// The direct clone

// Where a read of each field's XML form would put it: the field the class finds under the field's full name
// split at its last '.', with the two parts (the read of a name that finds another field, or none, goes
// through the class's hooks for older and unknown names).
struct CHierarchy::SCopyPlans {
    struct SField {
        const CClassField* target = nullptr;
        std::string group, name;
    };
    std::unordered_map<const CClassTypeInfo*, std::vector<SField>> classes;

    static SField Place(const CClassTypeInfo& cls, const CClassField& field)
    {
        SField place;
        const std::string& full = field.GetFullName();
        const size_t dot = full.rfind('.');
        place.group = dot == std::string::npos ? std::string() : full.substr(0, dot);
        place.name = dot == std::string::npos ? full : full.substr(dot + 1);
        place.target = cls.FindFieldByName(place.name, place.group).get();
        return place;
    }
    const std::vector<SField>& Of(const CClassTypeInfo& cls)
    {
        auto [it, added] = classes.try_emplace(&cls);
        if (added)
            for (unsigned i = 0; i < cls.GetFieldCount(); ++i)
                it->second.push_back(Place(cls, *cls.GetField(i)));
        return it->second;
    }
};

namespace {
// A text as an element of the XML form keeps it: up to its first NUL.
void CutAtNul(std::string& text)
{
    text.resize(std::strlen(text.c_str()));
}
} // namespace

bool CHierarchy::LoadCopy(const std::vector<SCopySource>& order, const HierarchyObjectPtr& parent,
                          SLoadContext& context)
{
    CScopedLock lock(GetHierarchyLoadLock());
    if (order.empty())
        return true;
    CLoadScope scope(*this);
    // Every object's GUID reserved as the form's prescan reserves it: read from text, without its scope.
    CFreshGuids fresh;
    auto replacer = std::make_shared<CGuidReplacer>();
    {
        ObjectRegistry::CHeld registry;
        for (const SCopySource& source : order) {
            ZULL_GUID guid = *source.object->GetGuid();
            guid.scope = 0;
            fresh.Reserve(registry, guid, m_GuidScope);
        }
    }
    fresh.MoveTo(*replacer);
    std::vector<HierarchyObjectPtr> loaded;
    size_t at = 0;
    if (auto object = ReadCopiedObject(order, at, parent, *replacer))
        loaded.push_back(object);
    PostLoadPass(loaded, *replacer);
    if (context.wantReplacer)
        context.replacer = replacer;
    return true;
}

HierarchyObjectPtr CHierarchy::ReadCopiedObject(const std::vector<SCopySource>& order, size_t& at,
                                                const HierarchyObjectPtr& parent,
                                                const CGuidReplacer& replacer)
{
    const SCopySource& from = order[at++];
    CHierarchyObject& source = *from.object;
    ZULL_GUID guid = *source.GetGuid();
    guid.scope = 0;
    const bool unreadable = guid == GetNullGuid();
    guid.scope = m_GuidScope;
    HierarchyObjectPtr object;
    if (ObjectRegistry::Contains(guid)) {
        object = CreateReadObject(RemapGuid(replacer, guid), unreadable, from.name, source.GetClassName(),
                                  FormatGuidText(*source.GetGuid()), parent);
    }
    if (!object) {
        at = from.end;
        return nullptr;
    }
    object->SetHidden(source.IsHidden());
    CopySchema(source, *object, replacer);
    while (at < from.end)
        ReadCopiedObject(order, at, object, replacer);
    return object;
}

void CHierarchy::CopySchema(CHierarchyObject& source, CHierarchyObject& copy, const CGuidReplacer& replacer)
{
    const std::shared_ptr<CClassTypeInfo>& from = source.GetClass();
    const std::shared_ptr<CClassTypeInfo>& to = copy.GetClass();
    if (!from || !to)
        return;
    if (!m_CopyPlans)
        m_CopyPlans = std::make_shared<SCopyPlans>();
    const std::vector<SCopyPlans::SField>* plan = from == to ? &m_CopyPlans->Of(*to) : nullptr;
    const CRttiClass* written = &source;
    CRttiClass* read = &copy;
    const uint32_t scope = copy.GetGuidScope();
    constexpr uint32_t kNotWritten = FIELD_SKIP_XML_WRITE | FIELD_NOT_SAVED_XML;
    constexpr uint32_t kNotRead = FIELD_SKIP_XML_READ | FIELD_NOT_BINARY;
    // The texts a read would check, in the order of the form's properties.
    struct SChecked {
        const CClassField* field;
        const std::string* fullName;
        std::string text;
    };
    std::vector<SChecked> checked;
    std::vector<std::string> unread;
    for (unsigned i = 0; i < from->GetFieldCount(); ++i) {
        const CClassField& field = *from->GetField(i);
        const uint32_t flags = field.GetFlags();
        if ((flags & kNotWritten) || (!(flags & FIELD_ALWAYS_SAVE) && from->IsFieldDefault(field, written)))
            continue;
        SCopyPlans::SField unplanned;
        if (!plan)
            unplanned = SCopyPlans::Place(*to, field);
        const SCopyPlans::SField& place = plan ? (*plan)[i] : unplanned;
        // A value whose text reads back as itself is copied as it stands; its text is one a read accepts.
        if (place.target == &field && !(flags & kNotRead) &&
            field.CopyAsStored(read, written, scope, replacer))
            continue;
        std::string text;
        field.ToString(written, text);
        CutAtNul(text);
        if (place.target == &field) {
            if (!(flags & kNotRead))
                field.FromStringRemap(read, text, scope, replacer);
        } else if (!copy.LoadPropertyText(to, place.group, place.name, text, replacer)) {
            unread.push_back("field \"" + field.GetFullName() + "\"");
        }
        if (place.target)
            checked.push_back({place.target, &field.GetFullName(), std::move(text)});
    }
    std::shared_ptr<IXMLNode> events;
    if (source.HasEventsToSave()) {
        events = CreateXmlNode();
        events->SetName("SCHEMA");
        source.SaveEventsXml(events);
        for (unsigned i = 0; i < events->GetChildCount(); ++i)
            copy.LoadEventsXml(events->GetChild(i), replacer, &unread);
    }
    for (const SChecked& c : checked)
        WarnOfUnparsedValue(copy, *c.field, *c.fullName, c.text);
    if (events)
        WarnOfUnboundConnections(*events, copy);
    WarnOfUnread(copy, unread);
}

void CHierarchy::SaveXmlStream(const std::shared_ptr<IStreamWriter>& stream)
{
    auto node = CreateXmlNode();
    SaveXml(node);
    node->Save(stream);
}

void CHierarchy::SaveXmlFile(const std::string& name, const std::string& folder)
{
    auto fs = Files();
    if (!fs)
        return;
    if (auto stream = fs->OpenForWrite(name, folder, 0))
        SaveXmlStream(stream);
}

void CHierarchy::SaveObjectXmlFile(const std::string& name, const std::string& folder,
                                   const HierarchyObjectPtr& object, bool withSubtree)
{
    SetModified(false);
    auto fs = Files();
    if (!fs)
        return;
    uint32_t flags = IsUnderRootPath(*fs, folder) ? 0u : uint32_t(WRITE_OUTSIDE_GAME);
    if (auto stream = fs->OpenForWrite(name, folder, flags)) {
        auto node = CreateXmlNode();
        SaveObjectXml(node, object, withSubtree);
        node->Save(stream);
    }
}

// Binary twin

void CHierarchy::LoadBinaryFile(const std::string& path, bool clearFirst)
{
    auto fs = Files();
    if (!fs)
        return;
    if (auto stream = fs->OpenFile(path, true))
        LoadBinaryStream(stream, clearFirst);
}

void CHierarchy::LoadBinaryStream(const std::shared_ptr<IStreamReader>& stream, bool clearFirst)
{
    CScopedLock lock(GetHierarchyLoadLock());
    if (clearFirst)
        Clear();
    if (!stream)
        return;
    CLoadSource source(*this, stream->GetName());
    CBlockReader reader;
    if (!OpenMapContainer(reader, InMemory(stream), "CHierarchy::LoadBinaryStream")) {
        stream->Seek(stream->GetSize());
        return;
    }
    ReadBinaryObjects(reader, nullptr);
    // The stream ends where a copy of it would have left it.
    stream->Seek(stream->GetSize());
}

void CHierarchy::LoadBinaryName(const std::string& path, const HierarchyObjectPtr& parent)
{
    auto fs = Files();
    if (!fs)
        return;
    auto stream = fs->OpenFile(path, true);
    if (!stream)
        return;
    CLoadSource source(*this, path);
    CBlockReader reader;
    if (!OpenMapContainer(reader, InMemory(stream), "CHierarchy::LoadBinaryName"))
        return;
    ReadBinaryObjects(reader, parent);
}

bool CHierarchy::OpenMapContainer(CBlockReader& reader, const std::shared_ptr<IStreamReader>& stream,
                                  const char* function)
{
    if (!stream || !reader.Open(stream)) {
        TOVIK_LOG(this, LOG_ERROR, function, "%s: not a binary map", LoadSourceName());
        return false;
    }
    // The map is the whole file: bytes after its container are damage, as they are after an XML map.
    const uint32_t size = stream->GetSize();
    if (reader.GetContainerEnd() != size) {
        TOVIK_LOG(this, LOG_ERROR, function,
                  "%s: the map's container ends at byte %u of %u; a damaged map is not loaded",
                  LoadSourceName(), reader.GetContainerEnd(), size);
        return false;
    }
    return true;
}

struct CHierarchy::SGuidListing {
    const ZULL_GUID* listed;
    const ZULL_GUID* given;
    size_t count;
    // The place in the list the next object in order takes.
    size_t next;
};

void CHierarchy::ReadBinaryObjects(CBlockReader& reader, const HierarchyObjectPtr& parent)
{
    uint8_t version = 0;
    if (!reader.ReadBlockHeader(kTagMap, version))
        return;
    if (version != 1) {
        TOVIK_LOG(this, LOG_ERROR, "CHierarchy::ReadBinaryObjects",
                  "%s: a map block of version %u is not read", reader.GetStream()->GetName().c_str(),
                  unsigned(version));
        reader.EndReadBlock();
        return;
    }
    auto replacer = std::make_shared<CGuidReplacer>();
    uint32_t count = 0;
    if (reader.ReadU32(count) != 4 || uint64_t(count) * 16 > reader.Remaining()) {
        TOVIK_LOG(this, LOG_ERROR, "CHierarchy::ReadBinaryObjects", "%s: GUID count %u exceeds the map block",
                  reader.GetStream()->GetName().c_str(), count);
        reader.EndReadBlock();
        return;
    }
    CLoadScope scope(*this);
    CFreshGuids fresh;
    {
        std::vector<ZULL_GUID> listed(count);
        for (ZULL_GUID& g : listed) {
            reader.ReadGuid(g);
            g.scope = m_GuidScope;
        }
        ObjectRegistry::CHeld registry;
        fresh.ReserveListed(registry, std::move(listed));
    }
    fresh.MoveTo(*replacer);
    // The objects follow in the order of the list: each takes the identifier given to its place in it,
    // without a look-up in the replacer.
    SGuidListing listing{fresh.Listed().data(), fresh.Given().data(), fresh.Listed().size(), 0};
    SGuidListing* inOrder = fresh.MaybeRepeated() ? nullptr : &listing;
    uint32_t top = 0;
    if (reader.ReadU32(top) != 4 || top != 1) {
        TOVIK_LOG(this, LOG_ERROR, "CHierarchy::ReadBinaryObjects",
                  "%s: the map block holds %u top objects where a map has one; nothing is loaded",
                  LoadSourceName(), top);
        reader.EndReadBlock();
        return;
    }
    std::vector<HierarchyObjectPtr> loaded;
    if (!parent) {
        if (auto object = ReadBinaryObject(reader, nullptr, *replacer, inOrder))
            loaded.push_back(object);
    } else if (const uint32_t rootAt = reader.GetStream()->Tell(), rootDamage = reader.GetDamageCount();
               reader.ReadBlockHeader(kTagObject, version)) {
        // The stored root is a frame only: its children come under the parent.
        const bool current = version == 1;
        if (!current)
            reader.PassOverVersion(1, "the map's root object");
        if (current && reader.ReadClassRef() != nullptr) {
            std::string name;
            ZULL_GUID guid;
            uint16_t flags = 0;
            reader.ReadString(name);
            reader.ReadGuid(guid);
            reader.ReadU16(flags);
            // The frame's own identifier is listed first and is passed over.
            guid.scope = m_GuidScope;
            if (listing.next < listing.count && listing.listed[0] == guid)
                listing.next = 1;
            uint8_t dataVersion = 0;
            if (reader.ReadBlockHeader(kTagData, dataVersion))
                reader.EndReadBlock();
            ReadBinaryChildren(reader, parent, &name, rootAt, rootDamage, *replacer, inOrder, &loaded);
        }
        if (current)
            reader.EndReadBlock();
    }
    reader.EndReadBlock();
    // Each field block read took the replacer (ReadBinaryBlocks): the connections are what is left.
    PostLoadPass(loaded, *replacer, count, true);
}

HierarchyObjectPtr CHierarchy::ReadBinaryObject(CBlockReader& reader, const HierarchyObjectPtr& parent,
                                                const CGuidReplacer& replacer, SGuidListing* listing)
{
    uint8_t version = 0;
    const uint32_t at = reader.GetStream()->Tell();
    const unsigned damageBefore = reader.GetDamageCount();
    if (!reader.ReadBlockHeader(kTagObject, version))
        return nullptr;
    if (version != 1) {
        reader.PassOverVersion(1, parent ? "an object inside '" + parent->GetName() + "', and what it holds,"
                                         : std::string("the map's root object"));
        return nullptr;
    }
    std::string name;
    ZULL_GUID guid;
    uint16_t flags = 0;
    // The head in one read when it lies whole in the block, else value by value.
    CBlockReader::SObjectHead head;
    const bool whole = reader.TakeObjectHead(head);
    if (whole) {
        name.assign(head.name, head.nameSize);
        std::memcpy(static_cast<void*>(&guid), head.guid, 16);
        flags = head.flags;
    } else if (reader.ReadU16(head.classNumber) != 2 || !reader.ReadString(name) ||
               reader.ReadGuid(guid) != 16 || reader.ReadU16(flags) != 2) {
        TOVIK_LOG(this, LOG_ERROR, "CHierarchy::ReadBinaryObject",
                  "%s: an object's head is cut off at byte %u; it is not loaded", LoadSourceName(),
                  reader.GetStream()->Tell());
        reader.EndReadBlock();
        return nullptr;
    }
    const std::shared_ptr<CClassTypeInfo>& cls = reader.GetObjectClassByNumber(head.classNumber);
    if (!cls) {
        // A number the dictionary gives no name names no class either.
        const std::string missing = reader.GetObjectClassName(head.classNumber);
        WarnOfMissingClass(missing.empty() ? "#" + std::to_string(head.classNumber) : missing, name);
        reader.EndReadBlock();
        return nullptr;
    }
    guid.scope = m_GuidScope;
    // The stored flag word holds the hidden bit and the editor-only bit, and the pack tool never writes
    // the editor-only bit in a game map: outside the editor, an object that holds it (or any other bit)
    // comes from a damaged map.
    if ((flags & ~uint16_t(kFlagHidden)) && !m_EditorMode) {
        const bool editorOnly = (flags & kFlagEditorOnly) != 0;
        reader.ReportDamage(
            at, "object '" + name + "' (" + cls->GetName() + ") at byte " + std::to_string(at) +
                    " has the flag word " + std::to_string(flags) +
                    (editorOnly ? ", which marks it for the editor only, and a game map holds no "
                                  "such object; it is not loaded, nor the objects inside it"
                                : ", which holds bits no map writes; it is loaded as hidden or shown"));
        if (editorOnly) {
            reader.EndReadBlock();
            return nullptr;
        }
    }
    // Only identifiers found taken were given fresh ones, and the replacer holds exactly those, so it is
    // asked alone; with none, nothing is remapped. An object in its place in the list takes what was given
    // to that place, which is the same.
    if (listing && listing->next < listing->count && listing->listed[listing->next] == guid) {
        guid = listing->given[listing->next++];
        // The next object in order registers under the identifier given to the next place.
        if (listing->next < listing->count)
            ObjectRegistry::Prefetch(listing->given[listing->next]);
    } else {
        const ZULL_GUID stored = guid;
        if (!replacer.empty())
            guid = RemapGuid(replacer, guid);
        // A map that lists one identifier twice: the later object takes a fresh one, as in the XML form.
        if (ObjectRegistry::Find(guid)) {
            WarnOfRepeatedGuid(name, cls->GetName(), FormatGuidText(stored));
            guid = NewGuid();
        }
    }
    auto object = CreateObjectInternal(guid, name, cls, parent, true);
    if (!object) {
        reader.EndReadBlock();
        return nullptr;
    }
    object->SetHidden((flags & 1) != 0);
    // The object's key scope is its hierarchy's: this one's while the load holds it.
    const uint32_t scope =
        object->IsOwnedBy(m_LoadSelf) ? m_LoadSelf->GetGuidScope() : object->GetGuidScope();
    object->ReadBinaryBlocks(reader, replacer, scope);
    ReadBinaryChildren(reader, object, nullptr, at, damageBefore, replacer, listing, nullptr);
    reader.EndReadBlock();
    return object;
}

void CHierarchy::ReadBinaryChildren(CBlockReader& reader, const HierarchyObjectPtr& parent,
                                    const std::string* rootName, uint32_t at, unsigned damageBefore,
                                    const CGuidReplacer& replacer, SGuidListing* listing,
                                    std::vector<HierarchyObjectPtr>* loaded)
{
    uint16_t children = 0;
    const bool counted = reader.ReadU16(children) == 2;
    unsigned read = 0;
    for (; read < children && reader.Remaining() > 0; ++read)
        if (auto object = ReadBinaryObject(reader, parent, replacer, listing); object && loaded)
            loaded->push_back(object);
    // Damage already named inside the object explains what follows it; otherwise a count that the
    // block does not hold, or bytes left after the last child, mean a damaged count or block size.
    if (reader.GetDamageCount() != damageBefore)
        return;
    // The object is named only when there is damage to name: every object read passes here.
    const auto where = [&] {
        return (rootName ? "the map's root object '" + *rootName + "'" : DescribeObject(*parent)) +
               " at byte " + std::to_string(at);
    };
    if (!counted)
        reader.ReportDamage(at, where() + " ends before its child count; its children are not loaded");
    else if (read < children)
        reader.ReportDamage(at, where() + " counts " + std::to_string(children) +
                                    " children but its block ends after " + std::to_string(read));
    else if (const uint32_t left = reader.Remaining())
        reader.ReportDamage(at, where() + " holds " + std::to_string(left) + " bytes after its " +
                                    std::to_string(children) +
                                    " children, which are passed over: its child count or a block size "
                                    "is damaged");
}

namespace {
// The map this thread writes through SaveBinaryAsPlayed, if any.
thread_local const CHierarchy* t_savingAsPlayed = nullptr;

// The objects a movement of the story was started on, by address (each once): a save as played asks these
// alone whether one is under way, not every object it writes. An object gone, or one that a save asked and
// found with nothing under way, leaves the list. (Noted and read under the lock: a map's post-load may run
// on the loader thread.)
struct SMovementsNoted {
    CCriticalSection lock;
    std::unordered_map<const CHierarchyObject*, std::weak_ptr<CRttiClass>> objects;
};

SMovementsNoted& MovementsNoted()
{
    // Never destroyed: an object may be noted while static objects are destroyed.
    static auto* noted = new SMovementsNoted();
    return *noted;
}

// The noted objects that the save as played on this thread asks, sorted by address and held for the save,
// and those of them that answered that nothing is under way.
struct SLandingsAsked {
    std::vector<std::shared_ptr<CRttiClass>> held;
    std::vector<const CHierarchyObject*> asked;
    std::vector<const CHierarchyObject*> idle;

    // Whether a movement was noted on the object.
    bool IsAsked(const CHierarchyObject& object) const
    {
        return !asked.empty() && std::binary_search(asked.begin(), asked.end(), &object);
    }
    // The noted objects still there, gathered; the gone ones leave the list.
    void Gather()
    {
        SMovementsNoted& noted = MovementsNoted();
        CScopedLock guard(noted.lock);
        for (auto it = noted.objects.begin(); it != noted.objects.end();) {
            std::shared_ptr<CRttiClass> object = it->second.lock();
            if (!object) {
                it = noted.objects.erase(it);
                continue;
            }
            held.push_back(std::move(object));
            asked.push_back(it->first);
            ++it;
        }
        std::sort(asked.begin(), asked.end());
    }
    // The objects asked with nothing under way leave the list (unless another object was noted at the
    // address since).
    void DropIdle()
    {
        if (idle.empty())
            return;
        SMovementsNoted& noted = MovementsNoted();
        CScopedLock guard(noted.lock);
        for (const CHierarchyObject* object : idle)
            if (auto it = noted.objects.find(object);
                it != noted.objects.end() &&
                it->second.lock().get() == static_cast<const CRttiClass*>(object))
                noted.objects.erase(it);
    }
};

thread_local SLandingsAsked* t_landingsAsked = nullptr;

// Asks the object, when a movement was noted on it, to put its landing in the save; true when it did.
bool PutLandingInSaveIfNoted(CHierarchyObject& object)
{
    if (!t_savingAsPlayed || !t_landingsAsked || !t_landingsAsked->IsAsked(object))
        return false;
    if (object.PutLandingInSave(true))
        return true;
    t_landingsAsked->idle.push_back(&object);
    return false;
}

// The block of an object and, with its subtree, those of its children in turn; with a list, the 16 bytes of
// each object's identifier appended to it as its block is written (depth first, as the blocks follow).
// Written as played, an object in the middle of a movement of the story is written as the movement leaves
// it, and stays as it is.
void WriteObjectBlocks(CBlockWriter& writer, CHierarchyObject& object, bool withSubtree,
                       std::vector<unsigned char>* guids)
{
    if (guids) {
        const auto* key = reinterpret_cast<const unsigned char*>(object.GetGuid());
        guids->insert(guids->end(), key, key + 16);
    }
    writer.BeginBlock(kTagObject, 1);
    writer.WriteObjectHead(object.GetClass(), object.GetName(), *object.GetGuid(), object.IsHidden() ? 1 : 0);
    const bool landed = PutLandingInSaveIfNoted(object);
    object.WriteBinaryBlocks(writer);
    if (landed)
        object.PutLandingInSave(false);
    const unsigned children = withSubtree ? object.GetChildCount() : 0;
    writer.WriteU16(uint16_t(children));
    for (unsigned i = 0; i < children; ++i)
        WriteObjectBlocks(writer, *object.GetChildObject(i), true, guids);
    writer.EndBlock();
}
} // namespace

bool CHierarchy::SaveBinary(const std::shared_ptr<IStreamWriter>& stream)
{
    SetModified(false);
    if (!stream)
        return false;
    CBlockWriter writer;
    if (!writer.Open(stream))
        return false;
    HierarchyObjectPtr root = GetRoot();
    writer.BeginBlock(kTagMap, 1);
    const uint32_t countAt = writer.Tell();
    writer.WriteU32(0);
    // The identifiers of the objects, in the order their blocks follow, go ahead of them: gathered while the
    // blocks are written (one walk of the tree) and put in before them after.
    const uint32_t guidsAt = writer.Tell();
    // Room for as many objects as this map had when this thread last wrote it: a game writes the same maps
    // again and again (a map met anew, or whose memory another took, only takes its room as it grows). Most
    // objects take well under this many bytes; the room they leave is never touched.
    thread_local std::unordered_map<const CHierarchy*, uint32_t> t_lastCounts;
    uint32_t& lastCount = t_lastCounts[this];
    std::vector<unsigned char> guids;
    guids.reserve(size_t(lastCount) * 16);
    writer.Reserve(lastCount * kRoomPerObject);
    writer.WriteU32(1);
    if (root)
        WriteObjectBlocks(writer, *root, true, &guids);
    const auto count = uint32_t(guids.size() / 16);
    lastCount = count;
    writer.InsertAt(guidsAt, guids.data(), uint32_t(guids.size()));
    writer.WriteU32At(count, countAt);
    writer.EndBlock();
    const bool refused = writer.HasRefusedBlocks();
    const bool closed = writer.Close();
    if (refused)
        TOVIK_LOG(this, LOG_ERROR, "CHierarchy::SaveBinary",
                  "map '%s' is nested deeper than a binary map can hold; it is not written whole",
                  m_Name.c_str());
    return closed && !refused;
}

namespace {
// The map saved as played while it lives, reset on every way out (a nested save of another map included),
// so that a later save packs as before.
// The outermost one gathers the objects a movement was noted on, for every object the save writes.
struct SAsPlayed {
    const CHierarchy* before;
    SLandingsAsked* landingsBefore;
    SLandingsAsked landings;
    explicit SAsPlayed(const CHierarchy* map) : before(t_savingAsPlayed), landingsBefore(t_landingsAsked)
    {
        t_savingAsPlayed = map;
        if (!t_landingsAsked) {
            landings.Gather();
            t_landingsAsked = &landings;
        }
    }
    ~SAsPlayed()
    {
        t_savingAsPlayed = before;
        t_landingsAsked = landingsBefore;
        landings.DropIdle();
    }
    SAsPlayed(const SAsPlayed&) = delete;
    SAsPlayed& operator=(const SAsPlayed&) = delete;
};

} // namespace

void CHierarchyObject::NoteMovementUnderWay()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (!self)
        return;
    SMovementsNoted& noted = MovementsNoted();
    CScopedLock guard(noted.lock);
    std::weak_ptr<CRttiClass>& entry = noted.objects[this];
    // (An entry of an object gone at this address is this one's now.)
    if (entry.lock() != self)
        entry = self;
}

bool SaveBinaryAsPlayed(CHierarchy& map, const std::shared_ptr<IStreamWriter>& stream)
{
    SAsPlayed asPlayed(&map);
    return map.SaveBinary(stream);
}

std::vector<unsigned char> SaveObjectFieldsAsPlayed(CHierarchyObject& object, bool withSubtree)
{
    std::vector<unsigned char> bytes;
    std::shared_ptr<CHierarchy> map = object.GetOwner();
    SAsPlayed asPlayed(map.get());
    CBlockWriter writer;
    if (writer.Open(std::make_shared<CMemoryStreamWriter>(bytes))) {
        WriteObjectBlocks(writer, object, withSubtree, nullptr);
        writer.Close();
    }
    return bytes;
}

bool IsSavingAsPlayed(const CHierarchy* map)
{
    return map && map == t_savingAsPlayed;
}

void CHierarchy::WriteBinaryObject(CBlockWriter& writer, const HierarchyObjectPtr& object, bool withSubtree)
{
    WriteObjectBlocks(writer, *object, withSubtree, nullptr);
}

// Raw form

uint32_t CHierarchy::SaveObjectRaw(const std::shared_ptr<IStreamWriter>& stream,
                                   const HierarchyObjectPtr& object)
{
    if (!stream || !object)
        return 0;
    IStreamWriter& w = *stream;
    const uint32_t start = w.Tell();
    uint32_t bytes = w.Write(uint8_t(kTagMap)) + w.Write(uint8_t(1));
    const uint32_t sizeAt = w.Tell();
    bytes += w.Write(uint32_t(0));
    const uint32_t countAt = w.Tell();
    bytes += w.Write(uint32_t(0));
    std::vector<HierarchyObjectPtr> all;
    CollectSubtree(object, all);
    for (const auto& o : all)
        bytes += w.Write(o->GetGuid(), 20);
    bytes += w.Write(uint32_t(1));
    bytes += WriteRawObject(stream, object, true);
    const uint32_t total = w.Tell() - start;
    const uint32_t count = uint32_t(all.size());
    w.WriteAt(&total, 4, sizeAt);
    w.WriteAt(&count, 4, countAt);
    return total;
}

uint32_t CHierarchy::WriteRawObject(const std::shared_ptr<IStreamWriter>& writer,
                                    const HierarchyObjectPtr& object, bool withSubtree)
{
    IStreamWriter& w = *writer;
    const uint32_t start = w.Tell();
    w.Write(uint8_t(kTagObject));
    w.Write(uint8_t(1));
    const uint32_t sizeAt = w.Tell();
    w.Write(uint32_t(0));
    w.Write(object->GetName());
    w.Write(object->GetClassName());
    w.Write(object->GetGuid(), 20);
    w.Write(uint8_t(object->IsHidden() ? 1 : 0));
    uint32_t dataBytes = 0;
    object->WriteBinaryRaw(writer, dataBytes);
    const unsigned children = withSubtree ? object->GetChildCount() : 0;
    w.Write(uint32_t(children));
    for (unsigned i = 0; i < children; ++i)
        WriteRawObject(writer, object->GetChildObject(i), withSubtree);
    const uint32_t total = w.Tell() - start;
    w.WriteAt(&total, 4, sizeAt);
    return total;
}

void CHierarchy::LoadRaw(const std::shared_ptr<IStreamReader>& stream, const HierarchyObjectPtr& parent)
{
    ReadRawChunk(stream, parent, false, nullptr);
}

bool CHierarchy::LoadRawObjects(const std::shared_ptr<IStreamReader>& stream,
                                const HierarchyObjectPtr& parent, SLoadContext& context)
{
    return ReadRawChunk(stream, parent, true, &context);
}

bool CHierarchy::ReadRawChunk(const std::shared_ptr<IStreamReader>& stream, const HierarchyObjectPtr& parent,
                              bool allTopObjects, SLoadContext* context)
{
    if (!stream)
        return false;
    std::shared_ptr<IStreamReader> memory = CopyToMemory(*stream);
    IStreamReader& r = *memory;
    uint8_t tag = 0, version = 0;
    uint32_t size = 0;
    if (r.Read(tag) != 1 || r.Read(version) != 1 || r.Read(size) != 4)
        return false;
    if (tag != kTagMap || version != 1) {
        if (size >= kChunkHeader)
            r.SeekRelative(int(size - kChunkHeader));
        return false;
    }
    auto replacer = std::make_shared<CGuidReplacer>();
    uint32_t count = 0;
    const uint32_t left = r.GetSize() - r.Tell();
    if (r.Read(count) != 4 || uint64_t(count) * 20 > left - 4) {
        TOVIK_LOG(this, LOG_ERROR, "CHierarchy::LoadRawObjects", "%s: GUID count %u exceeds the data",
                  r.GetName().c_str(), count);
        return false;
    }
    CLoadScope scope(*this);
    CFreshGuids fresh;
    {
        ObjectRegistry::CHeld registry;
        for (uint32_t i = 0; i < count; ++i) {
            ZULL_GUID g;
            r.Read(&g, 20);
            fresh.Reserve(registry, g, m_GuidScope);
        }
    }
    fresh.MoveTo(*replacer);
    uint32_t objects = 0;
    r.Read(objects);
    std::vector<HierarchyObjectPtr> loaded;
    if (allTopObjects) {
        for (uint32_t i = 0; i < objects && r.GetSize() - r.Tell() >= kMinRawObject; ++i)
            if (auto object = ReadRawObject(memory, parent, *replacer, 0))
                loaded.push_back(object);
    } else if (objects == 1) {
        if (!parent) {
            if (auto object = ReadRawObject(memory, nullptr, *replacer, 0))
                loaded.push_back(object);
        } else {
            // Skip the stored root in its stored layout; its children come under the parent.
            std::string name, className;
            ZULL_GUID guid;
            uint8_t hidden = 0, dataTag = 0, dataVersion = 0;
            uint32_t chunk = 0, dataSize = 0, children = 0;
            bool ok = r.Read(tag) == 1 && r.Read(version) == 1 && r.Read(chunk) == 4 && r.Read(name) &&
                      r.Read(className) && r.Read(&guid, 20) == 20 && r.Read(hidden) == 1 &&
                      r.Read(dataTag) == 1 && r.Read(dataVersion) == 1 && r.Read(dataSize) == 4 &&
                      dataSize >= kChunkHeader && dataSize - kChunkHeader <= r.GetSize() - r.Tell();
            if (ok) {
                r.SeekRelative(int(dataSize - kChunkHeader));
                ok = r.Read(children) == 4;
            }
            for (uint32_t i = 0; ok && i < children && r.GetSize() - r.Tell() >= kMinRawObject; ++i)
                if (auto object = ReadRawObject(memory, parent, *replacer, 1))
                    loaded.push_back(object);
        }
    }
    PostLoadPass(loaded, *replacer, count);
    if (context && context->wantReplacer)
        context->replacer = replacer;
    return true;
}

HierarchyObjectPtr CHierarchy::ReadRawObject(const std::shared_ptr<IStreamReader>& reader,
                                             const HierarchyObjectPtr& parent, const CGuidReplacer& replacer,
                                             int depth)
{
    IStreamReader& r = *reader;
    const uint32_t start = r.Tell();
    uint8_t tag = 0, version = 0;
    uint32_t size = 0;
    if (r.Read(tag) != 1 || r.Read(version) != 1 || r.Read(size) != 4)
        return nullptr;
    const uint32_t available = r.GetSize() - start;
    if (size < kChunkHeader || size > available) {
        TOVIK_LOG(this, LOG_ERROR, "CHierarchy::ReadRawObject", "%s: damaged chunk size %u at %u",
                  r.GetName().c_str(), size, start);
        r.Seek(r.GetSize());
        return nullptr;
    }
    const uint32_t end = start + size;
    auto skip = [&]() -> HierarchyObjectPtr {
        r.Seek(end);
        return nullptr;
    };
    if (tag != kTagObject)
        return skip();
    if (version != 1) {
        TOVIK_LOG(this, LOG_WARNING, "CHierarchy::ReadRawObject",
                  "%s: an object record at byte %u has version %u where version 1 is read; it is not loaded, "
                  "nor the objects inside it",
                  r.GetName().c_str(), start, unsigned(version));
        return skip();
    }
    if (depth > kMaxRawDepth) {
        TOVIK_LOG(this, LOG_ERROR, "CHierarchy::ReadRawObject", "%s: objects nested too deep at %u",
                  r.GetName().c_str(), start);
        return skip();
    }
    std::string name, className;
    ZULL_GUID guid;
    uint8_t hidden = 0;
    if (!r.Read(name) || !r.Read(className) || r.Read(&guid, 20) != 20 || r.Read(hidden) != 1 ||
        r.Tell() > end)
        return skip();
    guid.scope = m_GuidScope;
    if (ObjectRegistry::Contains(guid))
        guid = RemapGuid(replacer, guid);
    auto object = CreateLoadedObject(guid, name, className, parent, true);
    if (!object)
        return skip();
    object->SetHidden(hidden != 0);
    uint32_t dataBytes = 0;
    uint32_t children = 0;
    if (!object->ReadBinaryRaw(reader, replacer, dataBytes) || r.Tell() > end || r.Read(children) != 4) {
        r.Seek(end);
        return object;
    }
    for (uint32_t i = 0; i < children && end - r.Tell() >= kMinRawObject && r.Tell() < end; ++i)
        ReadRawObject(reader, object, replacer, depth + 1);
    r.Seek(end);
    return object;
}

} // namespace Tovik
