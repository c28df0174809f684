// The regular-expression layer over PCRE2 (8-bit code units, no UTF mode, so offsets are byte offsets).
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/regex.h"

#include <pcre2.h>

namespace Tovik {

namespace {

// Work limits of one match: the number of backtracking steps and the depth of nested backtracking.
// Patterns the engine uses need a tiny fraction of this; a runaway pattern stops within milliseconds.
constexpr uint32_t kMatchLimit = 1000000;
constexpr uint32_t kDepthLimit = 10000;

} // namespace

struct CRegex::SCompiled {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;

    ~SCompiled()
    {
        if (context)
            pcre2_match_context_free(context);
        if (code)
            pcre2_code_free(code);
    }
};

CRegex::CRegex(const std::string& pattern)
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0,
                                     &errorCode, &errorOffset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        if (pcre2_get_error_message(errorCode, message, sizeof(message)) < 0)
            message[0] = 0;
        m_error = std::string(reinterpret_cast<const char*>(message)) + " at offset " +
                  std::to_string(static_cast<unsigned long long>(errorOffset));
        return;
    }
    m_compiled = std::make_unique<SCompiled>();
    m_compiled->code = code;
    m_compiled->context = pcre2_match_context_create(nullptr);
    if (!m_compiled->context) {
        m_compiled.reset();
        m_error = "out of memory";
        return;
    }
    pcre2_set_match_limit(m_compiled->context, kMatchLimit);
    pcre2_set_depth_limit(m_compiled->context, kDepthLimit);
}

CRegex::~CRegex() = default;

bool CRegex::IsValid() const
{
    return m_compiled != nullptr;
}

namespace {

ERegexResult RunMatch(pcre2_code* code, pcre2_match_context* context, const std::string& text,
                      std::size_t offset, uint32_t options, std::size_t& start, std::size_t& end)
{
    if (offset > text.size())
        return ERegexResult::NotFound;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    if (!data)
        return ERegexResult::Error;
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), offset, options,
                               data, context);
    ERegexResult result = ERegexResult::Error;
    if (rc == PCRE2_ERROR_NOMATCH) {
        result = ERegexResult::NotFound;
    } else if (rc >= 0) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        // \K inside a lookahead can give a start beyond the end; such a match is refused.
        if (ovector[0] <= ovector[1] && ovector[1] <= text.size()) {
            start = ovector[0];
            end = ovector[1];
            result = ERegexResult::Found;
        }
    }
    pcre2_match_data_free(data);
    return result;
}

} // namespace

ERegexResult CRegex::Find(const std::string& text, std::size_t offset, std::size_t& start,
                          std::size_t& end) const
{
    if (!m_compiled)
        return ERegexResult::Error;
    return RunMatch(m_compiled->code, m_compiled->context, text, offset, 0, start, end);
}

ERegexResult CRegex::MatchWhole(const std::string& text) const
{
    if (!m_compiled)
        return ERegexResult::Error;
    std::size_t start = 0;
    std::size_t end = 0;
    return RunMatch(m_compiled->code, m_compiled->context, text, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, start,
                    end);
}

} // namespace Tovik
