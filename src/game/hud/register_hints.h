// The hint system's registration: its classes and what it answers for the project, the game map, the
// location indicators, the cutscene invoker and the zooms.
#pragma once

namespace Tovik {

// Touches the hint classes and installs the hint system's answers.
void RegisterHintClasses();

} // namespace Tovik
