// The editor folder's registration.
#pragma once

namespace Tovik {

// Touches every class of the editor folder: the build settings tree.
void RegisterEditorClasses();

} // namespace Tovik
