// Tests of a player profile on its own: the names of its save slots and their backups.
#include "profiles/profile.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovik;

// SetSaveIndex alone fixes the names, so no engine or folder is needed here.
TEST(ProfileSaveSlots, SaveSlotNamesFollowTheSaveIndexAndThePart)
{
    struct Case {
        int index, part;
        const char* save;
        const char* backup;
    };
    // The index is padded to two digits and not cut, so 100 gives "Save_100". A part outside the
    // known ones, such as 7, falls back to the plain "Save_" name. Index -1 yields an empty save
    // name, which leaves the backup name as the bare "_bak".
    const Case cases[] = {
        {3, 0, "Save_03", "Save_03_bak"},
        {3, 1, "SaveCE_03", "SaveCE_03_bak"},
        {3, 2, "SaveExtras_03", "SaveExtras_03_bak"},
        {9, 1, "SaveCE_09", "SaveCE_09_bak"},
        {12, 0, "Save_12", "Save_12_bak"},
        {100, 0, "Save_100", "Save_100_bak"},
        {5, 7, "Save_05", "Save_05_bak"},
        {-1, 0, "", "_bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.part));
        CProfile profile("P");
        profile.SetSaveIndex(c.index);
        EXPECT_EQ(profile.GetSaveFileName(c.part), c.save);
        EXPECT_EQ(profile.GetBackupFileName(c.part), c.backup);
    }
}
