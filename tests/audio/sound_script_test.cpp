// Sound scripts: attribute forms, unknown tags, fade-time inheritance, base factors of the root, pans
// combined down the tree, writing and reading back, and damaged scripts answered with no sound.
#include "sound_script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovik;
using namespace AudioTest;

TEST(SoundPan, CombinesPairwiseInsideTheRange)
{
    struct Case {
        float a, b, expected;
    };
    // Pans on the same side fit a + b - ab: 0.5 + 0.5 - 0.25 = 0.75. Opposite pans add up, so -0.5
    // and 0.5 cancel. Inputs beyond the range count as 1, since the formula on a raw 2 and 2 would
    // give 0.
    const Case cases[] = {{0.5f, 0.5f, 0.75f}, {-0.5f, 0.5f, 0.0f},  {-0.5f, -0.5f, -0.75f},
                          {0.3f, 0.0f, 0.3f},  {1.0f, 0.0f, 1.0f},   {1.0f, 0.4f, 1.0f},
                          {2.0f, 2.0f, 1.0f},  {-1.0f, -1.0f, -1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CombinePan(c.a, c.b), c.expected, 1e-6) << c.a << "," << c.b;
        // Swapping the arguments must not change the result, so the order of parent and child has
        // no effect on the combined pan.
        EXPECT_NEAR(CombinePan(c.b, c.a), c.expected, 1e-6) << c.a << "," << c.b;
    }
}

