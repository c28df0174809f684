// Chats: starting a conversation on the chat panel, choosing an option, the option filter, the chat's
// font-usage walk over its states, and the bindings of the chat, its states and options.
#include "game/scene/chat.h"

#include "game/scene/chat_panel.h"
#include "logic/logic_binding.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/trigger.h"
#include "widgets/label_variants.h"

#include <set>

namespace Tovik {

void FireChatEvent(CHierarchyObject& object, const char* name)
{
    // The event's connections and actions may drop the object's last owner.
    std::shared_ptr<CRttiClass> self = object.GetSelf();
    object.FireTrigger(name);
    object.FireEvent(name);
}

// ---- CChat ---------------------------------------------------------------------------------------------

CChat::CChat() = default;
CChat::~CChat() = default;

bool CChat::Start()
{
    std::shared_ptr<CChatPanel> panel = CChatPanel::GetInstance();
    if (!panel)
        return false;
    // A conversation left unfinished when its place was left goes on where it was; one that ended starts
    // over.
    std::shared_ptr<CChatState> state = m_currentState.lock();
    if (!state)
        state = m_StartingState.Lock();
    m_currentState = state;
    std::shared_ptr<CChat> self = CastByClassDescriptor<CChat>(GetSelf());
    if (!self || !panel->StartChat(self, state))
        return false;
    FireChatEvent(*this, "OnStart");
    return true;
}

void CChat::Leave()
{
    CHierarchyObject::Leave();
    std::shared_ptr<CChatPanel> panel = CChatPanel::GetInstance();
    if (panel && panel->GetChat().get() == this)
        panel->PutAside();
}

std::shared_ptr<CChatState> CChat::SelectOption(const std::shared_ptr<CChatOption>& option)
{
    if (!option)
        return nullptr;
    std::shared_ptr<CChatState> next = option->m_NextState.Lock();
    m_currentState = next;
    // An answer chosen is progress: it is saved where the player is soon after.
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()))
        project->RequestSave();
    if (!next)
        FireChatEvent(*this, "OnEnd");
    return next;
}

void CChat::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CHierarchyObject::CollectFontUsage(records);
    std::shared_ptr<CChatPanel> panel = CChatPanel::GetInstance();
    if (!panel)
        return;
    std::shared_ptr<CLabel> header = panel->m_HeaderLabel.Lock();
    if (!header)
        return;
    std::set<std::string> optionFonts;
    for (reference_ptr<CLabel>& entry : panel->m_OptionLabels)
        if (std::shared_ptr<CLabel> label = entry.Lock())
            optionFonts.insert(label->GetFontName());
    if (optionFonts.empty())
        return;

    // Every reachable state once, however often options lead back to it.
    std::set<std::string> headerTexts, optionTexts;
    std::set<const CChatState*> visited;
    std::vector<std::shared_ptr<CChatState>> pending{m_StartingState.Lock()};
    while (!pending.empty()) {
        std::shared_ptr<CChatState> state = std::move(pending.back());
        pending.pop_back();
        if (!state || !visited.insert(state.get()).second)
            continue;
        headerTexts.insert(state->m_HeaderText);
        for (unsigned i = 0; i < state->m_Options.size(); ++i) {
            std::shared_ptr<CChatOption> option = state->GetOption(i);
            if (!option)
                continue;
            optionTexts.insert(option->m_Text);
            pending.push_back(option->m_NextState.Lock());
        }
    }
    const std::string& headerFont = header->GetFontName();
    for (const std::string& text : headerTexts)
        records.emplace_back(headerFont, text);
    for (const std::string& text : optionTexts)
        for (const std::string& font : optionFonts)
            records.emplace_back(font, text);
}

TOVIK_IMPLEMENT_CLASS(CChat, 0)
{
    bind.Field("Starting State", &CChat::m_StartingState);
    ActionList(bind, "OnStart");
    ActionList(bind, "OnEnd");
    bind.Event(MakeTriggerDef<void()>("OnStart"));
    bind.Event(MakeTriggerDef<void()>("OnEnd"));
}

// ---- CChatState ----------------------------------------------------------------------------------------

CChatState::CChatState() = default;
CChatState::~CChatState() = default;

std::shared_ptr<CChatOption> CChatState::GetOption(unsigned index)
{
    if (index >= m_Options.size())
        return nullptr;
    return m_Options[index].Lock();
}

TOVIK_IMPLEMENT_CLASS(CChatState, 0)
{
    // The chat panel gives the header label the value as its text key.
    bind.Field("Header Text", &CChatState::m_HeaderText).ReadAsTextKey();
    bind.Field("Options", &CChatState::m_Options);
    bind.Field("Reached", &CChatState::m_Reached, FIELD_EDITOR_1);
    ActionList(bind, "OnShow");
    ActionList(bind, "OnFirstShow");
    bind.Event(MakeTriggerDef<void()>("OnShow"));
    bind.Event(MakeTriggerDef<void()>("OnFirstShow"));
}

// ---- CChatOption ---------------------------------------------------------------------------------------

CChatOption::CChatOption() = default;
CChatOption::~CChatOption() = default;

bool CChatOption::IsOffered()
{
    return CheckConditions("Conditions", AllConditionsMustHold());
}

TOVIK_IMPLEMENT_CLASS(CChatOption, 0)
{
    bind.Flag("All conditions must be true", CChatOption::kAllConditions)
        .Description("Indicates that all of the conditions must be true to fire the action.");
    ConditionList(bind);
    bind.Field("Text", &CChatOption::m_Text, FIELD_TEXT);
    bind.Field("Next State", &CChatOption::m_NextState);
}

} // namespace Tovik
