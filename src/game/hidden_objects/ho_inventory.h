// CHOInventory: the scene object that runs the hidden-object games of a location. It holds the running
// game's items, counts the finds, finishes or skips the game, watches every tap to punish random tapping,
// and owns the size and type mechanics, the effects and the item-choosing search.
#pragma once

#include "core/math_types.h"
#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/widgets_input_observer.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHOEffects;
class CHOInstance;
class CHOItemBase;
class CHOItemFindLogic;
class CHOSizeMechanics;
class CHOTypeMechanics;
class CHierarchyObject2D;
class CInvOpenBehavior;
class CParticleEffect2D;
class CScenario;
struct SEventCallInfo;

// The label style the effects read as one group.
struct SHOLabelStyle {
    bool changeFoundColor = true;
    std::string font;
    color notFound;
    color found;
};

class CHOInventory : public CLogicObject, public IWidgetsInputObserver {
    TOVIK_CLASS(CHOInventory, CLogicObject)
public:
    static constexpr const char* kOnGameFinished = "On HO Game Finished";
    static constexpr const char* kOnGameStart = "On HO Game Start";
    static constexpr const char* kOnGamePaused = "On HO Game Paused";

    CHOInventory();
    ~CHOInventory() override;

    // Overrides of the bases.
    void Update(float dt) override;
    void Enter() override;
    void Leave() override;
    void DetachAll() override;
    // The base's post-load, the mechanics, and (outside the editor) the list of inventories and the search.
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // "Click count to punish" and "Click time to punish" without a prefix load into the expert values.
    std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                    bool& wholeValue) override;
    bool IsActive() const override;
    // The tap notifications of the input manager while the inventory observes input.
    void OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2& position, int key,
                      uint32_t modifiers) override;
    void OnInputTouchClick(const std::shared_ptr<CWidget>& widget, const vec2& position) override;

    // The inventory's own operations. Open and Close start the open or close movement of the open
    // behaviours (nothing while the map finishes its flights, at the goal already, or while paused).
    virtual void Open();
    virtual void Close();
    virtual void DebugFindAll();

    static std::shared_ptr<CHOInventory> GetActiveInventory();
    static std::shared_ptr<CHOInventory> FindInventory(bool mini, bool frog);
    // The same, one of that map first: with two maps loaded, each of them with its own list, a game takes
    // the list of its own map.
    static std::shared_ptr<CHOInventory> FindInventory(bool mini, bool frog,
                                                       const std::shared_ptr<CHierarchy>& map);
    static void ClearAllInventories();

    bool StartInstance(const std::shared_ptr<CHOInstance>& instance);
    void FinishInstance(bool skipped);
    void SkipInstance() { FinishInstance(true); }
    void LeaveInstance();
    std::shared_ptr<CHOInstance> GetCurrentInstance() const { return m_currentInstance.lock(); }
    // Whether a find of the item would count now: no punishment, and the item's game is the one running.
    bool AcceptsFind(CHOItemBase& item);
    void OnItemFound(const std::shared_ptr<CHOItemBase>& item);
    void OnItemInInventory(const std::shared_ptr<CHOItemBase>& item);
    void OnItemActivationChanged(const std::shared_ptr<CHOItemBase>& item);
    std::shared_ptr<CHOItemBase> FindRandomItem();
    void InventoryEffectsOnItemFoundFinished();
    void OnHoItemLabelMouseEnter(const SEventCallInfo& info);
    void OnHoItemLabelMouseLeave(const SEventCallInfo& info);
    void SetShowVisualsOnHoItemFound(bool on) { m_ShowVisualsOnHoItemFound = on; }
    bool GetShowVisualsOnHoItemFound() const { return m_ShowVisualsOnHoItemFound; }
    // The panel's fade towards shown (1) or hidden (0), at the panel's fade speed; the value goes to the
    // panel's alpha every update. Nothing while already there or while the game is paused.
    void FadeInPanel() { StartPanelFade(1.0f); }
    void FadeOutPanel() { StartPanelFade(0.0f); }
    float GetPanelFade() const { return m_panelFade; }
    float GetPanelFadeTarget() const { return m_panelFadeTarget; }
    // Ends the visuals of finds still playing, so that a closing zoom leaves nothing behind.
    void FinishPendingEffects();

    // The miss-tap punishment.
    bool IsPunishing() const;
    void UpdatePunishment(float dt, bool miss);
    void StartPunishment();
    void EndPunishment();
    // The miss-tap limit and window of the current difficulty; a limit of 0 or below means no punishment.
    int GetPunishLimit() const;
    float GetPunishWindow() const;
    int GetMissTapCount() const { return m_missTapCount; }
    float GetPunishmentTimeLeft() const { return m_punishmentTimeLeft; }

    void CreateMechanics();
    bool IsOpening() const { return m_opening; }
    float GetOpenProgress() const { return m_openProgress; }
    float GetOpenRate() const { return m_openRate; }
    const std::vector<std::shared_ptr<CInvOpenBehavior>>& GetOpenBehaviors() const { return m_openBehaviors; }
    const std::vector<std::weak_ptr<CHOItemBase>>& GetItems() const { return m_items; }
    std::vector<std::weak_ptr<CHOItemBase>>& Items() { return m_items; }
    SHOLabelStyle GetLabelStyle() const;
    std::shared_ptr<CHierarchyObject2D> GetLabelsArea() { return m_LabelsArea.Lock(); }
    std::shared_ptr<CHOEffects> GetEffects() const { return m_effects; }
    std::shared_ptr<CHOItemFindLogic> GetItemFindLogic() const { return m_itemFindLogic; }
    uint32_t GetMaxLabelColumns() const { return m_MaxLabelColumnsCount; }
    bool CentersLabels() const { return m_CenterHorizontalLabels; }
    float GetItemNameSpacing() const { return m_ItemNameSpacing; }
    float GetMinLineSpacing() const { return m_MinLineSpacing; }
    float GetMaxLineSpacing() const { return m_MaxLineSpacing; }
    const std::string& GetFontName() const { return m_Font; }
    bool UsesOldLogic() const { return m_UseOldLogic; }
    bool IsMini() const { return m_MiniInventory; }
    bool IsFrog() const { return m_FrogInventory; }
    // The size of "Labels area", else (no area, or one of no size) the inventory's own.
    vec2 GetLabelsAreaSize();

    bool m_MiniInventory = false;
    bool m_FrogInventory = false;
    bool m_ParticlesOnHitmap = false;
    reference_ptr<CScenario> m_ItemFoundScenario;
    reference_ptr<CScenario> m_InvItemFoundScenario;
    reference_ptr<CScenario> m_FrogCompletedScenario;
    reference_ptr<CScenario> m_FrogItemFlyScenario;
    uint32_t m_MaxLabelColumnsCount = 100;
    bool m_CenterHorizontalLabels = false;
    float m_ItemNameSpacing = 0.5f;
    float m_MinLineSpacing = 0.2f;
    float m_MaxLineSpacing = 0.3f;
    float m_SpeedOfHoItem = 500.0f;
    std::string m_Font = "Default";
    color m_NotFoundColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_ChangeFoundColor = true;
    color m_FoundColor{1.0f, 0.0f, 0.0f, 1.0f};
    reference_ptr<CParticleEffect2D> m_FlyingItemParticle;
    reference_ptr<CParticleEffect2D> m_InvItemFoundFX;
    reference_ptr<CHierarchyObject2D> m_LabelsArea;
    reference_ptr<CScenario> m_DeactivatedLabelScenario;
    reference_ptr<CPanel> m_ImageHintPanel;
    float m_ImageHintShowTime = 1.0f;
    vec2 m_ImageHintPanelSize{0.0f, 0.0f};
    color m_ImageHintPanelColor{0.0f, 0.0f, 0.0f, 0.0f};
    reference_ptr<CPanel> m_ImageHintLabelBackground;
    int32_t m_AdvancedClickCount = 20;
    float m_AdvancedClickTime = 0.0f;
    int32_t m_ExpertClickCount = 10;
    float m_ExpertClickTime = 0.0f;
    reference_ptr<CParticleEffect2D> m_PunishmentFX;
    float m_PunishmentTime = 0.0f;
    bool m_ItemFlyToInventory = false;
    reference_ptr<CScenario> m_ItemToInventoryFlightScenario;
    bool m_UseCurvedFlight = false;
    bool m_ShowVisualsOnHoItemFound = true;
    bool m_UseOldLogic = true;

