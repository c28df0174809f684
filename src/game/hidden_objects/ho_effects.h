// What a hidden-object inventory shows: the effects base (the item display, the visuals of a find, the
// temporary objects it made), the text labels of ordinary inventories with their column layout, and the
// frog elements of frog inventories.
#pragma once

#include "core/math_types.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CFrogElement;
class CHOInventory;
class CHOItemBase;
class CHierarchyObject;
class CLabel;
class CParticleEffect2D;
class CScenario;
class CWidget;
struct SEventCallInfo;
struct SHOLabelStyle;

using HOItemList = std::vector<std::weak_ptr<CHOItemBase>>;

class CHOEffects {
public:
    static constexpr const char* kNoName = "HO NO NAME";
    static constexpr const char* kTempObjectsParent = "TempObjectsParent";
    static constexpr const char* kFoundItemsParent = "FoundItemsParent";

    explicit CHOEffects(const std::shared_ptr<CHOInventory>& owner) : m_owner(owner) {}
    virtual ~CHOEffects() = default;

    std::shared_ptr<CHOInventory> GetOwner() const { return m_owner.lock(); }
    // Draws the items still to find; the found item, when given, is the one that just arrived, and the
    // callback (a function of the inventory) runs when its display has played.
    virtual void UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                                   const SHOLabelStyle& style, const std::string& callback) = 0;
    // The visuals of a find: the inventory's particles, a copy of the item carried to its label by the
    // found-item scenario (whose end calls the callback of the target), the flying particles and the
    // flight scenario. False when no found-item scenario plays, so the caller finishes the find at once.
    virtual bool PlayItemFoundEffects(const std::shared_ptr<CHOItemBase>& item,
                                      const std::shared_ptr<CHierarchyObject>& callbackTarget,
                                      const std::string& callback, bool particlesOnHitmap);
    virtual void OnInstanceFinished(const HOItemList& items);

    // The inventory's children that hold the copies: the label scenarios, and the flying found items.
    // Made on first use, found by name afterwards; none in the editor.
    std::shared_ptr<CHierarchyObject> GetTempObjectsParent();
    std::shared_ptr<CHierarchyObject> GetFoundItemsParent();
    // A copy of a template under the parent (a scenario copy deletes itself when it ends); empty when the
    // template is unset or the copy fails.
    std::shared_ptr<CScenario> CloneScenario(const std::shared_ptr<CScenario>& source,
                                             const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CParticleEffect2D> CloneParticleEffect(const std::shared_ptr<CParticleEffect2D>& source,
                                                           const std::shared_ptr<CHierarchyObject>& parent);
    // Writes the point into the first vec2 action and the first vec2 key of the scenario's first track,
    // searched from its start or from its end.
    static void SetScenarioTrackPoint(const std::shared_ptr<CScenario>& scenario, const vec2& point,
                                      bool fromStart);
    // Plays the scenario on the item copy (every track retargeted to it); its end calls the callback of
    // the target. False without a first track, or when the callback could not be connected.
    bool PlayFoundScenario(const std::shared_ptr<CScenario>& scenario,
                           const std::shared_ptr<CHOItemBase>& copy,
                           const std::shared_ptr<CHierarchyObject>& callbackTarget,
                           const std::string& callback);
    // Plays a copy of the template on the widget: the first track animates the widget, the others' targets
    // are laid over its centre at its width. Instant jumps to the end at once. False when nothing plays.
    bool PlayScenarioOnWidget(const std::shared_ptr<CScenario>& source,
                              const std::shared_ptr<CWidget>& widget, const std::string& callback,
                              bool instant);
    // The sideways reach of the curved flight from start to end: a quarter of its length, positive when
    // the flight goes to the left.
    static float CurvedFlightAmplitude(const vec2& start, const vec2& end);

    // The image hint ("sonar") shown while the pointer rests on a label.
    bool CanShowImageHint() const;
    void ShowLabelBackground(bool show, const std::shared_ptr<CWidget>& label);
    void ShowImageHint(bool show, const std::shared_ptr<CHOItemBase>& item,
                       const std::shared_ptr<CWidget>& label);
    void OnLabelMouseEnter(const SEventCallInfo& info);
    void UpdateImageHintTimer(float seconds);
    float GetImageHintTimeLeft() const { return m_imageHintTimeLeft; }
    void SetImageHintTimeLeft(float seconds) { m_imageHintTimeLeft = seconds; }

    // Ending effects early.
    void ClearTempObjects();
    // Finishes every scenario of the subtree at once; true when one of them was playing.
    static bool FinishScenariosUnder(const std::shared_ptr<CHierarchyObject>& node);
    // Ends everything still playing, the finds' arrivals included; never runs inside itself.
    void FinishAllEffects();
    // The effects of a mini inventory whose game is still open end (its zoom closes).
    static void FinishMiniInventoryEffects(const std::shared_ptr<CHOInventory>& inventory);

protected:
    std::shared_ptr<CHierarchyObject> GetContainer(const char* name);
    bool InEditor() const;

private:
    std::weak_ptr<CHOInventory> m_owner;
    float m_imageHintTimeLeft = 0.0f;
};

