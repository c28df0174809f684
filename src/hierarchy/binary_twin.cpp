// The binary twin of an XML map: an editor-mode load, then the binary save.
#include "hierarchy/binary_twin.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"

namespace Tovik {

// Turns a map document into its binary form by loading it into a temporary hierarchy, saving that
// tree into the caller's buffer and shutting the hierarchy down again. The other functions walk
// map documents and collect their objects into one SGameObjects, which is handed to the hierarchy
// before its load. That collection should therefore be filled from all maps first. The buffer is
// emptied at the start, so a missing document or a tree without a root leaves it empty.
bool MakeBinaryTwin(const std::shared_ptr<IXMLNode>& document, const std::string& source,
                    std::vector<unsigned char>& bytes, const SGameObjects* gameObjects)
{
    bytes.clear();
    if (!document)
        return false;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true);
    hierarchy->SetLeaveOutEditorOnly(true);
    hierarchy->SetGameObjects(gameObjects);
    hierarchy->LoadXmlDocument(document, true, source);
    bool written = false;
    if (hierarchy->HasRoot())
        written = hierarchy->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    hierarchy->Shutdown();
    return written;
}

} // namespace Tovik

namespace Tovik {

void AddGameObjects(const IXMLNode& document, SGameObjects& objects)
{
    for (unsigned i = 0; i < document.GetChildCount(); ++i) {
        auto child = document.GetChild(i);
        if (!child)
            continue;
        if (child->NameIs("OBJECT") && !child->HasAttribute("EDITORONLY")) {
            const ZULL_GUID guid = ParseGuidText(child->GetAttribute("GUID"));
            // An object with a null GUID is not recorded, but its children are still visited
            // below.
            if (guid != GetNullGuid()) {
                const std::string key = FormatGuidText(guid);
                // The first object with a GUID wins: a later one changes neither its name and
                // class nor its fields.
                if (objects.objects
                        .try_emplace(key, child->GetAttribute("NAME"), child->GetAttribute("CLASSNAME"))
                        .second) {
                    std::unordered_map<std::string, std::string>& fields = objects.fields[key];
                    for (unsigned j = 0; j < child->GetChildCount(); ++j)
                        if (auto schema = child->GetChild(j); schema && schema->NameIs("SCHEMA"))
                            for (unsigned k = 0; k < schema->GetChildCount(); ++k)
                                if (auto property = schema->GetChild(k);
                                    property && property->NameIs("PROPERTY"))
                                    fields[property->GetAttribute("NAME")] = property->GetValue();
                }
            }
        }
        // An EDITORONLY element is skipped with everything below it; other elements are descended
        // into even when they are no OBJECT.
        if (!child->HasAttribute("EDITORONLY"))
            AddGameObjects(*child, objects);
    }
}

bool AddGameObjectsOfMapFile(const std::string& path, SGameObjects& objects)
{
    std::shared_ptr<IFileSystem> fs = GetHierarchyServices().fileSystem;
    std::shared_ptr<IStreamReader> stream = fs && fs->FileExists(path) ? fs->OpenFile(path, false) : nullptr;
    std::shared_ptr<IXMLNode> document = stream ? LoadXml(stream) : nullptr;
    // A document without children counts as unreadable, and objects stays as it was.
    if (!document || document->GetChildCount() == 0)
        return false;
    AddGameObjects(*document, objects);
    return true;
}

} // namespace Tovik
