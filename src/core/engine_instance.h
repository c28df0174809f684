// The process-wide engine slot behind GetEngine, the start-up failure reason and the shutdown callbacks.
// Only the composition root (src/engine/) fills the slot; every other folder reads it through core/zull.h.
#pragma once

#include <vector>

namespace Tovik {

class IZull;

// Makes engine the one GetEngine answers (null after destruction).
void SetEngineInstance(IZull* engine);
// The shutdown callbacks in registration order; the list is empty afterwards.
std::vector<void (*)()> TakeShutdownCallbacks();

} // namespace Tovik
