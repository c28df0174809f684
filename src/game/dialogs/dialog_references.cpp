// The reference template instances of the dialogs' own targets: "Dialog" of the dialog actions, the
// new-profile dialog's "Edit Box" and the page actions' and label's "Page Container".
#include "reflection/reference_family.h"

#include "game/dialogs/dialog.h"
#include "game/dialogs/page_container.h"
#include "widgets/edit_box.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CDialog);
TOVIK_REFERENCE_FAMILY(CEditBox);
TOVIK_REFERENCE_FAMILY(CPageContainer);

} // namespace Tovik
