// The render-to-texture action: the first scene of the action's map with the asked texture name takes the
// request, with its downscale kept within 1 to 16.
#include "logic_fixture.h"

#include "logic/actions/export_actions.h"
#include "reflection/property.h"
#include "scenario/base_scene_2d.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace TovikTest;

namespace {

class RenderToTextureTest : public LogicTest {
protected:
    std::shared_ptr<CBaseScene2D> Scene(const std::string& name, const std::string& textureName)
    {
        // Made by the concrete class name but held as the base type, which is all that the request
        // and downscale getters below need.
        auto scene = MakeAs<CBaseScene2D>("CWideScene2D", name);
        scene->FindProperty("Render Texture Name", "")->SetString(textureName);
        return scene;
    }
};

TEST_F(RenderToTextureTest, FirstSceneWithTheNameTakesTheClampedDownscale)
{
    // Scenes stand in the order "", "map", "map". For {"map", 40, 1, 16}, scenes 1 and 2 both
    // match, the earlier one takes the request, and 40 is stored as 16; 0 is stored as 1.
    struct Case {
        const char* textureName;
        int downscale;
        // The name "Map" gives -1 because names compare with their case, while the empty name
        // matches the scene whose name is empty.
        int requested; // index of the scene that takes the request, -1 none
        int stored;
    } cases[] = {
        {"map", 0, 1, 1}, {"map", 40, 1, 16}, {"map", 4, 1, 4}, {"", 2, 0, 2}, {"Map", 2, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.textureName) + " " + std::to_string(c.downscale));
        std::shared_ptr<CBaseScene2D> scenes[] = {Scene("Plain", ""), Scene("Map", "map"),
                                                  Scene("Again", "map")};
        auto action = MakeAs<CRenderToTextureAction>("CRenderToTextureAction", "Render");
        action->m_TextureName = c.textureName;
        action->m_RenderTextureDownscale = c.downscale;
        EXPECT_TRUE(action->Fire());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(scenes[i]->IsRenderTextureRequested(), i == c.requested) << i;
            if (i == c.requested) {
                EXPECT_EQ(scenes[i]->GetRenderTextureDownscale(), c.stored);
            }
        }
        // Scenes of an earlier case must go, or the next search by name would meet them first and
        // the new ones would get no request.
        for (auto& scene : scenes)
            h->DeleteObject(scene);
        h->DeleteObject(action);
    }
}

TEST_F(RenderToTextureTest, NeverAProbeHit)
{
    auto action = MakeAs<CRenderToTextureAction>("CRenderToTextureAction", "Render");
    Condition("Conditions_c", action, true)->probe = true;
    SetHintProbeMode(true);
    // Drops a hit left from before, so that the check below sees only what this Fire did.
    ClearStaticMap();
    EXPECT_TRUE(action->Fire());
    EXPECT_FALSE(IsHintProbeHit());
}

} // namespace
