// Chats played on the chat panel, in maps loaded from XML: starting, the option filter, choosing options
// with the label fades and delayed steps, the panel's layout and closing, the chat action and the
// reached-state condition across saves, the font-usage walk, the editor load, and a map of the chat
// classes that loads from XML and binary and saves back unchanged.
#include "scene_fixture.h"
#include "support/map_xml.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "game/scene/chat.h"
#include "game/scene/chat_actions.h"
#include "game/scene/chat_panel.h"
#include "reflection/delegate.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tovik;
using SceneTest::EventLog;

namespace {

using ChatLabels = std::vector<std::shared_ptr<CLabel>>;

// A test builds its chat in h with the helpers, calls Load(), and then plays the map in loaded.
// Pointers from the building stage belong to h, which Load() clears, so objects are looked up
// again with Find() after loading.
class ChatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        EventLog().clear();
        h = CHierarchy::Create(false);
    }
    void TearDown() override
    {
        // Every map that was loaded is shut down here, including those a test has already replaced
        // or cleared, and the building map follows.
        for (auto& map : maps)
            map->Shutdown();
        maps.clear();
        // h is null when the ASSERT in SetUp stopped the test, since gtest still calls TearDown.
        if (h)
            h->Shutdown();
        h.reset();
    }

    // Without a parent the object goes under the root of h. A class name that cannot be created is
    // reported here by name.
    HierarchyObjectPtr Make(const std::string& className, const std::string& name,
                            const HierarchyObjectPtr& parent = nullptr)
    {
        auto object = h->CreateObjectByClassName(name, className, parent ? parent : h->GetRoot());
        EXPECT_NE(object, nullptr) << className;
        return object;
    }
    template <class T>
    std::shared_ptr<T> MakeAs(const std::string& className, const std::string& name,
                              const HierarchyObjectPtr& parent = nullptr)
    {
        // The cast is not checked at run time, so className must name T or a class derived from
        // it.
        return std::static_pointer_cast<T>(Make(className, name, parent));
    }
    // A log action filed under the event list of the owner; it logs "<event>_<tag>".
    void Log(const HierarchyObjectPtr& owner, const std::string& event, const std::string& tag)
    {
        // The part of the name before the underscore decides which event of the owner runs the
        // action, and the whole name is what gets logged: "OnShow" and "Ask" give "OnShow_Ask".
        Make("CSceneLogAction", event + "_" + tag, owner);
    }

    // The chat panel with a header label and that many option labels, its events logged.
    std::shared_ptr<CChatPanel> BuildPanel(const std::string& name = "ChatPanel", int optionLabels = 2)
    {
        // The labels are children of the panel and are also set as references; the panel works
        // through the references. The number of option labels is the number of options that can be
        // seen at once.
        auto panel = MakeAs<CChatPanel>("CChatPanel", name);
        panel->m_HeaderLabel = MakeAs<CLabel>("CLabel", "Header", panel);
        for (int i = 0; i < optionLabels; ++i)
            panel->m_OptionLabels.emplace_back(MakeAs<CLabel>("CLabel", "Option" + std::to_string(i), panel));
        Log(panel, "OnStartChat", "panel");
        Log(panel, "OnEndChat", "panel");
        return panel;
    }
    std::shared_ptr<CChatState> State(const HierarchyObjectPtr& chat, const std::string& name,
                                      const std::string& header)
    {
        // Both show events are logged, so a test can tell a first visit ("OnFirstShow" and
        // "OnShow") from a repeated one ("OnShow" alone).
        auto state = MakeAs<CChatState>("CChatState", name, chat);
        state->m_HeaderText = header;
        Log(state, "OnShow", name);
        Log(state, "OnFirstShow", name);
        return state;
    }
    std::shared_ptr<CChatOption> Option(const std::shared_ptr<CChatState>& state, const std::string& name,
                                        const std::string& text, const std::shared_ptr<CChatState>& next)
    {
        auto option = MakeAs<CChatOption>("CChatOption", name, state);
        option->m_Text = text;
        // An option without a next state ends the chat when it is chosen, so null is a meaningful
        // argument here.
        if (next)
            option->m_NextState = next;
        // Being a child of the state is not enough: the state's list names the options and sets
        // the order in which they are offered.
        state->m_Options.emplace_back(option);
        return option;
    }
    // A condition of the option that answers value.
    void Condition(const std::shared_ptr<CChatOption>& option, const std::string& name, bool value)
    {
        // The prefix "Conditions_" files the object among the option's conditions, as event names
        // do for actions. The name after it keeps several conditions of one option apart.
        MakeAs<SceneTest::CSceneFixedCondition>("CSceneFixedCondition", "Conditions_" + name, option)
            ->m_Value = value;
    }

    // The keeper's chat: Ask (the candle, the matches, goodbye), each answer leading back to Ask.
    void BuildKeeper()
    {
        auto chat = MakeAs<CChat>("CChat", "Keeper");
        // The states are made before any option, because the options lead in a circle: Ask to Shed
        // and Toolbox, and both of these back to Ask.
        auto ask = State(chat, "Ask", "TXT_ASK");
        auto shed = State(chat, "Shed", "TXT_IN_THE_SHED");
        auto toolbox = State(chat, "Toolbox", "TXT_IN_THE_TOOLBOX");
        Option(ask, "Candle", "TXT_WHERE_CANDLE", shed);
        Option(ask, "Matches", "TXT_WHERE_MATCHES", toolbox);
        Option(ask, "Bye", "TXT_BYE", nullptr);
        Option(shed, "Back", "TXT_THANKS", ask);
        Option(toolbox, "Back", "TXT_THANKS", ask);
        chat->m_StartingState = ask;
        Log(chat, "OnStart", "keeper");
        Log(chat, "OnEnd", "keeper");
        auto invoke = MakeAs<CInvokeChatAction>("CInvokeChatAction", "Talk", chat);
        // The action sits below the chat it starts, so StartKeeper() finds it as "Keeper.Talk".
        invoke->m_TargetChat = chat;
    }

    // The built map written as XML and loaded into a new map (the built one is cleared first, so the
    // identifiers stay), as the game loads a location.
    std::shared_ptr<CHierarchy> Load(bool editor = false)
    {
        // The text must be taken before h is cleared. Afterwards h is empty but still usable, so a
        // test can build and load a second map that holds nothing of the first.
        const std::string text = SceneTest::SaveMapXml(h);
        h->Clear();
        std::vector<unsigned char> bytes(text.begin(), text.end());
        auto map = CHierarchy::Create(editor);
        map->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "chat.zullmap")), true);
        // The map is kept in the list as well as in loaded, so a later Load() replaces loaded
        // without ending the earlier map.
        maps.push_back(map);
        loaded = map;
        return map;
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        // Searches the map loaded last. A test that needs an object of an earlier map has to hold
        // on to its pointer.
        auto found = CastByClassDescriptor<T>(loaded->FindObjectByPath(path));
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    std::shared_ptr<CChatPanel> Panel() { return Find<CChatPanel>("ChatPanel"); }
    ChatLabels OptionLabels(const std::shared_ptr<CChatPanel>& panel)
    {
        ChatLabels labels;
        for (auto& entry : panel->m_OptionLabels)
            labels.push_back(entry.Lock());
        return labels;
    }
    static std::vector<std::string> Texts(const ChatLabels& labels)
    {
        std::vector<std::string> texts;
        for (auto& label : labels)
            texts.push_back(label ? label->GetText() : "<none>");
        return texts;
    }
    static void Click(const std::shared_ptr<CWidget>& widget)
    {
        const vec2 at{0, 0};
        // The click goes straight to the widget with no search by position, so a test can also
        // click a label that is hidden or shows no option.
        widget->HandleMouseClick(CWidget::kClickLeft, &at);
    }
    void Run(float seconds, float step = 0.05f)
    {
        // Plays whole steps; the small margin keeps rounding in t from adding one more. With steps
        // of 0.05 s, 0.25 s is 5 updates and 0.55 s is 11, one more than a fade of half a second
        // needs.
        for (float t = 0.0f; t < seconds - 0.0001f; t += step)
            loaded->Update(step);
    }
    // Whether the labels take input, "1" or "0" per label.
    static std::string Input(const ChatLabels& labels)
    {
        // Reads the no-input flag inverted: "1110" means that the first three labels can be
        // clicked and the fourth cannot.
        std::string flags;
        for (auto& label : labels)
            flags += label->GetNoInput() ? '0' : '1';
        return flags;
    }
    bool StartKeeper() { return Find<CInvokeChatAction>("Keeper.Talk")->Fire(); }

    // The map under construction, emptied by each Load().
    std::shared_ptr<CHierarchy> h;
    std::shared_ptr<CHierarchy> loaded;
    std::vector<std::shared_ptr<CHierarchy>> maps;
};