private:
    // The pending tap: a hit, a miss or neither (false, false).
    void ClassifyTap(bool& hit, bool& miss);
    int CurrentDifficulty(bool& known) const;
    // The tap indicator of a touch tap in an HO-game map: "OnHOMissTap" for a miss that punishes
    // nothing, else "OnTap", as the project's tap settings allow.
    void ShowTapIndicator(bool miss);
    // Collects the active open behaviours and shows the inventory fully open.
    void CollectOpenBehaviors();
    void StartOpenMovement(bool open);
    void UpdateOpenMovement(float dt);
    void StartPanelFade(float target);
    void UpdatePanelFade(float dt);

    std::shared_ptr<CHOSizeMechanics> m_sizeMechanics;
    std::shared_ptr<CHOTypeMechanics> m_typeMechanics;
    bool m_opening = false;
    // The panel's fade value and where it moves (per second at kPanelFadeSpeed).
    float m_panelFade = 1.0f;
    float m_panelFadeTarget = 1.0f;
    // 1 is fully open.
    float m_openProgress = 1.0f;
    // Progress per second: 1 / the longest duration of the open behaviours.
    float m_openRate = 1.0f;
    // The signed rate of the movement under way.
    float m_openSpeed = 0.0f;
    std::vector<std::shared_ptr<CInvOpenBehavior>> m_openBehaviors;
    std::shared_ptr<CHOItemFindLogic> m_itemFindLogic;
    std::shared_ptr<CHOEffects> m_effects;
    int m_missTapCount = 0;
    float m_missTapWindowLeft = 0.0f;
    float m_punishmentTimeLeft = 0.0f;
    std::vector<std::weak_ptr<CHOItemBase>> m_items;
    std::weak_ptr<CHOInstance> m_currentInstance;
    std::weak_ptr<CHierarchyObject> m_tappedObject;
    bool m_tapPending = false;
    bool m_tapIsTouch = false;
    vec2 m_tapPosition{0.0f, 0.0f};
    bool m_listed = false;
};

} // namespace Tovik
