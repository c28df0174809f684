// CGameProjectHints: the game's answer to what the project asks while it plays the game by itself: the
// HUD's state, whether a zoom is opening or closing, the next step the hint search finds, carrying that
// step out as the player would, and the chat or dialog that waits for the player's answer.
#pragma once

#include "game/hud/hint_data.h"
#include "project/project_hints.h"

#include <string>
#include <vector>

namespace Tovik {

class CGameProjectHints : public IProjectHints {
public:
    bool IsHudEnabled() const override;
    bool IsViewChanging() const override;
    bool CollectHintActions(bool seeded) override;
    // Carries out the last record found; false only for a record of no known kind.
    bool PerformLastHintAction() override;
    std::string DescribeFoundStep() const override;
    void AppendHudState(std::vector<unsigned char>& state) const override;
    // The conversation running on the chat panel (the chat, its map and its state), else the dialog on top
    // of the dialogs shown over the map in play, else over the HUD's map (its name, class and map).
    std::string DescribeOpenAnswer(const std::shared_ptr<CHierarchy>& activeMap) const override;
    // The dialog on top of those shown over the map in play, else over the HUD's map.
    std::string DescribeOpenDialog(const std::shared_ptr<CHierarchy>& activeMap) const override;
    // The objects of the maps whose lists hold a CInvokeChatAction or a CShowDialogAction, with what each
    // opens.
    std::string DescribeAnswerOpeners(const std::vector<std::shared_ptr<CHierarchy>>& maps) const override;
    // The objects of the maps whose item uses wait for an item that lies in the scene, with the objects whose
    // lists give it.
    std::string DescribeWaitingUses(const std::vector<std::shared_ptr<CHierarchy>>& maps) const override;
    // The objects of the maps whose lists call a story step that equals no action the hint reads.
    std::string DescribeUntakenCalls(const std::vector<std::shared_ptr<CHierarchy>>& maps) const override;
    // The objects of the maps, and of the places their switchers lead to, whose lists start a minigame that
    // is neither in play nor finished, with the list and the minigame.
    std::string DescribePassedBoards(const std::vector<std::shared_ptr<CHierarchy>>& maps) const override;

    // Carries out one record by its kind; false for a kind that cannot be carried out or that names
    // nothing to act on (which then does nothing).
    static bool PerformHintStep(const SHintData& record);
    // The kinds the hint search names, each of which PerformHintStep carries out.
    static bool IsKnownKind(int32_t kind);

    const HintList& GetRecords() const { return m_records; }
    // The step carried out last, as far as its objects still live; empty before the first.
    std::shared_ptr<SHintData> GetLastPerformed() const;

private:
    // A record held weakly, so that no object outlives its map for it.
    struct SWeakHint {
        int32_t kind = -1;
        std::weak_ptr<CItem> item;
        std::weak_ptr<CItemV2Instance> itemInstance;
        std::weak_ptr<CGameObject> pickUpObject, target, minigame;
        std::weak_ptr<CHierarchyObject> hoInstance, hoObject;
        std::weak_ptr<CGameMap> gameMap;
        std::weak_ptr<CZoomSwitcher> zoomSwitcher;
        std::weak_ptr<CHierarchySwitcher> hierarchySwitcher;
    };

    HintList m_records;
    SWeakHint m_lastPerformed;
};

} // namespace Tovik
