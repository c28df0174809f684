// IHudCursorContext: the HUD's cursor-context label as the widgets, switchers and scene elements below the
// HUD see it (show a text key beside the pointer, clear it, the label's font), installed by the HUD; until
// one is installed nothing shows.
#pragma once

#include "core/math_types.h"

#include <memory>
#include <string>

namespace Tovik {

class IHudCursorContext {
public:
    virtual ~IHudCursorContext() = default;
    // Shows the text key in the label with that colour (and font when one is named); false when there is
    // no HUD.
    virtual bool ShowCursorContextText(const std::string& textKey, const color& textColor,
                                       const std::string& fontName) = 0;
    virtual void ClearCursorContext() = 0;
    // The label's font; false without a HUD or label.
    virtual bool GetCursorContextFontName(std::string& fontName) = 0;
};

// Installs the HUD's label (empty uninstalls it).
void SetHudCursorContext(std::shared_ptr<IHudCursorContext> context);
std::shared_ptr<IHudCursorContext> GetHudCursorContext();

// The calls through the installed label; without one they answer false and do nothing. The plain show
// is white in the label's own font.
bool ShowHudCursorContext(const std::string& textKey, const color& textColor = color{1.0f, 1.0f, 1.0f, 1.0f},
                          const std::string& fontName = std::string());
void ClearHudCursorContext();
bool GetHudCursorContextFontName(std::string& fontName);

} // namespace Tovik
