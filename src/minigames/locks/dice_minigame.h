// The dice minigame: dice (CDiceObject) that turn to their next face on a click, links (CDiceLink) that show
// a good picture when the faces of their two dice add up to the link's sum, and the game (CDiceMinigame) that
// finishes when every link is good.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CDiceObject : public CPanel {
    TOVIK_CLASS(CDiceObject, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CDiceObject();
    ~CDiceObject() override;

    // The picture of the face from the fields.
    void PostLoad() override;
    // Values beyond the faces go back to 0, then the face is shown.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // A left or touch click on an unlocked die turns it to its next face (after the last, the first).
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The end of a press gesture (a tap) is a touch click.
    void HandleGestureEnd(SGestureEventRecord* record) override;

    // Shows "Dice Textures"["Dice value"]; nothing for a value beyond the faces.
    void ShowFace();

    std::vector<std::string> m_DiceTextures;
    uint32_t m_DiceValue = 0;
    uint32_t m_DiceValueOnSkip = 0;
    bool m_LockedDice = false;
};

class CDiceLink : public CPanel {
    TOVIK_CLASS(CDiceLink, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CDiceLink();
    ~CDiceLink() override;

    // The picture from the dice's faces.
    void PostLoad() override;
    // With both dice set: the good picture and true when their values add up to "Dice sum", else the bad
    // picture and false. A die that does not resolve answers false and leaves the picture.
    bool CheckLink();

    std::string m_GoodTexture;
    std::string m_BadTexture;
    reference_ptr<CDiceObject> m_FirstDice;
    reference_ptr<CDiceObject> m_SecondDice;
    uint32_t m_DiceSum = 0;
};

class CDiceMinigame : public CBaseMinigame {
    TOVIK_CLASS(CDiceMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CDiceMinigame();
    ~CDiceMinigame() override;

    // The links checked every frame while the game runs; all good finishes it.
    void Update(float dt) override;
    // The dice take no more input, then the framework's finish.
    void FinishGame() override;
    // Collects the map's links and dice.
    void InitGame() override;
    // Every link shows its sum before any click, on the board as it will be played: the game starts
    // solved.
    void CheckStartingBoard() override;
    // Every die to its skip face, the links' pictures updated, then the finish.
    void SolveOnSkip() override;

private:
    std::vector<std::weak_ptr<CDiceLink>> m_links;
    std::vector<std::weak_ptr<CDiceObject>> m_dice;
};

} // namespace Tovik