using ChatEvents = std::vector<std::string>;

TEST_F(ChatTest, StartingFadesThePanelInWithTheStateAndItsEventsInOrder)
{
    // Four labels for the three options of Ask, so that one label stays without an option.
    BuildPanel("ChatPanel", 4);
    BuildKeeper();
    Load();
    auto panel = Panel();
    // Loading alone makes the panel the current chat panel; no call from the test is needed.
    ASSERT_EQ(CChatPanel::GetInstance(), panel);
    auto labels = OptionLabels(panel);
    auto header = panel->m_HeaderLabel.Lock();
    // Loaded: the panel and its labels hidden and transparent, the option labels without input.
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FLOAT_EQ(panel->GetColor().a, 0.0f);
    EXPECT_FALSE(header->IsVisible());
    EXPECT_EQ(Input(labels), "0000");

    ASSERT_TRUE(StartKeeper());
    // All four events fire inside the call, before any update: first the state's, then the
    // panel's, then the chat's. An action on the chat's "OnStart" therefore already finds the
    // panel showing the state.
    EXPECT_EQ(EventLog(),
              (ChatEvents{"OnFirstShow_Ask", "OnShow_Ask", "OnStartChat_panel", "OnStart_keeper"}));
    EXPECT_EQ(panel->GetChat(), Find<CChat>("Keeper"));
    EXPECT_EQ(Find<CChat>("Keeper")->GetCurrentState(), Find<CChatState>("Keeper.Ask"));
    EXPECT_TRUE(Find<CChatState>("Keeper.Ask")->m_Reached);
    // Laid out at once: three options in the first three labels, the fourth empty.
    EXPECT_EQ(header->GetText(), "TXT_ASK");
    EXPECT_EQ(Texts(labels),
              (std::vector<std::string>{"TXT_WHERE_CANDLE", "TXT_WHERE_MATCHES", "TXT_BYE", ""}));
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(labels[2]->IsVisible());
    EXPECT_FALSE(labels[3]->IsVisible()) << "an unused label is not faded in";

    // Half of the fade has passed. The labels already carry their texts but refuse clicks until
    // the fade is over.
    Run(0.25f);
    EXPECT_EQ(Input(labels), "0000");
    EXPECT_NEAR(panel->GetColor().a, 0.5f, 0.06f);
    // 0.55 s in all, one step past the end of the fade. Input is now open for the labels that hold
    // an option, and the unused fourth keeps alpha 0 and no input.
    Run(0.3f);
    EXPECT_EQ(Input(labels), "1110");
    EXPECT_FLOAT_EQ(panel->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(labels[0]->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(labels[3]->GetColor().a, 0.0f);
    // 0 means that no delayed step is waiting, so the start has been carried out completely.
    EXPECT_EQ(panel->GetPendingStep(), 0);
}

TEST_F(ChatTest, AClickedOptionMovesTheChatToItsStateThroughTheLabelFades)
{
    // The default two labels, one fewer than Ask has options, so "TXT_BYE" has no label in this
    // test.
    BuildPanel();
    BuildKeeper();
    Load();
    auto panel = Panel();
    auto labels = OptionLabels(panel);
    auto header = panel->m_HeaderLabel.Lock();
    ASSERT_TRUE(StartKeeper());
    Run(0.6f);
    ASSERT_EQ(Input(labels), "11") << "two labels show the first two of three options";
    EventLog().clear();

    Click(labels[1]);
    // The chat moves on at once, inside the click, while the panel catches up later. State and
    // labels disagree until the old texts have faded out.
    EXPECT_EQ(EventLog(), (ChatEvents{"OnFirstShow_Toolbox", "OnShow_Toolbox"}));
    EXPECT_EQ(Find<CChat>("Keeper")->GetCurrentState(), Find<CChatState>("Keeper.Toolbox"));
    EXPECT_EQ(Input(labels), "00") << "no input while the labels fade over";
    EXPECT_EQ(header->GetText(), "TXT_ASK") << "the old state stays until the labels have faded out";
    Run(0.25f);
    EXPECT_NEAR(header->GetColor().a, 0.5f, 0.06f);
    // After 0.55 s the old texts are gone and the new state has been laid out, with the labels
    // starting to fade in. Toolbox has one option, so the second label is emptied and stays
    // hidden.
    Run(0.3f);
    EXPECT_EQ(header->GetText(), "TXT_IN_THE_TOOLBOX");
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"TXT_THANKS", ""}));
    EXPECT_TRUE(labels[0]->IsVisible());
    EXPECT_FALSE(labels[1]->IsVisible());
    EXPECT_EQ(Input(labels), "00");
    // A change of state takes two fades of 0.5 s, out and in. With one extra step this makes the
    // 1.05 s that the tests wait after a click.
    Run(0.5f);
    EXPECT_EQ(Input(labels), "10");
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_FLOAT_EQ(panel->GetColor().a, 1.0f) << "the panel itself stays shown between states";

    // Back to a state already reached: only its "OnShow".
    EventLog().clear();
    Click(labels[0]);
    EXPECT_EQ(EventLog(), (ChatEvents{"OnShow_Ask"}));
    Run(1.05f);
    EXPECT_EQ(header->GetText(), "TXT_ASK");
    EXPECT_EQ(Input(labels), "11");
}

