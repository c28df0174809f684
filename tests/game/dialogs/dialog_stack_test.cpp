// The dialog stack across frames of the running game: a dialog shown into a covered map moves under its
// 2D scene and fades in, answers the keys, closes with the dialogs above it (a hide of one not open closes
// nothing), goes home after its fade-out,
// is passed over while it still fades in, and comes back when shown again in its own map; the message
// boxes' buttons and the dialog actions, through the real input routing.
#include "game/dialogs/dialog.h"
#include "game/dialogs/dialog_actions.h"
#include "game/dialogs/dialog_fixture.h"
#include "game/dialogs/message_dialogs.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

using namespace Tovik;
using namespace DialogTest;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace StackCases {

constexpr int kMap = 8700;

std::string G(int n)
{
    return Guid(0, n, kMap);
}

std::string Button(const std::string& name, int n, const std::string& x, const std::string& y)
{
    return Object(name, "CButton", G(n), Box(x, y));
}

// The dialogs: an info box with its OK button, a question with OK and Cancel, a plain dialog with an exit
// widget, and a full-screen dialog; each hidden at home.
std::string Dialogs()
{
    const std::string hidden = Property("Visible", "0") + Box("300", "200", "300");
    return Object("Info", "CInfoDialog", G(1), hidden + Property("OK Widget", G(2)),
                  Button("InfoOK", 2, "20", "20")) +
           Object("Question", "CQuestionDialog", G(3),
                  hidden + Property("OK Widget", G(4)) + Property("Cancel Widget", G(5)),
                  Button("QuestionOK", 4, "20", "20") + Button("QuestionCancel", 5, "120", "20")) +
           Object("Plain", "CDialog", G(6), hidden + Property("Exit Widget", G(7)),
                  Button("PlainExit", 7, "200", "200")) +
           Object("Full", "CDialog", G(8), hidden + Property("Treat as FullScreen Dialog", "1")) +
           Object("Back", "CQuestionBackToMenuDialog", G(9), hidden);
}

class DialogStackTest : public DialogEngineTest {
protected:
    void SetUp() override
    {
        DialogEngineTest::SetUp();
        const std::string local =
            Object("Local", "CDialog", G(20), Property("Visible", "0") + Box("10", "10"));
        const std::string actions =
            Object("Actions", "CHierarchyObject", G(30), "",
                   Object("ShowInfo", "CShowDialogAction", G(31), Property("Dialog", G(1))) +
                       Object("ShowNothing", "CShowDialogAction", G(32), Property("Dialog", G(99))) +
                       Object("CancelInfo", "CHideDialogAction", G(33),
                              Property("Dialog", G(1)) + Property("Is Cancel", "1")) +
                       Object("AcceptLocal", "CHideDialogAction", G(34), Property("Dialog", G(20))));
        StartGame(Dialogs(), local + actions);
    }
    std::shared_ptr<CDialog> Dialog(const std::string& name) { return InDialogs<CDialog>(name); }
    float Alpha(const std::shared_ptr<CDialog>& d) { return d->GetColor().a; }
};

TEST_F(DialogStackTest, AShownDialogMovesOverTheCoveredMapFadesInAndGoesHomeWhenItsFadeOutEnds)
{
    auto info = Dialog("Info");
    ASSERT_TRUE(info);
    Watch(info);
    const vec2 home = info->GetPosition();
    info->Show(Menu(), CDialog::kFade);
    // Under the menu's 2D scene, on its stack, on the dialog layer, fading in from nothing.
    EXPECT_EQ(info->GetOwner(), Menu());
    EXPECT_EQ(info->GetParentObject(), Menu()->FindObjectByPath("Scene"));
    EXPECT_EQ(info->GetHomeHierarchy(), DialogsMap());
    EXPECT_EQ(Menu()->GetTopDialog(), info);
    EXPECT_EQ(info->GetRenderLayer(), CDialog::kDialogLayer);
    EXPECT_TRUE(info->IsFading());
    EXPECT_LT(Alpha(info), 0.5f);
    Frames(12);
    EXPECT_FALSE(info->IsFading());
    EXPECT_FLOAT_EQ(Alpha(info), 1.0f);
    EXPECT_TRUE(info->IsShown());

    info->Hide(false, CDialog::kFade);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Info:accept", "Info:dialoghide"}));
    // It leaves the stack only once its fade-out has run.
    Frames(3);
    EXPECT_TRUE(Menu()->HasDialog(info));
    Frames(10);
    EXPECT_FALSE(Menu()->HasDialog(info));
    EXPECT_EQ(info->GetOwner(), DialogsMap());
    EXPECT_EQ(info->GetParentObject(), DialogsMap()->GetRoot());
    EXPECT_FALSE(info->GetHomeHierarchy());
    EXPECT_EQ(info->GetPosition(), home);
    EXPECT_EQ(Log().back(), "Info:home");
    EXPECT_FALSE(Menu()->GetTopDialog());
}

TEST_F(DialogStackTest, ReturnAcceptsOnlyTheBoxesAndEscapeCancelsEveryDialog)
{
    struct Case {
        const char* dialog;
        int key;
        const char* expected; // empty: it stays open
    };
    const Case cases[] = {
        {"Info", kEnter, "Info:accept"},  {"Question", kEnter, "Question:accept"}, {"Plain", kEnter, ""},
        {"Info", kEscape, "Info:cancel"}, {"Plain", kEscape, "Plain:cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " key " + std::to_string(c.key));
        Log().clear();
        auto dialog = Dialog(c.dialog);
        ASSERT_TRUE(dialog);
        Watch(dialog);
        dialog->Show(Menu(), CDialog::kFade);
        // A fading top dialog takes no key.
        Press(c.key);
        EXPECT_TRUE(Log().empty());
        Frames(12);
        Press(c.key);
        if (c.expected[0] == '\0') {
            EXPECT_TRUE(Log().empty());
            EXPECT_EQ(Menu()->GetTopDialog(), dialog);
            dialog->Hide(true, 0.0f);
        } else {
            ASSERT_FALSE(Log().empty());
            EXPECT_EQ(Log().front(), c.expected);
        }
        Frames(12);
        EXPECT_FALSE(Menu()->GetTopDialog());
        dialog->DisconnectTrigger("OnAccept", log, "Accepted");
        dialog->DisconnectTrigger("OnCancel", log, "Cancelled");
        dialog->DisconnectTrigger("OnDialogHide", log, "DialogHidden");
        dialog->DisconnectTrigger("OnHide", log, "WentHome");
    }
}

TEST_F(DialogStackTest, HidingADialogClosesTheDialogsAboveItAtOnceTopDown)
{
    auto plain = Dialog("Plain"), question = Dialog("Question"), info = Dialog("Info");
    for (const auto& d : {plain, question, info}) {
        Watch(d);
        d->Show(Menu(), 0.0f);
    }
    Frames(1);
    ASSERT_EQ(Menu()->GetDialogCount(), 3u);
    EXPECT_EQ(Menu()->GetTopDialog(), info);
    plain->Hide(true, CDialog::kFade);
    // Each fades out at once (and so goes home) before it hears its answer; once an entry above was
    // closed, the target itself vanishes at once too.
    const std::vector<std::string> closed = {"Info:home",       "Info:cancel", "Question:home",
                                             "Question:cancel", "Plain:home",  "Plain:cancel",
                                             "Plain:dialoghide"};
    EXPECT_EQ(Log(), closed);
    EXPECT_EQ(Menu()->GetDialogCount(), 0u);
    for (const auto& d : {plain, question, info})
        EXPECT_EQ(d->GetOwner(), DialogsMap());

    // Alone on the stack, the target fades out over its time.
    Log().clear();
    plain->Show(Menu(), 0.0f);
    plain->Hide(true, CDialog::kFade);
    EXPECT_TRUE(plain->IsFading());
    EXPECT_EQ(Menu()->GetDialogCount(), 1u);
    Frames(12);
    EXPECT_EQ(Menu()->GetDialogCount(), 0u);
    EXPECT_EQ(Log().back(), "Plain:home");
}

TEST_F(DialogStackTest, HideDuringTheFadeInIsPassedOverAndReportsNoHide)
{
    auto info = Dialog("Info");
    Watch(info);
    info->Show(Menu(), CDialog::kFade);
    info->Hide(false, CDialog::kFade);
    // The dialog stays open and nobody is told that it closed.
    EXPECT_TRUE(Log().empty());
    Frames(12);
    EXPECT_TRUE(info->IsShown());
    EXPECT_FLOAT_EQ(Alpha(info), 1.0f);
    info->Hide(false, CDialog::kFade);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Info:accept", "Info:dialoghide"}));
    Frames(12);
    EXPECT_FALSE(Menu()->HasDialog(info));
}

TEST_F(DialogStackTest, ShowingAgainChangesNothingAwayFromHomeAndBringsBackADialogFadingOutAtHome)
{
    auto info = Dialog("Info");
    info->Show(Menu(), 0.0f);
    Frames(1);
    info->Show(Menu(), CDialog::kFade);
    EXPECT_FLOAT_EQ(Alpha(info), 1.0f);
    EXPECT_EQ(Menu()->GetDialogCount(), 1u);
    info->Hide(false, 0.0f);
    EXPECT_EQ(Menu()->GetDialogCount(), 0u);

    // A dialog of the menu map itself is not moved and has no home map.
    auto local = InMenu<CDialog>("Scene.Local");
    ASSERT_TRUE(local);
    Watch(local);
    local->Show(Menu(), 0.0f);
    EXPECT_FALSE(local->GetHomeHierarchy());
    EXPECT_EQ(local->GetParentObject(), Menu()->FindObjectByPath("Scene"));
    local->Hide(false, CDialog::kFade);
    Frames(3);
    ASSERT_TRUE(local->IsFading());
    // Shown again while its fade-out runs and it still stands on the stack: it fades back in and stays.
    local->Show(Menu(), CDialog::kFade);
    Frames(12);
    EXPECT_TRUE(Menu()->HasDialog(local));
    EXPECT_TRUE(local->IsVisibleInTree());
    EXPECT_FLOAT_EQ(Alpha(local), 1.0f);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "Local:home"), 0);
    Press(kEscape);
    Frames(12);
    EXPECT_FALSE(Menu()->HasDialog(local));
    EXPECT_EQ(Log().back(), "Local:home");
}

