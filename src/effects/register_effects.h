// The effects folder's registration.
#pragma once

namespace Tovik {

// Touches every class of the effects folder: particle effects, cloth, spring bodies and their actions.
void RegisterEffectsClasses();

} // namespace Tovik
