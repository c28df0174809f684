// The engine's lookup services: regular-expression search, match and replace over the platform's regex
// layer, and the text lookup that reads either the localisation or the game variables ("json:" keys).
// The engine core object wraps these; they take the managers they use as arguments.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Tovik {

class ILocaleSystem;
class IJSONManager;

// Every match of the pattern in the text, left to right, each searched from the end of the previous one.
// A pattern that does not compile, or a match that exceeds the work limit, gives no matches.
std::vector<std::string> RegexSearch(const std::string& pattern, const std::string& text);
// Whether the pattern matches the whole text; false for a pattern that does not compile.
bool RegexMatch(const std::string& pattern, const std::string& text);
// The text with every match replaced, left to right, by the plain replacement text (no group references).
// A pattern that does not compile gives the text unchanged.
std::string RegexReplace(const std::string& pattern, const std::string& text, const std::string& replacement);

// "json:" + name reads the game variable name; any other key reads the localisation. A missing store or
// entry gives false; out is then the key itself (for the localisation, whatever it answers).
bool LookupText(ILocaleSystem* locale, IJSONManager* variables, const char* key, std::size_t length,
                std::string& out);
bool LookupText(ILocaleSystem* locale, IJSONManager* variables, const std::string& key, std::string& out);

} // namespace Tovik
