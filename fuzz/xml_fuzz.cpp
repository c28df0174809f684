// Fuzz target for the XML reader: the input is read as a document by the tree builder and by the pull
// cursor; a tree with plain element names that loads is written back, and the written text must load
// again to the same tree, attribute names and values included.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "platform/log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Tovik;

namespace {

std::shared_ptr<IStreamReader> Stream(const std::vector<unsigned char>& bytes)
{
    return std::make_shared<CMemoryStreamReader>(bytes, "fuzz.xml");
}

std::vector<unsigned char> Save(const std::shared_ptr<IXMLNode>& node)
{
    std::vector<unsigned char> out;
    node->Save(std::make_shared<CMemoryStreamWriter>(out));
    return out;
}

// True when every element name of the tree is a plain name that the writer can put into a tag as it stands
// (names are not escaped; the reader takes attribute names of name bytes only).
bool PlainNames(const std::shared_ptr<IXMLNode>& root)
{
    auto plain = [](const char* name) {
        if (!*name)
            return false;
        for (const char* p = name; *p; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c <= 0x20 || std::strchr("<>&\"'/=!?", c))
                return false;
        }
        return true;
    };
    std::vector<std::shared_ptr<IXMLNode>> pending{root};
    while (!pending.empty()) {
        auto node = pending.back();
        pending.pop_back();
        if (!plain(node->GetName()))
            return false;
        for (unsigned i = 0; i < node->GetChildCount(); ++i)
            pending.push_back(node->GetChild(i));
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        SetLogSink([](const void*, int, const char*, int, const char*, const char*) {});
        return true;
    }();
    (void)quiet;
    if (size > (1u << 20))
        return 0;
    // An exactly sized copy, so a read past the end of the document is caught.
    const std::vector<unsigned char> bytes(data, data + size);

    auto node = LoadXml(Stream(bytes));
    if (node->GetName()[0] && PlainNames(node)) {
        // Attribute names hold name bytes only, so they are written as they stand; the written text must
        // read back to a tree that is written as the same text (names, attributes, values and children).
        const std::vector<unsigned char> saved = Save(node);
        auto again = LoadXml(Stream(saved));
        if (std::strcmp(again->GetName(), node->GetName()) != 0 || Save(again) != saved)
            std::abort();
    }

    CXMLSaxReader reader;
    if (reader.Open(ParseXml(Stream(bytes)))) {
        int steps = 0;
        while (!reader.AtEnd() && steps++ < 100000) {
            if (reader.Current().kind == XML_TOKEN_OPEN && (steps & 1))
                reader.SkipElement();
            else
                reader.Next();
        }
    }
    return 0;
}
