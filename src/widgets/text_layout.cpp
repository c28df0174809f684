// Text layout of the labels: line-break opportunities from libunibreak, the word wrap by width over the
// font's advances, and the split at hard line breaks. Indices count code points, not bytes.
#include "widgets/text_layout.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "gfx/font.h"

#include <linebreak.h>

namespace Tovik {

namespace {

// Byte offsets of the code points of text (lead bytes as the font counts them) and one past the end.
std::vector<size_t> CodePointOffsets(const std::string& text)
{
    std::vector<size_t> offsets;
    offsets.reserve(text.size() + 1);
    size_t pos = 0;
    while (pos < text.size()) {
        offsets.push_back(pos);
        const unsigned char lead = static_cast<unsigned char>(text[pos]);
        const size_t length = Utf8LeadLength(lead);
        pos = pos + length < text.size() ? pos + length : text.size();
    }
    offsets.push_back(text.size());
    return offsets;
}

// The text split into code points: offsets, and the break flag of the last byte of each code point.
struct SBreakInfo {
    std::vector<size_t> offsets;
    std::vector<char> flags;

    size_t Count() const { return flags.size(); }
    std::string Substring(const std::string& text, size_t first, size_t last) const
    {
        return text.substr(offsets[first], offsets[last + 1] - offsets[first]);
    }
};

SBreakInfo AnalyseBreaks(const std::string& text, const std::string& language)
{
    SBreakInfo info;
    info.offsets = CodePointOffsets(text);
    const std::vector<char> bytes = ComputeLineBreaks(text, language);
    const size_t count = info.offsets.size() - 1;
    info.flags.resize(count, kLineBreakNone);
    for (size_t i = 0; i < count; ++i)
        info.flags[i] = bytes[info.offsets[i + 1] - 1];
    return info;
}

void DropTrailingLineFeed(std::string& line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
}

} // namespace

std::vector<char> ComputeLineBreaks(const std::string& text, const std::string& language)
{
    // Once per process, by whichever thread comes first (the others wait for it).
    [[maybe_unused]] static const bool s_initialised = (init_linebreak(), true);
    std::vector<char> flags(text.size(), kLineBreakNone);
    if (text.empty())
        return flags;
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(),
                        language.empty() ? nullptr : language.c_str(), flags.data());
    return flags;
}

std::string GetLayoutLanguage()
{
    IZull* engine = GetEngine();
    std::string language = engine ? engine->GetCurrentLanguage() : std::string();
    return language.empty() ? std::string("en") : language;
}

std::vector<std::string> WrapText(const std::string& text, float maxWidth, IGfxFont* font)
{
    if (!font || text.empty())
        return {};
    return WrapText(text, maxWidth, font, GetLayoutLanguage());
}

std::vector<std::string> WrapText(const std::string& text, float maxWidth, IGfxFont* font,
                                  const std::string& language)
{
    std::vector<std::string> lines;
    if (!font || text.empty())
        return lines;
    const SBreakInfo info = AnalyseBreaks(text, language);
    const size_t n = info.Count();
    std::vector<float> positions(n), advances(n);
    font->GetAdvances(text, int(n), positions.data(), advances.data());

    size_t a = 0; // first code point of the current line
    size_t o = 0; // last break opportunity
    float s = positions[0];
    for (size_t i = 0; i < n; ++i) {
        const char f = info.flags[i];
        const float right = positions[i] + advances[i];
        // Break for width only at an opportunity after the line's first code point; a word is never
        // split, so without one the line runs on past the width.
        if (right - s > maxWidth && i > 0 && o > a) {
            lines.push_back(info.Substring(text, a, o));
            s = positions[o] + advances[o];
            a = o + 1;
        }
        if (f == kLineBreakAllowed) {
            o = i;
        } else if (f == kLineBreakMust) {
            lines.push_back(info.Substring(text, a, i));
            s = right;
            a = i + 1;
            o = i;
        }
    }
    if (a < n)
        lines.push_back(info.Substring(text, a, n - 1));
    if (text.back() == '\n')
        lines.emplace_back();
    for (std::string& line : lines)
        DropTrailingLineFeed(line);
    return lines;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    const SBreakInfo info = AnalyseBreaks(text, GetLayoutLanguage());
    const size_t n = info.Count();
    size_t a = 0;
    for (size_t i = 0; i < n; ++i) {
        if (info.flags[i] == kLineBreakMust) {
            lines.push_back(info.Substring(text, a, i));
            a = i + 1;
        }
    }
    if (a < n)
        lines.push_back(info.Substring(text, a, n - 1));
    for (std::string& line : lines)
        DropTrailingLineFeed(line);
    return lines;
}

std::string ReplaceEscapedLineFeeds(const std::string& text)
{
    std::string out = text;
    size_t pos = 0;
    while ((pos = out.find("\\n", pos)) != std::string::npos)
        out.replace(pos, 2, 1, '\n');
    return out;
}

} // namespace Tovik
