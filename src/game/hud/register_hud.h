// The HUD room's registration: its classes and the services it answers for the folders below.
#pragma once

namespace Tovik {

// Touches the HUD's classes and installs the HUD hooks of the cutscene invoker and the switcher.
void RegisterHudClasses();

} // namespace Tovik
