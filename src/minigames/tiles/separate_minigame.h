// The separate minigame: round floating pieces clumped round grouping objects drift towards the strongest
// one and must be dragged apart inside a round game area until none overlaps another. A piece overlapping
// none cross-fades from its grouped to its separated picture and counts as confirmed when the fade ends;
// all confirmed plays the optional "Separated Scenario" forward and the game finishes at its end.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CScenario;
class CSeparateMinigame;

class CSeparateMGGameArea : public CPanel {
    TOVIK_CLASS(CSeparateMGGameArea, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSeparateMGGameArea();
    ~CSeparateMGGameArea() override;
    void PrepareRender() override;
    void OnCreated(bool loading) override;
    // A "Radius" a map or a save gave that is no positive number (the pieces would be pushed to no place,
    // or never kept in) becomes that of the circle the area's picture fills, half its smaller side (the
    // class's default for an area of no size), warned of with the map, the area and the field.
    void PostLoad() override;

    static constexpr float kDefaultRadius = 100.0f;
    float m_Radius = kDefaultRadius;
};

class CSeparateMGGroupingObject : public CPanel {
    TOVIK_CLASS(CSeparateMGGroupingObject, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CSeparateMGGroupingObject();
    ~CSeparateMGGroupingObject() override;
    void PrepareRender() override;
    void OnCreated(bool loading) override;

    float m_AttractionStrength = 1.0f;
};

class CSeparateMGFloatingObject : public CPanel {
    TOVIK_CLASS(CSeparateMGFloatingObject, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The cross-fade's time, seconds.
    static constexpr float kFadeTime = 1.0f;

    CSeparateMGFloatingObject();
    ~CSeparateMGFloatingObject() override;

    void Update(float dt) override;
    void PrepareRender() override;
    void OnCreated(bool loading) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // The separated picture has faded in: the piece is confirmed.
    void Separated();
    // Joins the game: owner, drag speed and the two faders (made once, then found again).
    void Attach(const std::shared_ptr<CSeparateMinigame>& game);
    bool IsConfirmed() const { return m_confirmed; }
    bool IsShownSeparated() const { return m_shownSeparated; }
    std::shared_ptr<CPanel> GetSeparatedFader() const { return m_separatedFader; }
    std::shared_ptr<CPanel> GetGroupedFader() const { return m_groupedFader; }

    // The radius a piece is made with, and takes when a map or a save gives it none that is a number.
    static constexpr float kDefaultRadius = 50.0f;
    float m_Radius = kDefaultRadius;
    std::string m_SeparatedTexture;
    std::string m_GroupedTexture;

private:
    std::shared_ptr<CPanel> Fader(const std::string& name, const std::string& texture, float frameTime,
                                  bool hidden);

    std::weak_ptr<CSeparateMinigame> m_minigame;
    std::shared_ptr<CPanel> m_groupedFader;
    std::shared_ptr<CPanel> m_separatedFader;
    bool m_dragging = false;
    bool m_shownSeparated = false;
    bool m_confirmed = false;
    vec2 m_dragDirection{0.0f, 0.0f};
    vec2 m_dragTarget{0.0f, 0.0f};
    float m_dragSpeed = 10.0f;
};

class CSeparateMinigame : public CBaseMinigame {
    TOVIK_CLASS(CSeparateMinigame, CBaseMinigame)
public:
    CSeparateMinigame();
    ~CSeparateMinigame() override;

    void PostLoad() override;
    void Update(float dt) override;
    // The pieces join the game (their faders made once, then found again).
    void InitGame() override;
    // The pieces are scattered on the game's first start only.
    void OnGameStarted() override;
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    void Reset() override;

    // Finishes when every piece is still confirmed (the scenario reached an end).
    void ScenarioFinished();
    void Scatter();
    void KeepInArea(CSeparateMGFloatingObject& piece);
    bool AreaContains(const vec2& point, float radius);
    vec2 FindStrongestAttractor(const vec2& point);
    vec2 DriftStep(const vec2& point, float dt);
    bool IsSeparated(CSeparateMGFloatingObject& piece);
    bool AllConfirmed();
    void ConfirmStep();
    void PlayBackStep();
    std::vector<std::shared_ptr<CSeparateMGFloatingObject>> Pieces();

    std::vector<reference_ptr<CSeparateMGGroupingObject>> m_GroupingObjects;
    std::vector<reference_ptr<CSeparateMGFloatingObject>> m_FloatingObjects;
    reference_ptr<CSeparateMGGameArea> m_AreaObject;
    reference_ptr<CScenario> m_SeparatedScenario;
    float m_SeparateTime = 1.0f;
    float m_FloatSpeed = 10.0f;
    float m_UserDragSpeed = 10.0f;

private:
    // Plays the scenario on from where it stands, forward or back.
    void PlayScenario(bool forward);
    bool m_scenarioPlaying = false;
};

} // namespace Tovik
