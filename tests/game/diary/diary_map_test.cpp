// The diary's map button and map objective in a room read from XML: the over image's fade and the growth
// while the pointer rests on the button (through the real input routing), and the older single "Hierarchy"
// property read into the objective's list of places.
#include "game/diary/diary_fixture.h"
#include "game/diary/diary_map.h"
#include "game/game_fixture.h"
#include "input/input_event_queue.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

namespace DiaryTest {

using namespace Tovik;
using TovikTest::Object;
using TovikTest::Property;

class DiaryMapTest : public DiaryFixture {
protected:
    void LoadButton(const std::string& fields)
    {
        SRoom room;
        room.extra = Object("MapButton", "CQuessaMapButton", G(250),
                            Property("Position", "200:600") + Property("Width", "60") +
                                Property("Height", "60") + Property("Pivot", "30:30") + fields) +
                     Object("Places", "CDiaryMapObjective", G(251), Property("Hierarchy", G(252)));
        Load(room);
        button = Find<CQuessaMapButton>("MapButton");
        ASSERT_TRUE(button);
    }
    void Pointer(const vec2& at)
    {
        GameTest::LowLevelInput()->OnMouseMove(at, 0);
        Frame(0.0f);
    }
    std::shared_ptr<CQuessaMapButton> button;
};

TEST_F(DiaryMapTest, TheButtonGrowsWhileThePointerRestsOnItAndShrinksWhenItLeaves)
{
    struct Case {
        const char* fade;
        float afterTenth; // scale a tenth of a second after the pointer came
    };
    for (const Case& c : {Case{"0.3", 1.0f + 0.5f / 3.0f}, Case{"0", 1.5f}}) {
        SCOPED_TRACE(c.fade);
        LoadButton(Property("Fade time", c.fade) + Property("Scale (over)", "1.5"));
        Frame();
        EXPECT_FLOAT_EQ(button->GetScale().x, 1.0f);
        Pointer(vec2{200.0f, 600.0f});
        Frame(0.1f);
        EXPECT_NEAR(button->GetScale().x, c.afterTenth, 0.01f);
        Frames(4, 0.1f);
        EXPECT_FLOAT_EQ(button->GetScale().x, 1.5f);
        EXPECT_FLOAT_EQ(button->GetHoverProgress(), 1.0f);
        Pointer(vec2{600.0f, 100.0f});
        Frames(4, 0.1f);
        EXPECT_FLOAT_EQ(button->GetScale().x, 1.0f);
        map->Shutdown();
        map.reset();
    }
}

TEST_F(DiaryMapTest, AnOlderSingleHierarchyBecomesTheOnlyPlaceOfTheObjective)
{
    LoadButton("");
    std::shared_ptr<CDiaryMapObjective> places = Find<CDiaryMapObjective>("Places");
    ASSERT_TRUE(places);
    ASSERT_EQ(places->m_Hierarchies.size(), 1u);
    EXPECT_EQ(places->m_Hierarchies[0].GetKeyText(), G(252));
}

} // namespace DiaryTest
