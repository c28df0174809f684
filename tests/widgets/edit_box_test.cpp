// The edit box: fields, caret and editing keys over UTF-8 text, character set and limits, replace-on-input,
// accept and cancel, the input gate, blinking, the layout of its two drawables and the map round trip.
#include "panel_test_support.h"

#include "core/string_utils.h"
#include "filesystem/font_desc.h"
#include "gfx/font.h"
#include "gfx/text_drawable.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/edit_box.h"

#include <fstream>
#include <iterator>

using namespace Tovik;
using namespace TovikTest;

namespace {

// The edit box over a renderer whose "Default" font is DejaVu Sans, so texts have real widths.
class EditBoxTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        ASSERT_TRUE(in.good()) << "DejaVuSans.ttf is missing (Debian's fonts-dejavu-core)";
        files->Put("sans.ttf", std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>()));
        font.source = "sans.ttf";
        font.size = 16;
        font.gensize = 16;
        font.dynamic = true;
        const std::string characters = std::string(kEditBoxDefaultCharset) + "\xC3\xA9\xC3\xBC";
        const char* cursor = characters.data();
        const char* end = cursor + characters.size();
        while (cursor < end)
            font.characters.insert(DecodeUtf8Char(cursor, end));
        SGfxFontServices services;
        services.getFontDefinition = [this](const std::string& name, SFontDesc& out) {
            if (name != "Default")
                return false;
            out = font;
            return true;
        };
        services.getFontCharacters = [this](const std::string&, int, std::set<uint32_t>& out) {
            out.insert(font.characters.begin(), font.characters.end());
            return true;
        };
        services.isEditorMode = [] { return false; };
        services.isOptionSet = [](uint32_t) { return false; };
        renderer->GetFontManager()->SetServices(services);

        box = Make<CEditBox>("CEditBox", "name");
        ASSERT_NE(box, nullptr);
    }

    void TearDown() override
    {
        box.reset();
        PanelTest::TearDown();
    }

    void Type(const std::string& text)
    {
        const char* cursor = text.data();
        const char* end = cursor + text.size();
        while (cursor < end)
            box->ApplyCharacter(int(DecodeUtf8Char(cursor, end)));
    }

    // The width of a text in the box's font.
    float WidthOf(const std::string& text)
    {
        auto probe = box->GetCaretDrawable();
        const std::string old = probe->GetText();
        probe->SetText(text);
        const float width = probe->GetTextWidth();
        probe->SetText(old);
        return width;
    }

    static float OffsetOf(const std::shared_ptr<IGfxText2D>& drawable) { return drawable->GetMatrix().m[12]; }

    SFontDesc font;
    std::shared_ptr<CEditBox> box;
};

} // namespace