TEST_F(ChatTest, AnOptionThatLeadsNowhereEndsTheChatAndClosesThePanel)
{
    // A third label is needed here to make "TXT_BYE", the option without a next state, clickable.
    BuildPanel("ChatPanel", 3);
    BuildKeeper();
    Load();
    auto panel = Panel();
    auto labels = OptionLabels(panel);
    ASSERT_TRUE(StartKeeper());
    Run(0.6f);
    EventLog().clear();

    Click(labels[2]);
    // The chat's end comes before the panel's. Both fire inside the click, while the panel is
    // still in view.
    EXPECT_EQ(EventLog(), (ChatEvents{"OnEnd_keeper", "OnEndChat_panel"}));
    EXPECT_EQ(Find<CChat>("Keeper")->GetCurrentState(), nullptr);
    EXPECT_EQ(panel->GetChat(), nullptr);
    // Input closes at once, so no second option can be chosen while the panel fades out.
    EXPECT_EQ(Input(labels), "000");
    EXPECT_EQ(panel->GetPendingStep(), 0);
    Run(0.25f);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(labels[0]->GetText(), "TXT_WHERE_CANDLE") << "the texts stay while the panel fades out";
    Run(0.3f);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FLOAT_EQ(panel->GetColor().a, 0.0f);
    // Texts and shown options are dropped once the panel is hidden, so the next start does not
    // begin with old content.
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(panel->m_HeaderLabel.Lock()->GetText(), "");
    EXPECT_TRUE(panel->GetShownOptions().empty());

    // A click that comes late, on a closed panel, does nothing.
    EventLog().clear();
    // The label still exists and is still connected to the panel, but it stands for no option any
    // more, so the choice is ignored.
    Click(labels[0]);
    EXPECT_TRUE(EventLog().empty());

    // Started again: the starting state again, the states reached before fire only "OnShow".
    ASSERT_TRUE(StartKeeper());
    // "OnFirstShow_Ask" is absent: the reached mark belongs to the state and outlasts the chat's
    // end.
    EXPECT_EQ(EventLog(), (ChatEvents{"OnShow_Ask", "OnStartChat_panel", "OnStart_keeper"}));
    Run(0.6f);
    EXPECT_EQ(Input(labels), "111");
    EXPECT_EQ(labels[0]->GetText(), "TXT_WHERE_CANDLE");
}

