// Tests of the enumeration tables and of a few shared name constants whose exact texts the file formats
// depend on.
#include "core/enum_tables.h"
#include "core/names.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tovik;

// Pins down the texts that the enumeration tables and name constants hold. The lookup functions
// turn a number into a stored name and answer "Unknown" for one past the table's end, while the
// tables themselves are read by index. Comparisons are exact in letters, case and blanks, so a
// tidied spelling fails here before it can upset files that contain the old one.
TEST(EnumTablesTest, ValueToNameWithUnknownPastTheEnd)
{
    // The function pointer lets rows for four different lookups share one loop.
    struct Case {
        const std::string& (*fn)(unsigned int);
        unsigned int value;
        const char* name;
    };
    // Rows sit on both sides of a table's end, such as 3 and 4 for texture quality or 4 and 5 for
    // movie quality. The largest unsigned value would turn into -1 if the range check were made on
    // a signed number.
    const Case cases[] = {
        {GetTextureQualityName, 0, "Compressed"},
        {GetTextureQualityName, 2, "Optimize For Size (gradients)"},
        {GetTextureQualityName, 3, "Best Quality"},
        {GetTextureQualityName, 4, "Unknown"},
        {GetTextureQualityName, 7, "Unknown"},
        {GetSoundCategoryName, 1, "VoiceOver"},
        {GetSoundCategoryName, 3, "Unknown"},
        {GetMovieQualityName, 0, "VeryLow"},
        {GetMovieQualityName, 4, "VeryHigh"},
        {GetMovieQualityName, 5, "Unknown"},
        {ResourceUsageName, 2, "missing"},
        {ResourceUsageName, 3, "Unknown"},
        {ResourceUsageName, 0xFFFFFFFFu, "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.value), c.name) << c.value;
    // The functions hand out references to the stored names.
    EXPECT_EQ(&GetSoundCategoryName(2), &kSoundTypeNameTable[2]);
}

TEST(EnumTablesTest, TablesKeepTheirLettersAsStored)
{
    EXPECT_EQ(kTypeCodeNameTable[17], "QUATERION");
    // Codes 5 and 6 share one name, so a name can't always be turned back into a single code.
    EXPECT_EQ(kTypeCodeNameTable[5], "INT16");
    EXPECT_EQ(kTypeCodeNameTable[6], "INT16");
    EXPECT_EQ(kTypeCodeNameTable[11], "string");
    EXPECT_EQ(kResourceKindNameTable[6], "ImageConatainer");
    EXPECT_EQ(kSceneTypeNameTable[6], "Mainmenu");
    EXPECT_EQ(kVideoFileExtensionTable[1], "webm");
    EXPECT_EQ(kBitRateNameTable[0], "Irrelevant");
    EXPECT_EQ(kSampleRateNameTable[5], "44100");
}

TEST(NamesTest, ConstantsThatFilesDependOn)
{
    // These constants are C strings, so EXPECT_STREQ is needed to compare the characters;
    // EXPECT_EQ would compare addresses.
    EXPECT_STREQ(kConfigFileExtension, ".zull");
    EXPECT_STREQ(kXmlOption, "OPTION");
    EXPECT_STREQ(kXmlEditorOnly, "EDITORONLY");
    EXPECT_STREQ(kPathBackslash, "\\");
    EXPECT_STREQ(kProgramDataPrefix, "program_data:");
    // This constant and the next differ just in the case of one letter, so they can't be merged.
    EXPECT_STREQ(kFieldAutoDelete, "Auto Delete");
    EXPECT_STREQ(kFieldAutoDeleteLowerCase, "Auto delete");
    EXPECT_STREQ(kFieldOnHOItemFinishedFlightToInventory, "On HO Item Finished Flight To Inventory");
    EXPECT_STREQ(kFilterImages,
                 "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
                 "image formats (*.dds *.jpg *.jpeg *.png)");
    EXPECT_TRUE(kEmptyString.empty());
    EXPECT_TRUE(kEmptyName.empty());
}
