// The engine's XML layer: an in-place tokenizer (CXMLSaxParser), an element tree read from it and written
// back as tab-indented text (IXMLNode/CXMLNodeEx), and a pull cursor over the tokens (CXMLSaxReader).
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

class IStreamReader;
class IStreamWriter;

// Byte-wise unsigned order of zero-terminated texts (the order of strcmp).
struct LessCString {
    bool operator()(const char* a, const char* b) const
    {
        // Names mostly differ in their first byte.
        if (*a != *b)
            return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
        return std::strcmp(a, b) < 0;
    }
};

// A small ordered map from attribute name to value, both zero-terminated texts that the map does not own.
// Kept as a sorted vector: a tag has few attributes, and a cleared map keeps its storage for the next tag.
class CXmlAttributeMap {
public:
    using value_type = std::pair<const char*, const char*>;
    using const_iterator = std::pmr::vector<value_type>::const_iterator;
    using iterator = std::pmr::vector<value_type>::iterator;

    CXmlAttributeMap() = default;
    explicit CXmlAttributeMap(std::pmr::memory_resource* memory) : m_items(memory) {}
    CXmlAttributeMap(const CXmlAttributeMap&) = default;
    // Copies the items; the map keeps its own memory resource.
    CXmlAttributeMap& operator=(const CXmlAttributeMap&) = default;

    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

    const_iterator find(const char* name) const;
    iterator find(const char* name);
    bool contains(const char* name) const { return find(name) != end(); }
    void reserve(std::size_t count) { m_items.reserve(count); }
    // Exchanges the items of two maps that share one memory resource.
    void swap(CXmlAttributeMap& other) { m_items.swap(other.m_items); }
    // Adds name -> value unless the name is already there (the first one stays); true when added.
    bool insert(const char* name, const char* value)
    {
        // Tags often list their attributes in order: appending is the common case.
        if (m_items.empty() || LessCString()(m_items.back().first, name)) {
            m_items.emplace_back(name, value);
            return true;
        }
        return InsertInOrder(name, value);
    }

private:
    bool InsertInOrder(const char* name, const char* value);

    std::pmr::vector<value_type> m_items;
};

enum EXmlTokenKind : unsigned {
    XML_TOKEN_NONE = 0,
    XML_TOKEN_OPEN = 1,
    XML_TOKEN_CLOSE = 2,
    XML_TOKEN_TEXT = 3,
};

// One token. name and text point into the parser's document buffer.
struct SXmlToken {
    SXmlToken() = default;
    // A token whose attribute map takes its memory from the given resource.
    explicit SXmlToken(std::pmr::memory_resource* memory) : attributes(memory) {}

    unsigned kind = XML_TOKEN_NONE;
    const char* name = nullptr;
    const char* text = nullptr;
    CXmlAttributeMap attributes;
};

struct XmlTreeStorage;
struct XmlTreeStorageDeleter {
    void operator()(XmlTreeStorage* storage) const;
};

// Holds one whole document in a buffer and cuts it into tokens in place: names, texts and attribute values
// are terminated inside the buffer rather than copied. Texts and attribute values have the five standard
// entities and numeric character references decoded (in place; the decoded text is never longer).
// Declarations, processing instructions, comments and bracketed sections are skipped; character-data
// sections inside a text are part of it. A text ends its element: the element's end tag, which must follow
// it and must name it, gives no token. A UTF-16 or UTF-32 document is refused by its encoding's name.
class CXMLSaxParser : public std::enable_shared_from_this<CXMLSaxParser> {
public:
    CXMLSaxParser() = default;
    virtual ~CXMLSaxParser();
    CXMLSaxParser(const CXMLSaxParser&) = delete;
    CXMLSaxParser& operator=(const CXMLSaxParser&) = delete;

    // Reads count bytes from the stream into the buffer (0: the rest of the stream). Refused while a tree
    // built from the current buffer still borrows its texts.
    bool Open(const std::shared_ptr<IStreamReader>& stream, unsigned count);
    // Fills the next token; false at the end of the document or on a construct it cannot read (then
    // HasError() is true and the error has been logged).
    bool ReadToken(SXmlToken& token);