TEST_F(ChatTest, TheOptionFilterOffersOptionsByTheirConditions)
{
    struct Case {
        const char* name;
        std::vector<bool> conditions;
        bool all;
        bool offered;
    } cases[] = {
        {"none, any", {}, false, true},
        {"none, all", {}, true, true},
        {"pass and fail, any", {true, false}, false, true},
        {"pass and fail, all", {true, false}, true, false},
        {"fail, any", {false}, false, false},
        {"fail and fail, any", {false, false}, false, false},
        {"pass and pass, all", {true, true}, true, true},
    };
    // Eight labels for seven cases, so an option that is absent was filtered out and not cut off
    // for want of a label.
    BuildPanel("ChatPanel", 8);
    auto chat = MakeAs<CChat>("CChat", "Filter");
    auto state = State(chat, "Only", "TXT_FILTER");
    chat->m_StartingState = state;
    int n = 0;
    for (const Case& c : cases) {
        auto option = Option(state, "Case" + std::to_string(n++), c.name, nullptr);
        // Sets or clears the one bit and keeps the rest of the object word, which holds other
        // flags of the object.
        option->SetObjectWord(c.all ? option->GetObjectWord() | CChatOption::kAllConditions
                                    : option->GetObjectWord() & ~CChatOption::kAllConditions);
        for (size_t i = 0; i < c.conditions.size(); ++i)
            Condition(option, std::to_string(i), c.conditions[i]);
    }
    Load();
    ASSERT_TRUE(Find<CChat>("Filter")->Start());
    // No update is needed before reading: a chat started on a closed panel is laid out inside
    // Start().
    auto texts = Texts(OptionLabels(Panel()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name serves as the option's text, so the count tells whether this very option
        // got a label.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.name), c.offered ? 1 : 0);
    }
    // The offered ones keep the order of "Options" and fill the labels from the first.
    EXPECT_EQ(texts, (std::vector<std::string>{"none, any", "none, all", "pass and fail, any",
                                               "pass and pass, all", "", "", "", ""}));
}

TEST_F(ChatTest, OptionsAreFilteredWhenTheStateIsLaidOutAndShownUpToTheLabels)
{
    BuildPanel("ChatPanel", 2);
    auto chat = MakeAs<CChat>("CChat", "Gate");
    auto first = State(chat, "First", "TXT_FIRST");
    auto second = State(chat, "Second", "TXT_SECOND");
    chat->m_StartingState = first;
    Option(first, "Go", "TXT_GO", second);
    Option(second, "Hidden", "TXT_HIDDEN", first);
    // The guard starts closed, so a filter run at the moment of the click would leave this option
    // out.
    Condition(Option(second, "Guarded", "TXT_GUARDED", first), "open", false);
    Option(second, "Third", "TXT_THIRD", first);
    Option(second, "Fourth", "TXT_FOURTH", first);
    // "Hidden" fails throughout. It stands first in the list, so the next passing option has to
    // move up to the first label.
    Condition(std::static_pointer_cast<CChatOption>(second->FindChild("Hidden")), "closed", false);
    Load();
    auto panel = Panel();
    auto labels = OptionLabels(panel);
    auto gate = Find<SceneTest::CSceneFixedCondition>("Gate.Second.Guarded.Conditions_open");
    ASSERT_TRUE(Find<CChat>("Gate")->Start());
    Run(0.6f);
    // The click enters "Second" at once, but the labels still show "First" while they fade out.
    Click(labels[0]);
    // The guard opens while the labels fade: the state is filtered when it is laid out.
    gate->m_Value = true;
    Run(0.55f);
    // The options that pass are Guarded, Third and Fourth. The filter comes before the limit of
    // two labels; cutting to two first would leave Guarded alone.
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"TXT_GUARDED", "TXT_THIRD"}))
        << "three options pass, two labels show the first two";
    ASSERT_EQ(panel->GetShownOptions().size(), 2u);
    EXPECT_EQ(panel->GetShownOptions()[0].lock(), Find<CChatOption>("Gate.Second.Guarded"));
    // Closing it again changes nothing shown until the state is laid out anew.
    gate->m_Value = false;
    // Completes the fade in, so the input check below sees both labels open although the guard is
    // closed again.
    Run(0.5f);
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"TXT_GUARDED", "TXT_THIRD"}));
    EXPECT_EQ(Input(labels), "11");
}

TEST_F(ChatTest, AStateWithoutOfferedOptionsShowsItsHeaderAlone)
{
    BuildPanel();
    auto chat = MakeAs<CChat>("CChat", "Stuck");
    auto state = State(chat, "Only", "TXT_ONLY");
    chat->m_StartingState = state;
    // The single option has a failing condition, which leaves the state with nothing to offer.
    Condition(Option(state, "Never", "TXT_NEVER", nullptr), "no", false);
    Load();
    auto panel = Panel();
    auto labels = OptionLabels(panel);
    ASSERT_TRUE(Find<CChat>("Stuck")->Start());
    Run(0.6f);
    EXPECT_EQ(panel->m_HeaderLabel.Lock()->GetText(), "TXT_ONLY");
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Input(labels), "00");
    EXPECT_FALSE(labels[0]->IsVisible());
    // The chat is not ended for lack of options: the panel stays open with the header and no label
    // to click.
    EXPECT_TRUE(panel->IsVisible());
}

