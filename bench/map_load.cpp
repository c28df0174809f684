// Generates a map of 50,000 objects (fields of several kinds, references between objects, connected
// events), saves it as an XML map document and as a binary twin, and prints the load time of each form,
// objects per second and the ratio between them. An optional argument sets the number of objects (a small
// map suits a profiler). Each load is timed as the median of several after a warm-up load.
#include "core/math_types.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "engine/register_classes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/visible_object.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/reference_family.h"
#include "reflection/trigger.h"

#include "bench_runs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tovik {

class CBenchMapNode : public CVisibleObject {
    TOVIK_CLASS(CBenchMapNode, CVisibleObject)
public:
    int m_count = 0;
    float m_speed = 1.0f;
    std::string m_caption;
    vec2 m_position;
    color m_tint{1, 1, 1, 1};
    bool m_enabled = false;
    reference_ptr<CBenchMapNode> m_target;
    int m_pings = 0;
    void Ping() { ++m_pings; }
};

TOVIK_IMPLEMENT_CLASS(CBenchMapNode, 0)
{
    bind.Field("Count", &CBenchMapNode::m_count);
    bind.Field("Speed", &CBenchMapNode::m_speed);
    bind.Field("Caption", &CBenchMapNode::m_caption);
    bind.Field("Position", &CBenchMapNode::m_position);
    bind.Field("Tint", &CBenchMapNode::m_tint);
    bind.Field("Enabled", &CBenchMapNode::m_enabled);
    bind.Field("Target", &CBenchMapNode::m_target);
    bind.EventSlot("OnClick");
    bind.Function(MakeFunctionDef("Ping", &CBenchMapNode::Ping));
    bind.Event(MakeTriggerDef<void()>("OnPing"));
}

TOVIK_REFERENCE_FAMILY(CBenchMapNode);

} // namespace Tovik

using namespace Tovik;

namespace {

int g_objects = 50000;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

std::shared_ptr<CHierarchy> BuildMap()
{
    auto h = CHierarchy::Create(false);
    h->SetName("bench");
    std::vector<std::shared_ptr<CBenchMapNode>> nodes;
    nodes.reserve(size_t(g_objects));
    HierarchyObjectPtr group;
    for (int i = 0; i < g_objects; ++i) {
        // Groups of 50 under one parent keep sibling lists short, as real maps do.
        HierarchyObjectPtr parent = (i % 50 == 0 || !group) ? nullptr : group;
        auto n = std::static_pointer_cast<CBenchMapNode>(
            h->CreateObjectByClassName("node" + std::to_string(i), "CBenchMapNode", parent));
        if (!parent)
            group = n;
        n->m_count = rand() % 1000;
        n->m_speed = float(rand() % 100) / 8.0f;
        n->m_caption = (i % 3 == 0) ? "TEXT_KEY_" + std::to_string(i) : std::string();
        n->m_position = vec2{float(rand() % 1024), float(rand() % 768)};
        n->m_enabled = (i % 2) == 0;
        if (i > 0 && i % 4 == 0)
            n->m_target = nodes[size_t(rand()) % nodes.size()];
        if (i > 0 && i % 10 == 0)
            n->ConnectTrigger("OnPing", nodes[size_t(rand()) % nodes.size()], "Ping");
        nodes.push_back(n);
    }
    return h;
}

// Both loaded copies must equal the source: same names and values, fresh identifiers, and each reference
// leading to the copy of its target inside the same copy.
bool SameAsSource(const std::vector<HierarchyObjectPtr>& source, const std::vector<HierarchyObjectPtr>& copy,
                  const std::shared_ptr<CHierarchy>& owner)
{
    if (source.size() != copy.size())
        return false;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i]->GetName() != copy[i]->GetName() || *source[i]->GetGuid() == *copy[i]->GetGuid())
            return false;
        auto s = std::dynamic_pointer_cast<CBenchMapNode>(source[i]);
        auto c = std::dynamic_pointer_cast<CBenchMapNode>(copy[i]);
        if (!s || !c)
            continue;
        if (s->m_count != c->m_count || s->m_speed != c->m_speed || s->m_caption != c->m_caption ||
            s->m_enabled != c->m_enabled)
            return false;
        auto st = s->m_target.Lock();
        auto ct = c->m_target.Lock();
        if (bool(st) != bool(ct) || (ct && (ct->GetName() != st->GetName() || ct->GetHierarchy() != owner)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::atoi(argv[1]) > 0)
        g_objects = std::atoi(argv[1]);
    srand(1);
    RegisterEngineClasses();
    RegisterHierarchyObjectClasses();
    CBenchMapNode::GetStaticClass();
    InitializeReflection();

    auto source = BuildMap();
    std::vector<unsigned char> xmlBytes, binBytes;
    source->SaveXmlStream(std::make_shared<CMemoryStreamWriter>(xmlBytes));
    source->SaveBinary(std::make_shared<CMemoryStreamWriter>(binBytes));
    // Loaded while the source is alive, so every object also takes the fresh-GUID path of a second copy.
    // Each form is loaded once to warm up, then the two forms take turns several times; the median of each
    // form's loads is printed, and the last copy of each is checked against the source.
    constexpr int kRuns = 5;
    std::shared_ptr<CHierarchy> fromXml, fromBin;
    const std::vector<double> medians = TovikBench::InterleavedMedians(
        kRuns, {[&] {
                    if (fromXml)
                        fromXml->Shutdown();
                    const auto t0 = std::chrono::steady_clock::now();
                    fromXml = CHierarchy::Create(false);
                    auto document = LoadXml(std::make_shared<CMemoryStreamReader>(xmlBytes, "bench.zullmap"));
                    fromXml->LoadXmlDocument(document, true);
                    return Seconds(t0, std::chrono::steady_clock::now());
                },
                [&] {
                    if (fromBin)
                        fromBin->Shutdown();
                    const auto t0 = std::chrono::steady_clock::now();
                    fromBin = CHierarchy::Create(false);
                    fromBin->LoadBinaryStream(
                        std::make_shared<CMemoryStreamReader>(binBytes, "bench.zullbin"), true);
                    return Seconds(t0, std::chrono::steady_clock::now());
                }});
    const double xml = medians[0], bin = medians[1];

    std::vector<HierarchyObjectPtr> a, b;
    fromXml->CollectObjects(a);
    fromBin->CollectObjects(b);
    std::printf("map of %d objects (+ root): XML %zu bytes, binary twin %zu bytes\n", g_objects,
                xmlBytes.size(), binBytes.size());
    std::printf("XML load:    %8.3f s  %10.0f objects/s  (%zu objects)\n", xml, double(a.size()) / xml,
                a.size());
    std::printf("binary load: %8.3f s  %10.0f objects/s  (%zu objects)\n", bin, double(b.size()) / bin,
                b.size());
    std::printf("binary twin is %.2fx the speed of XML (goal at least 3x and 500000 objects/s; medians of %d "
                "loads of each after a warm-up, the forms taking turns)\n",
                xml / bin, kRuns);
    std::vector<HierarchyObjectPtr> s;
    source->CollectObjects(s);
    const bool ok = SameAsSource(s, a, fromXml) && SameAsSource(s, b, fromBin);
    if (!ok)
        std::printf("a loaded copy differs from the source map\n");
    source->Shutdown();
    fromXml->Shutdown();
    fromBin->Shutdown();
    return ok ? 0 : 1;
}
