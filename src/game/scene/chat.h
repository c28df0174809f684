// Chats: CChat names the first state of a branching conversation, each CChatState carries a header line and
// its answers, each CChatOption its line, its conditions and the state it leads to. A conversation is
// played on the one chat panel (chat_panel.h); the states form a directed graph that may hold cycles.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CChatOption;
class CChatState;

// Fires the named event of a chat object: the event's connections, then the actions filed under the same
// name in "Events".
void FireChatEvent(CHierarchyObject& object, const char* name);

class CChat : public CHierarchyObject {
    TOVIK_CLASS(CChat, CHierarchyObject)
public:
    CChat();
    ~CChat() override;

    // The header texts of every state reachable from "Starting State" paired with the chat panel's header
    // font, and every option text with every option-label font; nothing more without a panel or labels.
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;

    // Hands the chat to the chat panel at the state it was left at when its place was left with the chat
    // open, else at "Starting State"; "OnStart" fires when the panel takes it. False (and no event) without
    // a panel or a state.
    bool Start();
    // The chat's place is left: while the chat runs on the chat panel, the panel is put aside and the chat
    // keeps its state, so that talking again goes on from there.
    void Leave() override;
    // Makes the option's "Next State" current and returns it; an empty one fires "OnEnd". An empty option
    // changes nothing and returns empty.
    std::shared_ptr<CChatState> SelectOption(const std::shared_ptr<CChatOption>& option);

    std::shared_ptr<CChatState> GetCurrentState() const { return m_currentState.lock(); }

    reference_ptr<CChatState> m_StartingState;

private:
    // Run time only: empty until the chat is started, and again once it has ended.
    std::weak_ptr<CChatState> m_currentState;
};

class CChatState : public CHierarchyObject {
    TOVIK_CLASS(CChatState, CHierarchyObject)
public:
    CChatState();
    ~CChatState() override;

    // The resolved option at that place of "Options"; empty past the end or when it does not resolve.
    std::shared_ptr<CChatOption> GetOption(unsigned index);

    // Set by the chat panel the first time it receives the state, never cleared; saved with the state.
    bool m_Reached = false;
    std::string m_HeaderText;
    std::vector<reference_ptr<CChatOption>> m_Options;
};

class CChatOption : public CHierarchyObject {
    TOVIK_CLASS(CChatOption, CHierarchyObject)
public:
    // "All conditions must be true": AND (set) or OR (clear) over "Conditions".
    static constexpr uint32_t kAllConditions = 1u << 29;

    CChatOption();
    ~CChatOption() override;

    // The option filter: the "Conditions" list passes, all of them or any one by "All conditions must be
    // true"; an option without conditions is always offered.
    bool IsOffered();
    bool AllConditionsMustHold() const { return (GetObjectWord() & kAllConditions) != 0; }

    std::string m_Text;
    // Empty ends the conversation.
    reference_ptr<CChatState> m_NextState;
};

} // namespace Tovik
