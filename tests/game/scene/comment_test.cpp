// Comments: the first-match rule of the comment list, exact types, presets and their colour rule, the
// background's height, the label picked up as a child, showing, hiding and leaving, the display time,
// the list's dead entries and registration from another thread, and the comment actions.
#include "game/game_fixture.h"

#include "game/scene/comment.h"
#include "game/scene/comment_actions.h"
#include "game/scene/scene_comments.h"
#include "game/scene/subtitle.h"
#include "logic/cutscene_invoker.h"
#include "logic/logic_game.h"
#include "platform/thread.h"
#include "reflection/trigger.h"
#include "scenario/hierarchy_switcher.h"
#include "widgets/label_variants.h"

#include <thread>

using namespace Tovik;

namespace {

// MakeComment ends with PostLoad, after which the static searches of CComment find the comment.
// Tests therefore show a comment either through those searches or directly through the pointer
// they get back, and read the outcome from the label that LabelOf returns.
class CommentTest : public GameTest::GameFixture {
protected:
    // A comment with a label child (picked up by itself) and a background, loaded.
    std::shared_ptr<CComment> MakeComment(const std::string& name, const std::string& type = "Minor")
    {
        auto comment = MakeAs<CComment>("CComment", name);
        comment->m_CommentType = type;
        // The label is only made as a child and not assigned to the comment. m_CommentTextLabel,
        // which LabelOf reads, is filled in by the comment itself.
        auto label = MakeAs<CLabel>("CLabel", name + "Label", comment);
        // A colour of its own lets the preset test tell the captured label style from a preset's;
        // that test repeats these four numbers, so change both together.
        label->SetColor(color{0.2f, 0.3f, 0.4f, 1.0f});
        label->SetHeight(30.0f);
        comment->PostLoad();
        return comment;
    }
    std::shared_ptr<CLabel> LabelOf(const std::shared_ptr<CComment>& comment)
    {
        // Lock gives an empty pointer when the comment has no label, so a caller that has removed
        // the label must check the result before using it.
        return comment->m_CommentTextLabel.Lock();
    }
    std::shared_ptr<CProject_CommentPresets> MakePresets()
    {
        auto presets = MakeAs<CProject_CommentPresets>("CProject_CommentPresets", "Presets Node");
        // AddPreset looks this folder up by its name, so it has to exist before the first preset
        // is added.
        Make("CHierarchyObject", "Presets", presets);
        return presets;
    }
    std::shared_ptr<CCommentPreset> AddPreset(const std::shared_ptr<CProject_CommentPresets>& presets,
                                              const std::string& name, const std::string& font,
                                              const color& c)
    {
        // Presets land in the folder in the order of the calls, and that order decides which of
        // two presets with the same name is used.
        auto preset = MakeAs<CCommentPreset>("CCommentPreset", name, presets->FindChild("Presets"));
        preset->m_PresetName = name;
        preset->m_FontName = font;
        preset->m_FontColor = c;
        return preset;
    }
};

TEST_F(CommentTest, TheFirstLoadedCommentOfTheExactTypeTakesTheText)
{
    auto first = MakeComment("First");
    auto second = MakeComment("Second");
    auto major = MakeComment("Major", "Major");

    // Both First and Second are of type Minor; the one loaded earlier takes the text and the other
    // stays hidden.
    EXPECT_TRUE(CComment::ShowMinorComment("TXT_HELLO", 3.0f));
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown());
    EXPECT_EQ(LabelOf(first)->GetText(), "TXT_HELLO");

    // The type is compared exactly: "minor" and "Minor " find nothing although two Minor comments
    // are loaded.
    struct {
        const char* type;
        bool found;
    } cases[] = {{"Minor", true}, {"minor", false}, {"Minor ", false}, {"Major", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CComment::ShowCommentOfType(c.type, "Default", "TXT_X", 1.0f), c.found);
    }
    EXPECT_TRUE(major->IsShown());

