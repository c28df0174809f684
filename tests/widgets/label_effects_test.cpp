// The typing effect: text typed out over time across the lines, the label hidden after the delay, the
// effect finished and deleted by the label, replaced by a second TypeText and ended by a flight's end.
#include "label_font_fixture.h"

#include "widgets/label_effects.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

class LabelEffectsTest : public LabelFontTest {
protected:
    std::shared_ptr<CBaseLabel> MakeLabel(float widthInCharacters)
    {
        auto label = Make<CBaseLabel>("CBaseLabel", "label");
        if (label) {
            label->Update(0.0f);
            label->SetWidth(widthInCharacters * Advance());
        }
        return label;
    }
    static CLabelTypingEffect* Typing(const CBaseLabel& label)
    {
        return dynamic_cast<CLabelTypingEffect*>(label.GetEffect());
    }
    static std::string Joined(const CBaseLabel& label)
    {
        std::string out;
        for (const std::string& text : Texts(label))
            out += "[" + text + "]";
        return out;
    }
};

TEST_F(LabelEffectsTest, TypesOutOverTheTypingTimeAcrossTheLines)
{
    auto label = MakeLabel(6.5f);
    ASSERT_NE(label, nullptr);
    // Ten characters on two lines: "abcd " and "efghi"... typed over 2 s.
    label->TypeText("abcd efgh", 2.0f, 0.0f);
    ASSERT_NE(Typing(*label), nullptr);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Typing(*label)->GetLineTexts(), (std::vector<std::string>{"abcd ", "efgh"}));
    EXPECT_TRUE(label->IsTranslateText());
    float remaining = 0.0f;
    EXPECT_TRUE(label->IsInFlight(remaining));

    // Nine characters: 4 after 0.9 s (truncated), 6 after 1.4 s spread over both lines.
    label->Update(0.9f);
    EXPECT_EQ(Joined(*label), "[abcd][]");
    label->Update(0.5f);
    EXPECT_EQ(Joined(*label), "[abcd ][e]");
    label->Update(1.0f);
    // Complete, no delay: the effect is gone and the label still visible.
    EXPECT_EQ(Joined(*label), "[abcd ][efgh]");
    EXPECT_EQ(label->GetEffect(), nullptr);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_FALSE(label->IsInFlight(remaining));
}

TEST_F(LabelEffectsTest, ZeroTypingTimeShowsAllAtOnce)
{
    auto label = MakeLabel(100.0f);
    label->TypeText("hello there", 0.0f, 0.0f);
    EXPECT_EQ(Joined(*label), "[hello there]");
    ASSERT_NE(label->GetEffect(), nullptr);
    label->Update(0.0f);
    EXPECT_EQ(label->GetEffect(), nullptr);
}

TEST_F(LabelEffectsTest, DelayLongerThanTypingHidesTheCompleteText)
{
    auto label = MakeLabel(100.0f);
    label->TypeText("abcd", 1.0f, 3.0f);
    label->Update(1.5f);
    EXPECT_EQ(Joined(*label), "[abcd]");
    ASSERT_NE(label->GetEffect(), nullptr);
    EXPECT_TRUE(label->IsVisible());
    label->Update(1.0f);
    EXPECT_TRUE(label->IsVisible());
    label->Update(0.6f);
    EXPECT_FALSE(label->IsVisible());
    EXPECT_EQ(label->GetEffect(), nullptr);
}

TEST_F(LabelEffectsTest, DelayShorterThanTypingHidesBeforeTheEnd)
{
    auto label = MakeLabel(100.0f);
    label->TypeText("abcdefghij", 10.0f, 2.0f);
    label->Update(1.0f);
    EXPECT_EQ(Joined(*label), "[a]");
    label->Update(1.0f);
    // Hidden before complete; finishing gave the hidden line its full text.
    EXPECT_FALSE(label->IsVisible());
    EXPECT_EQ(label->GetEffect(), nullptr);
    EXPECT_EQ(Joined(*label), "[abcdefghij]");
}

TEST_F(LabelEffectsTest, SecondTypeTextStartsAgainAndFinishFlightEndsIt)
{
    auto label = MakeLabel(100.0f);
    label->TypeText("first text", 2.0f, 0.0f);
    label->Update(1.0f);
    EXPECT_EQ(Joined(*label), "[first]");
    label->TypeText("second", 2.0f, 0.0f);
    EXPECT_EQ(Joined(*label), "[]");
    EXPECT_EQ(Typing(*label)->GetLineTexts(), (std::vector<std::string>{"second"}));
    label->Update(1.0f);
    EXPECT_EQ(Joined(*label), "[sec]");

    label->FinishFlight();
    EXPECT_EQ(label->GetEffect(), nullptr);
    EXPECT_EQ(Joined(*label), "[second]");
    label->Update(1.0f);
    EXPECT_EQ(Joined(*label), "[second]");
}

TEST_F(LabelEffectsTest, HardLineBreakCompletesBeforeTheCount)
{
    auto label = MakeLabel(100.0f);
    // Eleven letters and one line feed: twelve code points on two lines of eleven characters in all.
    label->TypeText("abcdef\nghijk", 12.0f, 0.0f);
    EXPECT_EQ(Typing(*label)->GetLineTexts(), (std::vector<std::string>{"abcdef", "ghijk"}));
    label->Update(11.0f);
    EXPECT_EQ(Joined(*label), "[abcdef][ghijk]");
    ASSERT_NE(label->GetEffect(), nullptr);
    label->Update(1.0f);
    EXPECT_EQ(label->GetEffect(), nullptr);
}

TEST_F(LabelEffectsTest, WithoutAFontOnlyTheTimersRun)
{
    auto label = MakeLabel(100.0f);
    label->SetFontName("Missing");
    label->TypeText("abc", 1.0f, 0.5f);
    ASSERT_NE(Typing(*label), nullptr);
    EXPECT_TRUE(Typing(*label)->GetLineTexts().empty());
    label->Update(0.6f);
    EXPECT_FALSE(label->IsVisible());
    EXPECT_EQ(label->GetEffect(), nullptr);
}

TEST_F(LabelEffectsTest, DetachFinishesTheEffect)
{
    auto label = MakeLabel(100.0f);
    label->TypeText("abcdef", 6.0f, 0.0f);
    label->Update(2.0f);
    EXPECT_EQ(Joined(*label), "[ab]");
    label->DetachAll();
    EXPECT_EQ(label->GetEffect(), nullptr);
}

} // namespace
