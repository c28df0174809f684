// The game variables store: the values of "game.json" (plain texts, per-language texts and record lists),
// read once at start-up with a small reader that understands objects, strings, scalars and lists of objects.
#pragma once

#include "core/string_utils.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// One JSON object. Keys ignore ASCII case; a key may have an entry in both maps.
class CJSONNode {
public:
    // Members whose value is an object or a list.
    std::map<std::string, std::shared_ptr<CJSONNode>, LessNoCaseFn> children;
    // Members whose value is a string, a number or a boolean, as text.
    std::map<std::string, std::string, LessNoCaseFn> values;
    // The objects of a list, in document order (only in a node that stands for a list).
    std::vector<std::shared_ptr<CJSONNode>> items;
};

class IJSONManager {
public:
    virtual ~IJSONManager() = default;
    // True when the variable exists; its text is then copied into out, which is otherwise left alone.
    virtual bool ReadVariable(const std::string& name, std::string& out) = 0;
    // The variable's text, or the empty text.
    virtual const std::string& GetVariable(const std::string& name) = 0;
    // The number of records of the record list of that name; 0 when there is none.
    virtual int GetArraySize(const std::string& name) = 0;
    // The text of a field of one record of that list; the empty text when the record or field is missing.
    virtual const std::string& GetArrayItem(const std::string& name, int index, const std::string& key) = 0;
};

class CJSONManager : public IJSONManager {
public:
    // Gives the current language code ("en"); asked on every lookup.
    using LanguageFn = std::function<std::string()>;

    // Loads the document fileName (a plain platform path, "game.json" for the engine).
    explicit CJSONManager(LanguageFn language, const std::string& fileName = "game.json");

    bool ReadVariable(const std::string& name, std::string& out) override;
    const std::string& GetVariable(const std::string& name) override;
    int GetArraySize(const std::string& name) override;
    const std::string& GetArrayItem(const std::string& name, int index, const std::string& key) override;

    // Number of documents loaded (0 or 1).
    size_t GetDocumentCount() const { return m_documents.size(); }

private:
    void LoadDocument(const std::string& fileName);
    static std::shared_ptr<CJSONNode> ReadDocumentFile(const std::string& fileName);
    std::shared_ptr<CJSONNode> FindArray(const std::string& name) const;
    const std::string* FindVariable(const std::string& name) const;
    std::string CurrentLanguage() const;

    LanguageFn m_language;
    std::vector<std::shared_ptr<CJSONNode>> m_documents;
};

// Parses a document: the object from the first '{' to the last '}'. Empty when there is none.
std::shared_ptr<CJSONNode> ParseJSONDocument(const char* text, unsigned int length);

// The position of the '}' (']') closing the '{' ('[') at start, counting nesting and examining every byte
// up to the end of the text; start itself when there is none.
unsigned int FindMatchingBrace(const char* text, unsigned int length, unsigned int start);
unsigned int FindMatchingBracket(const char* text, unsigned int length, unsigned int start);

// Removes every backslash that directly precedes a double quote; no other escape is decoded.
void UnescapeQuotes(std::string& text);

} // namespace Tovik
