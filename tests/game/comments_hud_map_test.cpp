// A map holding a comment with its presets, the HUD, a subtitle, both wavers with an element, a clip window
// and every comment and waver action: it loads from its XML and from its binary twin and saves back
// byte for byte, with its references, reference vectors and string vectors intact.
#include "game/game_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "game/hud/hud.h"
#include "game/scene/clip_window.h"
#include "game/scene/comment.h"
#include "game/scene/comment_actions.h"
#include "game/scene/subtitle.h"
#include "game/scene/waver.h"
#include "game/scene/waver_actions.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "widgets/label_variants.h"
#include "widgets/lipsync.h"

#include <algorithm>

using namespace Tovik;

namespace {

class CommentsHudMapTest : public GameTest::GameFixture {
protected:
    std::vector<std::shared_ptr<CHierarchy>> copies;

    void TearDown() override
    {
        for (auto& copy : copies)
            copy->Shutdown();
        copies.clear();
        GameTest::GameFixture::TearDown();
    }

    static void Changed(CHierarchyObject& object, const char* field)
    {
        object.OnPropertyChanged(object.GetClass()->FindFieldByName(field, ""));
    }

    // Every class of the comments, the HUD and the wavers, with values off their defaults. Whatever a
    // load step sets by itself (the element's rest values, the waver's fixed rotation, the HUD's hidden
    // context label) is set already, so that a load has nothing to change.
    void BuildMap()
    {
        auto presets = MakeAs<CProject_CommentPresets>("CProject_CommentPresets", "Comment Presets");
        auto presetList = Make("CHierarchyObject", "Presets", presets);
        auto loud = MakeAs<CCommentPreset>("CCommentPreset", "Loud", presetList);
        loud->m_PresetName = "Loud";
        loud->m_FontName = "BigFont";
        loud->m_FontColor = color{0.5f, 0.25f, 0.0f, 1.0f};

        auto comment = MakeAs<CComment>("CComment", "Remark");
        auto label = MakeAs<CLabel>("CLabel", "Remark Text", comment);
        auto background = MakeAs<CPanel>("CPanel", "Remark Back", comment);
        comment->m_CommentType = "Major";
        comment->m_CommentBackground = background;
        comment->m_DefaultFont = "OwnFont";
        comment->m_DefaultFontColor = color{0.1f, 0.2f, 0.3f, 1.0f};
        comment->m_FirstLoad = false;
        comment->m_BackgroundSizeAdd = 12.5f;

        auto hud = MakeAs<CHUD>("CHUD", "HUD");
        auto context = MakeAs<CLabel>("CLabel", "Context", hud);
        context->SetVisible(false);
        auto bars = MakeAs<CWidget>("CWidget", "Bars", hud);
        hud->m_CursorContextLabel = context;
        hud->m_BlackbarsWidget = bars;
        hud->m_HighlightParent = bars;
        hud->m_RestoreSkipTime = true;
        hud->m_TutorialSkipped = true;
        auto subtitle = MakeAs<CSubtitle>("CSubtitle", "Subtitle", hud);
        subtitle->SetTextKey("TXT_SUBTITLE");

        auto grass = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Grass");
        grass->SetPosition(vec2{40.0f, 60.0f});
        auto branch = MakeAs<CHierarchyObject2D>("CHierarchyObject2D", "Branch");
        auto waver = MakeAs<CWaver>("CWaver", "Sway");
        auto objects = Make("CHierarchyObject", "Objects", waver);
        auto element = MakeAs<CWaverElement>("CWaverElement", "Grass Element", objects);
        element->m_Object = grass;
        element->m_SavedPos = vec2{40.0f, 60.0f};
        element->m_SavedSize = vec2{10.0f, 20.0f};
        element->m_SavedRot = 0.25f;
        element->m_SavedScale = vec2{1.0f, 2.0f};
        element->m_SavedColor = color{1.0f, 1.0f, 1.0f, 0.5f};
        element->m_TargetSaved = true;
        waver->SetObjectWord(waver->GetObjectWord() | CWaverBase::kAffectX | CWaverBase::kAffectRotation);
        waver->m_Amplitude = 3.0f;
        waver->m_Randomize = 0.5f;
        waver->m_Frequency = 0.75f;
        waver->m_PhaseShift = 0.1f;
        waver->m_AutoChangeTime = 2.0f;
        waver->m_NewFrequency = 1.5f;
        waver->m_NewAmplitude = 6.0f;
        waver->m_AmplitudeOffset = -1.0f;
        Changed(*waver, "Amplitude");
        auto waver2 = MakeAs<CWaver2>("CWaver2", "Pulse");
        waver2->m_ObjectsList.emplace_back(grass);
        waver2->m_ObjectsList.emplace_back(branch);
        waver2->SetObjectWord(waver2->GetObjectWord() | CWaverBase::kAffectAlpha);
        waver2->m_Amplitude = 0.2f;
        Changed(*waver2, "Amplitude");

        auto window = MakeAs<CClipWindow>("CClipWindow", "Window");
        auto slide = MakeAs<CPanel>("CPanel", "Slide");
        window->m_Panel1 = slide;
        window->m_Panel2 = background;

        auto lipsync = MakeAs<CLipsync>("CLipsync", "Mouth");
        auto say = MakeAs<CInvokeCommentAction>("CInvokeCommentAction", "Say");
        say->m_Comment = "TXT_SAY";
        say->m_ExpertComment = "TXT_SAY_EXPERT";
        say->m_MinorCommentType = "Loud";
        say->m_Type = "Major";
        say->m_FadeOutDelay = 4.5f;
        auto sub = MakeAs<CInvokeSubtitleCommentAction>("CInvokeSubtitleCommentAction", "Say Sub");
        sub->m_Comment = "TXT_SUB";
        sub->m_IgnoredLanguages = {"de", "fr"};
        auto lip = MakeAs<CInvokeLipsyncCommentAction>("CInvokeLipsyncCommentAction", "Say Lip");
        lip->m_Comment = "TXT_LIP";
        lip->m_Lipsync = lipsync;
        auto major = MakeAs<CInvokeMajorCommentAction>("CInvokeMajorCommentAction", "Announce");
        major->m_Label = label;
        major->m_Comment = "TXT_MAJOR";
        major->m_TypingTime = 2.0f;
        major->m_FadeOutDelay = 7.0f;
        major->m_MajorCommentType = "Loud";
        auto majorLip =
            MakeAs<CInvokeLipsyncMajorCommentAction>("CInvokeLipsyncMajorCommentAction", "Announce Lip");
        majorLip->m_Label = subtitle;
        majorLip->m_Lipsync = lipsync;
        auto calm = MakeAs<CTriggerWaverAction>("CTriggerWaverAction", "Calm");
        calm->m_Waver = waver;
        calm->m_Activate = false;
        calm->m_ChangeAmplitude = true;
        calm->m_ChangeFrequency = true;
        calm->m_ClearWaverChanges = true;
        calm->m_Amplitude = 1.0f;
        calm->m_Frequency = 0.5f;
        calm->m_ChangeTime = 3.0f;
        calm->m_ChangeDelay = 1.0f;
    }