    // Once the first is gone, the second is the first live one.
    h->DeleteObject(first);
    // The test's own pointer has to go too, since the comment would otherwise live on after its
    // deletion from the hierarchy.
    first.reset();
    EXPECT_TRUE(CComment::ShowMinorComment("TXT_AGAIN", 2.0f));
    EXPECT_EQ(LabelOf(second)->GetText(), "TXT_AGAIN");
}

TEST_F(CommentTest, TheSceneElementsRemarksReachTheCommentList)
{
    // The registration installs the comment list as what the scene elements show their remarks through.
    auto comment = MakeComment("C");
    EXPECT_TRUE(ShowSceneCommentOfType("Minor", "Default", "TXT_TREE", 2.0f));
    EXPECT_TRUE(comment->IsShown());
    EXPECT_EQ(LabelOf(comment)->GetText(), "TXT_TREE");
    // No Major comment was made, so the search fails, and its false comes back through the scene
    // interface.
    EXPECT_FALSE(ShowSceneCommentOfType("Major", "Default", "TXT_TREE", 2.0f));
    HideAllSceneComments();
    EXPECT_FALSE(comment->IsShown());
}

TEST_F(CommentTest, AnEmptyMinorTextSucceedsAndChangesNothing)
{
    auto comment = MakeComment("C");
    // A true answer does not prove that something is shown: with an empty text the call succeeds
    // and the comment stays hidden.
    EXPECT_TRUE(CComment::ShowMinorComment("", 5.0f));
    EXPECT_FALSE(comment->IsShown());
    // The comment itself stays alive here. The next search fails because it looks in the list, not
    // in the hierarchy.
    ClearCommentList();
    EXPECT_FALSE(CComment::ShowMinorComment("TXT", 5.0f));
}

