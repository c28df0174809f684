// Every minigame class of the collections, alone in its map and marked there as running ("Active" 1): its
// map entered, it has gone through its start (none fails on a board without pieces) and runs, unless its
// empty board finished it as it loaded; saved then and loaded in both map forms, it comes back started and
// is not started again, or finished when it had finished.
#include "../kit/minigame_kit.h"

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/hidden_object_minigame.h"
#include "minigames/register_minigames.h"
#include "reflection/type_info.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kAlone = 96;

// The classes of minigames that a map may mark as running: every minigame class but the hidden-object
// scene's boards, which their hall starts.
std::vector<std::string> MarkableMinigameClasses()
{
    std::vector<std::string> names;
    for (const SMinigameCollection& collection : MinigameCollections())
        for (MinigameClassGetter getter : collection.classes()) {
            const std::shared_ptr<CClassTypeInfo>& record = getter();
            if (record && record->IsKindOf(CBaseMinigame::GetStaticClass()) &&
                !record->IsKindOf(CHOMinigame::GetStaticClass()))
                names.push_back(record->GetName());
        }
    return names;
}

} // namespace

class MarkedRunningClassesTest : public MinigameKit {};

TEST_F(MarkedRunningClassesTest, EveryMinigameMarkedAsRunningIsStartedOnEntryAndNotAgainAfterALoad)
{
    const std::vector<std::string> classes = MarkableMinigameClasses();
    ASSERT_FALSE(classes.empty());
    for (const std::string& name : classes) {
        SCOPED_TRACE(name);
        Load(Map(Object("Board", "CHierarchyRoot", Guid(kAlone, 1), "",
                        Object("Game", name, Guid(kAlone, 2), Property("Active", "1")))));
        auto game = Find<CBaseMinigame>("Board.Game");
        ASSERT_TRUE(game);
        map->Activate();
        Frames(2);
        // A board that holds nothing to solve may finish as it loads, before any start: it comes back
        // finished.
        const bool finished = game->IsFinished();
        if (!finished) {
            EXPECT_FALSE(game->GetFirstTimeStarted()) << "not started on entry";
            EXPECT_TRUE(game->IsActive());
        }
        const std::string saved[] = {Save(SaveForm::Xml), Save(SaveForm::Binary)};
        for (SaveForm form : {SaveForm::Xml, SaveForm::Binary}) {
            SCOPED_TRACE(SaveFormName(form));
            Load(saved[form == SaveForm::Xml ? 0 : 1], form);
            game = Find<CBaseMinigame>("Board.Game");
            ASSERT_TRUE(game);
            map->Activate();
            Frames(2);
            if (finished) {
                EXPECT_TRUE(game->IsFinished()) << "not finished after the load";
                EXPECT_FALSE(game->IsActive());
                continue;
            }
            EXPECT_FALSE(game->GetFirstTimeStarted());
            EXPECT_TRUE(game->IsActive() || game->IsFinished());
        }
    }
}

} // namespace MinigameTest
