// The label base over the null backend with DejaVu Sans Mono fonts: lazy layout, line drawables and their
// reuse, vertical and horizontal placement, fit height, clamping, font and colour changes, effects,
// and the map round trip.
#include "label_font_fixture.h"

#include "core/string_utils.h"
#include "filesystem/font_desc.h"
#include "filesystem/locale_system.h"
#include "gfx/font.h"
#include "gfx/text_drawable.h"
#include "reflection/property.h"
#include "support/log_counter.h"
#include "widgets/label.h"
#include "widgets/text_layout.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

using namespace Tovik;
using namespace TovikTest;

namespace {

// The font of every label test: monospaced, so every character has the same advance.
constexpr float kAscender = 16.0f;
// Negative because it lies below the baseline, so the height of one line of text is 16 - (-4) =
// 20. The three constants repeat the numbers the fixture passes to Define for "Default" and must
// change together with them.
constexpr float kDescender = -4.0f;
constexpr float kLineHeight = 20.0f;

// Adds a second font, "Big", whose metrics all differ from those of "Default", so a font change
// shows in line height, tops and label height. The helpers read the placed line drawables
// directly, without asking the label for its line positions.
class LabelTest : public LabelFontTest {
protected:
    void SetUp() override
    {
        LabelFontTest::SetUp();
        if (HasFatalFailure())
            return;
        Define("Big", 32, 30.0f, -8.0f, 40.0f);
    }

    std::shared_ptr<CBaseLabel> MakeLabel(const std::string& name = "label")
    {
        return Make<CBaseLabel>("CBaseLabel", name);
    }
    using LabelFontTest::Offset;
    // Placement of line i, taken from its drawable's matrix. at() throws for an index past the
    // last line instead of reading beyond the list.
    static vec2 Offset(const CBaseLabel& label, unsigned i)
    {
        const matrix4& m = label.GetLines().at(i)->GetMatrix();
        return vec2{m.m[12], m.m[13]};
    }
    static std::vector<float> Tops(const CBaseLabel& label)
    {
        std::vector<float> out;
        for (unsigned i = 0; i < label.GetLines().size(); ++i)
            out.push_back(Offset(label, i).y);
        return out;
    }
    // Counts the text drawables attached to the label itself, not the entries of GetLines, so a
    // line dropped from the list but left attached would still be counted.
    size_t TextDrawables(const CBaseLabel& label)
    {
        size_t count = 0;
        for (const auto& drawable : label.GetDrawables())
            if (std::dynamic_pointer_cast<IGfxText2D>(drawable))
                ++count;
        return count;
    }
};

// A text effect that finishes after a set number of updates and records its calls.
class CountingEffect : public CLabelEffect {
public:
    // The finish counter belongs to the test, because the label destroys the effect and the count
    // has to be read afterwards.
    explicit CountingEffect(int updates, int* finishes) : m_left(updates), m_finishes(finishes) {}
    void Finish(CBaseLabel& label) override
    {
        ++*m_finishes;
        // Writes one text for each existing line, so a test can see in the label that Finish ran,
        // and the number of lines stays the same.
        label.SetLineTexts(std::vector<std::string>(label.GetLines().size(), "done"));
    }
    // With two updates given, m_left goes 2, 1, 0: unfinished after the first update and finished
    // after the second.
    bool IsFinished(CBaseLabel&) override { return m_left <= 0; }
    void Update(CBaseLabel&, float) override { --m_left; }

private:
    int m_left;
    int* m_finishes;
};

TEST_F(LabelTest, ANewLabelHasNoLinesAndIsOneEmptyLineHigh)
{
    auto label = MakeLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->IsTranslateText());
    EXPECT_FALSE(label->IsClampText());
    EXPECT_FALSE(label->IsTextAlignmentDisabled());
    EXPECT_EQ(label->GetFontName(), "Default");
    label->Update(0.0f);
    EXPECT_EQ(label->GetLineCount(), 0u);
    EXPECT_EQ(TextDrawables(*label), 0u);
    EXPECT_EQ(label->GetAscender(), kAscender);
    EXPECT_EQ(label->GetDescender(), kDescender);
    EXPECT_EQ(label->GetLineHeight(), kLineHeight);
    // Fit height: ascender minus descender.
    EXPECT_EQ(label->GetHeight(), kAscender - kDescender);
    // Line queries on an index without a line give 0, here both for the first line of an empty
    // label and for index 3.
    EXPECT_EQ(label->GetLineTop(0), 0.0f);
    EXPECT_EQ(label->GetLineBottom(3), 0.0f);
}

