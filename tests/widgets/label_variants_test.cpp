// The concrete label classes: their reflection, the caption reaction, the paragraphs of CText, the
// backgrounds of CLabelWithBackground, the loading animation, the version text, the comment label's
// remembered look and the dynamic label's editor placeholder.
#include "label_font_fixture.h"

#include "gfx/gfx_image_2d.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/label_variants.h"

#include <algorithm>

using namespace Tovik;
using namespace TovikTest;

namespace {

// The helpers hand each test a label that has already had one zero-time update, so later checks
// start from a laid-out label and not from a freshly created one. No time passes in that update,
// so time-driven labels have not advanced.
class LabelVariantsTest : public LabelFontTest {
protected:
    template <class T>
    std::shared_ptr<T> MakeLabel(const std::string& className, const std::string& name = "label")
    {
        // A failed creation comes back as null and skips the update, so the caller's ASSERT_NE
        // reports it. The default name may be used several times in one test, but labels that are
        // later looked up by path need names of their own.
        auto label = Make<T>(className, name);
        if (label)
            label->Update(0.0f);
        return label;
    }
    static std::vector<std::shared_ptr<IGfxImage2D>> Images(const CHierarchyObject2D& object)
    {
        // Text lines are drawables too. The cast drops them, so the result holds just the image
        // drawables, in drawable order, and its size can be compared with the number of
        // backgrounds.
        std::vector<std::shared_ptr<IGfxImage2D>> out;
        for (const auto& drawable : object.GetDrawables())
            if (auto image = std::dynamic_pointer_cast<IGfxImage2D>(drawable))
                out.push_back(image);
        return out;
    }
};

// The fields a class registers itself, in order.
std::vector<std::string> OwnFields(const std::string& className)
{
    // A class's field list includes those of its base, so a class's own fields are the ones whose
    // names the direct base lacks. A field registered again under a base field's name would
    // therefore not show up here.
    std::vector<std::string> names;
    auto cls = FindClassByName(className);
    // The marker string equals none of the expected lists, so an unknown class fails the
    // comparison with a readable value instead of dereferencing null.
    if (!cls)
        return {"<no class>"};
    auto base = cls->GetBaseClass();
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i) {
        const std::string& name = cls->GetField(i)->GetName();
        bool inherited = false;
        // For a class without a base the loop body is never entered and every field counts as its
        // own.
        for (unsigned j = 0; base && j < base->GetFieldCount(); ++j)
            inherited = inherited || base->GetField(j)->GetName() == name;
        if (!inherited)
            names.push_back(name);
    }
    return names;
}

TEST_F(LabelVariantsTest, ClassesAndTheirOwnFields)
{
    using V = std::vector<std::string>;
    // The base column decides what the field column may hold: CText and the other classes derived
    // from CLabel get "Caption" and "Translate text" from it, so those names must not appear in
    // their own lists. CDynamicLabel adds nothing to CBaseLabel, hence the empty list.
    const struct {
        const char* cls;
        const char* base;
        V fields;
    } cases[] = {
        {"CLabel", "CBaseLabel", V{"Caption", "Translate text"}},
        {"CContextLabel", "CBaseLabel", V{"Caption", "Translate text"}},
        {"CDebugLabel", "CBaseLabel", V{"Caption", "Translate text"}},
        {"CDynamicLabel", "CBaseLabel", V{}},
        {"CText", "CLabel", V{"Paragraph Spacing"}},
        {"CCommentLabel", "CLabel", V{"Default Font", "Default Color"}},
        {"CLabelWithBackground", "CLabel",
         V{"Background Texture", "Adjust background to text size", "Background per text line",
           "Background offset", "Background alpha multiplier"}},
        {"CLoadingLabel", "CBaseLabel", V{"Time to change", "Prefix text", "Progress text"}},
        {"CVersionLabel", "CBaseLabel", V{"Version label prefix", "Append build date"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        auto cls = FindClassByName(c.cls);
        // A fatal assertion leaves the whole test, not just this pass, so the cases after a
        // missing class are not tried. The trace above names the class at which it stopped.
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->GetBaseClass(), nullptr);
        EXPECT_EQ(cls->GetBaseClass()->GetName(), c.base);
        EXPECT_EQ(OwnFields(c.cls), c.fields);
        // One pointer type serves the whole table, because each class in it derives from
        // CBaseLabel. The class check below shows that the object really is of the concrete class
        // and not just of the type asked for.
        auto label = MakeLabel<CBaseLabel>(c.cls);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetClass(), cls);
    }
    EXPECT_TRUE((FindClassByName("CLabel")->FindField("Caption")->GetFlags() & FIELD_TEXT) != 0);

    // Defaults of untouched labels. The background tests build on them: an offset of 30 by 10 on
    // each side makes a background 60 wider and 20 higher than what it covers.
    auto background = MakeLabel<CLabelWithBackground>("CLabelWithBackground");
    EXPECT_TRUE(background->IsAdjustBackground());
    EXPECT_FALSE(background->IsBackgroundPerLine());
    EXPECT_EQ(background->m_BackgroundOffset, (vec2{30.0f, 10.0f}));
    EXPECT_FLOAT_EQ(background->m_BackgroundAlpha, 0.6f);
    auto loading = MakeLabel<CLoadingLabel>("CLoadingLabel");
    EXPECT_TRUE(loading->IsTranslateText());
    EXPECT_EQ(loading->GetText(), "Loading");
    EXPECT_EQ(loading->m_ProgressText, "...");
    EXPECT_FLOAT_EQ(loading->m_TimeToChange, 0.5f);
}

