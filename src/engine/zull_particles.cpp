// The engine's particle-system files: a particle system is a hierarchy stored as its XML document behind
// its length, followed in curve mode by one curve block per emitter and particle.
#include "engine/zull_engine.h"

#include "core/particle_system_file.h"
#include "core/stream.h"
#include "core/stream_memory.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "effects/particle_system.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/property.h"
#include "scenario/curve.h"
#include "scenario/curve_manager.h"

namespace Tovik {

namespace {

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

void CollectObjects(const HierarchyObjectPtr& start, std::vector<HierarchyObjectPtr>& out)
{
    CollectParticleObjects(
        start, [](const HierarchyObjectPtr& o) { return o->GetClassName(); },
        [](const HierarchyObjectPtr& o) { return o->GetChildCount(); },
        [](const HierarchyObjectPtr& o, unsigned i) { return o->GetChildObject(i); }, out);
}

// The listed objects of a particle system: below the root's children, in walk order.
std::vector<HierarchyObjectPtr> ListedObjects(const HierarchyObjectPtr& root)
{
    std::vector<HierarchyObjectPtr> objects;
    if (root)
        for (unsigned i = 0; i < root->GetChildCount(); ++i)
            CollectObjects(root->GetChildObject(i), objects);
    return objects;
}

// The curve slots of an emitter or a particle template.
IParticleCurveOwner* CurveOwner(const HierarchyObjectPtr& object)
{
    if (auto particle = CastByClassDescriptor<CParticle2D>(object))
        return particle.get();
    if (auto emitter = CastByClassDescriptor<CEmitter2D>(object))
        return emitter.get();
    return nullptr;
}

// A curve as the file stores it: its type and the body behind the record's header.
std::optional<SParticleCurveRecord> RecordOf(const std::shared_ptr<ICurve>& curve)
{
    if (!curve)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    CMemoryStreamWriter writer(bytes);
    curve->WriteBinary(writer);
    if (bytes.size() < 8)
        return std::nullopt;
    SParticleCurveRecord record;
    record.type = curve->GetType();
    record.body.assign(bytes.begin() + 8, bytes.end());
    return record;
}

// The curve a stored record describes, read by the curve manager; empty for a damaged or unknown one.
std::shared_ptr<ICurve> CurveOf(const std::optional<SParticleCurveRecord>& record, const std::string& name)
{
    if (!record)
        return nullptr;
    std::vector<unsigned char> bytes;
    CMemoryStreamWriter writer(bytes);
    writer.Write(static_cast<uint32_t>(record->type));
    writer.Write(static_cast<uint32_t>(record->body.size()));
    if (!record->body.empty())
        writer.Write(record->body.data(), static_cast<unsigned int>(record->body.size()));
    CMemoryStreamReader reader(bytes, name.c_str());
    return CCurveManager::GetInstance()->ReadCurve(reader, std::string());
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
    // One block per listed object: the curves of each of its parameters (an emitter has none).
    for (const HierarchyObjectPtr& object : ListedObjects(root)) {
        ParticleCurveBlock block;
        if (IParticleCurveOwner* owner = CurveOwner(object))
            for (unsigned p = 0; p < owner->GetCurveParamCount(); ++p) {
                SParticleCurveParam param;
                param.name = owner->GetCurveParamName(p);
                for (const std::shared_ptr<ICurve>& curve : owner->GetCurves(param.name))
                    param.curves.push_back(RecordOf(curve));
                block.push_back(std::move(param));
            }
        WriteParticleCurveBlock(*writer, block);
    }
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
    // The curve blocks follow the document, one per listed object; their curves go to the particle
    // templates. A damaged block ends the reading (the curves read so far stay).
    HierarchyObjectPtr root = hierarchy->GetRoot();
    const int mode = ReadParticleMode(root);
    for (const HierarchyObjectPtr& object : ListedObjects(root)) {
        ParticleCurveBlock block;
        if (!ReadParticleCurveBlock(*stream, mode, block))
            break;
        IParticleCurveOwner* owner = CurveOwner(object);
        if (!owner)
            continue;
        for (const SParticleCurveParam& param : block) {
            std::vector<std::shared_ptr<ICurve>> curves;
            for (const auto& slot : param.curves)
                curves.push_back(CurveOf(slot, stream->GetName()));
            owner->SetCurves(param.name, curves);
        }
    }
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