TEST_F(LabelTest, SetTextLaysOutLazilyAndQueriesAreCurrent)
{
    auto label = MakeLabel();
    label->Update(0.0f);
    const float a = Advance();
    // Six and a half characters wide: "aa bb " takes six advances and fits, while all of "aa bb
    // cc" needs eight. The extra half keeps the break away from an exact width comparison.
    label->SetWidth(6.5f * a);
    label->SetText("aa bb cc");
    EXPECT_FALSE(label->IsTranslateText());
    EXPECT_TRUE(label->IsLayoutDirty());
    EXPECT_TRUE(label->ArePositionsDirty());
    // GetLines returns the drawables as they stand and does not lay out, so it is still empty
    // here, while the height query below brings the layout up to date.
    EXPECT_TRUE(label->GetLines().empty());
    // The height query lays out and places at once.
    EXPECT_EQ(label->GetHeight(), kLineHeight + kAscender - kDescender);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"aa bb ", "cc"}));
    EXPECT_EQ(TextDrawables(*label), 2u);
    EXPECT_EQ(label->GetLineTop(1), kLineHeight);
    EXPECT_EQ(label->GetLineBaseline(1), kLineHeight + kAscender);
    EXPECT_EQ(label->GetLineBottom(1), kLineHeight + kAscender - kDescender);
    EXPECT_FALSE(label->IsLayoutDirty());
    EXPECT_FALSE(label->ArePositionsDirty());
}

TEST_F(LabelTest, PrepareRenderLaysOutBeforeDrawing)
{
    auto label = MakeLabel();
    label->SetText("a\nb");
    // No Update comes before this call, so the lines and positions checked below can come from
    // PrepareRender alone.
    label->PrepareRender();
    EXPECT_FALSE(label->IsLayoutDirty());
    EXPECT_FALSE(label->ArePositionsDirty());
    EXPECT_EQ(Tops(*label), (std::vector<float>{0, kLineHeight}));
    // Reads the field, since GetHeight would lay out by itself and hide whether PrepareRender had
    // stored the height.
    EXPECT_EQ(label->m_Height, kLineHeight + kAscender - kDescender);
}

TEST_F(LabelTest, HardBreaksWrittenEitherWayAndTrailingLineFeed)
{
    auto label = MakeLabel();
    label->SetLineSpacing(3.0f);
    // The second text holds a backslash followed by the letter n, not a line feed, and has to
    // break in the same place.
    for (const char* text : {"a\nb", "a\\nb"}) {
        label->SetText(text);
        label->Update(0.0f);
        EXPECT_EQ(Texts(*label), (std::vector<std::string>{"a", "b"})) << text;
    }
    label->SetText("a");
    const float one = label->GetHeight();
    label->SetText("a\n");
    EXPECT_EQ(label->GetLineCount(), 2u);
    // The trailing line feed opens an empty second line that counts in full: line height 20 plus
    // spacing 3 on top of the single line.
    EXPECT_EQ(label->GetHeight(), one + kLineHeight + 3.0f);
}

