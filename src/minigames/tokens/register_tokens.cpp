// The tokens collection's class list: one line a class.
#include "minigames/tokens/register_tokens.h"

#include "minigames/tokens/letters_minigame.h"
#include "minigames/tokens/linked_sliders_minigame.h"
#include "minigames/tokens/magic_square_minigame.h"
#include "minigames/tokens/move_tokens_minigame.h"
#include "minigames/tokens/shapes_fit_minigame.h"
#include "minigames/tokens/visit_once_minigame.h"

namespace Tovik {

// Lists the static class getters of the token minigames and hands that one list to
// TouchMinigameClassList. Because registration reads the same array, a class added to it is
// registered with no second edit.
std::span<const MinigameClassGetter> TokensClasses()
{
    // The array has to be static: the returned span only points at it, and a plain local array
    // would be gone once the function returns.
    static const MinigameClassGetter classes[] = {
        &CMoveTokensMGSlot::GetStaticClass,
        &CMoveTokensMGToken::GetStaticClass,
        &CMoveTokensMinigame::GetStaticClass,
        &CLinkedSlider::GetStaticClass,
        &CLinkedSlidersMinigame::GetStaticClass,
        &CLetterItemBox::GetStaticClass,
        &CLetterItem::GetStaticClass,
        &CLettersMinigame::GetStaticClass,
        &CShapesFitMinigame::GetStaticClass,
        &CVisitOnceMGSlot::GetStaticClass,
        &CVisitOnceMGToken::GetStaticClass,
        &CVisitOnceMinigame::GetStaticClass,
        &CMagicSquareMGElement::GetStaticClass,
        &CMagicSquareMinigame::GetStaticClass,
    };
    return classes;
}

void RegisterTokensClasses()
{
    TouchMinigameClassList(TokensClasses());
}

} // namespace Tovik
