// Spoken comments and subtitles over the real sound manager and audio system: a comment shown by type
// speaks its text's recording while it shows for its own time, the same line is not restarted while it
// plays, a new line cuts the old one off, a missing recording leaves the old one playing, the voice-over
// switch silences and stops; a subtitle speaks when made visible but not when a script shows it; and the
// comment as a game object (its leave, its first-enter mark, no glimmer).
#include "scene_fixture.h"

#include "audio/sound_script_test_support.h"
#include "game/scene/comment.h"
#include "game/scene/subtitle.h"
#include "reflection/trigger.h"
#include "support/map_xml.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace AudioTest;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

class CommentSpeechTest : public SoundScriptFixture {
protected:
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CComment> comment;
    std::shared_ptr<CSubtitle> subtitle;

    void SetUp() override
    {
        SoundScriptFixture::SetUp();
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        ClearCommentList();
        ResetCommentSpeech();
        SceneTest::EventLog().clear();
        // Two short lines and a long one; "TXT_SILENT" has no recording.
        files->Put("TXT_HELLO.snd", "<s><CSample><f FileName=\"" + shortTone + "\"/></CSample></s>");
        files->Put("TXT_BYE.snd", "<s><CSample><f FileName=\"" + shortTone + "\"/></CSample></s>");
        files->Put("TXT_LONG.snd", "<s><CSample><f FileName=\"" + tone + "\"/></CSample></s>");
        map = SceneTest::LoadMapXml(
            Map(Object("Root", "CHierarchyRoot", Guid(46, 1), "",
                       Object("Remark", "CComment", Guid(46, 2), "",
                              Object("Remark Text", "CLabel", Guid(46, 3), "") +
                                  SceneTest::LogAction("OnLeave_log", Guid(46, 4)) +
                                  SceneTest::LogAction("OnFirstLeave_log", Guid(46, 5))) +
                           Object("Caption", "CSubtitle", Guid(46, 6), Property("Visible", "0")))));
        ASSERT_TRUE(map);
        comment = CastByClassDescriptor<CComment>(map->FindObjectByPath("Remark"));
        subtitle = CastByClassDescriptor<CSubtitle>(map->FindObjectByPath("Caption"));
        ASSERT_TRUE(comment && subtitle);
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
        ResetCommentSpeech();
        ClearCommentList();
        SoundScriptFixture::TearDown();
    }
    // Frames of 50 ms: the output mixed, the sound manager and the comment updated.
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds - 0.001f; t += 0.05f) {
            Pump(2205);
            manager->Update(0.05f);
            comment->Update(0.05f);
        }
    }
    bool Speaking() const
    {
        std::shared_ptr<CSoundInstance> speech = GetCurrentSpeech();
        return speech && speech->IsPlaying();
    }
};

TEST_F(CommentSpeechTest, ACommentSpeaksItsRecordingAndShowsForItsOwnTime)
{
    ASSERT_TRUE(CComment::ShowCommentOfType("Minor", "Default", "TXT_HELLO", 1.0f));
    EXPECT_TRUE(comment->IsShown());
    EXPECT_EQ(comment->m_CommentTextLabel.Lock()->GetText(), "TXT_HELLO");
    ASSERT_TRUE(Speaking());
    EXPECT_EQ(manager->GetPlayingCount(), 1);

    // The 0.1 s line ends long before the comment's second is up; the comment stays.
    Run(0.5f);
    EXPECT_FALSE(Speaking());
    EXPECT_TRUE(comment->IsShown());
    Run(0.55f);
    EXPECT_FALSE(comment->IsShown());
    EXPECT_EQ(GetLastSpeechKey(), "TXT_HELLO");
}

TEST_F(CommentSpeechTest, OneLineAtATime)
{
    ASSERT_TRUE(CComment::ShowMinorComment("TXT_LONG", 5.0f));
    std::shared_ptr<CSoundInstance> first = GetCurrentSpeech();
    ASSERT_TRUE(first && first->IsPlaying());
    Run(0.2f);

    // The same line while it plays is not restarted.
    ASSERT_TRUE(CComment::ShowMinorComment("TXT_LONG", 5.0f));
    EXPECT_EQ(GetCurrentSpeech(), first);
    EXPECT_EQ(manager->GetPlayingCount(), 1);

    // A line without a recording leaves the old one playing, but it is the last line asked for.
    ASSERT_TRUE(CComment::ShowMinorComment("TXT_SILENT", 5.0f));
    EXPECT_EQ(GetCurrentSpeech(), first);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(GetLastSpeechKey(), "TXT_SILENT");

    // A new line cuts the old one off.
    ASSERT_TRUE(CComment::ShowMinorComment("TXT_BYE", 5.0f));
    std::shared_ptr<CSoundInstance> second = GetCurrentSpeech();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FALSE(first->IsPlaying());

    // Once a line has ended, asking for it again plays it again.
    Run(0.5f);
    EXPECT_FALSE(Speaking());
    ASSERT_TRUE(CComment::ShowMinorComment("TXT_BYE", 5.0f));
    EXPECT_TRUE(Speaking());
    EXPECT_NE(GetCurrentSpeech(), second);
}

