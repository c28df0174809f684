// Regular expressions for the engine's search, match and replace services: a compiled pattern with
// default options (case-sensitive, single-line, byte-wise) and a bounded amount of matching work, so a
// pathological pattern ends with an error instead of hanging the caller.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace Tovik {

enum class ERegexResult {
    Found,
    NotFound,
    // The pattern did not compile, or the match ran out of its work limit.
    Error,
};

class CRegex {
public:
    explicit CRegex(const std::string& pattern);
    ~CRegex();
    CRegex(const CRegex&) = delete;
    CRegex& operator=(const CRegex&) = delete;

    bool IsValid() const;
    // The compiler's message and the offset in the pattern where it failed (empty when it compiled).
    const std::string& GetError() const { return m_error; }

    // Finds the first match that starts at or after offset; gives its byte range [start, end).
    ERegexResult Find(const std::string& text, std::size_t offset, std::size_t& start,
                      std::size_t& end) const;
    // Whether the pattern matches the whole text, from its first to its last byte.
    ERegexResult MatchWhole(const std::string& text) const;

private:
    struct SCompiled;
    std::unique_ptr<SCompiled> m_compiled;
    std::string m_error;
};

} // namespace Tovik
