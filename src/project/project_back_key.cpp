// The slots of the game rooms' back-key steps.
#include "project/project_back_key.h"

#include <utility>

namespace Tovik {

namespace {

// Each function-local static owns one installed step, which the getters lend as a raw pointer,
// good only while that step stays installed.
std::shared_ptr<IProjectItems>& ItemsSlot()
{
    static std::shared_ptr<IProjectItems> items;
    return items;
}

std::shared_ptr<IProjectHud>& HudSlot()
{
    static std::shared_ptr<IProjectHud> hud;
    return hud;
}

} // namespace

std::shared_ptr<IProjectItems> InstallProjectItems(std::shared_ptr<IProjectItems> items)
{
    // After the swap the parameter holds the replaced step, whose ownership goes to the caller.
    std::swap(ItemsSlot(), items);
    return items;
}

std::shared_ptr<IProjectHud> InstallProjectHud(std::shared_ptr<IProjectHud> hud)
{
    std::swap(HudSlot(), hud);
    return hud;
}

IProjectItems* ProjectItems()
{
    return ItemsSlot().get();
}

IProjectHud* ProjectHud()
{
    return HudSlot().get();
}

} // namespace Tovik