TEST_F(LabelTest, VerticalAlignPlacesLines)
{
    auto label = MakeLabel();
    label->SetText("a\nb\nc");
    label->SetLineSpacing(4.0f);
    // The label starts out fitting its height, so each case sets its align before the Update;
    // otherwise the layout would replace this 100 with the height of the lines.
    label->SetHeight(100.0f);
    struct Case {
        int align;
        std::vector<float> tops;
    } cases[] = {
        {CBaseLabel::kAlignTop, {0, 24, 48}},
        // rem = 100 - 20 - 2 * 24 = 32.
        {CBaseLabel::kAlignMiddle, {16, 40, 64}},
        {CBaseLabel::kAlignBottom, {32, 56, 80}},
        // First at the top, last at 100 - 20, spacing ignored.
        {CBaseLabel::kAlignJustified, {0, 40, 80}},
        {7, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        label->SetVerticalAlign(c.align);
        label->Update(0.0f);
        EXPECT_EQ(Tops(*label), c.tops) << "align " << c.align;
        EXPECT_EQ(label->GetHeight(), 100.0f) << "only fit height changes the height";
    }
    // Justified with one line puts it at the top.
    label->SetVerticalAlign(CBaseLabel::kAlignJustified);
    label->SetText("a");
    label->Update(0.0f);
    EXPECT_EQ(Tops(*label), std::vector<float>{0});
    // Fit height: from the top, and the label takes the height of its lines.
    label->SetVerticalAlign(CBaseLabel::kAlignFitHeight);
    label->SetText("a\nb\nc");
    label->Update(0.0f);
    EXPECT_EQ(Tops(*label), (std::vector<float>{0, 24, 48}));
    // The last line starts at 48 and is 20 high, so the label's height goes from 100 to 68.
    EXPECT_EQ(label->GetHeight(), 48 + kAscender - kDescender);
}

TEST_F(LabelTest, HorizontalAlignPlacesLines)
{
    auto label = MakeLabel();
    label->SetWidth(101.0f);
    label->SetText("abc");
    label->Update(0.0f);
    // The expected offsets use the text width rounded to whole pixels, as the placement does. If w
    // were 28, right would give 73 and centre 73 / 2 = 36, the half pixel being dropped.
    const int w = int(label->GetLines().at(0)->GetTextWidth() + 0.5f);
    struct Case {
        int align;
        float x;
    } cases[] = {
        {CBaseLabel::kAlignLeft, 0.0f},
        {CBaseLabel::kAlignRight, float(101 - w)},
        {CBaseLabel::kAlignCenter, float((101 - w) / 2)},
        {9, float((101 - w) / 2)},
    };
    for (const Case& c : cases) {
        label->SetHorizontalAlign(c.align);
        label->Update(0.0f);
        EXPECT_EQ(Offset(*label, 0).x, c.x) << "align " << c.align;
        EXPECT_EQ(label->GetLineX(0), c.x);
    }
    EXPECT_EQ(label->GetLineX(1), 0.0f);
}

TEST_F(LabelTest, SpacingAndAlignChangesMoveButKeepTheDrawables)
{
    auto label = MakeLabel();
    label->SetText("a\nb");
    label->Update(0.0f);
    // A copy of the list, so the later comparisons check that the label still holds the very same
    // drawables and not equal new ones.
    const auto before = label->GetLines();
    label->SetLineSpacing(10.0f);
    // Spacing and align move lines without changing where the text breaks, so they leave the
    // layout valid and dirty the positions alone.
    EXPECT_FALSE(label->IsLayoutDirty());
    EXPECT_TRUE(label->ArePositionsDirty());
    label->SetHorizontalAlign(CBaseLabel::kAlignRight);
    label->Update(0.0f);
    EXPECT_EQ(label->GetLines(), before);
    EXPECT_EQ(Offset(*label, 1).y, kLineHeight + 10.0f);
    EXPECT_GT(Offset(*label, 1).x, 0.0f);
    // A shorter text reuses the first drawables and removes only the surplus.
    label->SetText("x");
    label->Update(0.0f);
    ASSERT_EQ(label->GetLines().size(), 1u);
    EXPECT_EQ(label->GetLines()[0], before[0]);
    EXPECT_EQ(TextDrawables(*label), 1u);
}

TEST_F(LabelTest, ClampKeepsTheLinesThatFit)
{
    auto label = MakeLabel();
    label->SetText("a\nb\nc\nd");
    label->SetLineSpacing(4.0f);
    label->SetVerticalAlign(CBaseLabel::kAlignTop);
    label->SetHeight(50.0f);
    label->Update(0.0f);
    EXPECT_EQ(label->GetLineCount(), 4u);
    // The flag is set through its property, which dirties the layout.
    ASSERT_NE(label->FindProperty("Clamp text", ""), nullptr);
    label->FindProperty("Clamp text", "")->SetBool(true);
    EXPECT_TRUE(label->IsClampText());
    EXPECT_TRUE(label->IsLayoutDirty());
    // Each line takes 20 + 4 = 24, so 50 / 24 gives two whole lines. With a height of 10 the same
    // division gives none, and the label shows no text at all.
    EXPECT_EQ(label->GetLineCount(), 2u); // 50 / 24
    // The changed height is enough to have the count worked out again; no explicit dirtying is
    // needed here.
    label->SetHeight(10.0f);
    EXPECT_EQ(label->GetLineCount(), 0u);
    // Fit height is never clamped: the label grows instead.
    label->SetVerticalAlign(CBaseLabel::kAlignFitHeight);
    // A change of align dirties the positions but not the layout, and the clamped line count
    // belongs to the layout. Without this call the label would keep its zero lines.
    label->MarkLayoutDirty();
    EXPECT_EQ(label->GetLineCount(), 4u);
    EXPECT_EQ(label->GetHeight(), 3 * 24 + kAscender - kDescender);
}

TEST_F(LabelTest, FontChangesAndMissingFonts)
{
    auto label = MakeLabel();
    label->SetText("a\nb");
    label->Update(0.0f);
    const auto lines = label->GetLines();

    label->SetFontName("Big");
    // The metrics follow the font name at once, before any Update has laid the text out again.
    EXPECT_EQ(label->GetLineHeight(), 40.0f);
    label->Update(0.0f);
    // The drawables survive a font change and are given the new font name.
    EXPECT_EQ(label->GetLines(), lines);
    for (const auto& line : label->GetLines())
        EXPECT_EQ(line->GetFontName(), "Big");
    EXPECT_EQ(Tops(*label), (std::vector<float>{0, 40}));
    EXPECT_EQ(label->GetHeight(), 40 + 30.0f + 8.0f);

    // A font that does not exist keeps the previous lines where they were and retries every update.
    label->SetFontName("Missing");
    // A missing font reports a line height of 0 at once, yet the lines laid out with the old font
    // stay in place.
    EXPECT_EQ(label->GetLineHeight(), 0.0f);
    label->SetText("x\ny\nz");
    label->Update(0.0f);
    label->Update(0.0f);
    // The layout stays dirty after two updates because it could not be done. The new text is kept
    // meanwhile and appears as soon as a font that exists is set.
    EXPECT_TRUE(label->IsLayoutDirty());
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Tops(*label), (std::vector<float>{0, 40}));

    label->SetFontName("Default");
    label->Update(0.0f);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(Tops(*label), (std::vector<float>{0, 20, 40}));
}

