// The shared wording of a game file's mistakes.
#include "core/mistake_text.h"

#include "platform/thread.h"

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
