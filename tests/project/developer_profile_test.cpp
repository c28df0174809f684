// The developer profile that the project's save-slot naming makes when a save needs a slot and no profile
// can be played, over the profile manager's real files.
#include "profiles/profile_fixture.h"

#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Tovik;
using TovikTest::ProfileEngineTest;

// A save that needs a slot while no profile can be played makes the developer profile; when a corrupted
// profile already holds that name, the next free developer name, so that the game still saves.
TEST_F(ProfileEngineTest, TheDeveloperProfileOfASaveSkipsACorruptedOneOfThatName)
{
    StartEngine();
    auto manager = Manager();
    manager->CreateProfile("developer");
    ASSERT_TRUE(manager->Save());
    std::string text = TovikTest::ReadFile(Folder() + "Profile_01.prf");
    const size_t at = text.find("<Progress_SE>0");
    ASSERT_NE(at, std::string::npos);
    text[at + 13] = '4';
    TovikTest::WriteFile(Folder() + "Profile_01.prf", text);
    // Without the backup that would mend it.
    std::filesystem::remove(Folder() + "Profile_01_bak.prf");

    manager = Restart();
    ASSERT_TRUE(manager->Load());
    EXPECT_FALSE(manager->GetCurrentProfile());
    EXPECT_EQ(GetProjectProfiles().SaveName(0, false), "Save_02");
    ASSERT_TRUE(manager->GetCurrentProfile());
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), "developer 2");
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "Profile_01.prf"), text);
}
