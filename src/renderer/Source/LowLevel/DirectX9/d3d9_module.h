// The process-wide handle of the loaded Direct3D 9 module (one per process).
#pragma once

#include "platform/d3d9/d3d9.h"

namespace Tovik {

D3D9::ModuleHandle& D3D9ModuleHandle();

} // namespace Tovik
