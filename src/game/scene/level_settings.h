// CLevelActions, which fires "On level enter" when its map is entered (once, or every time), and
// CItemLogicSettings, the game-wide rule whether a refused item use drops the item in hand.
#pragma once

#include "hierarchy/hierarchy_object.h"

namespace Tovik {

class CLevelActions : public CHierarchyObject {
    TOVIK_CLASS(CLevelActions, CHierarchyObject)
public:
    CLevelActions();
    ~CLevelActions() override;

    // Fires "On level enter" unless it fired already and "On enter only once" is set.
    void Enter() override;

    bool m_OnEnterOnlyOnce = true;
    bool m_OnEnterAlreadyInvoked = false;
};

class CItemLogicSettings : public CHierarchyObject {
    TOVIK_CLASS(CItemLogicSettings, CHierarchyObject)
public:
    CItemLogicSettings();
    ~CItemLogicSettings() override;

    // Publishes the settings (the last one created or loaded wins): a loaded object only once its fields
    // are read, since the main thread reads the published settings while a map loads on the loader thread.
    // The detach withdraws them when they are published.
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void DetachAll() override;

    // "Drop Item On Wrong Move" of the published settings; false when none are published.
    static bool DropItemOnWrongMove();

    bool m_DropItemOnWrongMove = false;
};

} // namespace Tovik
