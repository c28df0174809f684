// IProjectTutorial: what the project asks of the tutorial step being shown (the touch effects and the
// escape and back keys wait while one is shown). The tutorial step of the game folder implements it and
// installs the lookup that finds the current one.
#pragma once

#include <functional>
#include <memory>

namespace Tovik {

class IProjectTutorial {
public:
    virtual ~IProjectTutorial() = default;
    // The step is visible in its tree.
    virtual bool IsTutorialShown() const = 0;
};

// Finds the tutorial step being shown; empty when none is.
using ProjectTutorialLookup = std::function<std::shared_ptr<IProjectTutorial>()>;

// Installs the lookup (empty uninstalls it).
void SetProjectTutorialLookup(ProjectTutorialLookup lookup);
// True while the installed lookup finds a step that is shown.
bool IsProjectTutorialShown();

} // namespace Tovik
