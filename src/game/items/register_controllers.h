// The registration of the progress controllers, the inventory bar's open behaviours and the scene
// scroller with its action.
#pragma once

namespace Tovik {

void RegisterControllerClasses();

} // namespace Tovik