TEST_F(ChatTest, StartsThatCannotBeginChangeNothing)
{
    BuildKeeper();
    auto empty = MakeAs<CChat>("CChat", "Empty");
    Log(empty, "OnStart", "empty");
    Load();
    // These pointers belong to the first loaded map and stay in use after the second Load(), when
    // Find() looks in the new map.
    auto keeper = Find<CChat>("Keeper");
    auto ask = Find<CChatState>("Keeper.Ask");
    auto talk = Find<CInvokeChatAction>("Keeper.Talk");
    auto emptyChat = Find<CChat>("Empty");

    // Without a chat panel the action answers false and nothing fires.
    ASSERT_EQ(CChatPanel::GetInstance(), nullptr);
    EXPECT_FALSE(talk->Fire());
    EXPECT_TRUE(EventLog().empty());
    // The panel is looked for before the state is entered. The reached mark is saved with the
    // state, so a start that fails must not set it.
    EXPECT_FALSE(ask->m_Reached);
    EXPECT_EQ(keeper->GetCurrentState(), nullptr);
    auto unset = MakeAs<CInvokeChatAction>("CInvokeChatAction", "NoChat", loaded->GetRoot());
    // An action with no target chat answers false as well.
    EXPECT_FALSE(unset->Execute());

    // With a panel: the chat without a starting state, and the panel given nothing.
    BuildPanel();
    // h was cleared by the first Load(), so this map holds the panel alone; the chats tried on it
    // are those of the first map.
    Load();
    auto panel = CChatPanel::GetInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(emptyChat->Start());
    EXPECT_EQ(emptyChat->GetCurrentState(), nullptr);
    // Either argument being null refuses the start before anything is marked, shown or logged.
    EXPECT_FALSE(panel->StartChat(nullptr, ask));
    EXPECT_FALSE(panel->StartChat(keeper, nullptr));
    EXPECT_TRUE(EventLog().empty());
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(panel->GetChat(), nullptr);
    EXPECT_FALSE(ask->m_Reached);
}

TEST_F(ChatTest, ClicksThatNameNoShownOptionAndAChatThatIsGone)
{
    BuildPanel("ChatPanel", 3);
    auto chat = MakeAs<CChat>("CChat", "Short");
    auto state = State(chat, "Only", "TXT_ONLY");
    chat->m_StartingState = state;
    // The option leads back to its own state, so a choice taken by mistake would show up as a
    // logged "OnShow_Only".
    Option(state, "Stay", "TXT_STAY", state);
    Log(chat, "OnEnd", "short");
    Load();
    auto panel = Panel();
    auto labels = OptionLabels(panel);
    ASSERT_TRUE(Find<CChat>("Short")->Start());
    Run(0.6f);
    EventLog().clear();

    // A click from an object that is no option label, and choices past the shown options.
    SEventCallInfo other{panel->m_HeaderLabel.Lock()};
    // The panel finds the chosen option from the label that sent the event. The header is not
    // among the option labels, and an empty call info has no sender, so neither names an option.
    panel->OnOptionLabelClicked(other);
    panel->OnOptionLabelClicked(SEventCallInfo{});
    // One option is shown, so index 1 is the first one out of range, although the panel has three
    // labels.
    panel->ChooseOption(1);
    panel->ChooseOption(100);
    EXPECT_TRUE(EventLog().empty());
    EXPECT_EQ(panel->GetChat(), Find<CChat>("Short"));
    EXPECT_EQ(Input(labels), "100");

    // The chat goes while it is shown: the click closes the panel.
    loaded->DeleteObject(Find<CChat>("Short"));
    Click(labels[0]);
    EXPECT_EQ(EventLog(), (ChatEvents{"OnEndChat_panel"}));
    Run(0.55f);
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(ChatTest, AShownOptionThatIsGoneClosesThePanelWithoutTheChatsEnd)
{
    BuildPanel();
    BuildKeeper();
    Load();
    auto panel = Panel();
    auto labels = OptionLabels(panel);
    ASSERT_TRUE(StartKeeper());
    Run(0.6f);
    EventLog().clear();
    // Deletes the option behind the first label. The label keeps its text and still takes the
    // click, but the panel's weak entry no longer resolves.
    loaded->DeleteObject(Find<CChatOption>("Keeper.Ask.Candle"));
    Click(labels[0]);
    // There is no "OnEnd_keeper": with its option gone, the click closes the panel without passing
    // through the chat.
    EXPECT_EQ(EventLog(), (ChatEvents{"OnEndChat_panel"}));
    EXPECT_EQ(Find<CChat>("Keeper")->GetCurrentState(), Find<CChatState>("Keeper.Ask"))
        << "the chat keeps its state";
}

TEST_F(ChatTest, StartingAnotherChatReplacesTheConversation)
{
    BuildPanel();
    BuildKeeper();
    auto other = MakeAs<CChat>("CChat", "Other");
    auto greet = State(other, "Greet", "TXT_GREET");
    other->m_StartingState = greet;
    Option(greet, "Bye", "TXT_BYE", nullptr);
    Log(other, "OnStart", "other");
    Load();
    auto panel = Panel();
    auto labels = OptionLabels(panel);
    ASSERT_TRUE(StartKeeper());
    Run(0.6f);
    EventLog().clear();

    // The Keeper chat is open and waiting for input when the second one starts.
    ASSERT_TRUE(Find<CChat>("Other")->Start());
    EXPECT_EQ(EventLog(),
              (ChatEvents{"OnFirstShow_Greet", "OnShow_Greet", "OnStartChat_panel", "OnStart_other"}))
        << "the replaced chat gets no end";
    EXPECT_EQ(panel->GetChat(), Find<CChat>("Other"));
    EXPECT_EQ(Input(labels), "00");
    // The panel is already visible, so the new chat comes in through the label fades, as a change
    // of state does: 0.55 s until the new texts stand, then 0.5 s until input opens.
    Run(0.55f);
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"TXT_BYE", ""}));
    Run(0.5f);
    EXPECT_EQ(Input(labels), "10");
}