TEST_F(LabelTest, ColourAndPixelAlignmentReachTheLines)
{
    auto label = MakeLabel();
    label->SetText("a\nb");
    label->Update(0.0f);
    label->SetColor(color{1.0f, 0.0f, 0.0f, 0.5f});
    label->Update(0.0f);
    for (const auto& line : label->GetLines()) {
        EXPECT_EQ(line->GetColor().r, 1.0f);
        EXPECT_EQ(line->GetColor().g, 0.0f);
        EXPECT_EQ(line->GetColor().a, 0.5f);
        EXPECT_TRUE(line->GetPixelAlign());
    }
    label->FindProperty("Disable text alignment", "")->SetBool(true);
    // Pixel alignment is passed straight to the existing lines: no layout is needed, and the loop
    // below sees it without an Update.
    EXPECT_FALSE(label->IsLayoutDirty());
    for (const auto& line : label->GetLines())
        EXPECT_FALSE(line->GetPixelAlign());
    // New drawables take the current colour and alignment.
    label->SetText("a\nb\nc");
    label->Update(0.0f);
    ASSERT_EQ(label->GetLines().size(), 3u);
    EXPECT_EQ(label->GetLines()[2]->GetColor().r, 1.0f);
    EXPECT_EQ(label->GetLines()[2]->GetColor().a, 0.5f);
    EXPECT_FALSE(label->GetLines()[2]->GetPixelAlign());
}

TEST_F(LabelTest, ClearAndKeysWithoutALocaleSystem)
{
    auto label = MakeLabel();
    label->SetText("SOME_KEY");
    label->Update(0.0f);
    EXPECT_EQ(Texts(*label), std::vector<std::string>{"SOME_KEY"});
    label->Clear();
    // SetText had made the text a literal; Clear also returns the label to treating its text as a
    // key, as in a new label.
    EXPECT_TRUE(label->IsTranslateText());
    EXPECT_EQ(label->GetLineCount(), 0u);
    // Without a locale system every key is missing and shows as itself.
    label->SetTextKey("SOME_KEY");
    // The count query lays out, so no Update is needed between setting the key and reading its
    // lines.
    EXPECT_EQ(label->GetLineCount(), 1u);
    EXPECT_EQ(Texts(*label), std::vector<std::string>{"SOME_KEY"});
}

TEST_F(LabelTest, SettersGoThroughTheProperties)
{
    auto label = MakeLabel();
    label->Update(0.0f);
    label->SetVerticalAlign(CBaseLabel::kAlignBottom);
    label->SetHorizontalAlign(CBaseLabel::kAlignRight);
    label->SetLineSpacing(2.5f);
    // Compared with plain numbers on purpose of the values: renumbering the align constants fails
    // here, while a comparison by name would still pass.
    EXPECT_EQ(label->GetVerticalAlign(), 3);
    EXPECT_EQ(label->GetHorizontalAlign(), 1);
    EXPECT_EQ(label->GetLineSpacing(), 2.5f);
    EXPECT_TRUE(label->ArePositionsDirty());
    EXPECT_FALSE(label->IsLayoutDirty());
    label->DisableInput();
    EXPECT_TRUE(label->GetNoInput());
    label->RefreshLayout();
    EXPECT_TRUE(label->IsLayoutDirty());
}