TEST_F(SoundScriptFixture, AttributeFormsAndBounds)
{
    struct Case {
        const char* attributes;
        bool looped;
        float delayMin, delayMax;
    };
    // Only "true", "T" and "1" among these switch looping on. Delay sets both ends of the range,
    // DelayMax then moves the upper end, and a maximum below the minimum is raised to it, so 2 and
    // 1 give 2 and 2. Text that is no number counts as 0.
    const Case cases[] = {
        {"Looped=\"true\"", true, 0, 0},
        {"Looped=\"T\"", true, 0, 0},
        {"Looped=\"1\"", true, 0, 0},
        {"Looped=\"yes\"", false, 0, 0},
        {"Looped=\"\"", false, 0, 0},
        {"Delay=\"0.5\"", false, 0.5f, 0.5f},
        {"Delay=\"0.5\" DelayMax=\"1\"", false, 0.5f, 1.0f},
        {"DelayMin=\"2\" DelayMax=\"1\"", false, 2.0f, 2.0f},
        {"Delay=\"junk\"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // The root's tag name is not checked, so any word serves.
        auto root = Read(std::string("<Anything><CSoundContainer ") + c.attributes + "/></Anything>");
        ASSERT_TRUE(root) << c.attributes;
        auto container = std::dynamic_pointer_cast<CSoundContainer>(root->GetChild(0));
        ASSERT_TRUE(container) << c.attributes;
        EXPECT_EQ(container->IsLooped(), c.looped) << c.attributes;
        EXPECT_FLOAT_EQ(container->GetDelayMin(), c.delayMin) << c.attributes;
        EXPECT_FLOAT_EQ(container->GetDelayMax(), c.delayMax) << c.attributes;
    }
}

// Container tags are matched by exact case, so "csample" is logged and leaves no gap: the CSample
// after it becomes child 0. Inside a sample the tag name does not matter, and even the empty "b"
// without a FileName counts as a file.
TEST_F(SoundScriptFixture, UnknownTagsAreSkippedAndEveryChildOfASampleIsAFile)
{
    auto root = Read("<s><csample/><CSample><a FileName=\"x.wav\"/><b/><CSampleFile/></CSample>"
                     "<CRandomContainer/><CSequenceContainer/></s>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildCount(), 3u);
    EXPECT_STREQ(root->GetChild(0)->GetClassName(), "CSample");
    EXPECT_STREQ(root->GetChild(1)->GetClassName(), "CRandomContainer");
    EXPECT_STREQ(root->GetChild(2)->GetClassName(), "CSequenceContainer");
    EXPECT_EQ(Files(root).size(), 3u);
    EXPECT_TRUE(Logged("E:[-1,0]  Unknown container type 'csample' found during load of sound script\r\n"));
}

// The first file takes 1 from the root and the second keeps its own 3, two containers further
// down. The third gets 0, because a zero that is written out counts as given and hides the root's
// 1.
TEST_F(SoundScriptFixture, FadeTimesComeFromTheNearestAncestorThatGaveThem)
{
    auto root = Read(
        "<s FadeOutTime=\"1\">"
        "<CSample><f/></CSample>"
        "<CSoundContainer><CSoundContainer><CSample><f FadeOutTime=\"3\"/></CSample></CSoundContainer>"
        "</CSoundContainer>"
        "<CSoundContainer FadeOutTime=\"0\" ForcedEndTime=\"5\"><CSample><f/></CSample></CSoundContainer>"
        "</s>");
    ASSERT_TRUE(root);
    auto files = Files(root);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_FLOAT_EQ(files[0]->GetFadeOutTime(), 1.0f);
    // Nobody above this file gives a ForcedEndTime, so 2 is the default and not something taken
    // from FadeOutTime.
    EXPECT_FLOAT_EQ(files[0]->GetForcedEndTime(), 2.0f);
    EXPECT_FLOAT_EQ(files[1]->GetFadeOutTime(), 3.0f);
    EXPECT_FLOAT_EQ(files[2]->GetFadeOutTime(), 0.0f);
    EXPECT_FLOAT_EQ(files[2]->GetForcedEndTime(), 5.0f);
    for (auto& file : files)
        EXPECT_FLOAT_EQ(file->GetFadeInTime(), 0.0f);
}

TEST_F(SoundScriptFixture, RootFactorsMultiplyWithLaterChanges)
{
    auto root = Read("<s Volume=\"0.5\" Pan=\"0.5\"><CSample><f/></CSample>"
                     "<CSoundContainer Pan=\"0.5\"><CSample><f/></CSample></CSoundContainer></s>");
    ASSERT_TRUE(root);
    // The root's Volume attribute becomes a base factor beside its own volume, which stays at 1.
    // SetVolume therefore multiplies with it, 0.5 × 0.8 = 0.4, where overwriting it would give
    // 0.8.
    EXPECT_FLOAT_EQ(root->GetOwnVolume(), 1.0f);
    root->SetVolume(0.8f);
    auto files = Files(root);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_FLOAT_EQ(files[0]->GetParentVolume(), 0.4f);
    EXPECT_FLOAT_EQ(files[0]->GetParentPan(), 0.5f);
    // The root's 0.5 and the container's 0.5 combine as in CombinePan to 0.75.
    EXPECT_FLOAT_EQ(files[1]->GetParentPan(), 0.75f);
}

TEST_F(SoundScriptFixture, AWrittenTreeReadsBackWithoutFadesOrBaseFactors)
{
    auto root = Read("<s Looped=\"1\" Ambient=\"t\" Volume=\"0.5\" FadeInTime=\"2\">"
                     "<CRandomContainer Weight=\"3\" DelayMin=\"0.25\" DelayMax=\"1\" WaitAfter=\"2\">"
                     "<CSample Pitch=\"1.5\"><x FileName=\"a.wav\" Looped=\"1\" Pan=\"-0.5\"/></CSample>"
                     "</CRandomContainer></s>");
    ASSERT_TRUE(root);
    auto out = CreateXmlNode();
    out->SetName("Saved");
    // SaveXml fills a node that the caller has already named, and the name "Saved" does no harm
    // when the tree is read back.
    ASSERT_TRUE(root->SaveXml(out));
    EXPECT_STREQ(out->GetAttribute("Looped"), "1");
    EXPECT_STREQ(out->GetAttribute("Ambient"), "1");
    // The own volume is written, not the base factor of 0.5, so the factor is lost in a round
    // trip.
    EXPECT_STREQ(out->GetAttribute("Volume"), "1");
    EXPECT_FALSE(out->HasAttribute("FadeInTime"));
    auto random = out->GetChild(0);
    ASSERT_TRUE(random);
    EXPECT_STREQ(random->GetName(), "CRandomContainer");
    EXPECT_STREQ(random->GetAttribute("Weight"), "3");
    EXPECT_STREQ(random->GetAttribute("DelayMin"), "0.25");
    // A single WaitAfter sets both ends of the range, and the ends are written as separate
    // attributes.
    EXPECT_STREQ(random->GetAttribute("WaitAfterMax"), "2");
    auto file = random->GetChild(0)->GetChild(0);
    EXPECT_STREQ(file->GetName(), "CSampleFile");
    EXPECT_STREQ(file->GetAttribute("FileName"), "a.wav");
    EXPECT_STREQ(file->GetAttribute("Pan"), "-0.5");

    auto again = std::make_shared<CSoundInstance>();
    ASSERT_TRUE(again->LoadXml(out));
    EXPECT_TRUE(again->IsAmbient());
    auto files = Files(again);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FLOAT_EQ(files[0]->GetParentVolume(), 1.0f);
    EXPECT_FLOAT_EQ(files[0]->GetFadeInTime(), 0.0f);
    // The pitch belongs to the CSample and not to the root, so it survives the round trip while
    // the root's volume factor and fade-in do not.
    EXPECT_FLOAT_EQ(files[0]->GetParentPitch(), 1.5f);
}

TEST_F(SoundScriptFixture, DamagedScriptsGiveALoggedErrorAndNoSound)
{
    std::string deep;
    // The tags are balanced, so the nesting is refused for its depth alone and not as broken XML.
    for (int i = 0; i < kMaxSoundScriptDepth + 2; ++i)
        deep += "<CSoundContainer>";
    for (int i = 0; i < kMaxSoundScriptDepth + 2; ++i)
        deep += "</CSoundContainer>";
    std::string wide = "<s><CSample>";
    // One file more than the node limit is already too many, before the root and the sample are
    // counted.
    for (int i = 0; i < kMaxSoundScriptNodes + 1; ++i)
        wide += "<f/>";
    wide += "</CSample></s>";
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", "<s><CSample><f FileName=\"a.wav\""},
        {"not xml", "\x01\x02garbage"},
        {"empty", ""},
        {"too deep", "<s>" + deep + "</s>"},
        {"too many nodes", wide},
    };
    for (const auto& [what, text] : cases) {
        // Both logs start empty for each case, so an error from the previous script cannot satisfy
        // the checks. Each failure has to appear in the script log and in the general log.
        logBytes.clear();
        CaptureLog log;
        EXPECT_FALSE(manager->PlaySoundText(text)) << what;
        EXPECT_TRUE(Logged("E:Failed to")) << what;
        EXPECT_FALSE(log.Lines().empty()) << what;
    }
    EXPECT_EQ(manager->GetPlayingCount(), 0);
}
