// The tableware minigame: a table of place settings, each with a plate slot, a bowl slot and cutlery;
// plates and bowls are carried from their piles onto the settings, and each piece of cutlery, shown right
// ("good") or wrong, swaps for its twin when pressed. A set (1 to 5, named by the digit before the texture's
// extension) raises its event once all its pieces are right; all plates, bowls and good pieces in place win.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CActiveElement;
class CMinigameObject;
class IHierarchyObject;
struct SEventCallInfo;

class CTableWareMinigame : public CBaseMinigame {
    TOVIK_CLASS(CTableWareMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kSets = 5;
    static constexpr int kCutleryToTurnOn = 8;

    CTableWareMinigame();
    ~CTableWareMinigame() override;

    void InitGame() override;
    void Update(float dt) override;
    void FinishGame() override;
    void SolveOnSkip() override;
    void ReleaseGrabbedObject() override;

    void CutleryPressed(const SEventCallInfo& info);
    void PlatePressed(const SEventCallInfo& info);
    void PlatePilePressed();
    void BowlPilePressed();
    void BowlPressed(const SEventCallInfo& info);

    // Whether the texture name (or its copy) marks the object as a member of set number index + 1.
    static bool BelongsToSet(uint8_t index, std::shared_ptr<CMinigameObject> object);
    static std::string GetCutleryKey(const std::string& textureName);
    std::shared_ptr<CMinigameObject> FindTwin(const std::shared_ptr<CMinigameObject>& piece) const;
    void SwapCutlery(const std::shared_ptr<CMinigameObject>& piece);
    bool IsSolved() const;
    bool IsSetSolved(int set) const;
    bool IsCarryingPlate() const { return m_carryingPlate; }
    bool IsCarryingBowl() const { return m_carryingBowl; }

    reference_ptr<IHierarchyObject> m_WrongCutlery;
    reference_ptr<IHierarchyObject> m_GoodCutlery;
    reference_ptr<IHierarchyObject> m_Plates;
    reference_ptr<IHierarchyObject> m_PlatesPile;
    reference_ptr<CMinigameObject> m_PlatesPileButton;
    reference_ptr<IHierarchyObject> m_Bowls;
    reference_ptr<IHierarchyObject> m_BowlsPile;
    reference_ptr<CMinigameObject> m_BowlsPileButton;
    std::string m_PlateCursorTex;
    std::string m_BowlCursorTex;
    std::array<reference_ptr<CActiveElement>, kCutleryToTurnOn> m_CutleryAE;
    std::array<reference_ptr<CMinigameObject>, kCutleryToTurnOn> m_CutleryToTurnOn;

private:
    using Pieces = std::vector<std::shared_ptr<CMinigameObject>>;

    void SetupFirstTime();
    void PlaceSettingPressed(const std::shared_ptr<CMinigameObject>& plate,
                             const std::shared_ptr<CMinigameObject>& bowl);
    void SetCarryInputFilter(bool carrying);
    void UpdatePileButtons();
    void UpdateCutleryToTurnOn();
    void FireSolvedSetEvents();
    // Takes from the pile (its last visible piece) or puts back (its first hidden one), for plates or bowls.
    void PilePressed(Pieces& pile, bool& carrying, const std::string& cursor);
    bool CanPress() const;
    std::shared_ptr<CMinigameObject> PartnerOf(const Pieces& from, const Pieces& to,
                                               const std::shared_ptr<CMinigameObject>& piece) const;

    Pieces m_wrong, m_good, m_plates, m_platePile, m_bowls, m_bowlPile;
    bool m_carryingPlate = false;
    bool m_carryingBowl = false;
    std::array<bool, kSets> m_setSolved{};
};

} // namespace Tovik
