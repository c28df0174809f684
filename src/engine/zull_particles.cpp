// The engine's particle-system files: a particle system is a hierarchy stored as its XML document behind
// its length, followed in curve mode by one curve block per emitter and particle.
#include "engine/zull_engine.h"

#include "core/particle_system_file.h"
#include "core/stream.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/property.h"

namespace Tovik {

namespace {

using ObjectPtr = std::shared_ptr<IHierarchyObject>;

// The root's "Particle effect mode"; curve mode when the root has no such property.
int ReadParticleMode(const HierarchyObjectPtr& root)
{
    int mode = kParticleCurveMode;
    if (root) {
        if (auto property = root->FindProperty("Particle effect mode", ""))
            property->GetInt(mode);
    }
    return mode;
}

void CollectObjects(const ObjectPtr& start, std::vector<ObjectPtr>& out)
{
    CollectParticleObjects(
        start, [](const ObjectPtr& o) { return o->GetClassName(); },
        [](const ObjectPtr& o) { return o->GetChildCount(); },
        [](const ObjectPtr& o, unsigned i) { return o->GetChild(i); }, out);
}

} // namespace

std::shared_ptr<IHierarchy> CZull::CreateParticleSystem(const std::string& folder,
                                                        const std::string& fileName, int mode)
{
    std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(true);
    if (!hierarchy || folder.empty())
        return hierarchy;
    const size_t dot = fileName.rfind('.');
    const std::string baseName = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    hierarchy->SetName(baseName);
    if (auto system = hierarchy->CreateObjectByClassName(baseName, "CParticleSystem", nullptr)) {
        if (auto property = system->FindProperty("Particle effect mode", ""))
            property->SetInt(mode);
    }
    SaveParticleSystem(hierarchy, folder, fileName);
    return hierarchy;
}

void CZull::SaveParticleSystem(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& folder,
                               const std::string& fileName)
{
    auto fileSystem = GetFileSystem();
    if (!fileSystem)
        return;
    if (auto writer = fileSystem->OpenForWrite(fileName, folder, 0))
        WriteParticleSystem(hierarchy, writer);
}

void CZull::WriteParticleSystem(const std::shared_ptr<IHierarchy>& hierarchy,
                                const std::shared_ptr<IStreamWriter>& writer)
{
    auto concrete = std::dynamic_pointer_cast<CHierarchy>(hierarchy);
    if (!concrete || !writer)
        return;
    auto document = CreateXmlNode();
    if (!document)
        return;
    concrete->SaveXml(document);
    WriteParticleSystemDocument(writer, document.get());

    HierarchyObjectPtr root = concrete->GetRoot();
    if (!root || ReadParticleMode(root) != kParticleCurveMode)
        return;
    std::vector<ObjectPtr> objects;
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
        CollectObjects(root->GetChild(i), objects);
    // Curves are carried by the particles of the effects subsystem; the objects listed here store none.
    for (size_t i = 0; i < objects.size(); ++i)
        WriteParticleCurveBlock(*writer, ParticleCurveBlock{});
}

std::shared_ptr<IHierarchy> CZull::LoadParticleSystem(const std::shared_ptr<IStreamReader>& stream,
                                                      int guidScope, bool editorMode)
{
    if (!stream)
        return nullptr;
    std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(editorMode);
    if (!hierarchy)
        return nullptr;
    hierarchy->SetGuidScope(guidScope);
    auto document = ReadParticleSystemDocument(stream);
    if (!document)
        return hierarchy;
    hierarchy->SetName(GetFileBaseName(stream->GetName()));
    hierarchy->LoadXmlDoc(document, true);
    // Without a curve manager the curve blocks are not read.
    return hierarchy;
}

std::shared_ptr<IHierarchy> CZull::LoadParticleSystemFile(const std::string& fileName, int guidScope,
                                                          bool editorMode)
{
    auto fileSystem = GetFileSystem();
    if (fileName.empty() || !fileSystem)
        return nullptr;
    auto stream = fileSystem->OpenFile(fileName, true);
    return stream ? LoadParticleSystem(stream, guidScope, editorMode) : nullptr;
}

} // namespace Tovik