// The rectangle the labels are laid out in, and their settings.
struct SLabelLayoutSettings {
    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    unsigned maxColumns = 100;
    float spacing = 0.5f;
    float minLine = 0.2f;
    float maxLine = 0.3f;
    bool centre = false;
    bool oldLogic = true;
};

// One label's size and place in, its place and width out.
struct SLabelBox {
    float width = 0.0f;
    float height = 0.0f;
    vec2 position{0.0f, 0.0f};
    bool placed = false;
    bool widened = false;
    float newWidth = 0.0f;
};

// Places the boxes in columns filled top to bottom, left to right; false when nothing was placed (the old
// logic's labels that do not fit and each stand on a place of their own keep it).
bool LayoutLabelBoxes(std::vector<SLabelBox*> boxes, const SLabelLayoutSettings& settings);

class CHOStdEffects : public CHOEffects {
public:
    using CHOEffects::CHOEffects;
    void UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                           const SHOLabelStyle& style, const std::string& callback) override;
    std::shared_ptr<CWidget> GetLabelsContainer() const;
    // Hover on the label shows its item's image hint, when the inventory may show one.
    void EnableLabelHover(const std::shared_ptr<CLabel>& label);
    void ConnectLabelHover(const std::shared_ptr<CLabel>& label);
    void LayoutLabels(const std::vector<std::shared_ptr<CLabel>>& labels);
};

class CHOFrogEffects : public CHOEffects {
public:
    using CHOEffects::CHOEffects;
    // Lays the elements out in a row and replays their state: icons of found items play the found
    // scenario, complete elements show their completed picture; only the found item's own scenario plays,
    // the rest jump to their end. The callback runs when the found item's scenario or fade ends.
    void UpdateItemDisplay(const HOItemList& items, const std::shared_ptr<CHOItemBase>& found,
                           const SHOLabelStyle& style, const std::string& callback) override;
    // Every element of the game's items is hidden.
    void OnInstanceFinished(const HOItemList& items) override;

    // One centred row inside the labels area (or the inventory).
    void LayoutFrogElements(const std::vector<std::shared_ptr<CFrogElement>>& elements);
    // The icons fly to (or fade into) the completed picture, which plays its scenario or fades in over
    // 1.5 s (at once when instant). True when the callback was connected to the end.
    bool PlayFrogElementCompleted(const std::shared_ptr<CFrogElement>& element, bool instant,
                                  const std::string& callback);
    void HideFrogElementPanel(const std::shared_ptr<CFrogElement>& element);
    // Fades the widget in or out; the callback (a function of the inventory) runs once when it ends.
    void FadeWidget(const std::shared_ptr<CWidget>& widget, bool fadeIn, float seconds,
                    const std::string& callback);
};

} // namespace Tovik
