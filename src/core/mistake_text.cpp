// The shared wording of a game file's mistakes.
#include "core/mistake_text.h"

#include "platform/thread.h"

#include <algorithm>
#include <set>

namespace Tovik {

std::string FormatMistake(const SMistakePlace& where, const std::string& what, const char* guideSection)
{
    std::string text = where.file.empty() ? std::string("the game") : where.file;
    if (!where.object.empty()) {
        text += ": object '" + where.object + "'";
        if (!where.className.empty())
            text += " (" + where.className + ")";
        if (!where.field.empty())
            text += std::string(", ") + where.fieldKind + " \"" + where.field + "\"";
    } else if (!where.field.empty()) {
        text += ": \"" + where.field + "\"";
    }
    text += ": " + what;
    if (guideSection && *guideSection)
        text += std::string("; see docs/making-a-game.md, '") + guideSection + "'";
    return text;
}

namespace {

// How many bytes must be added, dropped or changed to make one text the other (the Levenshtein distance).
size_t EditDistance(const std::string& a, const std::string& b)
{
    // One row of the table at a time: row[j] is the distance of a's first i bytes to b's first j.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string FindNearestName(const std::string& name, const std::vector<std::string>& names)
{
    const std::string* nearest = nullptr;
    size_t best = 0;
    for (const std::string& candidate : names) {
        const size_t distance = EditDistance(name, candidate);
        if (!nearest || distance < best) {
            nearest = &candidate;
            best = distance;
        }
    }
    if (!nearest || best * 2 > std::max(name.size(), nearest->size()))
        return std::string();
    return *nearest;
}

bool IsFirstMention(const char* kind, const std::string& name)
{
    static CCriticalSection lock;
    static std::set<std::string> named;
    CScopedLock hold(lock);
    if (named.size() >= 4096)
        return false;
    return named.insert(std::string(kind) + '\n' + name).second;
}

} // namespace Tovik
