// The title's class list: one line a class.
#include "title/register_title.h"

#include "title/cake_minigame.h"
#include "title/clock_minigame.h"
#include "title/gather_minigame.h"
#include "title/labyrinth_minigame.h"
#include "title/magnets_minigame.h"
#include "title/mine_slider_minigame.h"
#include "title/nodes_minigame.h"
#include "title/sample_classes.h"
#include "title/sort_minigame.h"
#include "title/spell_minigame.h"
#include "title/vampire_minigame.h"

namespace Tovik {

// Keeps the table of getters for the title's minigame classes and makes the title's classes known
// by calling getters. The table holds only function addresses, so building it calls none of them.
// RegisterTitleClasses calls the two sample classes' getters itself, then hands the whole table to
// TouchMinigameClassList.
std::span<const MinigameClassGetter> TitleMinigameClasses()
{
    // Static because the returned span only points at the array and does not own it; a local array
    // would be gone when the caller reads it. A further piece class needs its own line here beside
    // its minigame, as the nodes' lines have.
    static const MinigameClassGetter classes[] = {
        &CMineSliderMinigame::GetStaticClass,
        &CMineSliderMinigameElement::GetStaticClass,
        &CMineSliderMinigameOthers::GetStaticClass,
        &CLabirinthMinigame::GetStaticClass,
        &CLabirinthMinigameElement::GetStaticClass,
        &CLabirinthMinigameOthers::GetStaticClass,
        &CCakeMinigame::GetStaticClass,
        &CCakeMinigameElement::GetStaticClass,
        &CCakeMinigameOthers::GetStaticClass,
        &CClockMinigame::GetStaticClass,
        &CClockMinigameElement::GetStaticClass,
        &CClockMinigameOthers::GetStaticClass,
        &CGatherMinigame::GetStaticClass,
        &CGatherMinigameElement::GetStaticClass,
        &CGatherMinigameOthers::GetStaticClass,
        &CMagnetsMinigame::GetStaticClass,
        &CMagnetsMinigameElement::GetStaticClass,
        &CMagnetsMinigameOthers::GetStaticClass,
        &CNodesMinigame::GetStaticClass,
        &CNodesMinigameElement::GetStaticClass,
        &CNodesMinigameOthers::GetStaticClass,
        &CNodesMinigameLines::GetStaticClass,
        &CSpellMinigame::GetStaticClass,
        &CSpellMinigameElement::GetStaticClass,
        &CSpellMinigameOthers::GetStaticClass,
        &CSortMinigame::GetStaticClass,
        &CSortMinigameElement::GetStaticClass,
        &CSortMinigameOthers::GetStaticClass,
        &CVampireMinigame::GetStaticClass,
        &CVampireMinigameElement::GetStaticClass,
        &CVampireMinigameOthers::GetStaticClass,
    };
    return classes;
}

void RegisterTitleClasses()
{
    // Called for their effect alone, so the results are dropped. These two classes are not in the
    // table and would otherwise be left out of this step.
    CMyHierarchyObject::GetStaticClass();
    CMyPanel::GetStaticClass();
    TouchMinigameClassList(TitleMinigameClasses());
}

} // namespace Tovik
