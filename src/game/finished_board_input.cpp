/*
 * Decides whether a finished board swallows a hit and which hits still get through. The hit filter
 * and the query for objects below a game rest on the same refusal test, so both agree on when a
 * board is closed.
 */
#include "game/finished_board_input.h"
#include "game/hud/switchers.h"
#include "hierarchy/hierarchy_object.h"
#include "scenario/hierarchy_switcher.h"
#include "widgets/button.h"

namespace Tovik {

bool IFinishedBoardInput::RefusesInputAsFinished() const
{
    return IsBoardFinished() && !TakesInputWhenFinished() && !FinishedBoardObject().IsInEditorMap();
}

bool IFinishedBoardInput::IsUnderGameRefusingInput(const CHierarchyObject& object)
{
    // The walk starts at the parent, so a game passed in is not asked about itself. The nearest
    // game decides alone, even when one further up would answer differently.
    for (HierarchyObjectPtr parent = object.GetParentObject(); parent; parent = parent->GetParentObject())
        if (const auto* game = dynamic_cast<const IFinishedBoardInput*>(parent.get()))
            return game->RefusesInputAsFinished();
    return false;
}

bool IFinishedBoardInput::IsWayBack(const HierarchyObjectPtr& object)
{
    auto switcher = CastByClassDescriptor<CHierarchySwitcher>(object);
    auto button = CastByClassDescriptor<CButton>(object);
    return CastByClassDescriptor<CBackSwitcher>(object) ||
           (switcher && switcher->m_Cursor == CBackSwitcher::kNavBackCursor) ||
           (button && button->m_Cursor == CBackSwitcher::kNavBackCursor);
}

HierarchyObjectPtr IFinishedBoardInput::FilterHitWhenFinished(HierarchyObjectPtr hit, bool force,
                                                              bool found) const
{
    if (force || !found || !hit || !RefusesInputAsFinished() || IsWayBack(hit))
        return hit;
    return nullptr;
}

} // namespace Tovik
