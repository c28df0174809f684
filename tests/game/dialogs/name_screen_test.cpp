// Whether a game asks its players' names: its name screen (a new-profile dialog) counts wherever the
// project keeps it, in a dialogs map or in another map such as the menu's; only a game with none anywhere
// has a "developer" player made by its first save.
#include "game/dialogs/dialog_fixture.h"

#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Tovik;
using namespace DialogTest;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace NameScreenCases {

constexpr int kMap = 8910;

std::string G(int n)
{
    return Guid(0, n, kMap);
}

// A hidden name screen with its edit box and OK.
std::string NameScreen(int n)
{
    return Object("NewProfile", "CCreateNewProfileDialog", G(n),
                  Property("Visible", "0") + Property("Edit Box", G(n + 1)) + Property("OK Widget", G(n + 2)),
                  Object("Name", "CEditBox", G(n + 1), Box("20", "20")) +
                      Object("NewOK", "CButton", G(n + 2), Box("20", "400")));
}

// Some dialog of the dialogs map, so that the project has one to find.
std::string Notice()
{
    return Object("Notice", "CInfoDialog", G(1), Property("Visible", "0"));
}

class NameScreenTest : public DialogEngineTest {};

TEST_F(NameScreenTest, AGameAsksNamesWhereverItsNameScreenIsKept)
{
    struct Case {
        const char* where;
        std::string dialogs;
        std::string menu;
        bool asks;
    };
    const Case cases[] = {
        {"in the dialogs map", Notice() + NameScreen(10), "", true},
        {"in the menu's map", Notice(), NameScreen(20), true},
        {"nowhere", Notice(), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_NO_FATAL_FAILURE(StartGame(c.dialogs, c.menu));
        EXPECT_EQ(project->AsksPlayerNames(), c.asks);
        ASSERT_EQ(Profiles()->GetProfileCount(), 0);
        // A save with nobody named: a game that asks has no slot until a name is given and makes nobody;
        // one that never asks makes its "developer" player and saves under it.
        const std::string slot = project->GetSaveName(0, false);
        if (c.asks) {
            EXPECT_EQ(slot, "");
            EXPECT_EQ(Profiles()->GetProfileCount(), 0);
        } else {
            EXPECT_EQ(slot, "Save_01");
            ASSERT_TRUE(Profiles()->GetCurrentProfile());
            EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), "developer");
        }
        const std::string folder = ProfileFolder();
        TearDown();
        std::filesystem::remove_all(folder);
        SetUp();
    }
}

} // namespace NameScreenCases
