// CMMHOItemGenerator: a progress bar under the match-many game that fills with time and with every
// destroyed board object no power-up claims; full, it asks the game for a hidden-object pick item while
// the hidden-object game still has items to find and there is room, and empties.
#pragma once

#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/progress_bar.h"

#include <memory>

namespace Tovik {

class CMatchManyMinigame;
class CMMObject;
class CScenario;

class CMMHOItemGenerator : public CProgressBar {
    TOVIK_CLASS(CMMHOItemGenerator, CProgressBar)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMMHOItemGenerator();
    ~CMMHOItemGenerator() override;

    // While the board plays, the fill grows by "Autofill scale" a second.
    void Update(float dt) override;
    // One unit of fill for a destroyed object.
    void AddObject(const std::shared_ptr<CMMObject>& object);
    // Back to empty.
    void Empty();
    float GetFill() const { return m_fill; }
    std::shared_ptr<CMatchManyMinigame> GetMinigame();

    int m_NumberToGenerate = 500;
    float m_AutofillScale = 2.0f;
    reference_ptr<CScenario> m_OnFullScenario;
    reference_ptr<CScenario> m_ProgressScenario;
    reference_ptr<CScenario> m_EmptyingScenario;

private:
    // Requests a pick item when full and there is room, else waits full; then shows the fill.
    void Step();

    float m_fill = 0.0f;
    std::weak_ptr<CMatchManyMinigame> m_game;
};

} // namespace Tovik
