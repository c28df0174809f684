// The match minigame: clickable widgets of which exactly two belong together; the first click selects a
// widget, the second one either matches the pair (the game finishes) or plays the wrong-pair scenario on
// both.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Tovik {

class CHierarchyObject2D;
class CPanel;
class CScenario;
class CWidget;

class CMatchMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMatchMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMatchMinigame();
    ~CMatchMinigame() override;

    // Both connect the "OnClick" of every widget under "Objects Root" to "ObjectSelected" (once each): a game
    // loaded from a save made while it ran is active already, and its start does not run OnGameStarted.
    void InitGame() override;
    void OnGameStarted() override;
    // Hides the select panel and drops the selection.
    void Reset() override;

    // The click rule: select, deselect, or judge the pair.
    void ObjectSelected(const SEventCallInfo& info, vec2 at);
    void DelayedFinish();

    reference_ptr<CHierarchyObject> m_ObjectsRoot;
    reference_ptr<CPanel> m_SelectPanel;
    reference_ptr<CPanel> m_SelectEffectPanel;
    reference_ptr<CScenario> m_ProperMatchScenario;
    reference_ptr<CScenario> m_WrongMatchScenario;
    std::string m_SelectSound;
    std::string m_ProperSelectSound;
    std::string m_WrongSelectSound;
    reference_ptr<CHierarchyObject2D> m_PairElement1;
    reference_ptr<CHierarchyObject2D> m_PairElement2;
    reference_ptr<CWidget> m_Selected;

private:
    void ConnectClicks();
    void HideSelectPanel();
    void ShowSelectEffect(const std::shared_ptr<CWidget>& widget);
    void PlayWrongMatchOn(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CWidget>& widget);
};

} // namespace Tovik