TEST_F(ChatTest, AReachedStateHoldsTheConditionAfterTheChatAndAcrossASave)
{
    BuildPanel();
    BuildKeeper();
    auto asked = MakeAs<CIsChatStateReachedCondition>("CIsChatStateReachedCondition", "AskedShed");
    // Taken from the building map; saving writes the reference as an identifier, and the loaded
    // condition then points at the loaded Shed.
    asked->m_TargetState = std::static_pointer_cast<CChatState>(h->FindObjectByPath("Keeper.Shed"));
    auto notAsked = MakeAs<CIsChatStateReachedCondition>("CIsChatStateReachedCondition", "NotAskedShed");
    notAsked->m_TargetState = asked->m_TargetState;
    notAsked->SetReversed(true);
    // With no target state the condition does not hold, which the first checks below confirm.
    MakeAs<CIsChatStateReachedCondition>("CIsChatStateReachedCondition", "NoState");
    Load();
    auto labels = OptionLabels(Panel());
    auto check = [&](const char* name) { return Find<CIsChatStateReachedCondition>(name)->Check(); };
    EXPECT_FALSE(check("AskedShed"));
    EXPECT_TRUE(check("NotAskedShed"));
    EXPECT_FALSE(check("NoState"));

    ASSERT_TRUE(StartKeeper());
    Run(0.6f);
    Click(labels[0]);
    // Shed counts as reached from the click on, before the panel shows its text.
    EXPECT_TRUE(check("AskedShed"));
    EXPECT_FALSE(check("NotAskedShed"));
    // Each wait lets a whole change of state finish, because a label takes no input while it
    // fades.
    Run(1.05f);
    Click(labels[0]); // thanks, back to the question
    Run(1.05f);
    Click(labels[1]); // the matches
    Run(1.05f);
    Click(labels[0]);
    Run(1.05f);
    ASSERT_EQ(labels[0]->GetText(), "TXT_WHERE_CANDLE");
    // The chat has been through Toolbox and is back at Ask, so the condition asks whether Shed was
    // ever reached, not whether it is the current state.
    EXPECT_TRUE(check("AskedShed"));

    // "Reached" is saved with the state: a save and a load keep it.
    auto copy = SceneTest::CopyThroughBinary(loaded);
    maps.push_back(copy);
    loaded->Clear();
    // From here Find() and the checks work on the copy. They hold only if the copied conditions
    // refer to the copied states, as the first map has been cleared.
    loaded = copy;
    EXPECT_TRUE(check("AskedShed"));
    EXPECT_FALSE(check("NotAskedShed"));
    EXPECT_TRUE(Find<CChatState>("Keeper.Toolbox")->m_Reached);
    EXPECT_TRUE(SceneTest::SaveMapXml(copy).find("Reached") != std::string::npos);
}

TEST_F(ChatTest, FontUsageWalksEveryReachableStateOnce)
{
    auto panel = BuildPanel("ChatPanel", 3);
    auto labels = OptionLabels(panel);
    panel->m_HeaderLabel.Lock()->SetFontName("Header");
    // Two of the three labels share a font, so the records must list "Serif" once per text and not
    // twice.
    labels[0]->SetFontName("Serif");
    labels[1]->SetFontName("Bold");
    labels[2]->SetFontName("Serif");
    auto chat = MakeAs<CChat>("CChat", "Loop");
    // A and B have the same header text, which should give a single record.
    auto a = State(chat, "A", "TXT_SAME");
    auto b = State(chat, "B", "TXT_SAME");
    auto c = State(chat, "C", "TXT_C");
    // No option leads here, so "TXT_UNREACHED" must be absent from the result.
    State(chat, "Unreached", "TXT_UNREACHED");
    chat->m_StartingState = a;
    Option(a, "ToB", "TXT_Z", b);
    Option(b, "ToC", "TXT_Y", c);
    // Closes the circle A, B, C, A. The walk has to remember the states it has visited, or it
    // would not end.
    Option(c, "ToA", "TXT_Y", a);
    Option(c, "End", "TXT_END", nullptr);
    Load();
    auto loop = Find<CChat>("Loop");
    std::vector<FontUsageRecord> records;
    loop->CollectFontUsage(records);
    // Header texts come first, then option texts, both sorted and without duplicates. Every option
    // text is paired with every distinct option font, because filtering decides later which label
    // an option lands on: the three texts TXT_END, TXT_Y and TXT_Z with two fonts make six
    // records, and the two headers make it eight.
    EXPECT_EQ(records, (std::vector<FontUsageRecord>{{"Header", "TXT_C"},
                                                     {"Header", "TXT_SAME"},
                                                     {"Bold", "TXT_END"},
                                                     {"Serif", "TXT_END"},
                                                     {"Bold", "TXT_Y"},
                                                     {"Serif", "TXT_Y"},
                                                     {"Bold", "TXT_Z"},
                                                     {"Serif", "TXT_Z"}}));

    // Without option labels that resolve the chat reports nothing of its own.
    auto shown = Panel();
    // The header label stays, yet the chat then reports no header texts either.
    for (auto& label : OptionLabels(shown))
        loaded->DeleteObject(label);
    records.clear();
    loop->CollectFontUsage(records);
    EXPECT_TRUE(records.empty());
}

