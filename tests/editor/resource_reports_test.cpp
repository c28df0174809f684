// The resource information manager over a small packed project: the used-names set and its case, the
// scan's reports against their expected texts (missing texts with escaped keys, used sounds, the used
// texts' spreadsheet with each entity written once), the hidden-object report with escaped rows and the
// item images copied only into its images folder, and the reports of an empty scan.
#include "core/zull.h"
#include "editor/resource_info_manager.h"
#include "hierarchy/hierarchy.h"

#include "editor/editor_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ResourceReportsTest {

using namespace Tovik;
using namespace TovikTest;
using EditorTest::ProjectEngine;

struct Reports : ::testing::Test {
    ProjectEngine game;
    std::shared_ptr<CResourceInformationManager> manager = std::make_shared<CResourceInformationManager>();

    void SetUp() override { manager->SetReportFolder(game.Out()); }
    std::string Report(const std::string& name) { return ReadFile(game.out.File(name)); }
};

TEST_F(Reports, UsageStatesIgnoreLetterCase)
{
    EXPECT_EQ(manager->GetUsageState("bg.png"), 2);
    manager->AddUsedName("Bg.png");
    EXPECT_EQ(manager->GetUsageState("BG.PNG"), 0);
    EXPECT_TRUE(manager->IsUsed("bg.png"));
    manager->AddUsedName("BG.png");
    EXPECT_EQ(manager->GetUsedNames().size(), 1u);
    EXPECT_EQ(*manager->GetUsedNames().begin(), "Bg.png");
    // The engine's manager answers the pack builder the same way.
    auto engineManager = GetEngine()->GetResourceInformationManager();
    ASSERT_TRUE(engineManager);
    EXPECT_EQ(engineManager->GetUsageState("nothing.png"), 2);
}

TEST_F(Reports, TheScanWritesEachUsageReport)
{
    manager->ScanProjectAndReport("proj.zullproject");
    // Only the map with missing texts has a header; the keys and names are escaped.
    const std::string missing = Report("missingTexts.html");
    EXPECT_EQ(missing.rfind("<h3>Missing texts</h3><h4>File: garden.zullmap</h4><b>GARDEN_MISSING</b> (", 0),
              0u)
        << missing;
    EXPECT_NE(missing.find(".Scene.Lost)</br><b>GARDEN_GONE</b> ("), std::string::npos) << missing;
    EXPECT_EQ(missing.find("hud.zullmap"), std::string::npos);
    EXPECT_EQ(Report("usedSoundsAndMusic.html"), "<h3>Used sounds and music</h3>");

    // The used texts follow the dictionary's order; the text "A<&\"B" is written with one entity each.
    const std::string texts = Report("usedTexts.xml");
    EXPECT_EQ(
        texts.rfind("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n<Workbook", 0), 0u);
    EXPECT_NE(texts.find("ss:Name=\"Arkusz1\""), std::string::npos);
    EXPECT_NE(texts.find("ss:Width=\"200\""), std::string::npos);
    const size_t title = texts.find(">GAME_TITLE<");
    const size_t garden = texts.find(">GARDEN_TITLE<");
    ASSERT_NE(title, std::string::npos);
    ASSERT_NE(garden, std::string::npos);
    EXPECT_LT(title, garden);
    EXPECT_NE(texts.find(">A&lt;&amp;&quot;B<"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("&amp;amp;"), std::string::npos);
    EXPECT_EQ(texts.find("GARDEN_MISSING"), std::string::npos);
    EXPECT_EQ(texts.find("ITEM_CUP"), std::string::npos) << "a key no map uses is not listed";
    // No map holds a hidden-object item yet: the table is empty.
    EXPECT_EQ(
        Report("hoItems.html"),
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>"
        "<table border=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\">\n</table></body></html>");
}

TEST_F(Reports, ItemRowsAreEscapedAndTheirImagesStayInTheImagesFolder)
{
    const std::vector<std::string> names{"ITEM_CUP", "ITEM_CUP", "ITEM_<B>", "ITEM_UP", "ITEM_DRIVE"};
    const std::vector<std::string> textures{"bg.png", "bg.png", "pond.png", "../../../shared.png",
                                            "c:page.png"};
    manager->WriteHOItemsReport("proj.zullproject", names, textures, true);
    EXPECT_EQ(
        Report("hoItems.html"),
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>"
        "<table border=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\">\n"
        "<tr><td>ITEM_CUP</td><td>Cup</td><td><img src=\"images/_bg.png\" /></td></tr>\n"
        "<tr><td>ITEM_&lt;B&gt;</td><td>ITEM_&lt;B&gt;</td><td><img src=\"images/_pond.png\" /></td></tr>\n"
        "<tr><td>ITEM_UP</td><td>ITEM_UP</td><td><img src=\"images/_.._.._.._shared.png\" /></td></tr>\n"
        "<tr><td>ITEM_DRIVE</td><td>ITEM_DRIVE</td><td><img src=\"images/_c_page.png\" /></td></tr>\n"
        "</table></body></html>");
    EXPECT_EQ(Report("images/_bg.png"), EditorTest::TinyPng());
    EXPECT_EQ(Report("images/_pond.png"), EditorTest::TinyPng());
    // Names with folder parts are not in the file index, so nothing is copied for them, and nothing is
    // written outside the images folder.
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game.out.Path()))
        if (entry.is_regular_file())
            written.push_back(std::filesystem::relative(entry.path(), game.out.Path()).string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"hoItems.html", "images/_bg.png", "images/_pond.png"}));
    EXPECT_FALSE(std::filesystem::exists(game.out.Path().parent_path() / "shared.png"));
    const struct {
        const char* texture;
        const char* copy;
    } names2[] = {{"a.png", "_a.png"},
                  {"../x.png", "_.._x.png"},
                  {"d/e\\f.png", "_d_e_f.png"},
                  {"/abs.png", "__abs.png"}};
    for (const auto& c : names2) {
        SCOPED_TRACE(c.texture);
        EXPECT_EQ(CResourceInformationManager::GetImageCopyName(c.texture), c.copy);
    }
}

