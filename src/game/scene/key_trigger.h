// CKeyTrigger: an invisible widget that runs "OnKeyPressed" when its key is released in the active map; a
// developer shortcut that by default answers only in a debug mode the game never enters.
#pragma once

#include "widgets/widget.h"

namespace Tovik {

class CKeyTrigger : public CWidget {
    TOVIK_CLASS(CKeyTrigger, CWidget)
public:
    CKeyTrigger();
    ~CKeyTrigger() override;

    // The map-wide key release: "OnKeyPressed" when the key is "Character" and the trigger may answer.
    void HandleKeyUp(int key) override;

    int32_t m_Character = 0;
    bool m_DebugModeOnly = true;

private:
    bool m_debugMode = false; // nothing in the game sets it
};

} // namespace Tovik
