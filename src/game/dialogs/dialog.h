// CDialog: the base of every dialog of the game. Showing moves it out of its home map over the map it
// covers, pushes it onto that map's dialog stack and fades it in; hiding closes it with every dialog above
// it, and once its fade-out has run it leaves the stack and goes home. It also gives the tinted backdrop,
// the full-screen occlusion, the exit widget and the hover and click sounds.
#pragma once

#include "core/math_types.h"
#include "project/project_dialog.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>

namespace Tovik {

class CHierarchy;
class CShowDialogAction;
class IGfxImage2D;

class CDialog : public CPanel, public IProjectDialog {
    TOVIK_CLASS(CDialog, CPanel)
public:
    static constexpr float kFade = 0.125f;
    static constexpr int kDialogLayer = 13;

    CDialog();
    ~CDialog() override;

    // Overrides of the bases.
    void PostLoad() override;
    // The covered map is left: a dialog still on its stack (fading, so passed over by the map's closing)
    // goes home at once, so it is not lost with a map that may be unloaded.
    void Leave() override;
    // Going home: off the stack, back to the home map's root, the shown place and size put back.
    void Hide() override;
    using CPanel::Show;
    void RefreshDrawOrder(bool changed) override;
    void ApplyColorToGfx() override;
    // A fade-out of at most a millisecond finishes at once, so the dialog goes home within the call.
    void FadeOut(float seconds) override;

    // The dialog's own operations, in slot order.
    void Show(const std::shared_ptr<CHierarchy>& target, float fade) override;
    void Hide(bool cancel, float fade) override;
    virtual bool CanCancelByKey() { return true; }
    virtual bool CanAcceptByKey() { return false; }
    virtual bool IsPermanent() const { return m_Permanent; }
    virtual bool IsPausing() const { return false; }
    virtual void OnCancelled() {}
    virtual void OnAccepted() {}
    // A dismissal puts back what the dialog shows and the player never confirmed; nothing here.
    virtual void OnDismissed() {}
    // A write of the maps under the open dialog begins (true) or has ended (false): what the dialog shows
    // unconfirmed is kept out of the write; nothing here.
    virtual void OnSetAsideForWrite(bool) {}
    virtual void OnExitClick();
    virtual void OnWidgetOver();

    // What the project asks (IProjectDialog).
    bool IsShown() const override;
    bool ClosesOnEnter() const override { return const_cast<CDialog*>(this)->CanAcceptByKey(); }
    bool ClosesOnEscape() const override { return const_cast<CDialog*>(this)->CanCancelByKey(); }
    bool PausesGame() const override { return IsPausing(); }
    // Closed by no answer of the player's (the map left, the way to the menu, the game's end, a suspend):
    // neither answer fires nor runs, what it shows unconfirmed is put back (OnDismissed), and it goes home
    // at once. A dialog already closing on an answer only finishes its close.
    void Dismiss() override;
    // For the write, an open dialog stands hidden at home: out of the map it covers, which is so written as
    // it stands under it, and in its home map's root as a closed dialog stands; afterwards it stands where
    // it stood.
    void SetAsideForWrite(bool aside) override;

    // The action that asked the dialog for the story and waits for its answer (kept weakly), and the answer
    // given: the action is told, and nothing is left to ask; false when no such action waited.
    void SetStoryAsker(const std::shared_ptr<CShowDialogAction>& asker) { m_StoryAsker = asker; }
    bool NoteAnswered();

    // Creates, updates or drops the backdrop by "Screen Background".
    void UpdateScreenBackground();
    // True while the dialog stands on its current map's dialog stack.
    bool IsOnStack() const;
    // The map the dialog came from while it is shown away from home.
    std::shared_ptr<CHierarchy> GetHomeHierarchy() const { return m_HomeHierarchy.lock(); }
    const std::shared_ptr<IGfxImage2D>& GetBackdrop() const { return m_Backdrop; }

    // Plays a sound by name when the name is not empty; the sound instance is dropped.
    void PlayNamedSound(const std::string& name);
    void PlayClickSound() { PlayNamedSound(m_WidgetClickSound); }

    std::string m_WidgetOverSound;
    std::string m_WidgetClickSound;
    bool m_ScreenBackground = false;
    bool m_FullScreen = false;
    bool m_Permanent = false;
    color m_ScreenBackgroundColor{0.0f, 0.0f, 0.0f, 200.0f / 255.0f};
    reference_ptr<CWidget> m_ExitWidget;

protected:
    // The project's dialog of that class, or empty without a project.
    std::shared_ptr<CDialog> FindProjectDialog(const std::string& className) const;
    // Connects the widget's "OnClick" to the function and its "OnMouseEnter" to "OnWidgetOver".
    void WireButton(const std::shared_ptr<CWidget>& widget, const std::string& function);

private:
    // True while the fade-out of a close on an answer runs.
    bool IsClosingOnAnAnswer() const;

    std::weak_ptr<CHierarchy> m_HomeHierarchy;
    std::weak_ptr<CShowDialogAction> m_StoryAsker;
    bool m_Away = false;
    std::shared_ptr<IGfxImage2D> m_Backdrop;
    vec2 m_ShownPosition;
    vec2 m_ShownScale{1.0f, 1.0f};
    // While set aside for a write: set, with the parent and place it is taken from (none when it stays in
    // its own map) and its visible flag.
    bool m_SetAside = false;
    bool m_AsideAnswered = false;
    HierarchyObjectPtr m_AsideParent;
    int m_AsideIndex = -1;
    bool m_AsideVisible = false;
};

// The object as a dialog of the game; empty when it is none.
std::shared_ptr<CDialog> AsDialog(const std::shared_ptr<CHierarchyObject>& object);

} // namespace Tovik