    std::string SaveXmlText(CHierarchy& from)
    {
        auto node = CreateXmlNode();
        from.SaveXml(node);
        std::vector<unsigned char> bytes;
        node->Save(std::make_shared<CMemoryStreamWriter>(bytes));
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<unsigned char> SaveBinaryBytes(CHierarchy& from)
    {
        std::vector<unsigned char> bytes;
        from.SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
        return bytes;
    }
    std::shared_ptr<CHierarchy> LoadXmlText(const std::string& text)
    {
        auto copy = CHierarchy::Create(false);
        copies.push_back(copy);
        std::vector<unsigned char> bytes(text.begin(), text.end());
        copy->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "garden.zullmap")), true);
        return copy;
    }
    std::shared_ptr<CHierarchy> LoadBinaryBytes(const std::vector<unsigned char>& bytes)
    {
        auto copy = CHierarchy::Create(false);
        copies.push_back(copy);
        copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "garden.zullbin"), true);
        return copy;
    }
    template <class T> std::shared_ptr<T> Find(CHierarchy& in, const std::string& path)
    {
        return CastByClassDescriptor<T>(in.FindObjectByPath(path));
    }

    // What the loaded map must hold beside its bytes: the references resolve to the loaded objects, the
    // vectors keep their entries, and the loaded objects joined the comment list and the current HUD.
    void ExpectLoaded(CHierarchy& copy)
    {
        auto comment = Find<CComment>(copy, "Remark");
        ASSERT_NE(comment, nullptr);
        EXPECT_EQ(comment->m_CommentTextLabel.Lock(), Find<CLabel>(copy, "Remark.Remark Text"));
        EXPECT_EQ(comment->m_CommentType, "Major");
        auto live = GetLiveComments();
        EXPECT_NE(std::find(live.begin(), live.end(), comment), live.end());
        EXPECT_EQ(CHUD::GetInstance(), Find<CHUD>(copy, "HUD"));
        auto waver2 = Find<CWaver2>(copy, "Pulse");
        ASSERT_NE(waver2, nullptr);
        ASSERT_EQ(waver2->m_ObjectsList.size(), 2u);
        EXPECT_EQ(waver2->m_ObjectsList[1].Lock(), Find<CHierarchyObject2D>(copy, "Branch"));
        auto sub = Find<CInvokeSubtitleCommentAction>(copy, "Say Sub");
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->m_IgnoredLanguages, (std::vector<std::string>{"de", "fr"}));
        auto calm = Find<CTriggerWaverAction>(copy, "Calm");
        ASSERT_NE(calm, nullptr);
        EXPECT_EQ(calm->m_Waver.Lock(), Find<CWaver>(copy, "Sway"));
        EXPECT_FALSE(calm->m_Activate);
        auto window = Find<CClipWindow>(copy, "Window");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->m_Panel2.Lock(), Find<CPanel>(copy, "Remark.Remark Back"));
        // The automatic change was queued by the load, once.
        EXPECT_EQ(Find<CWaver>(copy, "Sway")->GetPendingChangeCount(), 1u);
    }
};

TEST_F(CommentsHudMapTest, TheMapLoadsFromXmlAndBinaryAndSavesBackUnchanged)
{
    BuildMap();
    const std::string xml = SaveXmlText(*h);
    const std::vector<unsigned char> binary = SaveBinaryBytes(*h);
    for (const char* name :
         {"CComment", "CHUD", "CWaver2", "CClipWindow", "CInvokeLipsyncMajorCommentAction"})
        EXPECT_NE(xml.find(std::string("\"") + name + "\""), std::string::npos) << name;
    // The original goes first, so the copies keep its identifiers.
    h->Clear();

    {
        SCOPED_TRACE("XML");
        auto copy = LoadXmlText(xml);
        ExpectLoaded(*copy);
        EXPECT_EQ(SaveXmlText(*copy), xml);
        // Not compared with the binary twin: the text keeps floats to fewer places, and the waver 2's word
        // bit that no field names (the fixed rotation it sets as the waver does) only lives in the binary.
        copy->Clear();
    }
    {
        SCOPED_TRACE("binary");
        auto copy = LoadBinaryBytes(binary);
        ExpectLoaded(*copy);
        EXPECT_EQ(SaveBinaryBytes(*copy), binary);
        EXPECT_EQ(SaveXmlText(*copy), xml);
    }
}

} // namespace
