// The chat panel: publishing the last loaded panel, starting a conversation, moving between states with
// the label fades and the delayed steps, laying a state out, option clicks, and the panel's bindings.
#include "game/scene/chat_panel.h"

#include "game/scene/chat.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "platform/thread.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "widgets/label_variants.h"

#include <algorithm>

namespace Tovik {

namespace {

// The chat panel: written when a panel is loaded (maps may load on the loader thread), read by chats.
struct SPublishedChatPanel {
    CCriticalSection lock;
    std::weak_ptr<CChatPanel> panel;
};

SPublishedChatPanel& PublishedChatPanel()
{
    static SPublishedChatPanel published;
    return published;
}

// Invisible and fully transparent.
void HideChatWidget(CWidget& widget)
{
    widget.SetVisible(false);
    widget.SetAlpha(0.0f);
}

// Connects the option label's "OnClick" to the panel's "OnOptionLabelClicked" once. The connection is saved
// with the label, so a loaded label may bring one along already, and when the map was loaded with fresh
// identifiers its target key is only brought up to date after the panel has loaded; every such connection
// is dropped first, so that a click chooses its option once.
void WireChatOptionLabel(CLabel& label, const std::shared_ptr<CRttiClass>& panel)
{
    static const char kClickedFunction[] = "OnOptionLabelClicked";
    if (!panel)
        return;
    if (std::shared_ptr<CTrigger> click = label.GetTrigger("OnClick")) {
        std::shared_ptr<CFunctionDef> function =
            panel->FindFunction(kClickedFunction, click->GetFunctionType());
        for (unsigned i = click->GetConnectionCount(); i-- > 0;) {
            IFunction* connection = click->GetConnection(i);
            CallerBase* caller = connection ? connection->GetCaller(false) : nullptr;
            if (function && caller && caller->GetFunctionDef() == function)
                click->RemoveConnection(i);
        }
    }
    label.ConnectTrigger("OnClick", panel, kClickedFunction);
}

// True for a weak pointer that was never set or has been reset, as against one whose object is gone.
template <class T> bool IsUnsetWeak(const std::weak_ptr<T>& pointer)
{
    const std::weak_ptr<T> unset;
    return !pointer.owner_before(unset) && !unset.owner_before(pointer);
}

} // namespace

CChatPanel::CChatPanel() = default;
CChatPanel::~CChatPanel() = default;

std::shared_ptr<CChatPanel> CChatPanel::GetInstance()
{
    SPublishedChatPanel& published = PublishedChatPanel();
    CScopedLock guard(published.lock);
    return published.panel.lock();
}

void CChatPanel::PostLoad()
{
    CPanel::PostLoad();
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (!IsInEditorMap()) {
        for (reference_ptr<CLabel>& entry : m_OptionLabels) {
            std::shared_ptr<CLabel> label = entry.Lock();
            if (!label)
                continue;
            WireChatOptionLabel(*label, self);
            label->SetNoInput(true);
            HideChatWidget(*label);
        }
        if (std::shared_ptr<CLabel> header = m_HeaderLabel.Lock())
            HideChatWidget(*header);
    }
    HideChatWidget(*this);
    SPublishedChatPanel& published = PublishedChatPanel();
    CScopedLock guard(published.lock);
    published.panel = std::static_pointer_cast<CChatPanel>(GetSelfObject());
}

bool CChatPanel::StartChat(const std::shared_ptr<CChat>& chat, const std::shared_ptr<CChatState>& state)
{
    if (!chat || !state)
        return false;
    std::shared_ptr<CRttiClass> self = GetSelf();
    m_chat = chat;
    SetState(state);
    FireChatPanelEvent("OnStartChat");
    return true;
}

void CChatPanel::SetState(const std::shared_ptr<CChatState>& state)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (state) {
        if (!state->m_Reached) {
            state->m_Reached = true;
            FireChatEvent(*state, "OnFirstShow");
        }
        FireChatEvent(*state, "OnShow");
    }
    const bool visible = IsVisibleInTree();
    if (!state) {
        if (visible) {
            DisableOptionInput();
            FadeOutLabels(kFadeTime, false);
            FadeOut(kFadeTime);
        }
    } else if (!visible) {
        ShowState(state);
        FadeInLabels(kFadeTime, true);
        FadeIn(kFadeTime);
    } else {
        DisableOptionInput();
        FadeOutLabels(kFadeTime, true);
    }
    m_currentState = state;
}

void CChatPanel::ShowState(const std::shared_ptr<CChatState>& state)
{
    if (std::shared_ptr<CLabel> header = m_HeaderLabel.Lock())
        header->SetTextKey(state ? state->m_HeaderText : std::string());
    std::vector<std::shared_ptr<CChatOption>> offered;
    if (state) {
        for (unsigned i = 0; i < state->m_Options.size(); ++i) {
            std::shared_ptr<CChatOption> option = state->GetOption(i);
            if (option && option->IsOffered())
                offered.push_back(std::move(option));
        }
    }
    // As many as there are option labels, in the order of "Options".
    if (offered.size() > m_OptionLabels.size())
        offered.resize(m_OptionLabels.size());
    for (size_t i = 0; i < m_OptionLabels.size(); ++i)
        if (std::shared_ptr<CLabel> label = m_OptionLabels[i].Lock())
            label->SetTextKey(i < offered.size() ? offered[i]->m_Text : std::string());
    m_shownOptions.assign(offered.begin(), offered.end());
}

