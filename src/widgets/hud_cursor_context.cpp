// The slot of the HUD's cursor-context label and the calls that answer "nothing" while it is empty.
#include "widgets/hud_cursor_context.h"

#include "platform/thread.h"

namespace Tovik {

namespace {
// Installed and removed on the main thread, but read by font reports that may run beside it.
CCriticalSection s_contextLock;
std::shared_ptr<IHudCursorContext> s_context;

std::shared_ptr<IHudCursorContext> CurrentContext()
{
    CScopedLock guard(s_contextLock);
    return s_context;
}
} // namespace

void SetHudCursorContext(std::shared_ptr<IHudCursorContext> context)
{
    CScopedLock guard(s_contextLock);
    s_context = std::move(context);
}

std::shared_ptr<IHudCursorContext> GetHudCursorContext()
{
    return CurrentContext();
}

bool ShowHudCursorContext(const std::string& textKey, const color& textColor, const std::string& fontName)
{
    std::shared_ptr<IHudCursorContext> context = CurrentContext();
    return context && context->ShowCursorContextText(textKey, textColor, fontName);
}

void ClearHudCursorContext()
{
    if (std::shared_ptr<IHudCursorContext> context = CurrentContext())
        context->ClearCursorContext();
}

bool GetHudCursorContextFontName(std::string& fontName)
{
    std::shared_ptr<IHudCursorContext> context = CurrentContext();
    return context && context->GetCursorContextFontName(fontName);
}

} // namespace Tovik
