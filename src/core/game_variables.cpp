// The game variables store and its small JSON reader.
#include "core/game_variables.h"

#include "platform/log.h"
#include "platform/platform_files.h"

#include <algorithm>
#include <vector>

namespace Tovik {

namespace {

// A "game.json" larger than this is treated as damaged rather than read into memory.
constexpr int kMaxDocumentSize = 16 * 1024 * 1024;
// Objects nested deeper than this mark a damaged document (and would cost a scan of the text per level).
constexpr int kMaxDepth = 64;

// GetVariable and GetArrayItem return a reference to this text when a lookup finds nothing, so it
// has to outlive the call; a local string would leave the caller with a dangling reference.
const std::string kEmptyText;

bool IsJsonBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The opener at start is already counted, so depth begins at 1 and the scan at the next byte. For
// "{a{b}c}" from position 0 the depth goes to 2 at position 2, back to 1 at 4 and to 0 at 6, so 6
// is returned. A real match lies after start, which leaves start itself free to mean that none was
// found.
unsigned int FindMatching(const char* text, unsigned int length, unsigned int start, char open, char close)
{
    unsigned int depth = 1;
    for (unsigned int i = start + 1; i < length; ++i) {
        if (text[i] == open) {
            ++depth;
        } else if (text[i] == close) {
            if (--depth == 0)
                return i;
        }
    }
    return start;
}

// A value that has no usable key is dropped here. A key that comes twice keeps the later child,
// since the assignment replaces the earlier pointer.
void SetChildNode(CJSONNode& node, const std::string& key, const std::shared_ptr<CJSONNode>& child)
{
    if (!key.empty())
        node.children[key] = child;
}

// The reader state shared by the nested object parses: the whole text and its length.
struct SJSONText {
    const char* text;
    unsigned int length;
};

// Position of the double quote closing the string whose opening quote is at open; a backslash makes the
// scan skip the byte after it. Returns length when the string is not closed inside the text.
unsigned int FindClosingQuote(const SJSONText& doc, unsigned int open)
{
    // In the bytes "a\"b" with the opening quote at 0, the backslash at 2 moves q to the quote at
    // 3, the loop steps on to 4, and the quote at 5 is returned.
    for (unsigned int q = open + 1; q < doc.length; ++q) {
        if (doc.text[q] == '\\') {
            ++q;
            continue;
        }
        if (doc.text[q] == '"')
            return q;
    }
    return doc.length;
}

// Parses the members of the object between the braces at start and end into node. Returns false when the
// text is damaged (an unterminated string or an unmatched brace or bracket): the whole parse then stops.
bool ParseJSONObject(const SJSONText& doc, unsigned int start, unsigned int end, CJSONNode& node, int depth)
{
    // The root is parsed at depth 0, so depth 64 is still accepted and 65 stops the parse. The
    // records of a list count one level deeper than the object that holds the list.
    if (depth > kMaxDepth) {
        TOVIK_LOG(nullptr, LOG_ERROR, "ParseJSONObject", "objects nested deeper than %d at offset %u",
                  kMaxDepth, start);
        return false;
    }
    // The members are read with two pieces of state: key is the last string seen without a colon
    // before it, and colon says that the next value belongs to that key. A stored value clears
    // colon but leaves key, which the next member's name then overwrites.
    std::string key;
    bool colon = false;
    // Nested objects and lists close at or before this object's closing brace.
    const unsigned int limit = std::min(end + 1, doc.length);
    // A branch that consumes more than one byte leaves i on the last byte it used, so the
    // increment here goes on with the first unread one.
    for (unsigned int i = start + 1; i < end && i < doc.length; ++i) {
        const char c = doc.text[i];
        if (c == '"') {
            const unsigned int close = FindClosingQuote(doc, i);
            if (close >= doc.length) {
                TOVIK_LOG(nullptr, LOG_ERROR, "ParseJSONObject", "unterminated string at offset %u", i);
                return false;
            }
            std::string content(doc.text + i + 1, close - i - 1);
            // Keys are kept as written, with their backslashes; just the values go through
            // UnescapeQuotes.
            if (!colon) {
                key = content;
            } else {
                UnescapeQuotes(content);
                if (!key.empty())
                    node.values[key] = content;
                colon = false;
            }
            i = close;
        } else if (c == ':') {
            colon = true;
        } else if (c == '{') {
            // A match found past this object's end would make ranges that overlap their parent, and damaged
            // text would be parsed again and again (exponentially in the nesting).
            const unsigned int match = FindMatchingBrace(doc.text, limit, i);
            // The search functions return their own start position when nothing matches, so
            // equality here is the failure case.
            if (match == i) {
                TOVIK_LOG(nullptr, LOG_ERROR, "ParseJSONObject", "unmatched '{' at offset %u", i);
                return false;
            }
            // An object that follows no colon has no member name: it is stepped over as a whole
            // and its contents are not parsed.
            if (colon) {
                auto child = std::make_shared<CJSONNode>();
                if (!ParseJSONObject(doc, i, match, *child, depth + 1))
                    return false;
                SetChildNode(node, key, child);
                colon = false;
            }
            i = match;
        } else if (c == '[') {
            const unsigned int match = FindMatchingBracket(doc.text, limit, i);
            if (match == i) {
                TOVIK_LOG(nullptr, LOG_ERROR, "ParseJSONObject", "unmatched '[' at offset %u", i);
                return false;
            }
            // The node holds a shared pointer to the list, so records appended further down are
            // visible through the node although the list is attached first.
            auto list = std::make_shared<CJSONNode>();
            SetChildNode(node, key, list);
            if (colon) {
                // The record ranges are collected before any record is parsed, so an unmatched
                // brace in the list is found before work is spent on its records. Strings and
                // scalars directly in the list are passed over; items holds objects alone.
                std::vector<std::pair<unsigned int, unsigned int>> ranges;
                for (unsigned int j = i + 1; j < match; ++j) {
                    if (doc.text[j] != '{')
                        continue;
                    const unsigned int k = FindMatchingBrace(doc.text, match + 1, j);
                    if (k == j) {
                        TOVIK_LOG(nullptr, LOG_ERROR, "ParseJSONObject", "unmatched '{' at offset %u", j);
                        return false;
                    }
                    ranges.emplace_back(j, k);
                    // Continuing from the record's closing brace keeps objects nested in it from
                    // becoming records of this list; the recursive parse picks those up.
                    j = k;
                }
                for (const auto& range : ranges) {
                    auto record = std::make_shared<CJSONNode>();
                    if (!ParseJSONObject(doc, range.first, range.second, *record, depth + 1))
                        return false;
                    // The order of appending is the index that GetArrayItem takes.
                    list->items.push_back(record);
                }
                colon = false;
            }
            i = match;
        } else if (c == '}' || c == ']') {
            // The loop stops short of the object's own closing brace, so a closer met here is an
            // extra one. For the root this happens when text with another '}' follows the object:
            // {"a":1} x } ends at the first '}' and keeps a = 1.
            return true;
        } else if (colon && !IsJsonBlank(c) && c != ',') {
            // A number, true, false or null: the member's value is the token itself. null stores nothing.
            unsigned int tokenEnd = i;
            while (tokenEnd < end && !IsJsonBlank(doc.text[tokenEnd]) && doc.text[tokenEnd] != ',' &&
                   doc.text[tokenEnd] != '}' && doc.text[tokenEnd] != ']')
                ++tokenEnd;
            std::string token(doc.text + i, tokenEnd - i);
            // Since null is skipped instead of stored as empty, a value set earlier under the same
            // key stays in place.
            if (!key.empty() && token != "null")
                node.values[key] = token;
            colon = false;
            // The token has at least one byte, so this never moves i backwards. The increment then
            // lands on the delimiter, which the loop has to see for itself when it is a closer.
            i = tokenEnd - 1;
        }
    }
    return true;
}

} // namespace

unsigned int FindMatchingBrace(const char* text, unsigned int length, unsigned int start)
{
    return FindMatching(text, length, start, '{', '}');
}

unsigned int FindMatchingBracket(const char* text, unsigned int length, unsigned int start)
{
    return FindMatching(text, length, start, '[', ']');
}

void UnescapeQuotes(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The quote is copied by the next pass, so \" becomes ". Of two backslashes before a quote
        // the first stays and the second goes, and \n remains two characters.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"')
            continue;
        out += text[i];
    }
    text.swap(out);
}

