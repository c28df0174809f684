// The rotating collection's class list: one line a class.
#include "minigames/rotating/register_rotating.h"

#include "minigames/rotating/check_conditions_minigame.h"
#include "minigames/rotating/gears_labyrinth_minigame.h"
#include "minigames/rotating/match_scrollable_parts_minigame.h"
#include "minigames/rotating/rotate_two_parts_minigame.h"
#include "minigames/rotating/rotating_fields_minigame.h"
#include "minigames/rotating/switchable_field.h"
#include "minigames/rotating/toggle_linked_buttons_minigame.h"

namespace Tovik {

// The span views an array with static storage, so it stays valid after the return and every call
// hands out the same elements. Its length comes from the array itself, so a class joins the
// collection by one added line and no count has to be kept in step.
std::span<const MinigameClassGetter> RotatingClasses()
{
    // The entries are the addresses of the getters, not their results: building the list calls
    // none of them.
    static const MinigameClassGetter classes[] = {
        &CRotatingFieldsMinigame::GetStaticClass,
        &CRotatingField::GetStaticClass,
        &CLockButton::GetStaticClass,
        &CGLPathpoint::GetStaticClass,
        &CGearsLabyrinthGear::GetStaticClass,
        &CGearsLabyrinthHandle::GetStaticClass,
        &CGearsLabyrinthMinigame::GetStaticClass,
        &CCheckConditionsMinigame::GetStaticClass,
        &CToggleLinkedButtonsMinigame::GetStaticClass,
        &CLinkedToggleButton::GetStaticClass,
        &CRotatingPart::GetStaticClass,
        &CRotateTwoPartsMinigame::GetStaticClass,
        &CScrollablePart::GetStaticClass,
        &CMatchScrollablePartsMinigame::GetStaticClass,
        &CSwitchableField::GetStaticClass,
    };
    return classes;
}

void RegisterRotatingClasses()
{
    TouchMinigameClassList(RotatingClasses());
}

} // namespace Tovik
