// The lever collection's class list.
#pragma once

#include "minigames/framework/minigame_class_list.h"

namespace Tovik {

std::span<const MinigameClassGetter> LeversClasses();
void RegisterLeversClasses();

} // namespace Tovik
