// CExitGameSwitcher: the switcher that ends the game; its request leads the project to close the window.
#pragma once

#include "scenario/hierarchy_switcher.h"

namespace Tovik {

class CExitGameSwitcher : public CHierarchySwitcher {
    TOVIK_CLASS(CExitGameSwitcher, CHierarchySwitcher)
public:
    CExitGameSwitcher();
    ~CExitGameSwitcher() override;
};

} // namespace Tovik
