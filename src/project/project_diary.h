// IProjectDiary: what the project's back key asks of the current diary (is it shown; close it unless its
// button is animating). The diary of the game folder implements it and installs the lookup.
#pragma once

#include <functional>
#include <memory>

namespace Tovik {

class IProjectDiary {
public:
    virtual ~IProjectDiary() = default;
    virtual bool IsDiaryShown() = 0;
    // Closes the diary through its button unless the button's open or close animation plays.
    virtual void CloseDiaryIfIdle() = 0;
};

// Finds the current diary; empty when none is alive.
using ProjectDiaryLookup = std::function<std::shared_ptr<IProjectDiary>()>;

// Installs the lookup (empty uninstalls it).
void SetProjectDiaryLookup(ProjectDiaryLookup lookup);
// The current diary when it is shown, else empty.
std::shared_ptr<IProjectDiary> FindShownProjectDiary();

} // namespace Tovik
