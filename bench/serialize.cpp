// Writes and reads 100,000 reflected objects of a panel-like class in the block container and in XML
// (tree and text), and prints objects/s for each beside a memcpy of the same bytes as the limit, with the
// ratio of the limit to each; every figure is the median of several runs after a warm-up run.
#include "core/math_types.h"
#include "core/object_registry.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "engine/register_classes.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/reference_family.h"
#include "reflection/serialize_binary.h"
#include "reflection/trigger.h"

#include "bench_runs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Tovik {

// The members cover different kinds of bound data: plain numbers, text, a vector and a colour, one
// reference, a list of references, a flag and a trigger connection.
class CBenchPanel : public CRttiClass {
    TOVIK_CLASS(CBenchPanel, CRttiClass)
public:
    int m_count = 0;
    float m_speed = 1.0f;
    std::string m_caption;
    vec2 m_position;
    color m_tint{1, 1, 1, 1};
    reference_ptr<CBenchPanel> m_target;
    std::vector<reference_ptr<CBenchPanel>> m_links;
    int m_plays = 0;
    void Play() { ++m_plays; }
};

TOVIK_IMPLEMENT_CLASS(CBenchPanel, 0)
{
    bind.Field("Count", &CBenchPanel::m_count);
    bind.Field("Speed", &CBenchPanel::m_speed);
    bind.Field("Caption", &CBenchPanel::m_caption, FIELD_TEXT);
    bind.Group("Layout");
    bind.Field("Position", &CBenchPanel::m_position);
    bind.Field("Tint", &CBenchPanel::m_tint);
    // No member of the class backs this entry: it is bound to 0x80, the value Fill passes to
    // SetObjectWord.
    bind.Flag("Looped", 0x80);
    bind.Field("Target", &CBenchPanel::m_target);
    bind.Field("Links", &CBenchPanel::m_links);
    // Fill connects OnClick to this function by name, so the two "Play" strings and the two
    // "OnClick" strings must stay the same.
    bind.Function(MakeFunctionDef("Play", &CBenchPanel::Play));
    bind.Event(MakeTriggerDef<void(vec2)>("OnClick"));
}

TOVIK_REFERENCE_FAMILY(CBenchPanel);
TOVIK_REFERENCE_VECTOR_FAMILY(CBenchPanel);

} // namespace Tovik

namespace {

using namespace Tovik;
using Clock = std::chrono::steady_clock;

constexpr int kObjects = 100000;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Gives each object a GUID of its own, so copies made for a read run start with other GUIDs than
// the originals. The static cast holds because the instances come from CBenchPanel's own class.
std::vector<std::shared_ptr<CBenchPanel>> MakeObjects(int n)
{
    auto cls = CBenchPanel::GetStaticClass();
    std::vector<std::shared_ptr<CBenchPanel>> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(
            std::static_pointer_cast<CBenchPanel>(cls->CreateInstance(ObjectRegistry::CreateGuid(), "")));
    return out;
}

void Fill(std::vector<std::shared_ptr<CBenchPanel>>& objects)
{
    // A fixed seed repeats the same sequence of values in each process using the same C library,
    // so the amount of data stays comparable.
    std::srand(2024);
    for (size_t i = 0; i < objects.size(); ++i) {
        CBenchPanel& p = *objects[i];
        // The pick may be the object itself. The modulo never sees a zero size, since an empty
        // vector skips the loop.
        auto& other = objects[size_t(std::rand()) % objects.size()];
        p.m_count = std::rand() % 1000;
        // Eighths from 0 to 12.375 are exact in a float.
        p.m_speed = float(std::rand() % 100) / 8.0f;
        p.m_caption = "caption_" + std::to_string(i);
        p.m_position = vec2{float(std::rand() % 1024), float(std::rand() % 768)};
        // Of 100,000 objects, 33,334 get this tint, 25,000 the object word and 50,000 one link;
        // the others keep their defaults.
        if (i % 3 == 0)
            p.m_tint = color{0.5f, 0.25f, 1, 1};
        if (i % 4 == 0)
            p.SetObjectWord(0x80);
        p.m_target = other;
        // The link is built from the target's GUID, whereas m_target is assigned the object
        // pointer.
        if (i % 2 == 0)
            p.m_links.emplace_back(*other->GetGuid());
        p.ConnectTrigger("OnClick", other, "Play");
    }
}

// One round copies the bytes of all kObjects objects, so 100 rounds in 0.2 s give 50,000,000
// objects/s. At least one round runs. The buffer must not be empty, because a byte from its middle
// is read afterwards.
double MemcpyRate(const void* data, size_t bytes)
{
    std::vector<unsigned char> copy(bytes);
    auto start = Clock::now();
    int rounds = 0;
    do {
        std::memcpy(copy.data(), data, bytes);
        ++rounds;
    } while (Seconds(start) < 0.2);
    // The volatile store uses a copied byte, so the optimiser can't drop the copying as unused.
    volatile unsigned char sink = copy[bytes / 2];
    (void)sink;
    return double(rounds) * kObjects / Seconds(start);
}

constexpr int kRuns = 5;

double MedianMemcpyRate(const void* data, size_t bytes)
{
    return TovikBench::WarmMedian(kRuns, [&] { return MemcpyRate(data, bytes); });
}

// Both times are for the whole set of kObjects, while limit is already a rate. A write of 0.05 s
// is 2,000,000 objects/s, and against a limit of 50,000,000 it prints 25x.
void Report(const char* form, double writeSeconds, double readSeconds, size_t bytes, double limit)
{
    const double write = kObjects / writeSeconds, read = kObjects / readSeconds;
    std::printf("%-6s %8.1f MB  write %10.0f objects/s  read %10.0f objects/s  memcpy of the bytes %12.0f "
                "objects/s  memcpy/write %.0fx  memcpy/read %.0fx (medians of %d)\n",
                form, double(bytes) / 1048576.0, write, read, limit, limit / write, limit / read, kRuns);
}

} // namespace