TEST_F(ChatTest, PanelsLoadedInTheEditorAndLaterPanelsBecomeTheChatPanel)
{
    BuildPanel();
    // Loaded with the editor flag set, unlike the other tests.
    Load(true);
    auto editorPanel = Panel();
    EXPECT_EQ(CChatPanel::GetInstance(), editorPanel);
    EXPECT_FALSE(editorPanel->IsVisible());
    // In the editor the labels are neither wired nor hidden.
    auto label = OptionLabels(editorPanel)[0];
    EXPECT_TRUE(label->IsVisible());
    EXPECT_FALSE(label->GetNoInput());
    // Had the labels been wired, the connection would be written into the map file when the editor
    // saves it.
    EXPECT_TRUE(SceneTest::SaveMapXml(loaded).find("OnOptionLabelClicked") == std::string::npos);

    BuildPanel("Second");
    BuildKeeper();
    Load();
    auto second = Find<CChatPanel>("Second");
    // Both panels are alive; the one loaded last is the chat panel, and the chat started below
    // goes to it.
    EXPECT_EQ(CChatPanel::GetInstance(), second);
    ASSERT_TRUE(StartKeeper());
    EXPECT_EQ(second->GetChat(), Find<CChat>("Keeper"));
    EXPECT_FALSE(editorPanel->IsVisible());
    // The panel goes, and with it the chat panel.
    second.reset();
    maps.back()->Clear();
    // The earlier editor panel still exists but does not take the place back.
    EXPECT_EQ(CChatPanel::GetInstance(), nullptr);
}

// The keeper's chat and its panel, the chat action and the condition, as a map file holds them.
TEST_F(ChatTest, AChatMapLoadsFromXmlAndBinaryAndSavesBackUnchanged)
{
    BuildPanel();
    BuildKeeper();
    // Filed under the action's conditions by its prefix. Reversed, it lets the action fire as long
    // as Shed has not been reached.
    auto reached = MakeAs<CIsChatStateReachedCondition>("CIsChatStateReachedCondition", "Conditions_asked",
                                                        h->FindObjectByPath("Keeper.Talk"));
    reached->m_TargetState = std::static_pointer_cast<CChatState>(h->FindObjectByPath("Keeper.Shed"));
    reached->SetReversed(true);
    auto option = std::static_pointer_cast<CChatOption>(h->FindObjectByPath("Keeper.Ask.Matches"));
    option->SetObjectWord(option->GetObjectWord() | CChatOption::kAllConditions);
    // Ask's second option now has the "all" bit and one passing condition, so it is still offered
    // when the map is played at the end.
    Condition(option, "open", true);

    // Loaded for play, the panel wires its labels and hides itself; that map saved and loaded again saves
    // the same text and the same bytes.
    Load();
    // Taken from the map loaded for play, not from the built one, so the text already holds the
    // label connections that the panel adds on loading.
    const std::string text = SceneTest::SaveMapXml(loaded);
    for (const char* name : {"CChatPanel", "Header Label", "Option Labels", "CChat", "Starting State",
                             "CChatState", "Header Text", "Options", "CChatOption", "Next State",
                             "All conditions must be true", "CInvokeChatAction", "Target Chat",
                             "CIsChatStateReachedCondition", "Target State", "OnOptionLabelClicked"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // The identifiers are kept when the original is gone before the load.
    loaded->Clear();
    auto fromXml = SceneTest::LoadMapXml(text);
    maps.push_back(fromXml);
    EXPECT_EQ(SceneTest::SaveMapXml(fromXml), text);

    std::vector<unsigned char> bytes;
    fromXml->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    // Cleared for the same reason as above: an identifier still in use would be replaced on
    // loading, and the text could not match.
    fromXml->Clear();
    auto fromBinary = CHierarchy::Create(false);
    maps.push_back(fromBinary);
    fromBinary->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "chat.zullbin"), true);
    // Compares the binary route with the first XML text, so a field that only the binary form
    // loses is found here.
    EXPECT_EQ(SceneTest::SaveMapXml(fromBinary), text);
    std::vector<unsigned char> again;
    fromBinary->SaveBinary(std::make_shared<CMemoryStreamWriter>(again));
    EXPECT_EQ(again, bytes);

    // Loaded once more while that map still lives, every object takes a fresh identifier; the labels'
    // saved connections follow the panel, and a click still chooses its option once.
    loaded = SceneTest::CopyThroughBinary(fromBinary);
    maps.push_back(loaded);
    fromBinary->Clear();
    auto panel = Panel();
    ASSERT_EQ(CChatPanel::GetInstance(), panel);
    auto talk = Find<CInvokeChatAction>("Keeper.Talk");
    // The identifiers are new in this copy, so the action's reference must have been carried over
    // to the new chat.
    EXPECT_EQ(talk->m_TargetChat.Lock(), Find<CChat>("Keeper"));
    ASSERT_TRUE(talk->Fire()) << "the reversed condition holds before the shed is asked about";
    Run(0.6f);
    auto labels = OptionLabels(panel);
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"TXT_WHERE_CANDLE", "TXT_WHERE_MATCHES"}));
    EventLog().clear();
    Click(labels[0]);
    // One pair of events for one click: the saved connection and the wiring done on loading must
    // not add up to two calls. A doubled call would choose an option twice.
    EXPECT_EQ(EventLog(), (ChatEvents{"OnFirstShow_Shed", "OnShow_Shed"}));
    Run(1.05f);
    EXPECT_EQ(labels[0]->GetText(), "TXT_THANKS");
}