TEST_F(EditBoxTest, RegistersItsFieldsEventsAndFunctionWithTheirDefaults)
{
    auto cls = FindClassByName("CEditBox");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetBaseClass(), FindClassByName("CWidget"));
    struct Expected {
        const char* name;
        const char* group;
        uint32_t flags;
    };
    for (const Expected& e :
         {Expected{"Max Width", "", 0u}, Expected{"Font Name", "", FIELD_FONT_NAME},
          Expected{"Valid Charset", "", FIELD_TEXT}, Expected{"Active", "", 0u},
          Expected{"Pixel Width", "", 0u}, Expected{"Horizontal Align", "", FIELD_EDITOR_40},
          Expected{"OnAccept", "Events", FIELD_EVENT_SLOT},
          Expected{"OnCancel", "Events", FIELD_EVENT_SLOT}}) {
        auto field = cls->FindFieldByName(e.name, e.group);
        ASSERT_NE(field, nullptr) << e.name;
        EXPECT_EQ(field->GetFlags() & e.flags, e.flags) << e.name;
    }
    EXPECT_EQ(cls->FindFieldByName("Max Width", "")->GetDescription(), "Maxiumum width of the object.");
    EXPECT_NE(cls->FindTriggerDef("OnAccept"), nullptr);
    EXPECT_EQ(cls->FindTriggerDef("OnCancel"), nullptr);
    EXPECT_NE(cls->FindFunction("Clear"), nullptr);

    EXPECT_EQ(box->GetMaxWidth(), 16.0f);
    EXPECT_EQ(box->GetFontName(), "Default");
    EXPECT_FALSE(box->IsActive());
    EXPECT_FALSE(box->IsPixelWidth());
    EXPECT_EQ(box->GetHorizontalAlign(), 0);
    EXPECT_EQ(box->GetText(), "");
    const std::string charset = box->GetValidCharset();
    EXPECT_EQ(charset.size(), 95u);
    EXPECT_EQ(charset.substr(0, 26), "zxcvbnmasdfghjklqwertyuiop");
    EXPECT_EQ(charset.substr(63), "~!@#$%^&*()_+{}:\"|<>?,./;'\\[]=-'");
    EXPECT_EQ(charset.find('`'), std::string::npos);
    // A new box has its two drawables; the caret shows "|" and is hidden while inactive.
    ASSERT_NE(box->GetTextDrawable(), nullptr);
    ASSERT_NE(box->GetCaretDrawable(), nullptr);
    EXPECT_EQ(box->GetCaretDrawable()->GetText(), "|");
    EXPECT_EQ(box->GetTextDrawable()->GetBlendMode(), 1);
    EXPECT_FALSE(box->GetCaretDrawable()->IsVisible());
    EXPECT_TRUE(box->GetTextDrawable()->IsVisible());
}

TEST_F(EditBoxTest, CharacterModeLimitsTheTextToTheRoundedMaxWidth)
{
    struct Case {
        float maxWidth;
        size_t accepted;
    };
    for (const Case& c : {Case{16.0f, 16}, Case{15.5f, 16}, Case{15.4f, 15}, Case{0.0f, 0}}) {
        box->Clear();
        box->SetMaxWidth(c.maxWidth);
        Type(std::string(20, 'a'));
        EXPECT_EQ(box->GetText(), std::string(c.accepted, 'a')) << c.maxWidth;
        EXPECT_EQ(box->GetCaretIndex(), int(c.accepted)) << c.maxWidth;
    }
    // Lowering the limit cuts the text and keeps the caret inside it.
    box->SetMaxWidth(16.0f);
    Type("aaaaaa");
    box->SetMaxWidth(3.0f);
    EXPECT_EQ(box->GetText(), "aaa");
    EXPECT_EQ(box->GetCaretIndex(), 3);
    box->SetMaxWidth(20.0f);
    box->SetText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(box->GetText(), "abcdefghijklmnopqrst");
}

TEST_F(EditBoxTest, OnlyCharactersOfTheValidCharsetAreAccepted)
{
    Type("a`b\x01~\xC3\xA9");
    EXPECT_EQ(box->GetText(), "ab~");
    box->SetValidCharset("xy");
    Type("abxyz");
    EXPECT_EQ(box->GetText(), "ab~xy");
    // A charset that is no localisation key is used literally; an empty one accepts nothing.
    EXPECT_EQ(box->GetAllowedCharacters(), "xy");
    box->SetValidCharset("");
    Type("x");
    EXPECT_EQ(box->GetText(), "ab~xy");
    EXPECT_EQ(box->GetAllowedCharacters(), "");
}

