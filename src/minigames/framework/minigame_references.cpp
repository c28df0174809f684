// The reflection template instances of the minigame framework: the minigames the actions, the stage and
// multi minigames name, the stage list, the guidelines pop-up of the minigame base, the pathpoint network's
// links, and the widget lists
// of the boards (never stored: written as the count 0, without a text form).
#include "reflection/reference_family.h"

#include "game/hud/zoom_content.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/pathpoint.h"
#include "minigames/framework/stage_minigame.h"
#include "widgets/widget.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CBaseMinigame);
TOVIK_REFERENCE_VECTOR_FAMILY(CBaseMinigame);
TOVIK_REFERENCE_FAMILY(CStageMinigame);
TOVIK_REFERENCE_FAMILY(CPopUpContent);
TOVIK_REFERENCE_FAMILY(CPathpoint);
TOVIK_REFERENCE_VECTOR_FAMILY(CPathpoint);

template std::shared_ptr<CClassField> MakeVectorField<std::shared_ptr<CWidget>>(const std::string&,
                                                                                const std::string&, int);
template class CVectorValue<std::shared_ptr<CWidget>>;

} // namespace Tovik
