// The game-layer fixture: registration of every folder up to the game, and a fresh hierarchy per case.
#include "game/game_fixture.h"

#include "audio/register_audio.h"
#include "core/zull.h"
#include "effects/register_effects.h"
#include "game/hud/hud.h"
#include "game/register_game.h"
#include "game/scene/comment.h"
#include "game/scene/subtitle.h"
#include "hierarchy/register_hierarchy.h"
#include "input/new_input.h"
#include "input/register_input.h"
#include "logic/register_logic.h"
#include "project/register_project.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "scenario/register_scenario.h"
#include "widgets/register_widgets.h"

#include <cstdlib>

namespace GameTest {

using namespace Tovik;

// Sets up and clears what game-layer tests share: registered classes, a hierarchy, and the comment
// and HUD state that outlives a single test. SetUp initialises reflection once, after
// registration, then builds the hierarchy that Make fills; TearDown undoes it. The free functions
// reach input through the running engine, not the fixture.
void RegisterClassesUpToGame()
{
    RegisterReflectionClasses();
    RegisterHierarchyClasses();
    RegisterInputClasses();
    RegisterAudioClasses();
    RegisterWidgetsClasses();
    RegisterScenarioClasses();
    RegisterLogicClasses();
    RegisterProjectClasses();
    RegisterEffectsClasses();
    RegisterGameClasses();
}

void GameFixture::SetUp()
{
    static const bool ready = [] {
        RegisterClassesUpToGame();
        return InitializeReflection();
    }();
    ASSERT_TRUE(ready);
    ClearCommentList();
    ResetCommentSpeech();
    CHUD::ResetInstance();
    // A fixed seed gives each test the same rand() sequence, whatever ran before it.
    srand(1);
    h = CHierarchy::Create(false);
}

void GameFixture::TearDown()
{
    // GoogleTest runs TearDown even after a fatal failure in SetUp, when h is still empty.
    if (h)
        h->Shutdown();
    h.reset();
    ClearCommentList();
    ResetCommentSpeech();
    CHUD::ResetInstance();
}

// Without a parent the object goes under the root. A failed creation is recorded but not fatal, so
// the caller still receives the null pointer.
HierarchyObjectPtr GameFixture::Make(const std::string& className, const std::string& name,
                                     const HierarchyObjectPtr& parent)
{
    auto object = h->CreateObjectByClassName(name, className, parent ? parent : h->GetRoot());
    EXPECT_NE(object, nullptr) << className;
    return object;
}

std::shared_ptr<Tovik::CLowLevelInput> LowLevelInput()
{
    Tovik::IZull* engine = Tovik::GetEngine();
    auto input = engine ? std::dynamic_pointer_cast<Tovik::CNewInput>(engine->GetInput()) : nullptr;
    return input ? input->GetLowLevelInput() : nullptr;
}

void RunInputFrame(const std::shared_ptr<Tovik::CHierarchy>& map, float dt)
{
    Tovik::IZull* engine = Tovik::GetEngine();
    auto input = engine ? std::dynamic_pointer_cast<Tovik::CNewInput>(engine->GetInput()) : nullptr;
    ASSERT_TRUE(input);
    // Input goes first, so events fed before this call reach the map ahead of its update in the
    // same frame.
    input->Update(map);
    map->Update(dt);
}

} // namespace GameTest
