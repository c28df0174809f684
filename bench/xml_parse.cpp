// Parses a large generated map-like XML document with our reader (tokenizer alone and full tree) and with
// pugixml side by side, and prints both speeds in MB/s and their ratio.
#include "core/stream_memory.h"
#include "core/xml.h"

#include "bench_summary.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

const char* const kClasses[] = {"CSprite", "CLabel", "CButton", "CScene", "CZoom", "CItem", "CHotspot"};

// A map file as the engine writes it: a hierarchy of OBJECT elements, each with PROPERTY elements that
// carry their value as a text or as an attribute, nested a few levels deep.
const std::string& MapDocument()
{
    static const std::string document = [] {
        std::srand(12345);
        std::string out;
        out.reserve(24u << 20);
        out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated map -->\n";
        out += "<HIERARCHY NAME=\"location_03\" VERSION=\"12\">\n";
        char line[512];
        int id = 0;
        auto object = [&](auto&& self, int depth) -> void {
            const std::string indent(static_cast<std::size_t>(depth), '\t');
            const int n = id++;
            std::snprintf(
                line, sizeof line,
                "%s<OBJECT CLASS=\"%s\" NAME=\"object_%d\" GUID=\"%d:%d:%d:%d:%d:%d:%d:%d:%d:%d:%d\">\n",
                indent.c_str(), kClasses[std::rand() % 7], n, std::rand() % 1000 - 500, std::rand() % 256,
                std::rand() % 256, std::rand() % 256, std::rand() % 256, std::rand() % 256, std::rand() % 256,
                std::rand() % 256, std::rand() % 256, std::rand() % 256, std::rand() % 256);
            out += line;
            std::snprintf(
                line, sizeof line,
                "%s\t<PROPERTY NAME=\"Position\" TYPE=\"vec2\">%g:%g</PROPERTY>\n"
                "%s\t<PROPERTY NAME=\"Visible\" TYPE=\"bool\">%d</PROPERTY>\n"
                "%s\t<PROPERTY NAME=\"Texture\" TYPE=\"string\">textures/room_03/prop_%d.png</PROPERTY>\n"
                "%s\t<PROPERTY NAME=\"Color\" TYPE=\"color\" VALUE=\"1:1:1:%g\"/>\n"
                "%s\t<PROPERTY NAME=\"Hint\" TYPE=\"text\">Look &amp; find the key &lt;%d&gt;</PROPERTY>\n",
                indent.c_str(), std::rand() % 20000 / 10.0, std::rand() % 20000 / 10.0, indent.c_str(),
                std::rand() % 2, indent.c_str(), n, indent.c_str(), std::rand() % 100 / 100.0, indent.c_str(),
                n);
            out += line;
            if (depth < 4) {
                const int children = std::rand() % 4;
                for (int i = 0; i < children; ++i)
                    self(self, depth + 1);
            }
            out += indent;
            out += "</OBJECT>\n";
        };
        while (out.size() < (21u << 20))
            object(object, 1);
        out += "</HIERARCHY>\n";
        return out;
    }();
    return document;
}

// Our tokenizer: one copy into the parser's buffer, then every token with its attributes.
void OursTokenizer(benchmark::State& state)
{
    const std::string& doc = MapDocument();
    std::vector<unsigned char> bytes(doc.begin(), doc.end());
    std::size_t attributes = 0;
    for (auto _ : state) {
        auto stream = std::make_shared<CMemoryStreamReader>(bytes, "map.xml");
        CXMLSaxParser parser;
        if (!parser.Open(stream, 0))
            state.SkipWithError("open failed");
        SXmlToken token;
        while (parser.ReadToken(token))
            attributes += token.attributes.size();
        benchmark::DoNotOptimize(attributes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

// Our tree: the document read into CXMLNodeEx nodes.
void OursTree(benchmark::State& state)
{
    const std::string& doc = MapDocument();
    std::vector<unsigned char> bytes(doc.begin(), doc.end());
    for (auto _ : state) {
        auto node = LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "map.xml"));
        if (node->GetChildCount() == 0)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(node.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

// pugixml's DOM parse with its default options (entities decoded, line ends normalised), from a copy.
void PugixmlTree(benchmark::State& state)
{
    const std::string& doc = MapDocument();
    for (auto _ : state) {
        pugi::xml_document document;
        pugi::xml_parse_result result = document.load_buffer(doc.data(), doc.size());
        if (!result)
            state.SkipWithError("pugixml failed");
        benchmark::DoNotOptimize(document.first_child().internal_object());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

} // namespace

BENCHMARK(OursTokenizer)->Unit(benchmark::kMillisecond);
BENCHMARK(OursTree)->Unit(benchmark::kMillisecond);
BENCHMARK(PugixmlTree)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Every benchmark runs several times, the repetitions of all three shuffled, and the summary takes the
    // medians, so that a burst of other work on the shared machine does not decide a ratio. Flags given on
    // the command line still win.
    std::vector<std::string> defaults = {"--benchmark_repetitions=6",
                                         "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_display_aggregates_only=true"};
    std::vector<char*> args(argv, argv + argc);
    for (size_t i = 0; i < defaults.size(); ++i)
        args.insert(args.begin() + std::ptrdiff_t(argc > 0 ? 1 + i : i), defaults[i].data());
    argc = int(args.size());
    benchmark::Initialize(&argc, args.data());
    // Both parsers allocate a document-sized buffer per run. Serving it from the heap rather than from
    // fresh pages of the kernel keeps page zeroing out of the figures, which otherwise swing with the
    // machine's load.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::printf("document: %.1f MB\n", MapDocument().size() / 1e6);
    TovikBench::CounterSummary reporter("bytes_per_second", 1e6);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double pugi = reporter.values["PugixmlTree_median"];
    const double tokens = reporter.values["OursTokenizer_median"];
    const double tree = reporter.values["OursTree_median"];
    if (pugi > 0 && tokens > 0 && tree > 0) {
        std::printf("xml_parse: ours tokenizer %.0f MB/s, ours tree %.0f MB/s, pugixml %.0f MB/s; "
                    "ratio tokenizer/pugixml %.2f, tree/pugixml %.2f (goal for the tree at least 1.00; "
                    "medians of 6 runs, "
                    "interleaved)\n",
                    tokens, tree, pugi, tokens / pugi, tree / pugi);
    }
    return 0;
}