std::shared_ptr<CJSONNode> ParseJSONDocument(const char* text, unsigned int length)
{
    if (!text)
        return nullptr;
    // The value length stands for "not found", as no valid position equals it. Bytes ahead of the
    // first '{' are ignored, and an empty text ends at the check below.
    unsigned int first = length;
    for (unsigned int i = 0; i < length; ++i) {
        if (text[i] == '{') {
            first = i;
            break;
        }
    }
    if (first == length)
        return nullptr;
    unsigned int last = length;
    // The index is tested before it is decremented, so the scan covers length - 1 down to first +
    // 1 and the unsigned counter does not wrap. In x{"a":1} first is 1 and last is 7.
    for (unsigned int i = length; i-- > first + 1;) {
        if (text[i] == '}') {
            last = i;
            break;
        }
    }
    if (last == length) {
        TOVIK_LOG(nullptr, LOG_ERROR, "ParseJSONDocument", "the '{' at offset %u is never closed", first);
        return nullptr;
    }
    auto root = std::make_shared<CJSONNode>();
    const SJSONText doc{text, length};
    // On damage the partly filled root is discarded, so callers get a complete tree or none.
    if (!ParseJSONObject(doc, first, last, *root, 0))
        return nullptr;
    return root;
}

// A document that can't be loaded is not reported to the caller: m_documents stays empty and the
// lookups give their "missing" results.
CJSONManager::CJSONManager(LanguageFn language, const std::string& fileName) : m_language(std::move(language))
{
    LoadDocument(fileName);
}

void CJSONManager::LoadDocument(const std::string& fileName)
{
    if (auto root = ReadDocumentFile(fileName))
        m_documents.push_back(root);
}

