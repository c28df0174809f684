// Helpers of the XML tests: documents from strings, saved text as a string, and a count of logged errors.
#pragma once

#include "core/stream_memory.h"
#include "core/xml.h"
#include "platform/log.h"
#include "support/log_counter.h"

#include <memory>
#include <string>

namespace TovikTest {

inline std::shared_ptr<Tovik::IStreamReader> XmlStream(const std::string& text)
{
    return std::make_shared<Tovik::CMemoryStreamReader>(text.data(), static_cast<unsigned>(text.size()),
                                                        "test.xml");
}

inline std::shared_ptr<Tovik::IXMLNode> ParseXmlText(const std::string& text)
{
    return Tovik::LoadXml(XmlStream(text));
}

inline std::string SaveXmlText(const std::shared_ptr<Tovik::IXMLNode>& node)
{
    auto writer = std::make_shared<Tovik::CMemoryStreamWriter>();
    node->Save(writer);
    const auto& bytes = writer->GetData();
    return std::string(bytes.begin(), bytes.end());
}

// Counts the errors logged while it lives.
using XmlLogCounter = ErrorLogCounter;

} // namespace TovikTest
