// Fuzz target for particle-system files: the length-prefixed XML document is read and loaded as a map into
// a hierarchy, and the curve blocks after it are read in curve mode.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there a small particle system (an
// emitter and its particle template) as the engine stores one, with a curve block for each, and its
// document alone (a file without curve blocks), and ends.
#include "core/particle_system_file.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "effects/particle_system.h"
#include "hierarchy/hierarchy.h"
#include "reflection/property.h"
#include "scenario/curve.h"
#include "scenario/curve_manager.h"

#include "fuzz_map_classes.h"
#include "fuzz_seeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

// The curve block of an emitter or a particle template: two slots for each of its parameters, each a
// spline through a few points (one slot left empty).
ParticleCurveBlock CurveBlock(IParticleCurveOwner& owner, float bend)
{
    const std::shared_ptr<CCurveManager> manager = CCurveManager::GetInstance();
    ParticleCurveBlock block;
    for (unsigned p = 0; p < owner.GetCurveParamCount(); ++p) {
        SParticleCurveParam param;
        param.name = owner.GetCurveParamName(p);
        for (unsigned slot = 0; slot < 2; ++slot) {
            const std::shared_ptr<ICurve> curve =
                p == 1 && slot == 1
                    ? nullptr
                    : manager->CreateCurve(std::string(), std::string(), CCatmulRomSpline::kType);
            if (!curve) {
                param.curves.push_back(std::nullopt);
                continue;
            }
            curve->AddPoint({0.0f, float(slot)});
            curve->AddPoint({0.5f, bend * float(p + 1)});
            curve->AddPoint({1.0f, 1.0f});
            std::vector<unsigned char> bytes;
            CMemoryStreamWriter writer(bytes);
            curve->WriteBinary(writer);
            param.curves.push_back(SParticleCurveRecord{curve->GetType(), {bytes.begin() + 8, bytes.end()}});
        }
        block.push_back(std::move(param));
    }
    return block;
}

[[noreturn]] void WriteParticleSeeds(const std::string& folder)
{
    for (bool curves : {true, false}) {
        auto map = CHierarchy::Create(false);
        const HierarchyObjectPtr system = map->CreateObjectByClassName("spark", "CParticleSystem", nullptr);
        const HierarchyObjectPtr emitter = map->CreateObjectByClassName("Emitter", "CEmitter2D", system);
        const HierarchyObjectPtr particle = map->CreateObjectByClassName("Particle", "CParticle2D", emitter);
        auto emitterCurves = CastByClassDescriptor<CEmitter2D>(emitter);
        auto particleCurves = CastByClassDescriptor<CParticle2D>(particle);
        std::shared_ptr<IProperty> maxParticles =
            emitter ? emitter->FindProperty("Max Particles", "") : nullptr;
        if (!emitterCurves || !particleCurves || !maxParticles)
            std::_Exit(1);
        maxParticles->SetInt(12);
        auto writer = std::make_shared<CMemoryStreamWriter>();
        auto document = CreateXmlNode();
        map->SaveXml(document);
        WriteParticleSystemDocument(writer, document.get());
        if (curves) {
            // One block an object, in the order the reader walks them.
            WriteParticleCurveBlock(*writer, CurveBlock(*emitterCurves, 0.5f));
            WriteParticleCurveBlock(*writer, CurveBlock(*particleCurves, -2.0f));
        }
        map->Shutdown();
        TovikFuzz::WriteSeed(folder, curves ? "spark_curves.zullps" : "spark_document.zullps",
                             writer->GetData());
    }
    std::_Exit(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    static const bool ready = TovikFuzz::RegisterMapClasses();
    (void)ready;
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WriteParticleSeeds(out);
    if (size > (1u << 20))
        return 0;
    auto stream = std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.zullps");
    std::shared_ptr<IXMLNode> document = ReadParticleSystemDocument(stream);
    if (document) {
        auto hierarchy = CHierarchy::Create(false);
        hierarchy->LoadXmlDoc(document, true);
        hierarchy->Shutdown();
    }
    for (int block = 0; block < 64 && !stream->IsEof(); ++block) {
        ParticleCurveBlock curves;
        if (!ReadParticleCurveBlock(*stream, kParticleCurveMode, curves))
            break;
    }
    return 0;
}
