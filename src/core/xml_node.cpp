// The XML element tree: building it from the tokenizer, the setters with owned or borrowed texts, the
// retired-node list, and the tab-indented writer that escapes markup characters.
#include "core/stream.h"
#include "core/xml.h"
#include "platform/log.h"
#include "platform/thread.h"

#include <cstring>
#include <new>
#include <string>

namespace Tovik {
namespace {

// Nesting deeper than this marks a damaged document (and would exhaust the stack of recursive walks).
constexpr std::size_t kMaxXmlDepth = 1024;
// The writer hands its text to the stream in pieces of about this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

// Never destroyed, so that a node released during the process's exit still finds it.
CCriticalSection& RetiredLock()
{
    static CCriticalSection& lock = *new CCriticalSection;
    return lock;
}

std::vector<std::shared_ptr<IXMLNode>>& RetiredNodes()
{
    static std::vector<std::shared_ptr<IXMLNode>> nodes;
    return nodes;
}

// Whether an end tag's name is the name of the element, perhaps followed by blanks.
bool NamesElement(const char* closing, const char* name)
{
    for (; *name; ++name, ++closing) {
        if (*closing != *name)
            return false;
    }
    while (*closing && static_cast<unsigned char>(*closing) <= 0x20)
        ++closing;
    return *closing == 0;
}

const char* CopyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Appends text with '<', '>', '&' and '"' written as entities, so it reads back unchanged.
void AppendEscaped(std::string& out, const char* text)
{
    const char* run = text;
    for (const char* p = text; *p; ++p) {
        const char* entity;
        switch (*p) {
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '&':
            entity = "&amp;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        out.append(run, static_cast<std::size_t>(p - run));
        out.append(entity);
        run = p + 1;
    }
    out.append(run);
}

// A value as text: escaped, and with its first byte as a character reference when it holds blanks only,
// which the reader would otherwise take for the blanks between tags.
void AppendValue(std::string& out, const char* value)
{
    const char* p = value;
    while (*p && static_cast<unsigned char>(*p) <= 0x20)
        ++p;
    if (*p || !*value) {
        AppendEscaped(out, value);
        return;
    }
    out += "&#";
    out += std::to_string(static_cast<unsigned char>(*value));
    out += ';';
    out += value + 1;
}

} // namespace

// The nodes of the trees built from one document, placed one after the other in large blocks that are
// released together with the document.
struct XmlTreeStorage {
    std::pmr::monotonic_buffer_resource memory{256 * 1024};
    CXMLNodeEx* nodes = nullptr;
    // Set once a stored node is changed (a text set, children or a document of its own).
    bool changed = false;

    XmlTreeStorage() = default;
    XmlTreeStorage(const XmlTreeStorage&) = delete;
    XmlTreeStorage& operator=(const XmlTreeStorage&) = delete;
    ~XmlTreeStorage()
    {
        // Untouched stored nodes hold only borrowed texts, vectors in this storage's memory and lists of
        // stored nodes: there is nothing to release one by one.
        if (!changed)
            return;
        while (nodes) {
            CXMLNodeEx* node = nodes;
            nodes = node->m_nextStored;
            node->~CXMLNodeEx();
        }
    }