TEST_F(EditBoxTest, CaretAndErasingCountCodePointsNotBytes)
{
    box->SetValidCharset("a\xC3\xA9\xC3\xBC");
    box->SetMaxWidth(4.0f);
    Type("\xC3\xA9"
         "a\xC3\xBC");
    EXPECT_EQ(box->GetText(), "\xC3\xA9"
                              "a\xC3\xBC");
    EXPECT_EQ(box->GetCaretIndex(), 3);
    box->ApplyKey(CEditBox::kKeyLeft);
    box->ApplyKey(CEditBox::kKeyBackspace);
    EXPECT_EQ(box->GetText(), "\xC3\xA9\xC3\xBC");
    EXPECT_EQ(box->GetCaretIndex(), 1);
    Type("\xC3\xA9");
    EXPECT_EQ(box->GetText(), "\xC3\xA9\xC3\xA9\xC3\xBC");
    box->ApplyKey(CEditBox::kKeyLeft);
    box->ApplyKey(CEditBox::kKeyDelete);
    EXPECT_EQ(box->GetText(), "\xC3\xA9\xC3\xBC");
    EXPECT_EQ(box->GetCaretIndex(), 1);
    // The limit counts two-byte letters once.
    Type("aaa");
    EXPECT_EQ(box->GetText(), "\xC3\xA9"
                              "aa\xC3\xBC");
}

TEST_F(EditBoxTest, KeysAtTheEndsOfTheTextDoNothing)
{
    box->ApplyKey(CEditBox::kKeyBackspace);
    box->ApplyKey(CEditBox::kKeyDelete);
    box->ApplyKey(CEditBox::kKeyLeft);
    box->ApplyKey(CEditBox::kKeyRight);
    EXPECT_EQ(box->GetText(), "");
    EXPECT_EQ(box->GetCaretIndex(), 0);

    box->SetTextAndMoveCaretToEnd("ab");
    box->ApplyKey(CEditBox::kKeyDelete);
    box->ApplyKey(CEditBox::kKeyRight);
    EXPECT_EQ(box->GetText(), "ab");
    EXPECT_EQ(box->GetCaretIndex(), 2);
    box->ApplyKey(CEditBox::kKeyLeft);
    box->ApplyKey(CEditBox::kKeyLeft);
    box->ApplyKey(CEditBox::kKeyLeft);
    box->ApplyKey(CEditBox::kKeyBackspace);
    EXPECT_EQ(box->GetText(), "ab");
    EXPECT_EQ(box->GetCaretIndex(), 0);
    // SetText keeps the caret where it was.
    box->ApplyKey(CEditBox::kKeyRight);
    box->SetText("xyz");
    EXPECT_EQ(box->GetCaretIndex(), 1);
    box->Clear();
    EXPECT_EQ(box->GetCaretIndex(), 0);
}

TEST_F(EditBoxTest, ReplaceOnInputEmptiesTheTextOnEditsButNotOnArrows)
{
    for (int arrow : {CEditBox::kKeyLeft, CEditBox::kKeyRight}) {
        box->SetTextAndMoveCaretToEnd("Bob");
        box->SetReplaceOnInput(true);
        box->ApplyKey(arrow);
        EXPECT_EQ(box->GetText(), "Bob");
        EXPECT_FALSE(box->IsReplaceOnInput());
    }
    for (int edit : {CEditBox::kKeyBackspace, CEditBox::kKeyDelete}) {
        box->SetTextAndMoveCaretToEnd("Bob");
        box->SetReplaceOnInput(true);
        box->ApplyKey(edit);
        EXPECT_EQ(box->GetText(), "");
        EXPECT_EQ(box->GetCaretIndex(), 0);
        EXPECT_FALSE(box->IsReplaceOnInput());
    }
    box->SetTextAndMoveCaretToEnd("Bob");
    box->SetReplaceOnInput(true);
    Type("`");
    EXPECT_EQ(box->GetText(), "Bob"); // a refused character replaces nothing
    EXPECT_TRUE(box->IsReplaceOnInput());
    Type("A");
    EXPECT_EQ(box->GetText(), "A");
    EXPECT_EQ(box->GetCaretIndex(), 1);
}

