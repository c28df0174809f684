// The registration of the highlights and tutorials: the single and multi-spot highlights, the tutorial
// steps, their actions, and the project's lookup of the tutorial step being shown.
#pragma once

namespace Tovik {

void RegisterHighlightClasses();

} // namespace Tovik
