// CComment: the hero's on-screen remark, a game object that shows one localised text in its label for a given
// time, styled by a named preset, spoken as a voice-over; CCommentPreset and CProject_CommentPresets, the
// project's named text styles. Every loaded comment joins one process-wide comment list, through which
// code anywhere shows a text on the first comment of a type.
#pragma once

#include "core/math_types.h"
#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;

class CComment : public CGameObject {
    TOVIK_CLASS(CComment, CGameObject)
public:
    // The type the engine itself shows its remarks on, and the preset it styles them with.
    static constexpr char kMinorType[] = "Minor";
    static constexpr char kDefaultPreset[] = "Default";
    // The fade-out of a hidden comment, in seconds: the game object's default fade time.
    static constexpr float kHideFadeTime = CGameObject::kDefaultFadeTime;

    CComment();
    ~CComment() override;

    // In flight while shown with time left; finishing the flight hides at once and zeroes the time.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // The label reference is cleared before the referenced label child goes.
    void RemoveChildAt(unsigned index) override;
    // Counts the display time down (not in the editor) and hides the comment when it runs out.
    void Update(float dt) override;
    // Entering the location: the logic object's enter; a comment that shows nothing is hidden, text and all.
    void Enter() override;
    // Leaving the location: the logic object's leave, then the comment vanishes at once, without
    // "OnHideComment".
    void Leave() override;
    // The logic object's post-load, then the comment joins the comment list.
    void PostLoad() override;
    // A label child becomes the text label while none is set.
    void AddChild(const HierarchyObjectPtr& child) override;
    // A comment never glimmers.
    bool CanGlimmer() const override { return false; }

    // Styles and fills the label with the preset's font and colour; visibility is left alone.
    virtual void ShowText(const std::string& textKey, const std::string& presetName);
    // Published "SetText": ShowText with the preset "Default".
    virtual void SetText(const std::string& textKey);
    // Ends a display still running (with "OnHideComment" when time was left), raises "OnShowComment" and
    // shows the comment for that many seconds.
    virtual void ShowFor(float seconds);
    // Nothing unless shown; raises "OnHideComment" and hides, fading out or at once.
    virtual void Hide(bool fade);
    // Published "HideComment": Hide with fading.
    virtual void HideComment();
    virtual const std::string& GetCommentType() const { return m_CommentType; }
    using CGameObject::Hide;

    // The preset's font when it names one, else the label's; false without a label.
    bool GetPresetFontName(const std::string& presetName, std::string& fontName);

    bool IsShown() const { return m_shown; }
    float GetRemainingTime() const { return m_remaining; }

    // HideComment on every live comment of the list, in list order (every click on a scene element and
    // every item use).
    static void HideAllComments();
    // The first live comment of the list whose type equals type exactly shows the text with the preset for
    // that many seconds and speaks it; false (nothing shown) when no comment has that type.
    static bool ShowCommentOfType(const std::string& type, const std::string& presetName,
                                  const std::string& textKey, float seconds);
    // ShowCommentOfType("Minor", "Default", ...) for a non-empty text; an empty text does nothing and
    // succeeds.
    static bool ShowMinorComment(const std::string& textKey, float seconds);
    // The font that the first comment of the type gives the preset (GetPresetFontName); false without one.
    static bool FindCommentFontName(const std::string& type, const std::string& presetName,
                                    std::string& fontName);
    static bool GetMinorCommentFontName(std::string& fontName);

    reference_ptr<CLabel> m_CommentTextLabel;
    std::string m_CommentType = kMinorType;
    reference_ptr<CHierarchyObject> m_CommentBackground;
    color m_DefaultFontColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::string m_DefaultFont;
    bool m_FirstLoad = true;
    float m_BackgroundSizeAdd = 0.0f;

private:
    void RaiseCommentEvent(const char* name);

    float m_remaining = 0.0f;
    bool m_shown = false;
};

// The comment list. A comment joins it at the end of its load, which may run on the loader thread; the
// list is guarded by a lock, and every walk takes the live entries in join order and drops the dead ones.
void RegisterComment(const std::shared_ptr<CComment>& comment);
std::vector<std::shared_ptr<CComment>> GetLiveComments();
// The number of entries held, dead ones not yet dropped included.
size_t GetCommentListSize();
// Empties the list (the tests, the engine's shutdown).
void ClearCommentList();

class CCommentPreset : public CHierarchyObject {
    TOVIK_CLASS(CCommentPreset, CHierarchyObject)
public:
    CCommentPreset();
    ~CCommentPreset() override;

    // A font name and a colour other than 0:0:0:0 each replace the comment's own.
    bool SetsFont() const { return !m_FontName.empty(); }
    bool SetsColor() const;

    std::string m_PresetName;
    std::string m_FontName;
    color m_FontColor{0.0f, 0.0f, 0.0f, 0.0f};
};

class CProject_CommentPresets : public CHierarchyObject {
    TOVIK_CLASS(CProject_CommentPresets, CHierarchyObject)
public:
    CProject_CommentPresets();
    ~CProject_CommentPresets() override;

    // Joining a hierarchy publishes this node as the preset table; leaving it clears the table when it is
    // still this node.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;

    // The preset table now published (empty when none).
    static std::shared_ptr<CProject_CommentPresets> GetInstance();
    // The first preset of "Presets" whose name equals name exactly, in list order; empty when there is no
    // table or no such preset.
    static std::shared_ptr<CCommentPreset> FindPreset(const std::string& name);
    std::shared_ptr<CCommentPreset> FindOwnPreset(const std::string& name);
};

} // namespace Tovik
