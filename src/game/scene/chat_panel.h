// CChatPanel: the one on-screen panel every chat is played on. It shows the current state's header in one
// label and the offered options in a row of option labels, fades between states, and turns a click on an
// option label into the chat's next state. The last loaded panel is the chat panel.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <vector>

namespace Tovik {

class CChat;
class CChatOption;
class CChatState;
class CLabel;
struct SEventCallInfo;

class CChatPanel : public CPanel {
    TOVIK_CLASS(CChatPanel, CPanel)
public:
    // Every fade of the panel and its labels, and every delayed step, takes this long.
    static constexpr float kFadeTime = 0.5f;

    CChatPanel();
    ~CChatPanel() override;

    // The panel's update, then the pending step once its time has run out.
    void Update(float dt) override;
    // Outside the editor wires the option labels' clicks to the panel and hides them and the header; in
    // every mode hides the panel and makes it the chat panel.
    void PostLoad() override;
    // The panel's own fade-in ends: the option labels take input. Its fade-out ends: the labels are
    // emptied.
    void FadeInDone() override;
    void FadeOutDone() override;

    // The chat panel, empty when none is loaded.
    static std::shared_ptr<CChatPanel> GetInstance();

    // Begins a conversation on the state and fires "OnStartChat"; false, and nothing changes, when either
    // is empty.
    bool StartChat(const std::shared_ptr<CChat>& chat, const std::shared_ptr<CChatState>& state);
    // Moves to the state (its events fire), fading the labels over to it, or closes the panel for an
    // empty state.
    void SetState(const std::shared_ptr<CChatState>& state);
    // Lays the state out at once: its header, and its offered options up to the number of option labels.
    void ShowState(const std::shared_ptr<CChatState>& state);
    // Plays the option shown in that option label.
    void ChooseOption(unsigned index);
    // Closes the panel at once (its running fades and pending step dropped) without ending the
    // conversation: the chat keeps the state it is at, from which it goes on when it is started again.
    // "OnEndChat" fires, as for any closing of the panel; nothing changes while no chat runs on it.
    void PutAside();
    // Published "OnOptionLabelClicked": the option label that raised the event chooses its option.
    void OnOptionLabelClicked(const SEventCallInfo& call);

    // Label animation steps; only the option labels in use are touched. With the follow-up flag set, the
    // state is laid out (or the option labels take input) once the fade has run.
    void FadeOutLabels(float seconds, bool thenShowState);
    void FadeInLabels(float seconds, bool thenEnableInput);
    void DisableOptionInput();
    void EnableOptionInput();

    std::shared_ptr<CChat> GetChat() const { return m_chat.lock(); }
    std::shared_ptr<CChatState> GetCurrentState() const { return m_currentState.lock(); }
    // The options shown, entry i in option label i (an entry is empty once its option is gone).
    const std::vector<std::weak_ptr<CChatOption>>& GetShownOptions() const { return m_shownOptions; }
    int GetPendingStep() const { return m_pendingStep; }

    reference_ptr<CLabel> m_HeaderLabel;
    std::vector<reference_ptr<CLabel>> m_OptionLabels;

private:
    enum EPendingStep { STEP_NONE = 0, STEP_SHOW_STATE = 1, STEP_ENABLE_INPUT = 2 };

    // Calls fn on every option label that resolves, below the number of shown options.
    template <class Fn> void ForEachUsedOptionLabel(Fn&& fn);
    void FireChatPanelEvent(const char* name);

    std::weak_ptr<CChat> m_chat;
    std::weak_ptr<CChatState> m_currentState;
    std::vector<std::weak_ptr<CChatOption>> m_shownOptions;
    float m_stepTimer = 0.0f;
    int m_pendingStep = STEP_NONE;
};

} // namespace Tovik
