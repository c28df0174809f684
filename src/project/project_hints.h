// IProjectHints: what the project asks of the game's hint system while it plays the game by itself: is
// there a HUD and does it take input, what could the player do now, and doing the last thing found. The
// hint system of the game folder implements it and installs the lookup that finds it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Tovik {

class IProjectHints {
public:
    virtual ~IProjectHints() = default;

    // The HUD is shown and takes input; a hidden or disabled HUD finds nothing.
    virtual bool IsHudEnabled() const = 0;
    // Finds the steps the player could take now and keeps them for PerformLastHintAction; with seeded the
    // search shuffles with the seeded generator, so one seed gives one choice. False when nothing is found.
    virtual bool CollectHintActions(bool seeded) = 0;
    // A text naming the last step found (its kind and the objects and item it uses): equal texts for equal
    // steps, so the automatic play tells a step that came up again because it changed nothing. Empty when
    // nothing was found.
    virtual std::string DescribeLastHintAction() const = 0;
    // Carries out the last step found (an item used, an object clicked, a zoom closed, a map travelled).
    // False when that step is of no kind the project can carry out: the automatic play then ends.
    virtual bool PerformLastHintAction() = 0;
};

// Finds the hint side of the game; empty while there is no HUD.
using ProjectHintsLookup = std::function<std::shared_ptr<IProjectHints>()>;

// Installs the lookup (empty uninstalls it).
void SetProjectHintsLookup(ProjectHintsLookup lookup);
// The hint side through the installed lookup; empty without a lookup or a HUD.
std::shared_ptr<IProjectHints> FindProjectHints();

} // namespace Tovik
