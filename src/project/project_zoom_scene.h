// IProjectZoomScene: what the project asks of a zoom scene while it switches maps and restores the zoom
// state of a content part (close the open zoom, give the contents back to their homes and take them over
// again, the "Was Visible" state). The zoom scene of the game folder implements it.
#pragma once

#include <memory>

namespace Tovik {

class CHierarchyObject;

class IProjectZoomScene {
public:
    virtual ~IProjectZoomScene() = default;

    // Closes the open content before a switch: with popUpsOnly only a plain pop-up (and only when it is not
    // forced to stay); true when a closing started.
    virtual bool CloseForSwitch(bool popUpsOnly) = 0;
    // Every zoom content of the scene goes back to its home node (the reset).
    virtual void ReturnContents() = 0;
    // The scene takes over the zoom contents of its hierarchy (the rebuild).
    virtual void AdoptContents() = 0;
    // "Was Visible": a content was open when the scene was last left.
    virtual bool WasVisible() const = 0;
    // The scene's "Visible" field, set through its property so the change is announced.
    virtual void SetSceneVisible(bool visible) = 0;
};

// The object as a zoom scene; empty when it is none.
IProjectZoomScene* AsProjectZoomScene(const std::shared_ptr<CHierarchyObject>& object);

} // namespace Tovik
