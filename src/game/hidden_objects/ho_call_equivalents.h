// The hint's reading of a call of a hidden-object round's "StartHoGame" and of a thing's "PickItem".
#pragma once

namespace Tovik {

// Registers the actions those calls equal for the hint (logic/actions/call_equivalents.h).
void RegisterHiddenObjectCallEquivalents();

} // namespace Tovik