TEST_F(EditBoxTest, EnterAcceptsAndEscapeCancels)
{
    auto listener = Make<CScriptedPanel>("CScriptedPanel", "listener");
    ASSERT_TRUE(box->ConnectTrigger("OnAccept", listener, "RecordStart"));
    h->CreateObjectByClassName("OnAccept_1", "CHierarchyObject", box);
    h->CreateObjectByClassName("OnCancel_1", "CHierarchyObject", box);

    box->ApplyKey(CEditBox::kKeyEnter);
    EXPECT_EQ(listener->hooks, (std::vector<std::string>{"OnStart"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"OnAccept_1"}));
    box->ApplyKey(CEditBox::kKeyEscape);
    EXPECT_EQ(listener->hooks.size(), 1u);
    EXPECT_EQ(actions, (std::vector<std::string>{"OnAccept_1", "OnCancel_1"}));
    for (int other : {0, 1, 3, 12, 18, 20, 22, 24, int('a')})
        box->ApplyKey(other);
    EXPECT_EQ(actions.size(), 2u);
}

TEST_F(EditBoxTest, KeysAndCharactersNeedAnActiveVisibleBoxInTheTopDialog)
{
    h->CreateObjectByClassName("OnCancel_1", "CHierarchyObject", box);
    box->SetText("ab");
    // Inactive, then active but in no dialog: nothing reaches the text or the events.
    for (bool active : {false, true}) {
        box->SetActive(active);
        box->HandleChar('c');
        box->HandleKeyDown(CEditBox::kKeyBackspace);
        box->HandleKeyDown(CEditBox::kKeyEscape);
        EXPECT_EQ(box->GetText(), "ab");
        EXPECT_TRUE(actions.empty());
    }
    EXPECT_FALSE(box->IsInTopDialog());
}

TEST_F(EditBoxTest, ActivatingPutsTheCaretAtTheEndAndItBlinksEveryHalfSecond)
{
    box->SetText("abc");
    box->SetActive(true);
    EXPECT_TRUE(box->IsActive());
    EXPECT_EQ(box->GetCaretIndex(), 3);
    EXPECT_TRUE(box->GetCaretPhase());
    EXPECT_TRUE(box->GetCaretDrawable()->IsVisible());

    box->Update(0.3f);
    EXPECT_TRUE(box->GetCaretDrawable()->IsVisible());
    box->Update(0.3f);
    EXPECT_FALSE(box->GetCaretDrawable()->IsVisible());
    box->Update(0.3f);
    EXPECT_FALSE(box->GetCaretDrawable()->IsVisible());
    box->Update(0.3f);
    EXPECT_TRUE(box->GetCaretDrawable()->IsVisible());
    EXPECT_TRUE(box->GetTextDrawable()->IsVisible());

    box->SetActive(false);
    EXPECT_FALSE(box->GetCaretDrawable()->IsVisible());
    box->Update(0.6f);
    EXPECT_FALSE(box->GetCaretDrawable()->IsVisible());
}

TEST_F(EditBoxTest, CaretIsCentredOnTheBoundaryBetweenCharacters)
{
    box->SetTextAndMoveCaretToEnd("abc");
    const float half = 0.5f * WidthOf("|");
    ASSERT_GT(half, 0.0f);
    EXPECT_FLOAT_EQ(OffsetOf(box->GetCaretDrawable()), WidthOf("abc") - half);
    box->ApplyKey(CEditBox::kKeyLeft);
    EXPECT_FLOAT_EQ(OffsetOf(box->GetCaretDrawable()), WidthOf("ab") - half);
    EXPECT_EQ(box->GetCaretDrawable()->GetText(), "|");
    box->ApplyKey(CEditBox::kKeyLeft);
    box->ApplyKey(CEditBox::kKeyLeft);
    EXPECT_FLOAT_EQ(OffsetOf(box->GetCaretDrawable()), -half);
}

