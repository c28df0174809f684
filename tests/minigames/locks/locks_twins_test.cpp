// The locks games told twice are one class each: every such class registers the union of both field lists,
// in the order of the fuller one, with no field twice.
#include "../kit/minigame_kit.h"

#include "minigames/locks/battery_minigame.h"
#include "minigames/locks/crossed_wires_minigame.h"
#include "minigames/locks/gears_and_story_minigame.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"
#include "widgets/button.h"
#include "widgets/check_box.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;

class LocksTwinsTest : public MinigameKit {};

TEST_F(LocksTwinsTest, EachTwinRegistersTheUnionOfItsFieldsInOrder)
{
    struct Case {
        std::shared_ptr<CClassTypeInfo> cls;
        std::shared_ptr<CClassTypeInfo> base;
        std::vector<std::string> fields;
    } cases[] = {
        {CCrossedWiresMGElement::GetStaticClass(),
         CPanel::GetStaticClass(),
         {"State Textures", "Max Exceeded Scenario", "Fade Time", "Max Active Connections",
          "Active Connections"}},
        {CCrossedWiresMGButton::GetStaticClass(),
         CCheckbox::GetStaticClass(),
         {"Required for solution", "ConnectedElements"}},
        {CBatteryLink::GetStaticClass(),
         CPanel::GetStaticClass(),
         {"Required Val", "Item Box1", "Item Box2", "Item Box3", "Item Box4", "Label", "On Scenario",
          "Off Scenario", "On", "Sum"}},
        {CGearGAS::GetStaticClass(),
         CPanel::GetStaticClass(),
         {"Active Texture", "Active and Cursor Over Texture", "Not Active Texture", "Cursor",
          "Rotation angle", "Connected Gears", "Connected Story Part", "Active State"}},
        {CGearButtonGAS::GetStaticClass(), CButton::GetStaticClass(), {"Connected Gear"}},
        {CStoryPartGAS::GetStaticClass(),
         CWidget::GetStaticClass(),
         {"Alpha Blend Mode", "Image Color", "Start texture number", "Correct texture number", "Texture 0",
          "Texture 1", "Texture 2", "Texture 3"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.cls && c.base);
        SCOPED_TRACE(c.cls->GetName());
        std::vector<std::string> names; // its own, after the base's
        for (unsigned i = c.base->GetFieldCount(); i < c.cls->GetFieldCount(); ++i)
            names.push_back(c.cls->GetField(i)->GetName());
        EXPECT_EQ(names, c.fields);
    }
    for (const auto& cls : {CCrossedWiresMinigame::GetStaticClass(), CBatteryMinigame::GetStaticClass(),
                            CGearsAndStoryMinigame::GetStaticClass()}) {
        SCOPED_TRACE(cls->GetName());
        EXPECT_EQ(cls->GetFieldCount(), CBaseMinigame::GetStaticClass()->GetFieldCount());
    }
}

} // namespace MinigameTest
