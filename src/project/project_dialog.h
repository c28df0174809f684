// IProjectDialog: what the project asks of a dialog (show it over a map, hide it, and its queries). The
// dialogs of the game (CDialog in game/dialogs) derive from it beside their widget base, as input observers
// derive from IWidgetsInputObserver; an object that does not is no dialog to the project.
#pragma once

#include <memory>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;

class IProjectDialog {
public:
    virtual ~IProjectDialog() = default;
    // Shows the dialog over the map with a fade of the given seconds (0: at once).
    virtual void Show(const std::shared_ptr<CHierarchy>& map, float fadeSeconds) = 0;
    virtual void Hide(bool cancel, float fadeSeconds) = 0;
    virtual bool IsShown() const = 0;
    virtual bool ClosesOnEnter() const { return false; }
    virtual bool ClosesOnEscape() const { return true; }
    virtual bool PausesGame() const { return false; }
    // Closes the dialog as nobody's answer (the way to the menu, the game's end, a suspend): no answer of
    // it runs, and it goes home at once.
    virtual void Dismiss() {}
    // Around a write of the maps while the dialog stands open (true before it, false after it): the maps
    // and the player's files are written as they stand under the dialog, which then stands as before.
    virtual void SetAsideForWrite(bool) {}
};

// The object as a dialog; null when it is none.
IProjectDialog* AsProjectDialog(const std::shared_ptr<CHierarchyObject>& object);

} // namespace Tovik