TEST_F(CommentTest, PresetsReplaceFontAndOnlyANonZeroColour)
{
    auto presets = MakePresets();
    // ShowText is given a preset name but no table, so the table must be reachable through
    // GetInstance before a comment is shown.
    ASSERT_EQ(CProject_CommentPresets::GetInstance(), presets);
    AddPreset(presets, "Default", "", color{0, 0, 0, 0});
    // Alpha alone makes a colour count as non-zero: red, green and blue are 0 here, yet the 0.5 is
    // enough for the preset's colour to replace the label's.
    AddPreset(presets, "Loud", "BigFont", color{0, 0, 0, 0.5f});
    AddPreset(presets, "Loud", "Shadowed", color{1, 0, 0, 1}); // a second of the same name never wins
    auto comment = MakeComment("C");
    auto label = LabelOf(comment);
    const std::string ownFont = label->GetFontName();

    // The first call stores the label's own colour before it applies the preset. Afterwards the
    // label has Loud's colour while m_DefaultFontColor still holds 0.2, 0.3, 0.4, and m_FirstLoad
    // has turned false.
    comment->ShowText("TXT_A", "Loud");
    EXPECT_EQ(label->GetFontName(), "BigFont");
    EXPECT_EQ(label->GetColor(), (color{0, 0, 0, 0.5f}));
    EXPECT_EQ(comment->m_DefaultFontColor, (color{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_FALSE(comment->m_FirstLoad);

    // Each row starts from the look the previous one left. The first follows Loud, so it passes
    // only if the stored font and colour are put back; an unknown preset name must do the same.
    struct {
        const char* preset;
        const char* font;
        color colour;
    } cases[] = {{"Default", ownFont.c_str(), {0.2f, 0.3f, 0.4f, 1.0f}},
                 {"Missing", ownFont.c_str(), {0.2f, 0.3f, 0.4f, 1.0f}},
                 {"Loud", "BigFont", {0, 0, 0, 0.5f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        comment->ShowText("TXT_B", c.preset);
        EXPECT_EQ(label->GetFontName(), c.font);
        EXPECT_EQ(label->GetColor(), c.colour);
        std::string font;
        // The lookup succeeds for the missing preset as well, and must name the font that ShowText
        // has just put on the label.
        EXPECT_TRUE(CComment::FindCommentFontName("Minor", c.preset, font));
        EXPECT_EQ(font, c.preset == std::string("Loud") ? "BigFont" : label->GetFontName());
    }

    // Detaching the table drops it; the comment keeps its own style.
    h->DeleteObject(presets);
    presets.reset();
    EXPECT_EQ(CProject_CommentPresets::GetInstance(), nullptr);
    comment->ShowText("TXT_C", "Loud");
    EXPECT_EQ(label->GetFontName(), ownFont);
}

TEST_F(CommentTest, TheBackgroundTakesTheLabelHeightPlusTheCapturedDifference)
{
    auto comment = MakeComment("C");
    auto background = MakeAs<CPanel>("CPanel", "Back", comment);
    background->SetHeight(50.0f);
    // Unlike the label, the background is linked by hand in this test.
    comment->m_CommentBackground = background;
    comment->ShowText("TXT", "Default");
    // The label's height is read back instead of written as 30, so the check holds even if the
    // text changes it. With 30 the stored difference would be 50 - 30 = 20.
    EXPECT_FLOAT_EQ(comment->m_BackgroundSizeAdd, 50.0f - LabelOf(comment)->GetHeight());
    background->SetHeight(500.0f);
    LabelOf(comment)->SetHeight(40.0f);
    comment->m_CommentBackground = background;
    comment->ShowText("TXT", "Default");
    EXPECT_FLOAT_EQ(background->GetHeight(), LabelOf(comment)->GetHeight() + comment->m_BackgroundSizeAdd);
}

TEST_F(CommentTest, TheFirstLabelChildIsTheTextLabelUntilItGoes)
{
    auto comment = MakeComment("C");
    auto first = LabelOf(comment);
    ASSERT_NE(first, nullptr);
    auto second = MakeAs<CLabel>("CLabel", "Second", comment);
    EXPECT_EQ(LabelOf(comment), first);
    // The cast turns the signed index into the unsigned one that RemoveChildAt takes. A negative
    // index would wrap to a huge number, so the label must still be a child at this point.
    comment->RemoveChildAt(unsigned(comment->GetChildIndex(first)));
    // The second label is still a child but does not move up: the link stays empty.
    EXPECT_EQ(LabelOf(comment), nullptr);
    // Without a label the text step does nothing, but showing still shows.
    comment->ShowText("TXT", "Default");
    comment->ShowFor(1.0f);
    EXPECT_TRUE(comment->IsShown());
}

TEST_F(CommentTest, ShowingTimeOutFinishedFlightAndLeave)
{
    auto comment = MakeComment("C");
    comment->ShowFor(2.0f);
    EXPECT_TRUE(comment->IsShown());
    EXPECT_TRUE(comment->IsVisible());
    // Starts at 0 so that the 2 seconds checked below can only have come from IsInFlight, which
    // writes the time left here.
    float remaining = 0.0f;
    EXPECT_TRUE(comment->IsInFlight(remaining));
    EXPECT_FLOAT_EQ(remaining, 2.0f);

    // 1.5 of the 2 seconds pass and the comment stays. The next 0.6 bring the sum to 2.1, which
    // ends the display, and the remaining time reads 0 rather than -0.1.
    comment->Update(1.5f);
    EXPECT_TRUE(comment->IsShown());
    comment->Update(0.6f);
    EXPECT_FALSE(comment->IsShown()); // time out: fades out
    EXPECT_FLOAT_EQ(comment->GetRemainingTime(), 0.0f);

    comment->ShowFor(5.0f);
    comment->FinishFlight();
    EXPECT_FALSE(comment->IsShown());
    EXPECT_FALSE(comment->IsVisible()); // hidden at once, no fade

    comment->ShowFor(5.0f);
    comment->Leave();
    EXPECT_FALSE(comment->IsShown());
    EXPECT_FLOAT_EQ(comment->GetColor().a, 0.0f);
    // Leave has taken the alpha to 0, so ShowFor must set it back to 1, or the comment would count
    // as shown and still be invisible.
    comment->ShowFor(1.0f);
    EXPECT_TRUE(comment->IsShown());
    EXPECT_FLOAT_EQ(comment->GetColor().a, 1.0f);
}

TEST_F(CommentTest, TheDisplayTimeDoesNotRunInTheEditor)
{
    // The argument true makes this an editor hierarchy. It is separate from the fixture's own, so
    // the test creates the comment in it directly and shuts it down itself.
    auto editor = CHierarchy::Create(true);
    auto comment = std::static_pointer_cast<CComment>(
        editor->CreateObjectByClassName("C", "CComment", editor->GetRoot()));
    comment->ShowFor(1.0f);
    // Five seconds are far beyond the one second asked for; in a running game this step would hide
    // the comment.
    comment->Update(5.0f);
    EXPECT_TRUE(comment->IsShown());
    editor->Shutdown();
}

TEST_F(CommentTest, HideAllCommentsAndTheSwitcherHookHideEveryShownComment)
{
    auto a = MakeComment("A");
    // The second comment has another type, which shows that hiding does not depend on the type.
    auto b = MakeComment("B", "Other");
    a->ShowFor(3.0f);
    b->ShowFor(3.0f);
    ASSERT_TRUE(SwitcherScene());
    SwitcherScene()->HideAllComments();
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
}

TEST_F(CommentTest, TheListDropsDeadEntriesAndKeepsLoadOrder)
{
    auto a = MakeComment("A");
    {
        // The inner scope ends the last pointer the test holds to this comment, leaving a dead
        // entry in the list.
        auto gone = MakeComment("Gone");
        h->DeleteObject(gone);
    }
    auto b = MakeComment("B");
    a->PostLoad(); // a second load keeps its place
    // The three entries are A, the dead one and B. Loading A again has added nothing, and the dead
    // entry is still counted.
    EXPECT_EQ(GetCommentListSize(), 3u);
    // Collecting the live comments also removes the dead entries, which is why the size falls from
    // 3 to 2 afterwards.
    auto live = GetLiveComments();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0], a);
    EXPECT_EQ(live[1], b);
    EXPECT_EQ(GetCommentListSize(), 2u);
}

TEST_F(CommentTest, CommentsRegisteringOnAnotherThreadReachTheListSafely)
{
    // The vector keeps the comments alive until they are counted. It is filled before the thread
    // starts, so no element moves while the loader walks it.
    std::vector<std::shared_ptr<CComment>> made;
    for (int i = 0; i < 200; ++i)
        made.push_back(std::make_shared<CComment>());
    std::thread loader([&] {
        for (auto& comment : made)
            RegisterComment(comment);
    });
    // The main thread walks the list meanwhile, as every click does.
    for (int i = 0; i < 200; ++i)
        CComment::HideAllComments();
    // The loader must finish before the count, and a std::thread destroyed while still joinable
    // would end the program.
    loader.join();
    // An exact 200 means that no registration was lost during the walks, and also that the list
    // was empty when the test began.
    EXPECT_EQ(GetLiveComments().size(), 200u);
}

TEST_F(CommentTest, TheCommentActionChoosesItsTextAndTypeAndReportsAMissingComment)
{
    auto comment = MakeComment("C");
    auto action = MakeAs<CInvokeCommentAction>("CInvokeCommentAction", "Say");
    action->m_Comment = "TXT_PLAIN";
    action->m_ExpertComment = "TXT_EXPERT";
    action->m_Type = "DEFAULT";
    action->m_FadeOutDelay = 4.0f;
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(action->m_Type, "Minor");                  // rewritten and saved so
    EXPECT_EQ(LabelOf(comment)->GetText(), "TXT_PLAIN"); // no profile: the plain text
    // m_FadeOutDelay is passed on as the comment's display time.
    EXPECT_FLOAT_EQ(comment->GetRemainingTime(), 4.0f);

    action->m_Type = "Default"; // only "DEFAULT" is rewritten
    // The type now stays as written, and no comment of type "Default" exists, so the action
    // reports failure.
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(action->m_Type, "Default");

    auto subtitle = MakeAs<CInvokeSubtitleCommentAction>("CInvokeSubtitleCommentAction", "Sub");
    subtitle->m_Comment = "TXT_SUB";
    subtitle->m_IgnoredLanguages = {"de", "fr"};
    EXPECT_TRUE(subtitle->Execute()); // no engine: the language is empty
    subtitle->m_IgnoredLanguages.push_back("");
    EXPECT_FALSE(subtitle->Execute());
}

TEST_F(CommentTest, TheMinorCommentActionsFontReportNamesThePresetOrTheBlackBarFont)
{
    auto action = MakeAs<CInvokeCommentAction>("CInvokeCommentAction", "Say");
    // Without a preset table the content number picks the font: 0, 1 and 2 each add a suffix,
    // while 7 gives the bare name.
    struct {
        int content;
        const char* font;
    } cases[] = {{0, "BlackBar_SE"}, {1, "BlackBar_CE"}, {2, "BlackBar_Extras"}, {7, "BlackBar"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        std::vector<std::string> fonts;
        std::string extra;
        EXPECT_TRUE(action->CollectFontNames("Comment", c.content, fonts, extra));
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_EQ(fonts[0], c.font);
    }
    auto presets = MakePresets();
    // Once a Default preset exists its font wins: content 0 would otherwise have given
    // BlackBar_SE.
    AddPreset(presets, "Default", "CommentFont", color{});
    std::vector<std::string> fonts;
    std::string extra;
    EXPECT_TRUE(action->CollectFontNames("Expert Comment", 0, fonts, extra));
    EXPECT_EQ(fonts, std::vector<std::string>{"CommentFont"});
}

TEST_F(CommentTest, TheMajorCommentActionStylesACommentLabelAndTypesTheText)
{
    auto label = MakeAs<CCommentLabel>("CCommentLabel", "Major Label");
    label->m_DefaultFont = "OwnFont";
    label->m_DefaultColor = color{0.5f, 0.5f, 0.5f, 1.0f};
    auto action = MakeAs<CInvokeMajorCommentAction>("CInvokeMajorCommentAction", "Major");
    // No label is linked yet, so the action fails instead of running without one.
    EXPECT_FALSE(action->Execute());
    action->m_Label = label;
    action->m_Comment = "TXT_MAJOR";
    // With "None" the label is styled from its own m_DefaultFont and m_DefaultColor, which were
    // set above for this check.
    action->m_MajorCommentType = "None";
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(label->GetFontName(), "OwnFont");
    EXPECT_EQ(label->GetColor(), (color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_TRUE(label->IsVisible());
}

TEST_F(CommentTest, SpeechSwitchesAreInstalledForTheCutsceneAndTheProfile)
{
    ASSERT_TRUE(LogicHud());
    LogicHud()->SetSpeechAllowed(false);
    EXPECT_FALSE(IsSpeechAllowed());
    // The switch ends on allowed, so the speech requests below are not refused because of it.
    LogicHud()->SetSpeechAllowed(true);
    EXPECT_TRUE(IsSpeechAllowed());
    // Without a sound manager nothing speaks, but the last key follows the request.
    PlayCommentSpeech("TXT_ONE");
    EXPECT_EQ(GetCurrentSpeech(), nullptr);
    EXPECT_EQ(GetLastSpeechKey(), "TXT_ONE");
    // With voiceovers off a request stops before its key is stored, so TXT_ONE remains the last
    // key.
    SetVoiceoversEnabled(false);
    PlayCommentSpeech("TXT_TWO");
    EXPECT_EQ(GetLastSpeechKey(), "TXT_ONE");
}

} // namespace
