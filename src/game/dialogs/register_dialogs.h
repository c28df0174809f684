// The registration of the dialogs and menus: every dialog class, the dialog and page actions, and the
// hierarchy's hook through which a closed dialog answers its own accept or cancel.
#pragma once

namespace Tovik {

void RegisterDialogClasses();

} // namespace Tovik