    bool HasError() const { return m_error; }
    // The line (from 1) of a place in the document buffer, for messages.
    unsigned LineAt(const char* at);
    const std::string& GetSourceName() const { return m_sourceName; }
    // True when p points into the document buffer.
    bool Contains(const char* p) const { return p >= m_buffer.get() && p < m_end; }

private:
    friend class CXMLNodeEx;

    bool ReadMarkup(SXmlToken& token);
    bool ReadCloseTag(SXmlToken& token);
    bool ReadText(SXmlToken& token);
    // Reads one attribute starting at p; returns the position after it, or null on failure.
    char* ReadAttribute(char* p, SXmlToken& token);
    bool Fail(const char* what, const char* at);
    char* FailAt(const char* what, const char* at);
    // Counts the line feeds up to end before the bytes there are changed in place.
    void CountLinesTo(const char* end);
    // Decodes the entities of [begin, end) in place and returns the decoded end; the line count of the
    // bytes up to end stays that of the document.
    char* DecodeInPlace(char* begin, char* end);

    std::string m_sourceName;
    std::unique_ptr<char[]> m_buffer;
    char* m_end = nullptr;
    char* m_cursor = nullptr;
    const char* m_savedName = nullptr;
    // The name of the element whose opening tag came last: the one a text belongs to.
    const char* m_openName = "";
    std::size_t m_openLength = 0;
    // The bytes before m_counted are counted in m_lineFeeds (counted before anything there changed).
    const char* m_counted = nullptr;
    unsigned m_lineFeeds = 0;
    unsigned m_state = 0;
    bool m_afterText = false;
    bool m_error = false;
    // The nodes of the trees built from this document (declared after the buffer, so they go first).
    std::unique_ptr<XmlTreeStorage, XmlTreeStorageDeleter> m_tree;
};

// An element node: a name, a text value, attributes and child nodes.
class IXMLNode {
public:
    virtual ~IXMLNode() = default;

    // Writes the node and its subtree as tab-indented text; an empty writer writes nothing.
    virtual void Save(const std::shared_ptr<IStreamWriter>& writer) = 0;
    // Replaces the whole node by the document read from the stream (count 0: the rest of the stream).
    // A damaged or truncated document leaves the node empty.
    virtual void Load(const std::shared_ptr<IStreamReader>& reader, unsigned count) = 0;
    virtual std::shared_ptr<IXMLNode> AddChild() = 0;
    virtual unsigned GetChildCount() const = 0;
    virtual std::shared_ptr<IXMLNode> GetChild(unsigned index) const = 0;
    virtual std::shared_ptr<IXMLNode> FindChild(const char* name) const = 0;
    virtual void RemoveChild(unsigned index) = 0;
    virtual void SetValue(const std::string& value) = 0;
    virtual void SetAttribute(const std::string& name, const std::string& value) = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual const char* GetValue() const = 0;
    virtual bool HasNoValue() const = 0;
    virtual const char* GetName() const = 0;
    virtual bool NameIs(const std::string& name) const = 0;
    virtual bool NameIs(const char* name) const = 0;
    virtual const char* GetAttribute(const std::string& name) const = 0;
    virtual const char* GetAttribute(const char* name) const = 0;
    virtual bool HasAttribute(const std::string& name) const = 0;
    virtual bool HasAttribute(const char* name) const = 0;
};

class CXMLNodeEx : public IXMLNode {
public:
    CXMLNodeEx() = default;
    ~CXMLNodeEx() override;
    CXMLNodeEx(const CXMLNodeEx&) = delete;
    CXMLNodeEx& operator=(const CXMLNodeEx&) = delete;