template <class Fn> void CChatPanel::ForEachUsedOptionLabel(Fn&& fn)
{
    const size_t used = std::min(m_shownOptions.size(), m_OptionLabels.size());
    for (size_t i = 0; i < used; ++i)
        if (std::shared_ptr<CLabel> label = m_OptionLabels[i].Lock())
            fn(*label);
}

void CChatPanel::FadeOutLabels(float seconds, bool thenShowState)
{
    ForEachUsedOptionLabel([seconds](CLabel& label) { label.FadeOut(seconds); });
    if (std::shared_ptr<CLabel> header = m_HeaderLabel.Lock())
        header->FadeOut(seconds);
    if (thenShowState) {
        m_pendingStep = STEP_SHOW_STATE;
        m_stepTimer = seconds;
    }
}

void CChatPanel::FadeInLabels(float seconds, bool thenEnableInput)
{
    ForEachUsedOptionLabel([seconds](CLabel& label) { label.FadeIn(seconds); });
    if (std::shared_ptr<CLabel> header = m_HeaderLabel.Lock())
        header->FadeIn(seconds);
    if (thenEnableInput) {
        m_pendingStep = STEP_ENABLE_INPUT;
        m_stepTimer = seconds;
    }
}

void CChatPanel::DisableOptionInput()
{
    ForEachUsedOptionLabel([](CLabel& label) { label.SetNoInput(true); });
}

void CChatPanel::EnableOptionInput()
{
    ForEachUsedOptionLabel([](CLabel& label) { label.SetNoInput(false); });
}

void CChatPanel::Update(float dt)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CPanel::Update(dt);
    if (m_pendingStep == STEP_NONE)
        return;
    m_stepTimer -= dt;
    if (m_stepTimer > 0.0f)
        return;
    const int step = m_pendingStep;
    m_pendingStep = STEP_NONE;
    if (step == STEP_ENABLE_INPUT) {
        EnableOptionInput();
    } else if (step == STEP_SHOW_STATE) {
        ShowState(m_currentState.lock());
        FadeInLabels(kFadeTime, true);
    }
}

void CChatPanel::FadeInDone()
{
    CPanel::FadeInDone();
    EnableOptionInput();
}

void CChatPanel::FadeOutDone()
{
    CPanel::FadeOutDone();
    ShowState(nullptr);
}

void CChatPanel::OnOptionLabelClicked(const SEventCallInfo& call)
{
    if (!call.sender)
        return;
    for (size_t i = 0; i < m_OptionLabels.size(); ++i) {
        std::shared_ptr<CLabel> label = m_OptionLabels[i].Lock();
        if (label && static_cast<CRttiClass*>(label.get()) == call.sender.get()) {
            ChooseOption(unsigned(i));
            return;
        }
    }
}

void CChatPanel::ChooseOption(unsigned index)
{
    // No conversation runs (none started, or the last one ended), or the label shows no option: nothing
    // to choose.
    if (IsUnsetWeak(m_chat) || index >= m_shownOptions.size())
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    std::shared_ptr<CChat> chat = m_chat.lock();
    std::shared_ptr<CChatOption> option = m_shownOptions[index].lock();
    // A chat that is gone cannot go on: the panel closes as for an option that leads nowhere.
    std::shared_ptr<CChatState> next = chat ? chat->SelectOption(option) : nullptr;
    SetState(next);
    if (!next) {
        m_chat.reset();
        FireChatPanelEvent("OnEndChat");
    }
}

void CChatPanel::PutAside()
{
    if (IsUnsetWeak(m_chat))
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    // The fades finish first (their finishing steps may lay labels out or take input), then everything is
    // hidden and takes no input, and no step is left pending.
    StopFade();
    std::vector<std::shared_ptr<CLabel>> labels;
    for (reference_ptr<CLabel>& entry : m_OptionLabels)
        if (std::shared_ptr<CLabel> label = entry.Lock())
            labels.push_back(std::move(label));
    if (std::shared_ptr<CLabel> header = m_HeaderLabel.Lock())
        labels.push_back(std::move(header));
    for (const std::shared_ptr<CLabel>& label : labels) {
        label->StopFade();
        label->SetNoInput(true);
        HideChatWidget(*label);
    }
    m_pendingStep = STEP_NONE;
    m_stepTimer = 0.0f;
    ShowState(nullptr);
    HideChatWidget(*this);
    m_chat.reset();
    m_currentState.reset();
    FireChatPanelEvent("OnEndChat");
}

void CChatPanel::FireChatPanelEvent(const char* name)
{
    FireChatEvent(*this, name);
}

TOVIK_IMPLEMENT_CLASS(CChatPanel, 0)
{
    bind.Field("Header Label", &CChatPanel::m_HeaderLabel);
    bind.Field("Option Labels", &CChatPanel::m_OptionLabels);
    ActionList(bind, "OnStartChat");
    ActionList(bind, "OnEndChat");
    bind.Function(MakeFunctionDef("OnOptionLabelClicked", &CChatPanel::OnOptionLabelClicked));
    bind.Event(MakeTriggerDef<void()>("OnStartChat"));
    bind.Event(MakeTriggerDef<void()>("OnEndChat"));
}

} // namespace Tovik
