// CActiveElement, the clickable prop of a location with named looks (CActiveElementState), a click event
// chosen by its cursor type and an item-use event with a wrong-use reaction; CPassiveElement, the lighter
// prop that only shows a close-up cursor and raises "OnCloseUp". Both fade a hover highlight in and out.
#pragma once

#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy_lists.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CActiveElement;
class IGfxImage2D;
struct SHighlightGroup;

// One named look of an active element: a child filed under the element's "States".
class CActiveElementState : public CHierarchyObject {
    TOVIK_CLASS(CActiveElementState, CHierarchyObject)
public:
    CActiveElementState();
    ~CActiveElementState() override;

    // A new "State Image" is measured by the owning element: "m_Width", "m_Height" and "SizeOk".
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // The nearest ancestor that is an active element, else empty.
    std::shared_ptr<CActiveElement> FindOwnerElement() const;

    std::string m_StateName;
    std::string m_StateImage;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    bool m_SizeOk = false;
};

// The hover highlight both element classes carry: a second image of the element's own texture, drawn
// additively over it, whose alpha follows a level that fades in on entry and out on leaving.
struct SElementHoverHighlight {
    enum EFade { FadeIn = 0, FadeOut = 1, Idle = 2 };

    std::shared_ptr<IGfxImage2D> drawable;
    float level = 0.0f;
    int fade = Idle;
};

class CActiveElement : public CGameObject {
    TOVIK_CLASS(CActiveElement, CGameObject)
public:
    // The cursor layer of the hover cursor.
    static constexpr int32_t kCursorLayer = 5;

    CActiveElement();
    ~CActiveElement() override;

    // The panel's update, then the hover fade.
    void Update(float dt) override;
    // A picture that a state gave the element is named by that state and its "State Image"; any other by
    // the element's "Texture Name".
    SMistakePlace PictureAsker(const std::string& picture) const override;
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    // Attaching lists the mechanics sounds the element plays.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Keeps "Default Texture" (editor edits only) and the default size in step with the panel.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void ApplyColorToGfx() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // A left click or a touch hides every comment and uses the element; then the widget's click.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Hides every comment, then the click event.
    void UseObject(const std::shared_ptr<CHierarchyObject>& context) override;
    // Hides every comment, then the item-use event; the event follows the item in hand, not the argument.
    void UseOnObject(const std::shared_ptr<CHierarchyObject>& item) override;
    // The silent forms the inventory's use check and the hint search run.
    void TryUseItem() override { FireItemUseEvent(true); }
    // Known when every action of "OnUseItem" and "OnUseStaticItem" answers for one item alone.
    bool ListItemUseCandidates(std::vector<std::shared_ptr<CHierarchyObject>>& out) const override;
    void TryClick() override { FireClickEvent(true); }
    std::string GetHintText() const override { return m_GPActionHint; }
    std::string GetSwitcherHintText() const override { return m_HintTextOnSwitcher; }

    // "Default" takes "Default Texture" with the default size, any other name the first state of that
    // "State Name" (false and no change when none) with its size when "SizeOk"; the texture is set through
    // the property, the size only with resize and when not both 0.
    virtual bool SetState(const std::string& name, bool resize);
    // "Default", then the "State Name" of every state in "States" order.
    virtual void GetStateNames(std::vector<std::string>& names) const;

    // Stores "Cursor type"; an interactive element shows the new cursor at once.
    void SetCursorType(const std::string& type);
    const std::string& GetCursorType() const { return m_CursorType; }
    // The hover cursor: "Custom Use Cursor" for the type exactly "Use" when set, else "Cursor type".
    std::string GetHoverCursorName() const;
    const std::string& GetCurrentState() const { return m_CurState; }
    bool IsPointerOver() const { return m_pointerOver; }
    const SElementHoverHighlight& GetHoverHighlight() const { return m_highlight; }