TEST_F(LabelTest, RefreshTextFitsTheWidestHardLine)
{
    auto label = MakeLabel();
    label->SetWidth(1.0f);
    label->SetText("ab cd\nabcdefg\nx");
    label->RefreshText();
    // The widest of the hard lines counts, 7 characters against 5 and 1, and the old width of 1
    // plays no part. The result is wide enough that the Update below wraps none of them.
    EXPECT_FLOAT_EQ(label->m_Width, 7 * Advance());
    label->Update(0.0f);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"ab cd", "abcdefg", "x"}));
    label->SetFontName("Missing");
    label->RefreshText();
    // With no font there is nothing to measure, so the width keeps its last value instead of
    // dropping to 0.
    EXPECT_FLOAT_EQ(label->m_Width, 7 * Advance());
}

TEST_F(LabelTest, ResizeByHandleDropsTheVerticalDragOfAFitHeightLabel)
{
    auto label = MakeLabel();
    label->SetHeight(50.0f);
    label->SetVerticalAlign(CBaseLabel::kAlignTop);
    label->ResizeByHandle(vec2{10.0f, 10.0f}, 4);
    // The label starts 100 wide, and dragging handle 4 adds the movement to both sizes: 100 + 10
    // and 50 + 10.
    EXPECT_EQ(label->m_Width, 110.0f);
    EXPECT_EQ(label->m_Height, 60.0f);
    label->SetVerticalAlign(CBaseLabel::kAlignFitHeight);
    // Lets the label take its fitted height of 20 first, so that the drag starts from a settled
    // value.
    label->Update(0.0f);
    label->ResizeByHandle(vec2{10.0f, 30.0f}, 4);
    EXPECT_EQ(label->m_Width, 120.0f);
    // The width grows to 120, but the 30 downwards is dropped: the height stays 20 and does not
    // become 50. The field is read directly because GetHeight could fit the height again.
    EXPECT_EQ(label->m_Height, kAscender - kDescender);
}

TEST_F(LabelTest, EffectsKeepTheLabelInFlightUntilFinished)
{
    auto label = MakeLabel();
    label->SetText("a\nb");
    label->Update(0.0f);
    int finishes = 0;
    label->SetEffect(std::make_unique<CountingEffect>(2, &finishes));
    float remaining = 0.0f;
    EXPECT_TRUE(label->IsInFlight(remaining));
    label->Update(0.1f);
    EXPECT_NE(label->GetEffect(), nullptr);
    // The second update brings the effect to its end, and within that same call the label finishes
    // and deletes it, so Finish has run exactly once.
    label->Update(0.1f);
    EXPECT_EQ(label->GetEffect(), nullptr);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(label->IsInFlight(remaining));

    label->SetEffect(std::make_unique<CountingEffect>(100, &finishes));
    // Ends the effect with all 100 updates still to go. Finish has to run even so, which leaves
    // "done" in both lines.
    label->FinishFlight();
    EXPECT_EQ(label->GetEffect(), nullptr);
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"done", "done"}));

    label->SetEffect(std::make_unique<CountingEffect>(100, &finishes));
    // Detaching finishes a running effect too, so the shared counter goes from 2 to 3.
    label->DetachAll();
    EXPECT_EQ(finishes, 3);
    EXPECT_EQ(label->GetEffect(), nullptr);
}