TEST_F(LabelVariantsTest, CaptionEditShowsTheNewText)
{
    // The class name doubles as the object name, so the five labels stand side by side in one
    // hierarchy under different names.
    for (const char* cls : {"CLabel", "CContextLabel", "CDebugLabel", "CText", "CLabelWithBackground"}) {
        SCOPED_TRACE(cls);
        auto label = MakeLabel<CBaseLabel>(cls, cls);
        ASSERT_NE(label, nullptr);
        label->SetWidth(1000.0f);
        // With translation off, the caption is shown as typed and can be compared literally. The
        // width of 1000 keeps "hello" on a single line.
        label->FindProperty("Translate text", "")->SetBool(false);
        label->FindProperty("Caption", "")->SetString("hello");
        // Setting the caption only marks the layout dirty. The lines are still the old ones until
        // the next Update, so the text may be compared only after it.
        EXPECT_TRUE(label->IsLayoutDirty());
        label->Update(0.0f);
        EXPECT_EQ(Texts(*label), (std::vector<std::string>{"hello"}));
    }
}

TEST_F(LabelVariantsTest, TextParagraphsAddTheirSpacing)
{
    auto text = MakeLabel<CText>("CText");
    ASSERT_NE(text, nullptr);
    text->SetWidth(1000.0f);
    // Alignment 1 puts the first line at 0, so a line's top is its line index times the line
    // height of 20 plus its paragraph index times the spacing. For "b" that is 1 * 20 + 1 * 7 =
    // 27.
    text->SetVerticalAlign(1);
    text->SetHeight(200.0f);
    text->FindProperty("Paragraph Spacing", "")->SetFloat(7.0f);
    text->SetText("a\nb");
    text->Update(0.0f);
    EXPECT_EQ(Texts(*text), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(text->GetParagraphIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(text->GetLineTop(1), 20.0f + 7.0f);

    // An empty paragraph gives no line but one more spacing.
    text->SetText("a\n\nb");
    text->Update(0.0f);
    EXPECT_EQ(Texts(*text), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(text->GetParagraphIndices(), (std::vector<int>{0, 2}));
    EXPECT_EQ(text->GetLineTop(1), 20.0f + 14.0f);
    EXPECT_EQ(Offset(*text->GetLines()[1]).y, 34.0f);

    // Bottom align: rem = 200 - 20 - 1 * 20 - 7 * 2 = 146.
    text->SetVerticalAlign(3);
    text->Update(0.0f);
    EXPECT_EQ(text->GetLineTop(0), 146.0f);
    // The last line starts at 146 + 20 + 14 = 180 and, being 20 high, ends exactly at the label
    // height of 200.
    EXPECT_EQ(text->GetLineTop(1), 146.0f + 34.0f);
    // Justified ignores the paragraph spacing: the last line at height - line height.
    text->SetVerticalAlign(4);
    text->Update(0.0f);
    EXPECT_EQ(text->GetLineTop(1), 180.0f);
    // Spacing changes move the lines without a new layout.
    text->SetVerticalAlign(1);
    text->Update(0.0f);
    // The address is only compared, never followed. Finding the same line object after the update
    // shows that it was moved and not built anew; its top becomes 20 + 2 * 1 = 22.
    const auto* first = text->GetLines()[1].get();
    text->FindProperty("Paragraph Spacing", "")->SetFloat(1.0f);
    EXPECT_FALSE(text->IsLayoutDirty());
    EXPECT_TRUE(text->ArePositionsDirty());
    text->Update(0.0f);
    EXPECT_EQ(text->GetLines()[1].get(), first);
    EXPECT_EQ(Offset(*text->GetLines()[1]).y, 22.0f);

    // A long paragraph wraps inside itself; its lines share the paragraph index.
    text->SetWidth(3.5f * Advance());
    text->SetText("aa bb\ncc");
    text->Update(0.0f);
    EXPECT_EQ(Texts(*text), (std::vector<std::string>{"aa ", "bb", "cc"}));
    EXPECT_EQ(text->GetParagraphIndices(), (std::vector<int>{0, 0, 1}));
}

TEST_F(LabelVariantsTest, BackgroundsFollowTheLines)
{
    auto label = MakeLabel<CLabelWithBackground>("CLabelWithBackground");
    ASSERT_NE(label, nullptr);
    const float a = Advance();
    // Nine and a half characters fit. "aaaa bbbbbbb" needs 12 and "bbbbbbb cc" needs 10, so each
    // word ends up on a line of its own: three lines, the widest with 8 characters counting its
    // trailing space.
    label->SetWidth(9.5f * a);
    label->SetText("aaaa bbbbbbb cc");
    label->Update(0.0f);
    ASSERT_EQ(label->GetLineCount(), 3u);
    // No texture: no background drawables at all.
    EXPECT_TRUE(label->GetBackgrounds().empty());
    EXPECT_TRUE(Images(*label).empty());

    label->SetBackgroundTexture("a.png");
    // The background exists right after the texture is set, with no Update in between. The
    // property changes further down act at once in the same way; only a new text needs an Update
    // first.
    ASSERT_EQ(label->GetBackgrounds().size(), 1u);
    // This pointer is kept on purpose: the width check after "Adjust background to text size" is
    // switched off goes through it, so the existing background has to be resized and not replaced.
    auto one = label->GetBackgrounds()[0];
    EXPECT_EQ(one->GetTextureName(), "a.png");
    // Adjusted to the widest line ("bbbbbbb " with its space), grown by the offset on each side.
    EXPECT_NEAR(one->GetWidth(), 8.0f * a + 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(one->GetHeight(), label->GetHeight() + 20.0f);
    EXPECT_EQ(Offset(*one), (vec2{-30.0f, -10.0f}));
    // Backgrounds draw before the lines.
    label->RefreshDrawOrder(true);
    for (const auto& line : label->GetLines())
        EXPECT_LT(one->GetOrder(), line->GetOrder());

    label->FindProperty("Adjust background to text size", "")->SetBool(false);
    // Without the adjustment the label's full width of 9.5 characters counts instead of the widest
    // line's 8, again with 30 added on each side.
    EXPECT_FLOAT_EQ(one->GetWidth(), 9.5f * a + 60.0f);

    label->FindProperty("Background per text line", "")->SetBool(true);
    ASSERT_EQ(label->GetBackgrounds().size(), 3u);
    // Each background is one line height plus the offset above and below, 20 + 2 * 10 = 40, and
    // starts 10 above its line. With the offset of 1 set next, the height becomes 20 + 2 * 1 = 22.
    for (unsigned i = 0; i < 3; ++i) {
        const auto& background = label->GetBackgrounds()[i];
        EXPECT_FLOAT_EQ(background->GetHeight(), 20.0f + 20.0f) << i;
        EXPECT_EQ(Offset(*background), (vec2{-30.0f, label->GetLineTop(i) - 10.0f})) << i;
    }
    label->FindProperty("Background offset", "")->SetVec2(vec2{2.0f, 1.0f});
    EXPECT_FLOAT_EQ(label->GetBackgrounds()[2]->GetHeight(), 22.0f);
    // Fewer lines: the surplus goes.
    label->SetText("cc");
    label->Update(0.0f);
    EXPECT_EQ(label->GetBackgrounds().size(), 1u);
    // Counting the drawables as well shows that surplus backgrounds leave the label itself and not
    // only the list of backgrounds.
    EXPECT_EQ(Images(*label).size(), 1u);

    // The alpha multiplier reaches only the backgrounds.
    label->FindProperty("Background alpha multiplier", "")->SetFloat(0.0f);
    label->SetColor(color{1.0f, 0.5f, 0.25f, 0.8f});
    label->ApplyColorToGfx();
    EXPECT_EQ(label->GetBackgrounds()[0]->GetColor().a, 0.0f);
    EXPECT_EQ(label->GetBackgrounds()[0]->GetColor().g, 0.5f);
    EXPECT_FLOAT_EQ(label->GetLines()[0]->GetColor().a, 0.8f);

    // An empty texture removes them; so does detaching the label.
    label->SetBackgroundTexture("");
    EXPECT_TRUE(Images(*label).empty());
    // Clearing the texture is not final: a new name creates the background again, so that
    // DetachAll has something to remove.
    label->SetBackgroundTexture("b.png");
    EXPECT_EQ(Images(*label).size(), 1u);
    label->DetachAll();
    EXPECT_TRUE(label->GetBackgrounds().empty());
}

TEST_F(LabelVariantsTest, LoadingLabelCyclesThroughItsDots)
{
    auto label = MakeLabel<CLoadingLabel>("CLoadingLabel");
    ASSERT_NE(label, nullptr);
    label->PostLoad();
    EXPECT_EQ(label->GetText(), "Loading");
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        // One update of 0.3 s stays below the 0.5 s limit and the second passes it, so each pass
        // makes one step. The time beyond the limit is dropped: carried over, 3.6 s would give
        // seven steps instead of six.
        label->Update(0.3f);
        label->Update(0.3f);
        shown.push_back(label->GetText());
    }
    // The first step shows the prefix alone. A progress text of three characters gives four
    // states, zero to three dots, so the fifth step starts over.
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading",
                                               "Loading."}));
    EXPECT_TRUE(label->IsTranslateText());

    // "Time to change" 0: a change in every frame in which time passes.
    label->FindProperty("Time to change", "")->SetFloat(0.0f);
    const std::string before = label->GetText();
    label->Update(0.0f);
    EXPECT_EQ(label->GetText(), before);
    label->Update(0.01f);
    EXPECT_NE(label->GetText(), before);

    // A new prefix shows at once.
    label->FindProperty("Prefix text", "")->SetString("Wait");
    // The dots reached so far are gone with the old prefix; the new one starts alone.
    EXPECT_EQ(label->GetText(), "Wait");

    // An empty progress text shows the prefix at every step.
    auto plain = MakeLabel<CLoadingLabel>("CLoadingLabel", "plain");
    plain->FindProperty("Progress text", "")->SetString("");
    for (int i = 0; i < 3; ++i) {
        // A single update of 0.6 s passes the limit of 0.5 s, so a step is due in every pass, yet
        // there is only one state to show.
        plain->Update(0.6f);
        EXPECT_EQ(plain->GetText(), "Loading");
    }
}

