// A label's text keys through the real wiring: the engine's locale system over a pack with a dictionary.
#include "widgets/label_font_fixture.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "support/test_engine.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// An engine over a pack, so that keys go through the engine's locale system.
class LabelLocaleTest : public LabelFontTest {
protected:
    TestEngine engine;

    void SetUp() override
    {
        engine.Start();
        ASSERT_FALSE(HasFatalFailure());
        auto locale = std::dynamic_pointer_cast<CLocaleSystem>(GetEngine()->GetLocaleSystem());
        ASSERT_NE(locale, nullptr);
        locale->MergeTexts({{"GREETING", "Hello there"}, {"TWO_LINES", "first\\nsecond"}});
        LabelFontTest::SetUp();
    }
    std::shared_ptr<CBaseLabel> MakeLabel() { return Make<CBaseLabel>("CBaseLabel", "label"); }
    void TearDown() override
    {
        LabelFontTest::TearDown();
        engine.Stop();
    }
};

TEST_F(LabelLocaleTest, KeysShowTheirTranslationLiteralsThemselves)
{
    auto label = MakeLabel();
    label->SetWidth(400.0f);
    struct Case {
        bool key;
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {true, "GREETING", {"Hello there"}},
        {false, "GREETING", {"GREETING"}},
        {true, "TWO_LINES", {"first", "second"}},
        {true, "NO_SUCH_KEY", {"NO_SUCH_KEY"}},
        {true, "", {}},
    };
    for (const Case& c : cases) {
        if (c.key)
            label->SetTextKey(c.text);
        else
            label->SetText(c.text);
        label->Update(0.0f);
        EXPECT_EQ(Texts(*label), c.lines) << c.text << (c.key ? " as a key" : " as a literal");
        EXPECT_EQ(label->GetText(), c.text);
    }
}

} // namespace
