// Regular-expression services and the text lookup of the engine.
#include "filesystem/lookup.h"

#include "core/game_variables.h"
#include "filesystem/locale_system.h"
#include "platform/log.h"
#include "platform/regex.h"

namespace Tovik {

namespace {

// Compiles the pattern; logs and gives false when it does not compile.
bool Compile(const CRegex& regex, const std::string& pattern, const char* function)
{
    if (regex.IsValid())
        return true;
    TOVIK_LOG(nullptr, LOG_WARNING, function, "pattern \"%s\" does not compile: %s", pattern.c_str(),
              regex.GetError().c_str());
    return false;
}

void LogMatchError(const std::string& pattern, const char* function)
{
    TOVIK_LOG(nullptr, LOG_WARNING, function, "pattern \"%s\" exceeded the matching limit", pattern.c_str());
}

// Finds the matches from the left, one after another, and hands each to visit(start, end); the search
// goes on one byte past an empty match so that it is not found again. False, logged, on a matching error.
template <typename Visit>
bool ForEachMatch(const CRegex& regex, const std::string& pattern, const std::string& text,
                  const char* function, Visit visit)
{
    std::size_t offset = 0;
    while (offset <= text.size()) {
        std::size_t start = 0;
        std::size_t end = 0;
        const ERegexResult result = regex.Find(text, offset, start, end);
        if (result == ERegexResult::Error) {
            LogMatchError(pattern, function);
            return false;
        }
        if (result == ERegexResult::NotFound)
            break;
        visit(start, end);
        offset = end > start ? end : end + 1;
    }
    return true;
}

} // namespace

std::vector<std::string> RegexSearch(const std::string& pattern, const std::string& text)
{
    std::vector<std::string> matches;
    const CRegex regex(pattern);
    if (!Compile(regex, pattern, "CZull::RegexSearch"))
        return matches;
    if (!ForEachMatch(regex, pattern, text, "CZull::RegexSearch", [&](std::size_t start, std::size_t end) {
            matches.push_back(text.substr(start, end - start));
        }))
        return {};
    return matches;
}

bool RegexMatch(const std::string& pattern, const std::string& text)
{
    const CRegex regex(pattern);
    if (!Compile(regex, pattern, "CZull::RegexMatch"))
        return false;
    const ERegexResult result = regex.MatchWhole(text);
    if (result == ERegexResult::Error)
        LogMatchError(pattern, "CZull::RegexMatch");
    return result == ERegexResult::Found;
}

std::string RegexReplace(const std::string& pattern, const std::string& text, const std::string& replacement)
{
    const CRegex regex(pattern);
    if (!Compile(regex, pattern, "CZull::RegexReplace"))
        return text;
    std::string out;
    std::size_t copied = 0;
    if (!ForEachMatch(regex, pattern, text, "CZull::RegexReplace", [&](std::size_t start, std::size_t end) {
            out.append(text, copied, start - copied);
            out += replacement;
            copied = end;
            if (end == start) {
                // An empty match: keep the byte after it; the search goes on from there.
                if (end < text.size())
                    out += text[end];
                copied = end + 1;
            }
        }))
        return text;
    if (copied < text.size())
        out.append(text, copied, std::string::npos);
    return out;
}

bool LookupText(ILocaleSystem* locale, IJSONManager* variables, const std::string& key, std::string& out)
{
    static const std::string kPrefix = "json:";
    if (key.compare(0, kPrefix.size(), kPrefix) == 0) {
        if (variables && variables->ReadVariable(key.substr(kPrefix.size()), out))
            return true;
        out = key;
        return false;
    }
    if (locale)
        return locale->GetText(key.c_str(), out);
    out = key;
    return false;
}

bool LookupText(ILocaleSystem* locale, IJSONManager* variables, const char* key, std::size_t length,
                std::string& out)
{
    return LookupText(locale, variables, key ? std::string(key, length) : std::string(), out);
}

} // namespace Tovik