TEST_F(LabelVariantsTest, AlignedLoadingLabelKeepsThePrefixInPlace)
{
    const float a = Advance();
    const struct {
        int align;
        float x;
    } cases[] = {{0, 0.0f}, {1, 40.0f}, {2, 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        auto label = MakeLabel<CLoadingLabel>("CLoadingLabel", "l" + std::to_string(c.align));
        ASSERT_NE(label, nullptr);
        // "Loading" takes 7 characters, which leaves 40 free. Alignment 0 puts the text at 0, 1 at
        // the right with 40 before it, and 2 in the middle with 20. The offset is worked out from
        // the prefix alone, or the text would shift with each added dot.
        label->SetWidth(7.0f * a + 40.0f);
        label->SetHorizontalAlign(c.align);
        label->FindProperty("Time to change", "")->SetFloat(0.0f);
        // With a change time of 0 each update makes a step, so four passes go through all four
        // states from no dot to three. The dots must also stay on the prefix's line.
        for (int i = 0; i < 4; ++i) {
            label->Update(0.01f);
            label->PrepareRender();
            ASSERT_EQ(label->GetLines().size(), 1u);
            EXPECT_NEAR(Offset(*label->GetLines()[0]).x, c.x, 0.01f) << label->GetText();
        }
    }
}

TEST_F(LabelVariantsTest, VersionTextWithoutAProject)
{
    // The input has the form of the compiler's __DATE__, where a one-digit day is padded with a
    // space; in the result that space becomes a 0. Text that does not fit the form gives an empty
    // string.
    EXPECT_EQ(FormatBuildDate("Aug  5 2013"), "20130805");
    EXPECT_EQ(FormatBuildDate("Dec 31 1999"), "19991231");
    EXPECT_EQ(FormatBuildDate("Jan  1 2020"), "20200101");
    EXPECT_EQ(FormatBuildDate("garbage"), "");

    auto label = MakeLabel<CVersionLabel>("CVersionLabel");
    ASSERT_NE(label, nullptr);
    label->FindProperty("Version label prefix", "")->SetString("v");
    label->FindProperty("Append build date", "")->SetBool(false);
    std::string text;
    label->BuildVersionText(text);
    // Without a project the date is always appended: the library's own, which a build that was not
    // compiled all on one day does not share with this file.
    EXPECT_EQ(text, "v (error: no project) " + LibraryBuildDate());
    // The comparison above would also hold if the date were empty on both sides; the length rules
    // that out.
    EXPECT_EQ(LibraryBuildDate().size(), 8u);
    label->SetWidth(2000.0f);
    // BuildVersionText only fills the string it is given. The label's own lines come from the
    // layout, which has to arrive at the same text; the width of 2000 keeps it on one line.
    label->RefreshLayout();
    label->Update(0.0f);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{text}));

    std::vector<std::string> fonts;
    std::string characters;
    EXPECT_TRUE(label->CollectFontNames("Version label prefix", 0, fonts, characters));
    EXPECT_EQ(fonts, (std::vector<std::string>{"Default"}));
    // The prefix property holds just "v", but the text is put together at run time. The collected
    // characters must therefore also cover the month names, the digits and the error text.
    for (const char* part : {"JanFeb", "(error: no project)", "0123456789", "SE", "CE"})
        EXPECT_NE(characters.find(part), std::string::npos) << part;
    std::vector<FontUsageRecord> records;
    label->CollectFontUsage(records);
    EXPECT_NE(std::find(records.begin(), records.end(), FontUsageRecord{"Default", "0123456789"}),
              records.end());
}