TEST_F(Reports, AProjectThatDoesNotLoadWritesNothing)
{
    manager->ScanProjectAndReport("no-such.zullproject");
    EXPECT_FALSE(std::filesystem::exists(game.out.File("missingTexts.html")));
    EXPECT_TRUE(manager->GetUsedNames().empty());
}

TEST_F(Reports, TheUsageReportsOfNothingAreTheirSkeletons)
{
    std::vector<std::string> keys;
    manager->WriteUsageReports("", keys, {});
    EXPECT_EQ(Report("missingTexts.html"), "<h3>Missing texts</h3>");
    // The keys the engine asks for itself are always counted as used (resources_engine_texts checks them
    // against the engine's sources): only the one the dictionary holds gets a row.
    EXPECT_EQ(keys.front(), "GAME_TITLE");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "SAVE_FAILED_DISK_FULL_AT_QUIT"), keys.end());
    const std::string texts = Report("usedTexts.xml");
    EXPECT_NE(texts.find(">GAME_TITLE<"), std::string::npos);
    EXPECT_EQ(texts.find("GAME_TITLE_SE"), std::string::npos);
    manager->AddUsedName("a<b>.wav");
    manager->WriteUsageReports("", keys, {});
    EXPECT_EQ(Report("usedSoundsAndMusic.html"), "<h3>Used sounds and music</h3>a&lt;b&gt;.wav</br>");
}

} // namespace ResourceReportsTest