    CXMLNodeEx* NewNode(CXMLSaxParser* source)
    {
        void* place = memory.allocate(sizeof(CXMLNodeEx), alignof(CXMLNodeEx));
        auto* node = new (place) CXMLNodeEx(&memory);
        node->m_source = source;
        node->m_home = this;
        node->m_nextStored = nodes;
        nodes = node;
        return node;
    }
};

void XmlTreeStorageDeleter::operator()(XmlTreeStorage* storage) const
{
    delete storage;
}

void ReleaseRetiredXmlNodes()
{
    std::vector<std::shared_ptr<IXMLNode>> nodes;
    {
        CScopedLock guard(RetiredLock());
        nodes.swap(RetiredNodes());
    }
}

CXMLNodeEx::CXMLNodeEx(std::pmr::memory_resource* memory) : m_attributes(memory), m_children(memory) {}

CXMLNodeEx::~CXMLNodeEx()
{
    FreeTexts();
    // Owned children are released with a work list rather than by recursion, whatever the depth of the
    // tree; stored children go with their document.
    std::vector<std::shared_ptr<IXMLNode>> pending;
    for (auto& child : m_children) {
        if (child.use_count() > 0)
            pending.push_back(std::move(child));
    }
    m_children.clear();
    while (!pending.empty()) {
        std::shared_ptr<IXMLNode> node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() == 1) {
            auto* ex = static_cast<CXMLNodeEx*>(node.get());
            for (auto& child : ex->m_children) {
                if (child.use_count() > 0)
                    pending.push_back(std::move(child));
            }
            ex->m_children.clear();
        }
    }
}

std::shared_ptr<IXMLNode> CXMLNodeEx::Share(const std::shared_ptr<IXMLNode>& child) const
{
    // A stored child is listed without ownership; the reference handed out holds its document.
    if (child && child.use_count() == 0)
        return std::shared_ptr<IXMLNode>(m_source->shared_from_this(), child.get());
    return child;
}

void CXMLNodeEx::ReleaseText(const char* text) const
{
    if (text && !(m_source && m_source->Contains(text)))
        delete[] text;
}

void CXMLNodeEx::FreeTexts()
{
    ReleaseText(m_name);
    ReleaseText(m_value);
    m_name = m_value = nullptr;
    for (const auto& attribute : m_attributes) {
        ReleaseText(attribute.first);
        ReleaseText(attribute.second);
    }
    m_attributes.clear();
}

void CXMLNodeEx::Clear()
{
    FreeTexts();
    // When this node holds the only reference to its document and no stored node got anything of its own,
    // nothing outside can reach the stored nodes: they go with the document without being emptied.
    const bool unreachable = m_document && m_document.get() == m_source && m_document.use_count() == 1 &&
                             !(m_source->m_tree && m_source->m_tree->changed);
    if (!unreachable) {
        // Every descendant is emptied; the owned ones go to the retired-node list. References and
        // documents are kept until the end so that no node of the walk goes away under it.
        std::vector<std::shared_ptr<IXMLNode>> retired;
        std::vector<std::shared_ptr<CXMLSaxParser>> documents;
        std::vector<CXMLNodeEx*> pending;
        auto take = [&](CXMLNodeEx& parent) {
            for (const auto& child : parent.m_children) {
                if (child.use_count() > 0)
                    retired.push_back(child);
                pending.push_back(static_cast<CXMLNodeEx*>(child.get()));
            }
            parent.m_children.clear();
        };
        take(*this);
        while (!pending.empty()) {
            CXMLNodeEx* node = pending.back();
            pending.pop_back();
            node->FreeTexts();
            take(*node);
            if (node->m_document)
                documents.push_back(std::move(node->m_document));
            node->m_source = nullptr;
        }
        if (!retired.empty()) {
            CScopedLock guard(RetiredLock());
            auto& list = RetiredNodes();
            list.insert(list.end(), std::make_move_iterator(retired.begin()),
                        std::make_move_iterator(retired.end()));
        }
    }
    m_children.clear();
    m_document.reset();
    m_source = nullptr;
}

void CXMLNodeEx::Load(const std::shared_ptr<IStreamReader>& reader, unsigned count)
{
    Clear();
    if (m_home)
        m_home->changed = true;
    auto parser = std::make_shared<CXMLSaxParser>();
    if (!parser->Open(reader, count))
        return;
    LoadDocument(parser);
}

bool CXMLNodeEx::LoadDocument(const std::shared_ptr<CXMLSaxParser>& parser)
{
    m_document = parser;
    m_source = parser.get();
    if (!parser->m_tree)
        parser->m_tree.reset(new XmlTreeStorage);
    XmlTreeStorage& storage = *parser->m_tree;
    // The node being filled stands on the stack; the root stands there twice after its opening tag, so a
    // document whose end closes every element leaves at most the node itself on it.
    std::vector<CXMLNodeEx*> stack;
    stack.reserve(64);
    stack.push_back(this);
    CXMLNodeEx* current = this;
    bool first = true;
    const char* failure = nullptr;
    std::string mismatch;
    // The attributes of a tag are gathered in the storage's memory and handed to the node they belong to.
    SXmlToken token(&storage.memory);
    while (parser->ReadToken(token)) {
        if (token.kind == XML_TOKEN_OPEN) {
            if (first) {
                m_name = token.name;
                m_attributes = token.attributes;
                first = false;
            } else {
                if (stack.size() > kMaxXmlDepth) {
                    failure = "elements nested too deeply";
                    break;
                }
                CXMLNodeEx* child = storage.NewNode(parser.get());
                child->m_name = token.name;
                child->m_attributes.swap(token.attributes);
                token.attributes.reserve(4);
                if (current->m_children.empty())
                    current->m_children.reserve(8);
                current->m_children.emplace_back(std::shared_ptr<IXMLNode>(), child);
                current = child;
            }
            stack.push_back(current);
        } else if (token.kind == XML_TOKEN_TEXT) {
            // A text ends its element.
            current->m_value = token.text;
            if (stack.empty())
                break;
            stack.pop_back();
            if (stack.empty())
                break;
            current = stack.back();
        } else if (token.kind == XML_TOKEN_CLOSE) {
            // An end tag closes the element open last, and names it ("</a >" may end in blanks).
            const char* open = stack.empty() || first ? nullptr : stack.back()->GetName();
            if (!open || (open != token.name && !NamesElement(token.name, open))) {
                std::size_t length = std::strlen(token.name);
                while (length > 0 && static_cast<unsigned char>(token.name[length - 1]) <= 0x20)
                    --length;
                mismatch = "end tag </" + std::string(token.name, length) + "> at line " +
                           std::to_string(parser->LineAt(token.name)) +
                           (open ? std::string(" does not close <") + open + ">" : " closes no element");
                failure = mismatch.c_str();
                break;
            }
            stack.pop_back();
            current = stack.empty() ? this : stack.back();
        }
    }
    if (!failure && parser->HasError())
        failure = "the document cannot be read";
    if (!failure && first)
        failure = "the document holds no element";
    if (!failure && stack.size() > 1)
        failure = "the document ends before its elements are closed";
    if (!failure)
        return true;
    TOVIK_LOG(this, LOG_ERROR, "CXMLNodeEx::Load", "%s: %s", parser->GetSourceName().c_str(), failure);
    // The partial tree was built here and nobody else holds its nodes: it goes with the document.
    m_name = m_value = nullptr;
    m_attributes.clear();
    m_children.clear();
    m_document.reset();
    m_source = nullptr;
    return false;
}

std::shared_ptr<IXMLNode> CXMLNodeEx::AddChild()
{
    auto child = std::make_shared<CXMLNodeEx>();
    m_children.push_back(child);
    if (m_home)
        m_home->changed = true;
    return child;
}

std::shared_ptr<IXMLNode> CXMLNodeEx::GetChild(unsigned index) const
{
    return index < m_children.size() ? Share(m_children[index]) : nullptr;
}

std::shared_ptr<IXMLNode> CXMLNodeEx::FindChild(const char* name) const
{
    const char* wanted = name ? name : "";
    for (const auto& child : m_children) {
        if (std::strcmp(child->GetName(), wanted) == 0)
            return Share(child);
    }
    return nullptr;
}

void CXMLNodeEx::RemoveChild(unsigned index)
{
    if (index >= m_children.size())
        return;
    // A stored child stays reachable through the references held to it (they hold its document); an owned
    // one is kept on the retired-node list.
    const bool owned = m_children[index].use_count() > 0;
    std::shared_ptr<IXMLNode> child = Share(m_children[index]);
    static_cast<CXMLNodeEx*>(child.get())->Clear();
    m_children.erase(m_children.begin() + index);
    if (owned) {
        CScopedLock guard(RetiredLock());
        RetiredNodes().push_back(std::move(child));
    }
}

void CXMLNodeEx::SetValue(const std::string& value)
{
    if (m_home)
        m_home->changed = true;
    ReleaseText(m_value);
    m_value = value.empty() ? nullptr : CopyText(value);
}

void CXMLNodeEx::SetName(const std::string& name)
{
    if (m_home)
        m_home->changed = true;
    ReleaseText(m_name);
    m_name = name.empty() ? nullptr : CopyText(name);
}

void CXMLNodeEx::SetAttribute(const std::string& name, const std::string& value)
{
    if (m_home)
        m_home->changed = true;
    // The attribute map holds no empty name.
    if (name.empty())
        return;
    auto it = m_attributes.find(name.c_str());
    if (it == m_attributes.end()) {
        m_attributes.insert(CopyText(name), value.empty() ? nullptr : CopyText(value));
        return;
    }
    ReleaseText(it->second);
    it->second = value.empty() ? nullptr : CopyText(value);
}

const char* CXMLNodeEx::GetAttribute(const char* name) const
{
    auto it = m_attributes.find(name ? name : "");
    return it == m_attributes.end() || !it->second ? "" : it->second;
}

bool CXMLNodeEx::HasAttribute(const char* name) const
{
    return m_attributes.contains(name ? name : "");
}

void CXMLNodeEx::Save(const std::shared_ptr<IStreamWriter>& writer)
{
    if (!writer)
        return;
    std::string out;
    out.reserve(kWriteChunk + 4096);
    WriteNode(out, *writer, 0);
    if (!out.empty())
        writer->WriteText(out);
}

void CXMLNodeEx::WriteNode(std::string& out, IStreamWriter& writer, unsigned depth) const
{
    if (!m_name)
        return;
    const std::size_t indent = depth >= 1 && depth <= 10 ? depth : 0;
    out.append(indent, '\t');
    out += '<';
    out += m_name;
    for (const auto& attribute : m_attributes) {
        out += ' ';
        out += attribute.first;
        out += "=\"";
        if (attribute.second)
            AppendEscaped(out, attribute.second);
        out += '"';
    }
    // An empty value (a text that starts with a zero byte reads as one) is written as none.
    const bool hasValue = m_value && *m_value;
    if (!hasValue && m_children.empty()) {
        out += "/>\n";
    } else {
        out += '>';
        if (hasValue)
            AppendValue(out, m_value);
        if (!m_children.empty()) {
            // The reader passes over the tag that follows a text, so an empty one ('<') stands between a
            // value and the children (a document's top element reads back with both).
            if (hasValue)
                out += '<';
            out += '\n';
            for (const auto& child : m_children)
                static_cast<const CXMLNodeEx*>(child.get())->WriteNode(out, writer, depth + 1);
            out.append(indent, '\t');
        }
        out += "</";
        out += m_name;
        out += ">\n";
    }
    if (out.size() >= kWriteChunk) {
        writer.WriteText(out);
        out.clear();
    }
}

std::shared_ptr<IXMLNode> LoadXml(const std::shared_ptr<IStreamReader>& stream)
{
    auto node = std::make_shared<CXMLNodeEx>();
    node->Load(stream, 0);
    return node;
}

std::shared_ptr<IXMLNode> CreateXmlNode()
{
    return std::make_shared<CXMLNodeEx>();
}

} // namespace Tovik