std::shared_ptr<CJSONNode> CJSONManager::ReadDocumentFile(const std::string& fileName)
{
    FileHandle file(fileName.c_str(), 0, 0);
    if (!file.IsOpen())
        return nullptr;
    const int size = file.GetSize();
    // This check also rules out a negative size before it is cast to an unsigned type for the
    // buffer.
    if (size <= 0)
        return nullptr;
    if (size > kMaxDocumentSize) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CJSONManager::ReadDocumentFile", "%s: %d bytes is too large",
                  fileName.c_str(), size);
        return nullptr;
    }
    std::vector<char> buffer(static_cast<size_t>(size));
    const unsigned int got = file.Read(buffer.data(), static_cast<unsigned int>(size));
    // Parsing covers the bytes actually read, which may be fewer than size. The nodes hold their
    // own copies of the texts, so the buffer can go when the function returns.
    auto root = ParseJSONDocument(buffer.data(), got);
    if (!root)
        TOVIK_LOG(nullptr, LOG_ERROR, "CJSONManager::ReadDocumentFile", "%s holds no readable object",
                  fileName.c_str());
    return root;
}

std::string CJSONManager::CurrentLanguage() const
{
    // Calling an empty std::function would throw. The empty code used instead matches no language
    // entry, because the parser stores no empty keys, and lookups move on to their fallbacks.
    return m_language ? m_language() : std::string();
}

// Three passes over the documents, latest first: the list under the current language, then a plain
// list of that name, then the first language in key order. With "fr" current and records only
// under "en", the third pass returns the "en" list. A pass finishes all documents before the next
// begins, so a language match in an older document beats a plain list in a newer one.
std::shared_ptr<CJSONNode> CJSONManager::FindArray(const std::string& name) const
{
    const std::string lang = CurrentLanguage();
    for (auto doc = m_documents.rbegin(); doc != m_documents.rend(); ++doc) {
        auto it = (*doc)->children.find(name);
        if (it == (*doc)->children.end())
            continue;
        auto perLanguage = it->second->children.find(lang);
        // An empty list counts as missing, so the search goes on to the fallbacks.
        if (perLanguage != it->second->children.end() && !perLanguage->second->items.empty())
            return perLanguage->second;
    }
    for (auto doc = m_documents.rbegin(); doc != m_documents.rend(); ++doc) {
        auto it = (*doc)->children.find(name);
        if (it != (*doc)->children.end() && !it->second->items.empty())
            return it->second;
    }
    for (auto doc = m_documents.rbegin(); doc != m_documents.rend(); ++doc) {
        auto it = (*doc)->children.find(name);
        if (it == (*doc)->children.end() || it->second->children.empty())
            continue;
        const auto& first = it->second->children.begin()->second;
        if (!first->items.empty())
            return first;
    }
    return nullptr;
}

// Uses the same order of passes as FindArray, but an empty text counts as found and ends the
// search. The pointer leads into the stored nodes, so it holds while the documents are kept
// unchanged.
const std::string* CJSONManager::FindVariable(const std::string& name) const
{
    const std::string lang = CurrentLanguage();
    for (auto doc = m_documents.rbegin(); doc != m_documents.rend(); ++doc) {
        auto it = (*doc)->children.find(name);
        if (it == (*doc)->children.end())
            continue;
        auto value = it->second->values.find(lang);
        if (value != it->second->values.end())
            return &value->second;
    }
    for (auto doc = m_documents.rbegin(); doc != m_documents.rend(); ++doc) {
        // A name may have both a plain text and language entries; the plain one is reached after
        // no document had the current language.
        auto value = (*doc)->values.find(name);
        if (value != (*doc)->values.end())
            return &value->second;
    }
    for (auto doc = m_documents.rbegin(); doc != m_documents.rend(); ++doc) {
        auto it = (*doc)->children.find(name);
        if (it != (*doc)->children.end() && !it->second->values.empty())
            return &it->second->values.begin()->second;
    }
    return nullptr;
}

bool CJSONManager::ReadVariable(const std::string& name, std::string& out)
{
    const std::string* text = FindVariable(name);
    if (!text)
        return false;
    out = *text;
    return true;
}

const std::string& CJSONManager::GetVariable(const std::string& name)
{
    const std::string* text = FindVariable(name);
    // A missing variable and one with an empty text look the same here; ReadVariable tells them
    // apart.
    return text ? *text : kEmptyText;
}

int CJSONManager::GetArraySize(const std::string& name)
{
    // The language is asked again on each call, so a count holds for GetArrayItem only while the
    // language stays the same.
    auto list = FindArray(name);
    return list ? static_cast<int>(list->items.size()) : 0;
}

const std::string& CJSONManager::GetArrayItem(const std::string& name, int index, const std::string& key)
{
    // The returned text belongs to the loaded document, which shares ownership of the list, so the
    // reference stays valid after this local pointer is gone.
    auto list = FindArray(name);
    if (!list || index < 0 || static_cast<size_t>(index) >= list->items.size())
        return kEmptyText;
    const auto& values = list->items[static_cast<size_t>(index)]->values;
    auto it = values.find(key);
    return it != values.end() ? it->second : kEmptyText;
}

} // namespace Tovik