namespace ResourceReportsTest {

// The edit box's "Valid Charset" holds the charset itself, not a key: neither the scan's missing-text report
// nor the map's own dump lists it, while an unknown key beside it is listed by both.
TEST(ReportsOfAnEditBox, TheValidCharsetIsNoMissingText)
{
    const std::string hud =
        EditorTest::MapOf("hud", 1,
                          Object("Name", "CEditBox", Guid(60, 30), Property("Valid Charset", "abcXYZ019")) +
                              EditorTest::Label("Gone", 31, "HUD_GONE"));
    EditorTest::ProjectEngine game({{"hud.zullmap", hud}});
    CResourceInformationManager manager;
    manager.SetReportFolder(game.Out());
    manager.ScanProjectAndReport("proj.zullproject");
    const std::string missing = ReadFile(game.out.File("missingTexts.html"));
    EXPECT_NE(missing.find("<h4>File: hud.zullmap</h4><b>HUD_GONE</b> ("), std::string::npos) << missing;
    EXPECT_EQ(missing.find("abcXYZ019"), std::string::npos) << missing;

    auto map = GetEngine()->CreateHierarchy(true);
    map->Load("hud.zullmap", true);
    ASSERT_TRUE(map->FindObjectByPath("Scene.Name"));
    std::string dump;
    map->DumpMissingTexts(dump);
    EXPECT_NE(dump.find("HUD_GONE"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("abcXYZ019"), std::string::npos) << dump;
    map->Clear();
}

} // namespace ResourceReportsTest

namespace ResourceReportsTest {

// The keys a map gives the engine beyond its plain text fields: the entries of a list of text keys (a guide
// chapter's steps), and plain strings the engine reads as keys (a chat state's header, the second sequence
// object's hint). The scan lists those the dictionary holds and names the others as missing, as the map's
// own dump does; a plain string the engine does not read as a key (a state's name) is neither.
TEST(ReportsOfTextKeys, ListEntriesAndPlainStringsReadAsKeysAreCounted)
{
    const std::string hud = EditorTest::MapOf(
        "hud", 1,
        Object("Ask", "CChatState", Guid(60, 40), Property("Header Text", "CHAT_ASK")) +
            Object("Lost", "CChatState", Guid(60, 41), Property("Header Text", "CHAT_GONE")) +
            Object("Chapter", "CStrategyGuideChapter", Guid(60, 42),
                   Property("Chapter Steps", "STEP_ONE|STEP_GONE|STEP_TWO")) +
            Object("Tune", "CSequenceObject2", Guid(60, 43), Property("Hint text", "TUNE_HINT")) +
            Object("State", "CActiveElementState", Guid(60, 44), Property("State Name", "STATE_WORD")));
    EditorTest::ProjectEngine game({{"hud.zullmap", hud},
                                    {"text.xml", EditorTest::Dictionary({"CHAT_ASK", "STEP_ONE", "STEP_TWO",
                                                                         "TUNE_HINT", "STATE_WORD"})}});
    CResourceInformationManager manager;
    manager.SetReportFolder(game.Out());
    manager.ScanProjectAndReport("proj.zullproject");
    const std::string texts = ReadFile(game.out.File("usedTexts.xml"));
    const std::string missing = ReadFile(game.out.File("missingTexts.html"));

    auto map = GetEngine()->CreateHierarchy(true);
    map->Load("hud.zullmap", true);
    ASSERT_TRUE(map->FindObjectByPath("Scene.Tune"));
    std::string dump;
    map->DumpMissingTexts(dump);
    map->Clear();

    const struct {
        const char* key;
        bool listed;
        const char* missingAs; // the dump's line, or nothing when the key is not missing
    } cases[] = {
        {"CHAT_ASK", true, nullptr},
        {"CHAT_GONE", false, "hud.Scene.Lost;\tHeader Text;\tCHAT_GONE\n"},
        {"STEP_ONE", true, nullptr},
        {"STEP_GONE", false, "hud.Scene.Chapter;\tChapter Steps;\tSTEP_GONE\n"},
        {"STEP_TWO", true, nullptr},
        {"TUNE_HINT", true, nullptr},
        {"STATE_WORD", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string cell = ">" + std::string(c.key) + "<";
        EXPECT_EQ(texts.find(cell) != std::string::npos, c.listed) << texts;
        EXPECT_EQ(missing.find("<b>" + std::string(c.key) + "</b>") != std::string::npos,
                  c.missingAs != nullptr)
            << missing;
        if (c.missingAs)
            EXPECT_NE(dump.find(c.missingAs), std::string::npos) << dump;
        else
            EXPECT_EQ(dump.find(c.key), std::string::npos) << dump;
    }
}

} // namespace ResourceReportsTest

namespace ResourceReportsTest {

// A map that one of the project's maps grafts under an object at run time (a minigame's board) and the
// project does not list is scanned too, once, however many maps graft it (itself among them).
TEST(ReportsOfTextKeys, MapsGraftedAtRunTimeAreScannedOnce)
{
    auto graft = [](const std::string& name, int n, const std::string& file) {
        return Object(name, "CProject_CustomMap", Guid(60, n), Property("Filename", file));
    };
    const std::string board = EditorTest::MapOf(
        "board", 7,
        EditorTest::Label("Name", 50, "BOARD_NAME") + EditorTest::Label("Lost", 51, "BOARD_GONE") +
            graft("Again", 52, "board.zullmap") + graft("Back", 53, "hud.zullmap"));
    const std::string hud = EditorTest::MapOf("hud", 1, graft("Board", 54, "board.zullmap"));
    EditorTest::ProjectEngine game({{"hud.zullmap", hud},
                                    {"board.zullmap", board},
                                    {"text.xml", EditorTest::Dictionary({"BOARD_NAME"})}});
    CResourceInformationManager manager;
    manager.SetReportFolder(game.Out());
    manager.ScanProjectAndReport("proj.zullproject");
    EXPECT_NE(ReadFile(game.out.File("usedTexts.xml")).find(">BOARD_NAME<"), std::string::npos);
    const std::string missing = ReadFile(game.out.File("missingTexts.html"));
    const std::string heading = "<h4>File: board.zullmap</h4><b>BOARD_GONE</b> (board.Scene.Lost)</br>";
    const size_t at = missing.find(heading);
    EXPECT_NE(at, std::string::npos) << missing;
    EXPECT_EQ(missing.find("board.zullmap", at + heading.size()), std::string::npos) << missing;
}

} // namespace ResourceReportsTest