// A chat as a map file holds it, written by hand: the panel with its labels, the chat, its states and
// options with their references, and a trigger that starts the chat through the action.
TEST_F(ChatTest, AHandWrittenChatMapPlays)
{
    using TovikTest::Guid;
    using TovikTest::Object;
    using TovikTest::Property;
    // Builds one label; n is the second number of its identifier, by which the panel's references
    // below name it.
    const auto label = [](const std::string& name, int n, const std::string& position) {
        return Object(name, "CLabel", Guid(60, n),
                      Property("Position", position) + Property("Width", "400") + Property("Height", "30") +
                          Property("Font Name", "Button"));
    };
    // A list of references is written as identifiers joined by "|", and their order is the order
    // in which the labels are filled.
    const std::string panel =
        Object("ChatPanel", "CChatPanel", Guid(60, 2),
               Property("Position", "312:500") + Property("Width", "400") + Property("Height", "160") +
                   Property("Header Label", Guid(60, 3)) +
                   Property("Option Labels", Guid(60, 4) + "|" + Guid(60, 5)),
               label("Header", 3, "0:10") + label("Option0", 4, "0:60") + label("Option1", 5, "0:100"));
    // The last argument is the number of the state the option leads to, so 14 is Shed and 15 is
    // Toolbox.
    const auto option = [](const std::string& name, int n, const std::string& text, int next) {
        return Object(name, "CChatOption", Guid(60, n),
                      Property("Text", text) + Property("Next State", Guid(60, next)));
    };
    // The two "Thanks" options are written without a "Next State", so in this map they end the
    // chat, where the built one returns to Ask.
    const std::string chat = Object(
        "KeeperChat", "CChat", Guid(60, 10), Property("Starting State", Guid(60, 11)),
        Object("Ask", "CChatState", Guid(60, 11),
               Property("Header Text", "KEEPER_ASK") + Property("Options", Guid(60, 12) + "|" + Guid(60, 13)),
               option("Candle", 12, "KEEPER_WHERE_CANDLE", 14) +
                   option("Matches", 13, "KEEPER_WHERE_MATCHES", 15)) +
            Object("Shed", "CChatState", Guid(60, 14),
                   Property("Header Text", "KEEPER_IN_THE_SHED") + Property("Options", Guid(60, 16)),
                   Object("Thanks", "CChatOption", Guid(60, 16), Property("Text", "KEEPER_THANKS"))) +
            Object("Toolbox", "CChatState", Guid(60, 15),
                   Property("Header Text", "KEEPER_IN_THE_TOOLBOX") + Property("Options", Guid(60, 17)),
                   Object("Thanks", "CChatOption", Guid(60, 17), Property("Text", "KEEPER_THANKS"))));
    // The child's name starts with "OnClick", so a click on the widget runs the action and needs
    // no further connection.
    const std::string keeper = Object(
        "Keeper", "CWidget", Guid(60, 20), Property("Width", "64") + Property("Height", "96"),
        Object("OnClick_talk", "CInvokeChatAction", Guid(60, 21), Property("Target Chat", Guid(60, 10))));
    loaded = SceneTest::LoadMapXml(
        TovikTest::Map(Object("Garden", "CHierarchyRoot", Guid(60, 1), "", panel + chat + keeper)));
    ASSERT_TRUE(loaded);
    // This map did not come through Load(), so it is added by hand for TearDown to shut it down.
    maps.push_back(loaded);
    auto chatPanel = Panel();
    ASSERT_EQ(CChatPanel::GetInstance(), chatPanel);
    auto labels = OptionLabels(chatPanel);
    ASSERT_TRUE(labels[0] && labels[1]);
    EXPECT_EQ(labels[1]->GetFontName(), "Button");

    // A click on the keeper asks him.
    Click(Find<CWidget>("Keeper"));
    Run(0.6f);
    EXPECT_EQ(chatPanel->m_HeaderLabel.Lock()->GetText(), "KEEPER_ASK");
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"KEEPER_WHERE_CANDLE", "KEEPER_WHERE_MATCHES"}));
    // The second label holds "Matches", which leads to Toolbox.
    Click(labels[1]);
    Run(1.05f);
    EXPECT_EQ(chatPanel->m_HeaderLabel.Lock()->GetText(), "KEEPER_IN_THE_TOOLBOX");
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"KEEPER_THANKS", ""}));
    Click(labels[0]);
    // Ending the chat takes one fade, not two: the panel fades out as a whole.
    Run(0.55f);
    EXPECT_FALSE(chatPanel->IsVisible());
    EXPECT_TRUE(Find<CChatState>("KeeperChat.Toolbox")->m_Reached);
    // Shed was offered as an answer but not chosen; being offered does not count as reached.
    EXPECT_FALSE(Find<CChatState>("KeeperChat.Shed")->m_Reached);
}

} // namespace