TEST_F(DialogStackTest, TheBoxesButtonsAndTheExitWidgetCloseThroughRealClicks)
{
    struct Case {
        const char* dialog;
        const char* button;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Info", "InfoOK", {"Info:accept", "Info:dialoghide"}},
        {"Question", "QuestionOK", {"Question:accept", "Question:dialoghide"}},
        {"Question", "QuestionCancel", {"Question:cancel", "Question:dialoghide"}},
        {"Plain", "PlainExit", {"Plain:cancel", "Plain:dialoghide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Log().clear();
        auto dialog = Dialog(c.dialog);
        dialog->Show(Menu(), 0.0f);
        Watch(dialog);
        Frames(2);
        Click(dialog->FindChild(c.button));
        EXPECT_EQ(Log(), c.expected);
        Frames(12);
        EXPECT_FALSE(Menu()->GetTopDialog());
        dialog->DisconnectTrigger("OnAccept", log, "Accepted");
        dialog->DisconnectTrigger("OnCancel", log, "Cancelled");
        dialog->DisconnectTrigger("OnDialogHide", log, "DialogHidden");
        dialog->DisconnectTrigger("OnHide", log, "WentHome");
    }
}

TEST_F(DialogStackTest, TheDialogActionsShowAndHideAndABrokenReferenceAnswersFalse)
{
    auto action = [&](const char* name) {
        return InMenu<CActionLogic>("Scene.Actions." + std::string(name));
    };
    auto info = Dialog("Info");
    Watch(info);
    EXPECT_FALSE(action("ShowNothing")->Execute());
    EXPECT_FALSE(Menu()->GetTopDialog());
    EXPECT_TRUE(action("ShowInfo")->Execute());
    EXPECT_EQ(Menu()->GetTopDialog(), info);
    Frames(12);
    // Shown already: true, and nothing changes.
    EXPECT_TRUE(action("ShowInfo")->Execute());
    EXPECT_FLOAT_EQ(Alpha(info), 1.0f);
    EXPECT_TRUE(action("CancelInfo")->Execute());
    EXPECT_EQ(Log().front(), "Info:cancel");
    Frames(12);
    EXPECT_EQ(info->GetOwner(), DialogsMap());

    // A hide aimed at a dialog that is not open closes nothing, tells nobody, and says so; the dialogs
    // open in its map stay as they are.
    auto local = InMenu<CDialog>("Scene.Local");
    Watch(local);
    Log().clear();
    info->Show(Menu(), 0.0f);
    {
        TovikTest::LogLineCapture warnings;
        EXPECT_TRUE(action("AcceptLocal")->Execute());
        EXPECT_TRUE(warnings.Has({"'Local'", "not open"}));
    }
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Menu()->GetTopDialog(), info);
    EXPECT_FLOAT_EQ(Alpha(info), 1.0f);
}

TEST_F(DialogStackTest, AFullScreenDialogOccludesWhatLiesBelowOnlyWhileItIsNotFading)
{
    auto full = Dialog("Full");
    auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(GetGfxRenderer());
    ASSERT_TRUE(renderer);
    full->Show(Menu(), CDialog::kFade);
    full->RefreshDrawOrder(false);
    EXPECT_LT(renderer->GetDrawFloor() >> 28, uint32_t(CDialog::kDialogLayer));
    Frames(12);
    full->RefreshDrawOrder(false);
    EXPECT_EQ(renderer->GetDrawFloor() >> 28, uint32_t(CDialog::kDialogLayer));
}

} // namespace StackCases