TEST_F(CommentSpeechTest, TheVoiceOverSwitchStopsTheLineAndKeepsTheTextShowing)
{
    ASSERT_TRUE(CComment::ShowMinorComment("TXT_LONG", 5.0f));
    std::shared_ptr<CSoundInstance> line = GetCurrentSpeech();
    ASSERT_TRUE(line && line->IsPlaying());
    SetVoiceoversEnabled(false);
    EXPECT_FALSE(line->IsPlaying());
    EXPECT_FALSE(GetCurrentSpeech());
    Run(0.2f);
    EXPECT_EQ(manager->GetPlayingCount(), 0);

    ASSERT_TRUE(CComment::ShowMinorComment("TXT_HELLO", 5.0f));
    EXPECT_TRUE(comment->IsShown());
    EXPECT_FALSE(GetCurrentSpeech());
    EXPECT_EQ(manager->GetPlayingCount(), 0);
    EXPECT_EQ(GetLastSpeechKey(), "TXT_LONG"); // nothing asked to speak while switched off

    SetVoiceoversEnabled(true);
    ASSERT_TRUE(CComment::ShowMinorComment("TXT_HELLO", 5.0f));
    EXPECT_TRUE(Speaking());

    // Leaving the map ends the line at once.
    StopCurrentSpeech(true);
    Run(0.05f);
    EXPECT_FALSE(Speaking());
}

TEST_F(CommentSpeechTest, ASubtitleSpeaksWhenMadeVisibleButNotWhenAScriptShowsIt)
{
    subtitle->SetTextKey("TXT_HELLO");
    // The script function "Show", called by name through a connection, only shows.
    ASSERT_TRUE(comment->ConnectTrigger("OnShowComment", subtitle, "Show"));
    comment->FireTrigger("OnShowComment");
    EXPECT_TRUE(subtitle->IsVisible());
    EXPECT_EQ(manager->GetPlayingCount(), 0);

    subtitle->Hide();
    subtitle->MakeVisible();
    EXPECT_EQ(manager->GetPlayingCount(), 1);
    // The subtitle keeps no hold on its line: it is no comment's current speech.
    EXPECT_FALSE(GetCurrentSpeech());

    subtitle->Hide();
    subtitle->SetTextKey("");
    subtitle->MakeVisible();
    EXPECT_TRUE(subtitle->IsVisible());
    EXPECT_EQ(manager->GetPlayingCount(), 1);
}

TEST_F(CommentSpeechTest, TheCommentIsAGameObjectThatLeavesLikeOneAndNeverGlimmers)
{
    CGameObject* asGameObject = comment.get();
    EXPECT_TRUE(comment->IsKindOf(CGameObject::GetStaticClass()));
    EXPECT_TRUE(comment->IsActive());
    EXPECT_FALSE(asGameObject->CanGlimmer());
    EXPECT_TRUE(comment->IsFirstEnterLeave());
    EXPECT_FLOAT_EQ(CComment::kHideFadeTime, comment->GetDefaultFadeTime());

    ASSERT_TRUE(CComment::ShowMinorComment("TXT_HELLO", 5.0f));
    map->Activate();
    map->Deactivate();
    // The logic object's leave ran first ("OnFirstLeave", "OnLeave", the mark cleared), then the comment
    // vanished at once.
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"OnFirstLeave_log", "OnLeave_log"}));
    EXPECT_FALSE(comment->IsFirstEnterLeave());
    EXPECT_FALSE(comment->IsShown());
    EXPECT_FLOAT_EQ(comment->GetColor().a, 0.0f);

    // Saved after its first leave, the comment comes back without the mark and marks its map entered.
    auto copy = SceneTest::CopyThroughBinary(map);
    auto loaded = CastByClassDescriptor<CComment>(copy->FindObjectByPath("Remark"));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->IsFirstEnterLeave());
    EXPECT_TRUE(copy->WasEntered());
    copy->Shutdown();
}

// A comment read back from a save written while it showed comes back visible, text and all, with nothing
// left to hide it (its time left is not saved): entered, it is hidden. One shown when its map is entered
// stays shown for its time.
TEST_F(CommentSpeechTest, ACommentReadBackShowingIsHiddenWhenEnteredAndAShownOneStays)
{
    ASSERT_TRUE(CComment::ShowMinorComment("TXT_HELLO", 5.0f));
    auto copy = SceneTest::CopyThroughBinary(map);
    auto loaded = CastByClassDescriptor<CComment>(copy->FindObjectByPath("Remark"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsVisible()) << "saved while it showed";
    EXPECT_FALSE(loaded->IsShown());
    copy->Activate();
    EXPECT_FALSE(loaded->IsVisibleInTree());
    copy->Shutdown();

    map->Activate();
    EXPECT_TRUE(comment->IsShown());
    EXPECT_TRUE(comment->IsVisibleInTree());
}

} // namespace