int main()
{
    RegisterEngineClasses();
    // Called only for its effect, ahead of InitializeReflection, so that the class is known when
    // the reflection is set up.
    CBenchPanel::GetStaticClass();
    InitializeReflection();
    auto objects = MakeObjects(kObjects);
    Fill(objects);
    GuidRemapMap map;

    // Block container.
    std::vector<unsigned char> blocks;
    // Creating the stream and copying its bytes out stay outside the timed span. Each run replaces
    // blocks, so the last run's bytes are what the read runs use.
    const double blockWrite = TovikBench::WarmMedian(kRuns, [&] {
        auto out = std::make_shared<CMemoryStreamWriter>();
        auto start = Clock::now();
        CBlockWriter writer;
        writer.Open(out);
        for (auto& o : objects)
            o->WriteBinaryBlocks(writer);
        // Closing belongs to the cost of writing and must come before the bytes are taken.
        writer.Close();
        const double seconds = Seconds(start);
        blocks = out->GetData();
        return seconds;
    });
    bool blocksEqual = true;
    // Fresh copies are made before the clock starts, so object creation isn't counted. They are
    // read in the order of writing, which pairs copy i with object i.
    const double blockRead = TovikBench::WarmMedian(kRuns, [&] {
        auto copies = MakeObjects(kObjects);
        auto start = Clock::now();
        CBlockReader reader;
        reader.Open(std::make_shared<CMemoryStreamReader>(blocks, "bench.bin"));
        int read = 0;
        for (auto& c : copies)
            read += c->ReadBinaryBlocks(reader, map) ? 1 : 0;
        const double seconds = Seconds(start);
        // One failed run keeps the result false. The check takes the number of successful reads
        // and the last object's caption, "caption_99999".
        blocksEqual =
            blocksEqual && read == kObjects && copies.back()->m_caption == objects.back()->m_caption;
        return seconds;
    });
    if (!blocksEqual) {
        std::fprintf(stderr, "the block container did not read back equal objects\n");
        return 1;
    }
    // The limit is measured on this form's own bytes, so a larger form gets a lower limit in
    // objects/s.
    Report("block", blockWrite, blockRead, blocks.size(), MedianMemcpyRate(blocks.data(), blocks.size()));

    // XML: each object's SCHEMA inside an OBJECT element, as map files hold them, saved as text.
    std::vector<unsigned char> text;
    // Building the tree and saving it as text are both timed; freeing the tree happens after the
    // time is taken.
    const double xmlWrite = TovikBench::WarmMedian(kRuns, [&] {
        auto start = Clock::now();
        auto root = CreateXmlNode();
        root->SetName("HIERARCHY");
        for (auto& o : objects) {
            auto element = root->AddChild();
            element->SetName("OBJECT");
            element->SetAttribute("CLASSNAME", o->GetClassName());
            // The read loop doesn't use this attribute: it matches elements to copies by position.
            element->SetAttribute("GUID", FormatGuidText(*o->GetGuid()));
            auto schema = element->AddChild();
            schema->SetName("SCHEMA");
            o->SaveXml(schema);
        }
        auto textOut = std::make_shared<CMemoryStreamWriter>();
        root->Save(textOut);
        const double seconds = Seconds(start);
        text = textOut->GetData();
        return seconds;
    });
    bool xmlEqual = true;
    const double xmlRead = TovikBench::WarmMedian(kRuns, [&] {
        auto xmlCopies = MakeObjects(kObjects);
        auto start = Clock::now();
        auto parsed = LoadXml(std::make_shared<CMemoryStreamReader>(text, "bench.xml"));
        // A failed parse counts as zero children, so nothing is loaded and the check below fails.
        unsigned n = parsed ? parsed->GetChildCount() : 0;
        // The second bound keeps the index inside xmlCopies if the document has more children than
        // expected; the count check then rejects the run.
        for (unsigned i = 0; i < n && i < unsigned(kObjects); ++i)
            xmlCopies[i]->LoadXml(parsed->GetChild(i)->FindChild("SCHEMA"), map);
        const double seconds = Seconds(start);
        xmlEqual =
            xmlEqual && n == unsigned(kObjects) && xmlCopies.back()->m_caption == objects.back()->m_caption;
        return seconds;
    });
    if (!xmlEqual) {
        std::fprintf(stderr, "the XML did not read back equal objects\n");
        return 1;
    }
    Report("xml", xmlWrite, xmlRead, text.size(), MedianMemcpyRate(text.data(), text.size()));
    return 0;
}