TEST_F(LabelTest, ReflectionAndMapRoundTrip)
{
    auto cls = CBaseLabel::GetStaticClass();
    auto label = MakeLabel("named");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetClass(), cls);
    for (const char* name : {"Line Spacing", "Font Name", "Disable text alignment", "Clamp text",
                             "Horizontal Align", "Vertical Align"})
        EXPECT_NE(label->FindProperty(name, ""), nullptr) << name;
    EXPECT_TRUE(label->FindProperty("Font Name", "")->IsFont());
    // The base class has no property for its text, which is why the text is missing after the
    // round trip below.
    EXPECT_EQ(label->FindProperty("Caption", ""), nullptr);
    EXPECT_NE(cls->FindFunction("Clear"), nullptr);

    // The stored values are chosen to differ from those of a new label where they can, so a
    // property that was not saved shows up as its default.
    label->SetFontName("Big");
    label->SetLineSpacing(3.0f);
    label->SetHorizontalAlign(2);
    label->SetVerticalAlign(1);
    label->FindProperty("Clamp text", "")->SetBool(true);
    label->FindProperty("Disable text alignment", "")->SetBool(true);
    label->SetTextKey("KEY");
    label->Update(0.0f);

    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CBaseLabel>(copy->FindObjectByPath("named"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetFontName(), "Big");
    EXPECT_EQ(loaded->GetLineSpacing(), 3.0f);
    EXPECT_EQ(loaded->GetHorizontalAlign(), 2);
    EXPECT_EQ(loaded->GetVerticalAlign(), 1);
    EXPECT_TRUE(loaded->IsClampText());
    EXPECT_TRUE(loaded->IsTextAlignmentDisabled());
    EXPECT_TRUE(loaded->IsTranslateText());
    // The base does not save its text; the metrics are read at load.
    EXPECT_EQ(loaded->GetText(), "");
    // This is the line height of "Big", so the metrics were looked up for the loaded font name and
    // not left at those of "Default".
    EXPECT_EQ(loaded->GetLineHeight(), 40.0f);
}

// Sizes no screen has (or no number at all) reach the line arithmetic clamped: every line still gets a
// finite place, whatever the alignment.
TEST_F(LabelTest, AbsurdSizesGiveEveryLineAFinitePlace)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The float nearest to 2147483647 is 2147483648, one past the largest int. Converting such a
    // value, an infinity or NaN to int is undefined in C++, so the sizes must be clamped before
    // the conversion.
    const float sizes[] = {
        2147483647.0f, std::numeric_limits<float>::max(), std::nanf(""), -inf, -2147483648.0f, inf};
    auto label = MakeLabel();
    label->SetText("a\nb\nc");
    for (float size : sizes) {
        SCOPED_TRACE(size);
        label->SetWidth(size);
        label->SetHeight(size);
        label->SetLineSpacing(size);
        // Vertical values 0 to 4 are combined with horizontal 0, 1, 2, 0, 1, so every size passes
        // through different placement formulas.
        for (int align = 0; align < 5; ++align) {
            label->SetVerticalAlign(align);
            label->SetHorizontalAlign(align % 3);
            label->Update(0.0f);
            for (unsigned i = 0; i < label->GetLineCount(); ++i) {
                EXPECT_TRUE(std::isfinite(label->GetLineX(i)));
                EXPECT_TRUE(std::isfinite(label->GetLineY(i)));
                // Sums and differences of clamped sizes may exceed a single limit, so the bound
                // allows a few times kLargestMetric.
                EXPECT_LE(std::fabs(label->GetLineX(i)), 4 * kLargestMetric);
            }
        }
    }
    // NaN becomes 0, values beyond the limit stop at it with their sign kept, and a half rounds
    // up, so 2.5 gives 3.
    EXPECT_EQ(RoundMetric(std::nanf("")), 0);
    EXPECT_EQ(RoundMetric(std::numeric_limits<float>::max()), int(kLargestMetric));
    EXPECT_EQ(RoundMetric(-inf), -int(kLargestMetric) + 0);
    EXPECT_EQ(RoundMetric(2.5f), 3);
}

// A map whose label is not a size in pixels wide or high loads with the default size and one warning for
// each, naming the object and the field.
TEST_F(LabelTest, AStoredSizeThatIsNoSizeGivesTheDefaultAndAWarning)
{
    auto label = MakeLabel("named");
    label->SetWidth(std::numeric_limits<float>::infinity());
    label->SetHeight(std::nanf(""));
    // Created after the sizes are set and before the round trip, so it is in place when the load
    // reports them.
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    auto copy = RoundTrip();
    auto loaded = CastByClassDescriptor<CBaseLabel>(copy->FindObjectByPath("named"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetWidth(), CHierarchyObject2D::kDefaultSize);
    // The label lays its lines out after the load and takes their height.
    EXPECT_TRUE(std::isfinite(loaded->GetHeight()));
    EXPECT_EQ(log.count({"object 'named' (CBaseLabel)", "\"Width\" inf is not a size"}), 1) << log.last();
    EXPECT_EQ(log.count({"object 'named' (CBaseLabel)", "\"Height\" nan is not a size"}), 1) << log.last();
}

} // namespace