TEST_F(LabelVariantsTest, LoadedFromAMap)
{
    // The three labels get different names because they are looked up by path in the copy.
    auto comment = MakeLabel<CCommentLabel>("CCommentLabel", "comment");
    ASSERT_NE(comment, nullptr);
    comment->SetColor(color{1.0f, 0.0f, 0.0f, 1.0f});
    comment->SetText("said");
    auto background = MakeLabel<CLabelWithBackground>("CLabelWithBackground", "back");
    background->SetBackgroundTexture("a.png");
    background->FindProperty("Background per text line", "")->SetBool(true);
    background->FindProperty("Background offset", "")->SetVec2(vec2{3.0f, 4.0f});
    auto text = MakeLabel<CText>("CText", "text");
    text->FindProperty("Paragraph Spacing", "")->SetFloat(9.0f);

    auto copy = RoundTrip();
    // The comment label remembers the look it was loaded with.
    auto loadedComment = CastByClassDescriptor<CCommentLabel>(copy->FindObjectByPath("comment"));
    ASSERT_NE(loadedComment, nullptr);
    EXPECT_EQ(loadedComment->m_DefaultFont, "Default");
    // The colour was set on the label before the round trip, so the remembered value is the one
    // that was loaded and not the class default.
    EXPECT_EQ(loadedComment->m_DefaultColor, (color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(loadedComment->GetText(), "said");
    auto loadedBackground = CastByClassDescriptor<CLabelWithBackground>(copy->FindObjectByPath("back"));
    ASSERT_NE(loadedBackground, nullptr);
    EXPECT_EQ(loadedBackground->m_BackgroundTexture, "a.png");
    EXPECT_TRUE(loadedBackground->IsBackgroundPerLine());
    // This property was never touched, so its default has to survive next to the changed ones.
    EXPECT_TRUE(loadedBackground->IsAdjustBackground());
    EXPECT_EQ(loadedBackground->m_BackgroundOffset, (vec2{3.0f, 4.0f}));
    auto loadedText = CastByClassDescriptor<CText>(copy->FindObjectByPath("text"));
    ASSERT_NE(loadedText, nullptr);
    EXPECT_EQ(loadedText->m_ParagraphSpacing, 9.0f);
}

TEST_F(LabelVariantsTest, DynamicLabelShowsAPlaceholderInTheEditor)
{
    auto label = MakeLabel<CDynamicLabel>("CDynamicLabel");
    ASSERT_NE(label, nullptr);
    // In an ordinary hierarchy PostLoad adds no text, unlike in the editor hierarchy below.
    label->PostLoad();
    EXPECT_EQ(label->GetText(), "");

    // The argument makes this an editor hierarchy. The fixture's list shares ownership, so it
    // lives on after the local variable is gone.
    auto editor = CHierarchy::Create(true);
    others.push_back(editor);
    editor->CreateGraphics();
    auto placeholder = CastByClassDescriptor<CDynamicLabel>(
        editor->CreateObjectByClassName("d", "CDynamicLabel", editor->GetRoot()));
    ASSERT_NE(placeholder, nullptr);
    // The placeholder is there from creation on. PostLoad puts it back even over a text set in
    // between.
    EXPECT_EQ(placeholder->GetText(), "dynamic");
    placeholder->SetText("set by code");
    placeholder->PostLoad();
    EXPECT_EQ(placeholder->GetText(), "dynamic");
}

} // namespace