    // The first state whose "State Name" equals the name exactly, else empty.
    std::shared_ptr<CActiveElementState> FindState(const std::string& name) const;
    // The states filed under "States", in order.
    void CollectStates(std::vector<std::shared_ptr<CActiveElementState>>& states) const;
    // Loads the image as the element's texture for a moment and reads its pixel size; the texture is
    // restored. False when the image does not load.
    bool MeasureTexture(const std::string& image, float& width, float& height);

    // "OnCloseUp" (type exactly "Close Up", then "Close_up" unless silent), "OnSpeech" (exactly "Speech")
    // or "OnUse"; silent answers there, else "OnClickWithNoItem" follows and gives the answer.
    bool FireClickEvent(bool silent);
    // "OnUseItem" for a collectable item in hand, "OnUseStaticItem" for another; an event that has actions
    // of which none ran gives the wrong-use reaction unless silent. True when an action ran.
    bool FireItemUseEvent(bool silent);

    std::string m_DefaultTexture;
    float m_DefTexWidth = 10.0f;
    float m_DefTexHeight = 10.0f;
    std::string m_CurState = "Default";
    std::string m_GPActionHint;
    std::string m_HintTextOnSwitcher;
    std::string m_CursorType = "Use";
    std::string m_CustomUseCursor;
    std::string m_CursorContext;

private:
    // The element's own events.
    enum EEventList : uint8_t {
        kOnUseList,
        kOnUseItemList,
        kOnClickWithNoItemList,
        kOnUseStaticItemList,
        kOnCloseUpList,
        kOnSpeechList,
        kEventListCount
    };
    // The members of the event's list as the element keeps them found: its clicks, item uses and hint
    // probes read no child names while its children stay the same.
    CKeptListMembers& KeptEventList(EEventList list) const;
    template <class F> void VisitEventList(EEventList list, F&& visit) const;
    bool FireEventList(EEventList list);
    void UpdateHoverCursor();
    // The actions filed under the event: whether the element handles it at all.
    bool HasEventActions(EEventList list) const;
    void GiveWrongUseReaction();

    bool m_pointerOver = false;
    SElementHoverHighlight m_highlight;
    // Made at the first event fired or asked for.
    mutable std::unique_ptr<std::array<CKeptListMembers, kEventListCount>> m_eventLists;
};

class CPassiveElement : public CGameObject {
    TOVIK_CLASS(CPassiveElement, CGameObject)
public:
    // "Close up cursor": the element sets its cursor while hovered.
    static constexpr uint32_t kCloseUpCursor = 0x8000000;
    // The cursor layer of the hover cursor.
    static constexpr int32_t kCursorLayer = 4;
    // The type "Close Up".
    static constexpr int32_t kDefaultCursorType = 7;

    CPassiveElement();
    ~CPassiveElement() override;

    void Update(float dt) override;
    bool CollectFontNames(const std::string& fieldName, int contentPart, std::vector<std::string>& fonts,
                          std::string& extraCharacters) override;
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Resizes the hover highlight with the element.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void ApplyColorToGfx() override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Hides every comment, fires "OnCloseUp" and plays "Close_up".
    void UseObject(const std::shared_ptr<CHierarchyObject>& context) override;
    // Only hides every comment.
    void UseOnObject(const std::shared_ptr<CHierarchyObject>& item) override;
    bool CanGlimmer() const override { return false; }

    bool HasCloseUpCursor() const { return (GetObjectWord() & kCloseUpCursor) != 0; }
    // The type name of "Cursor type" ("Unknown" past the table, a negative index too).
    const std::string& GetHoverCursorName() const;
    const SElementHoverHighlight& GetHoverHighlight() const { return m_highlight; }

    std::string m_CursorContext;
    int32_t m_CursorType = kDefaultCursorType;

private:
    void UpdateHoverCursor(bool over);

    SElementHoverHighlight m_highlight;
};

} // namespace Tovik
