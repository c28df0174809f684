// The project folder's registration: its classes and the services it answers for the folders below.
#pragma once

namespace Tovik {

// Touches every project class, in the registration order of the project unit, and installs the project's
// services.
void RegisterProjectClasses();

} // namespace Tovik
