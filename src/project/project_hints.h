// IProjectHints: what the project asks of the game's hint system while it plays the game by itself: is
// there a HUD and does it take input, is the view still changing, what could the player do now, and doing
// the last thing found. The hint system of the game folder implements it and installs the lookup that
// finds it.
#pragma once

#include <functional>
#include <memory>

namespace Tovik {

class IProjectHints {
public:
    virtual ~IProjectHints() = default;

    // The HUD is shown and takes input; a hidden or disabled HUD finds nothing.
    virtual bool IsHudEnabled() const = 0;
    // Finds the steps the player could take now and keeps them for PerformLastHintAction; with seeded the
    // search shuffles with the seeded generator, so one seed gives one choice. False when nothing is found.
    virtual bool CollectHintActions(bool seeded) = 0;
    // The view the player acts in is still changing (a zoom opening or closing): the automatic play takes
    // no step meanwhile, as the player could not either.
    virtual bool IsViewChanging() const = 0;
    // Carries out the last step found (an item used, an object clicked, a zoom closed, a map travelled); a
    // step whose object is gone does nothing. False when that step is of no kind the project can carry
    // out: the automatic play then ends.
    virtual bool PerformLastHintAction() = 0;
};

// Finds the hint side of the game; empty while there is no HUD.
using ProjectHintsLookup = std::function<std::shared_ptr<IProjectHints>()>;

// Installs the lookup (empty uninstalls it).
void SetProjectHintsLookup(ProjectHintsLookup lookup);
// The hint side through the installed lookup; empty without a lookup or a HUD.
std::shared_ptr<IProjectHints> FindProjectHints();

} // namespace Tovik
