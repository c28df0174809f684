// The HUD room's registration: its classes and the services it answers for the folders below.
#pragma once

namespace Tovik {

// Touches the HUD's classes and installs the HUD room's answers to the folders below.
void RegisterHudClasses();
// The HUD room's answers to the logic folder.
void InstallHudServices();

} // namespace Tovik
