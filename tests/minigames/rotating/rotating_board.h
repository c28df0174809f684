// The rotating collection's tests play their boards on the minigame test kit; their buttons call a
// function of a board object on a tap, as the collection's content wires them.
#pragma once

#include "../kit/minigame_kit.h"

#include "support/map_xml.h"

#include <string>

namespace MinigameTest {

// The "OnClick" call of a button: the function of the target (by identifier) runs on each tap.
inline std::string OnClickCalls(const std::string& guid, const std::string& target,
                                const std::string& function)
{
    using TovikTest::Object;
    using TovikTest::Property;
    return Object("OnClick_call", "CCallFunctionAction", guid,
                  Property("Object", target) + Property("Function", function));
}

} // namespace MinigameTest