TEST_F(EditBoxTest, AlignmentOffsetsTheTextWithinTheWidgetWidth)
{
    box->SetWidth(200.0f);
    box->SetText("abc");
    const float w = WidthOf("abc");
    ASSERT_GT(w, 0.0f);
    struct Case {
        int align;
        float offset;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{1, 200.0f - w}, Case{2, (200.0f - w) * 0.5f}, Case{7, 0.0f}}) {
        box->FindProperty("Horizontal Align", "")->SetInt(c.align);
        EXPECT_FLOAT_EQ(OffsetOf(box->GetTextDrawable()), c.offset) << c.align;
    }
    // Right-aligned text wider than the box extends to the left.
    box->SetWidth(5.0f);
    box->FindProperty("Horizontal Align", "")->SetInt(1);
    EXPECT_LT(OffsetOf(box->GetTextDrawable()), 0.0f);
}

TEST_F(EditBoxTest, PixelModeMeasuresTheTextAgainstMaxWidth)
{
    const float ab = WidthOf("ab");
    ASSERT_GT(ab, 0.0f);
    box->SetPixelWidth(true);
    box->SetMaxWidth(ab);
    Type("abcd");
    EXPECT_EQ(box->GetText(), "ab");
    EXPECT_EQ(box->GetTextDrawable()->GetText(), "ab");
    EXPECT_EQ(box->GetCaretIndex(), 2);
    // A set text wider than the limit loses code points from its end.
    box->SetTextAndMoveCaretToEnd("abcdef");
    EXPECT_EQ(box->GetText(), "ab");
    EXPECT_EQ(box->GetCaretIndex(), 2);
    // Without a positive limit nothing is cut, but every visible character is refused.
    box->SetMaxWidth(0.0f);
    box->SetText("abcdef");
    EXPECT_EQ(box->GetText(), "abcdef");
    Type("g");
    EXPECT_EQ(box->GetText(), "abcdef");
}

TEST_F(EditBoxTest, FontReportsIncludeTheCaret)
{
    std::vector<std::string> fonts;
    std::string extra;
    EXPECT_TRUE(box->CollectFontNames("Valid Charset", 0, fonts, extra));
    EXPECT_EQ(fonts, (std::vector<std::string>{"Default"}));
    EXPECT_EQ(extra, "|");
    std::vector<FontUsageRecord> records;
    box->CollectFontUsage(records);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back(), (FontUsageRecord{"Default", std::string(kEditBoxDefaultCharset) + "|"}));
}

TEST_F(EditBoxTest, MapRoundTripKeepsTheFieldsButNotTheText)
{
    box->SetMaxWidth(12.0f);
    box->SetPixelWidth(true);
    box->SetValidCharset("abc");
    box->FindProperty("Horizontal Align", "")->SetInt(2);
    box->SetActive(true);
    box->SetText("abc");
    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CEditBox>(copy->FindObjectByPath("name"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetMaxWidth(), 12.0f);
    EXPECT_TRUE(loaded->IsPixelWidth());
    EXPECT_EQ(loaded->GetValidCharset(), "abc");
    EXPECT_EQ(loaded->GetHorizontalAlign(), 2);
    EXPECT_TRUE(loaded->IsActive());
    EXPECT_EQ(loaded->GetText(), "");
    EXPECT_NE(loaded->GetTextDrawable(), nullptr);
    EXPECT_NE(loaded->GetCaretDrawable(), nullptr);
}

TEST_F(EditBoxTest, CaretBlinksInFixedStepsInTheEditor)
{
    auto editor = CHierarchy::Create(true);
    others.push_back(editor);
    editor->CreateGraphics();
    auto edited = CastByClassDescriptor<CEditBox>(
        editor->CreateObjectByClassName("box", "CEditBox", editor->GetRoot()));
    ASSERT_NE(edited, nullptr);
    edited->SetActive(true);
    // Each update counts 0.05 s, whatever the frame time.
    for (int i = 0; i < 9; ++i)
        edited->Update(10.0f);
    EXPECT_TRUE(edited->GetCaretPhase());
    edited->Update(10.0f);
    edited->Update(10.0f);
    EXPECT_FALSE(edited->GetCaretPhase());
}