    void Save(const std::shared_ptr<IStreamWriter>& writer) override;
    void Load(const std::shared_ptr<IStreamReader>& reader, unsigned count) override;
    std::shared_ptr<IXMLNode> AddChild() override;
    unsigned GetChildCount() const override { return static_cast<unsigned>(m_children.size()); }
    std::shared_ptr<IXMLNode> GetChild(unsigned index) const override;
    std::shared_ptr<IXMLNode> FindChild(const char* name) const override;
    void RemoveChild(unsigned index) override;
    void SetValue(const std::string& value) override;
    void SetAttribute(const std::string& name, const std::string& value) override;
    void SetName(const std::string& name) override;
    const char* GetValue() const override { return m_value ? m_value : ""; }
    bool HasNoValue() const override { return m_value == nullptr; }
    const char* GetName() const override { return m_name ? m_name : ""; }
    bool NameIs(const std::string& name) const override { return name == GetName(); }
    bool NameIs(const char* name) const override { return std::strcmp(GetName(), name ? name : "") == 0; }
    const char* GetAttribute(const std::string& name) const override { return GetAttribute(name.c_str()); }
    const char* GetAttribute(const char* name) const override;
    bool HasAttribute(const std::string& name) const override { return HasAttribute(name.c_str()); }
    bool HasAttribute(const char* name) const override;

    // Empties the node; its children are emptied the same way and kept on the retired-node list, so a
    // reference still held to one of them stays valid.
    void Clear();

private:
    friend struct XmlTreeStorage;

    // A node of a loaded tree, placed in its document's node storage.
    explicit CXMLNodeEx(std::pmr::memory_resource* memory);

    // Fills the node from the tokens of a freshly opened parser; the nodes below it are placed in the
    // parser's node storage and borrow their texts from its buffer. False, and an empty node, on a
    // damaged document.
    bool LoadDocument(const std::shared_ptr<CXMLSaxParser>& parser);

    void FreeTexts();
    void ReleaseText(const char* text) const;
    void WriteNode(std::string& out, IStreamWriter& writer, unsigned depth) const;
    std::shared_ptr<IXMLNode> Share(const std::shared_ptr<IXMLNode>& child) const;

    // The document a loaded tree was read from: held by the node Load ran on. The nodes below it live in
    // the document's node storage and refer to it without holding it (m_source), and the parent lists
    // them without owning them; a reference handed out to one of them holds the whole document.
    std::shared_ptr<CXMLSaxParser> m_document;
    CXMLSaxParser* m_source = nullptr;
    // For a node placed in a document's node storage: that storage, and the next node placed in it.
    XmlTreeStorage* m_home = nullptr;
    CXMLNodeEx* m_nextStored = nullptr;
    const char* m_name = nullptr;
    const char* m_value = nullptr;
    CXmlAttributeMap m_attributes;
    std::pmr::vector<std::shared_ptr<IXMLNode>> m_children;
};

// A pull cursor over the tokens of a parser, for readers that walk a document without building a tree.
class CXMLSaxReader {
public:
    bool Open(const std::shared_ptr<CXMLSaxParser>& parser);
    bool Next();
    // True when the current token has the kind (and the name, when one is given) and the cursor is not at
    // the end after the optional advance.
    bool IsAt(unsigned kind, const char* name, bool advance);
    // Skips the current element (an opening tag with everything up to its end), or the current closing
    // tag or text.
    bool SkipElement();
    // Skips whole elements until the current token has the kind and name.
    bool SkipTo(unsigned kind, const char* name, bool advance);

    const SXmlToken& Current() const { return m_token; }
    bool AtEnd() const { return m_atEnd; }

private:
    bool Matches(unsigned kind, const char* name) const;

    std::shared_ptr<CXMLSaxParser> m_parser;
    SXmlToken m_token;
    bool m_atEnd = true;
};

// Releases every node kept on the retired-node list; the engine runs it at shutdown.
void ReleaseRetiredXmlNodes();

// The engine's XML factories.
// A new node loaded from the rest of the stream; returned even when nothing could be read (then empty).
std::shared_ptr<IXMLNode> LoadXml(const std::shared_ptr<IStreamReader>& stream);
std::shared_ptr<IXMLNode> CreateXmlNode();
// A new parser opened on the rest of the stream; empty when the stream cannot be read.
std::shared_ptr<CXMLSaxParser> ParseXml(const std::shared_ptr<IStreamReader>& stream);

} // namespace Tovik
