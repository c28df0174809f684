// CLogicObject, the base of every scene object that takes part in the story (its enter and leave events
// and the first-time mark that travels with saves), and CGameObject, the interactive logic object.
#pragma once

#include "widgets/panel.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CItem;

class CLogicObject : public CPanel {
    TOVIK_CLASS(CLogicObject, CPanel)
public:
    // Set until the object has been left once; while set, entering and leaving fire the first-time lists.
    static constexpr uint32_t kFirstEnterLeave = 0x400;

    CLogicObject();
    ~CLogicObject() override;

    // The panel's activation, then "OnFirstEnter" (marking the map entered) while the mark is set, then
    // "OnEnter"; the mark stays set until the first leave. The first enter after a load of a map saved
    // during the first visit runs no "OnFirstEnter": the player was shown it before the save.
    void Enter() override;
    // "OnFirstLeave" and the mark cleared (announced like an edit) while it is set, then "OnLeave".
    void Leave() override;
    // An object saved after its first leave marks its map entered, without events.
    void PostLoad() override;

    virtual bool IsActive() const { return false; }
    // True only under the open zoom content; an object under no zoom is not in the current scene.
    virtual bool IsInCurrentScene() const;
    // The player clicked the object with an empty hand, or used an item on it; nothing here.
    virtual void UseObject(const std::shared_ptr<CHierarchyObject>& /*context*/) {}
    virtual void UseOnObject(const std::shared_ptr<CHierarchyObject>& /*item*/) {}
    virtual void EnterZoom() {}
    virtual void LeaveZoom() {}
    virtual bool IsFollowingCursor() const { return false; }

    bool IsFirstEnterLeave() const { return (GetObjectWord() & kFirstEnterLeave) != 0; }

protected:
    void MarkOwnerEntered() const;

private:
    // Read back from a map saved during the first visit: the next enter has shown "OnFirstEnter".
    bool m_firstEnterShown = false;
};

class CGameObject : public CLogicObject {
    TOVIK_CLASS(CGameObject, CLogicObject)
public:
    static constexpr uint32_t kNoGlimmering = 0x80000000u;
    static constexpr float kDefaultFadeTime = 0.35f;

    CGameObject();
    ~CGameObject() override;

    // Visible in the tree, "No Input" clear and "Enabled" set.
    bool IsActive() const override;

    virtual void EnableInput() { SetNoInput(false); }
    virtual void DisableInput() { SetNoInput(true); }
    void SetInputEnabled(bool enabled)
    {
        if (enabled)
            EnableInput();
        else
            DisableInput();
    }
    virtual bool CanGlimmer() const { return IsActive() && (GetObjectWord() & kNoGlimmering) == 0; }
    // A second-generation item instance used on the object: the comments hidden, the instance made the
    // used item for "OnUseItem", then cleared. False for no instance; else whether an action ran. (A zoom
    // switcher opens its zoom instead.)
    virtual bool TriggerUse(const std::shared_ptr<CHierarchyObject>& item);
    // The hint search's questions; a plain game object offers nothing.
    virtual bool AcceptsItemUse() const { return false; }
    virtual bool HasHintAction() const { return false; }
    // The item-use and click reactions run silently, so that a probe records whether an action would run.
    virtual void TryUseItem() {}
    // The items whose presence in the hand can make AcceptsItemUse or TryUseItem answer, where the object
    // knows them without trying: true and out filled (maybe empty) when no other item can; false when any
    // item might, and the hint search tries each. An object that overrides either question overrides this
    // with it. A plain game object answers neither, so no item can: true with none.
    virtual bool ListItemUseCandidates(std::vector<std::shared_ptr<CHierarchyObject>>& out) const
    {
        out.clear();
        return true;
    }
    virtual void TryClick() {}
    virtual bool AllowsHintFollowUp() const { return true; }
    virtual bool IsGame() const { return false; }
    virtual void ShowHint() {}
    virtual std::string GetHintText() const { return std::string(); }
    virtual std::string GetSwitcherHintText() const { return std::string(); }
    virtual bool CanBePicked() const { return false; }
    virtual std::string GetPickUpHint() const { return std::string(); }
    // With an item: the inventory uses it on this object (its rules decide what runs); without one: a left
    // click on the object at (0, 0). The hint's click on an object goes through it, so an object whose
    // click means a press elsewhere (a symbol sequence presses its next symbol) does that too.
    virtual void UseItemOrClick(const std::shared_ptr<CItem>& item);

    // Ends the hint effects the current hint system shows (nothing without one).
    void NotifyHintSystem();
    // Writes "No glimmering" straight into the flag word, without an announcement.
    void EnableGlimmering(bool enable);
    void FadeOutDefault() { FadeOut(m_defaultFadeTime); }
    void FadeInDefault() { FadeIn(m_defaultFadeTime); }
    float GetDefaultFadeTime() const { return m_defaultFadeTime; }

private:
    float m_defaultFadeTime = kDefaultFadeTime;
};

} // namespace Tovik
