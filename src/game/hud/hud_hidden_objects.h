// IHudHiddenObjects: what the HUD room (the hint search and presentation, the hidden-object switcher, the
// HUD's update, zoom contents and tutorials) asks of the hidden-object scenes, which sit above it. The
// hidden-object room installs it at its registration; without it no instance runs, and every question about
// an instance gives the base answer beside it.
#pragma once

#include <memory>
#include <string>

namespace Tovik {

class CHierarchyObject;
class IActiveWidgetsFilter;

class IHudHiddenObjects {
public:
    virtual ~IHudHiddenObjects() = default;

    // The running instance that answers for the root (the active inventory's, else the first started one
    // in scope), and the object of it to find (empty when its hint is redirected); false when there is no
    // instance or it has nothing left to find.
    virtual bool FindInstanceHint(const std::shared_ptr<CHierarchyObject>& /*root*/,
                                  std::shared_ptr<CHierarchyObject>& /*instance*/,
                                  std::shared_ptr<CHierarchyObject>& /*object*/)
    {
        return false;
    }
    // Shows the hint of an instance whose hint is redirected (to its minigame); false when it is not.
    virtual bool ShowRedirectedHint(const std::shared_ptr<CHierarchyObject>& /*instance*/) { return false; }
    // The text the instance gives for a switcher that leads to it.
    virtual std::string GetSwitcherHintText(const std::shared_ptr<CHierarchyObject>& /*instance*/)
    {
        return {};
    }

    // The switcher's view of a classic instance ("CHOInstance"): running, or its start asked for and still
    // to happen; "FoundItems" has reached "RealHoItemsToFound", flying items not counted; "Order Number";
    // "Extras Instance"; and "StartHoGame".
    virtual bool HasStarted(CHierarchyObject& /*instance*/) { return false; }
    virtual bool IsComplete(CHierarchyObject& /*instance*/) { return false; }
    virtual int GetOrderNumber(CHierarchyObject& /*instance*/) { return 0; }
    virtual bool IsExtrasInstance(CHierarchyObject& /*instance*/) { return false; }
    virtual void StartHoGame(CHierarchyObject& /*instance*/) {}

    // After each HUD update: every instance tests whether it may start itself.
    virtual void UpdateAvailability() {}
    // The active hidden-object list's effects still playing end now (a zoom closes over them).
    virtual void FinishPendingEffects() {}
    // The labels of the running hidden-object list become allowed targets at that level of the filter.
    virtual void AllowRunningListInFilter(IActiveWidgetsFilter& /*filter*/, int /*level*/) {}
};

// Installs the hidden-object room's answers (empty uninstalls them).
void SetHudHiddenObjects(std::shared_ptr<IHudHiddenObjects> scenes);
std::shared_ptr<IHudHiddenObjects> GetHudHiddenObjects();

} // namespace Tovik
