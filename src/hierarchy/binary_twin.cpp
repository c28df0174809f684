// The binary twin of an XML map: an editor-mode load, then the binary save.
#include "hierarchy/binary_twin.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"

namespace Tovik {

bool MakeBinaryTwin(const std::shared_ptr<IXMLNode>& document, const std::string& source,
                    std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (!document)
        return false;
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true);
    hierarchy->LoadXmlDocument(document, true, source);
    bool written = false;
    if (hierarchy->HasRoot())
        written = hierarchy->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    hierarchy->Shutdown();
    return written;
}

} // namespace Tovik
