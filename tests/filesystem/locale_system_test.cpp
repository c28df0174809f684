// Tests of the localisation system and its editor over a fixture game folder with English and German
// dictionaries: look-ups, the order of dictionaries, reference expansion with texts and game variables,
// cycles, used characters, a language switch, and the editor's reading and writing of workbooks.
#include "filesystem/locale_system.h"

#include "core/config.h"
#include "core/game_variables.h"
#include "core/stream_memory.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "filesystem/locale_editor.h"
#include "filesystem/spreadsheet.h"
#include "platform/log.h"
#include "support/log_counter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovik;

namespace {

class FakeVariables : public IJSONManager {
public:
    std::map<std::string, std::string> values;
    bool ReadVariable(const std::string& name, std::string& out) override
    {
        auto it = values.find(name);
        if (it == values.end())
            return false;
        out = it->second;
        return true;
    }
    const std::string& GetVariable(const std::string&) override { return m_empty; }
    int GetArraySize(const std::string&) override { return 0; }
    const std::string& GetArrayItem(const std::string&, int, const std::string&) override { return m_empty; }

private:
    std::string m_empty;
};

// A load info that answers with a fixed list of dictionaries.
class FixedTextsLoadInfo : public CLoadInfo {
public:
    std::vector<std::string> texts;
    bool HasLanguages() const override { return true; }
    const std::vector<std::string>& GetTexts() const override { return texts; }
};

int g_errors = 0;
void CountErrors(const void*, int level, const char*, int, const char*, const char*)
{
    if (level == LOG_ERROR)
        ++g_errors;
}

std::string WorkbookBytes(const TextTable& table)
{
    auto writer = std::make_shared<CMemoryStreamWriter>();
    ExportSpreadsheet(writer, table);
    return std::string(writer->GetData().begin(), writer->GetData().end());
}

struct LocaleFixture : ::testing::Test {
    TovikTest::TempDir dir;
    std::shared_ptr<CConfig> config;
    std::shared_ptr<CFileSystem> fileSystem;
    std::shared_ptr<FakeVariables> variables = std::make_shared<FakeVariables>();
    std::string deviceDictionaries = "text.xml;text_ios.xml";

    void SetUp() override
    {
        Put("Game/text_ios.xml", WorkbookBytes({{"DEVICE", "iOS"}, {"SHARED", "from ios"}}));
        Put("Game_en/text.xml", WorkbookBytes({{"GAME_TITLE", "The $(NAME)"},
                                               {"NAME", "Lost Key"},
                                               {"SHARED", "from text"},
                                               {"ONLY_TEXT", "kept"}}));
        Put("Game_de/text.xml",
            WorkbookBytes({{"GAME_TITLE", "Der $(NAME)"}, {"NAME", "verlorene Schl\xC3\xBCssel"}}));
        Put("Game/broken.xml", "<Workbook><Worksheet><Table><Row>");
        config = std::make_shared<CConfig>(dir.File("no_config").c_str());
        config->SetString("FileSystem.RootPaths", dir.Path().string() + "/Game");
        config->SetString("FileSystem.NoPacks", "1");
        SFileSystemServices services;
        services.config = config;
        fileSystem = std::make_shared<CFileSystem>(services);
        ASSERT_TRUE(fileSystem->Init(false, false));
    }

    void Put(const std::string& relative, const std::string& bytes)
    {
        const std::string path = dir.Path().string() + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        TovikTest::WriteFile(path, bytes);
    }

    std::shared_ptr<CLocaleSystem> Make(std::shared_ptr<ILoadInfo> loadInfo = nullptr)
    {
        SLocaleServices services;
        services.fileSystem = fileSystem;
        services.loadInfo = std::move(loadInfo);
        services.variables = variables;
        services.deviceDictionaries = [this] { return deviceDictionaries; };
        auto system = CLocaleSystem::Create(services);
        EXPECT_TRUE(system);
        return system;
    }

    // A system whose dictionary holds exactly these texts.
    std::shared_ptr<CLocaleSystem> With(const TextTable& texts)
    {
        auto system = Make();
        system->GetEditor()->ReplaceTexts(texts);
        return system;
    }
};

} // namespace

TEST_F(LocaleFixture, LooksUpTextsAndAnswersMissingKeysWithTheKey)
{
    auto system = Make();
    std::string out = "untouched";
    EXPECT_FALSE(system->GetText("", out));
    EXPECT_EQ(out, "untouched");
    EXPECT_FALSE(system->GetText(nullptr, out));
    EXPECT_FALSE(system->GetText("NO_SUCH_KEY", out));
    EXPECT_EQ(out, "NO_SUCH_KEY");
    EXPECT_EQ(system->GetText("game_title"), "game_title");
    EXPECT_FALSE(system->HasText("game_title"));
    EXPECT_FALSE(system->HasText(""));
    EXPECT_TRUE(system->GetText("GAME_TITLE", out));
    EXPECT_EQ(out, "The Lost Key");
    EXPECT_EQ(system->GetEditor()->GetDictionaryName(), "text.xml");
}

TEST_F(LocaleFixture, LaterDictionariesOverrideAndMissingFilesAreSkipped)
{
    auto system = Make();
    EXPECT_EQ(system->GetText("SHARED"), "from ios");
    EXPECT_EQ(system->GetText("ONLY_TEXT"), "kept");
    EXPECT_EQ(system->GetText("DEVICE"), "iOS");

    system->LoadDictionaries(" missing.xml ; text_ios.xml;text.xml ");
    EXPECT_EQ(system->GetText("SHARED"), "from text");
    EXPECT_EQ(system->GetText("DEVICE"), "iOS");

    system->LoadTextFiles({});
    EXPECT_FALSE(system->HasText("DEVICE"));
    EXPECT_EQ(system->GetEditor()->GetDictionaryName(), "text.xml");
}

TEST_F(LocaleFixture, TheLoadInfoListComesBeforeTheDeviceList)
{
    auto loadInfo = std::make_shared<FixedTextsLoadInfo>();
    loadInfo->texts = {"text_ios.xml"};
    auto system = Make(loadInfo);
    EXPECT_EQ(system->GetText("SHARED"), "from ios");
    EXPECT_FALSE(system->HasText("ONLY_TEXT"));
    EXPECT_EQ(system->GetEditor()->GetDictionaryName(), "text_ios.xml");

    deviceDictionaries.clear();
    auto empty = Make();
    EXPECT_FALSE(empty->HasText("SHARED"));
    EXPECT_EQ(empty->GetEditor()->GetDictionaryName(), "");
}

TEST_F(LocaleFixture, ALanguageSwitchReloadsTheSameNamesInTheNewLanguage)
{
    auto system = Make();
    EXPECT_EQ(system->GetText("GAME_TITLE"), "The Lost Key");
    fileSystem->SetLanguage("de");
    system->LoadDictionaries("");
    EXPECT_EQ(system->GetText("GAME_TITLE"), "Der verlorene Schl\xC3\xBCssel");
    EXPECT_FALSE(system->HasText("ONLY_TEXT"));
    EXPECT_EQ(system->GetText("DEVICE"), "iOS");
    std::set<uint32_t> used;
    system->GetUsedCharacters(used);
    EXPECT_TRUE(used.count(0xFC));
    fileSystem->SetLanguage("en");
    system->LoadDictionaries("");
    EXPECT_EQ(system->GetText("GAME_TITLE"), "The Lost Key");
}

TEST_F(LocaleFixture, ReferencesExpandToTextsAndGameVariables)
{
    variables->values["hero"] = "Anna";
    auto system = With({
        {"A", "[$(B)]"},
        {"B", "b"},
        {"TWICE", "$(LONG_NAME) and $(LONG_NAME)!"},
        {"LONG_NAME", "x"},
        {"JSON", "Hi $(json:hero), $(json:villain)"},
        {"UNDEFINED", "$(NOPE) stays"},
        {"OPEN", "50$( and more"},
        {"NESTED", "$(A $(B)) $(B)"},
        {"CHAIN", "<$(A)>"},
    });
    EXPECT_EQ(system->GetText("A"), "[b]");
    EXPECT_EQ(system->GetText("TWICE"), "x and x!");
    EXPECT_EQ(system->GetText("JSON"), "Hi Anna, $(json:villain)");
    EXPECT_EQ(system->GetText("UNDEFINED"), "$(NOPE) stays");
    EXPECT_EQ(system->GetText("OPEN"), "50$( and more");
    // References do not nest: the first runs to the first ')' and names no key; the second is replaced
    // wherever it stands.
    EXPECT_EQ(system->GetText("NESTED"), "$(A b) b");
    EXPECT_EQ(system->GetText("CHAIN"), "<[b]>");

    std::string out;
    EXPECT_FALSE(system->ExpandText("50$( and more", out));
    EXPECT_EQ(out, "50$( and more");
    EXPECT_TRUE(system->ExpandText("$(B)$(B)", out));
    EXPECT_EQ(out, "bb");
    EXPECT_EQ(system->ExpandText("plain"), "plain");
    EXPECT_EQ(system->ExpandText("$(json:hero) $(A)"), "Anna [b]");
}

TEST_F(LocaleFixture, ReferenceCyclesEnd)
{
    auto system = With({{"SELF", "me $(SELF)"},
                        {"A", "$(B)"},
                        {"B", "$(A)"},
                        {"X", "x$(Y)"},
                        {"Y", "y$(Z)"},
                        {"Z", "z$(X)"}});
    EXPECT_EQ(system->GetText("SELF"), "me $(SELF)");
    EXPECT_EQ(system->GetText("A"), "$(B)");
    EXPECT_EQ(system->GetText("B"), "$(B)");
    // A longer cycle ends where an entry would take a text that holds its own reference.
    EXPECT_EQ(system->GetText("X"), "x$(Y)");
    EXPECT_EQ(system->GetText("Y"), "yzx$(Y)");
    EXPECT_EQ(system->GetText("Z"), "zx$(Y)");
    std::map<std::string, std::string> all;
    system->GetEditor()->CollectTexts(all);
    EXPECT_EQ(all.size(), 6u);
}

TEST_F(LocaleFixture, UsedCharactersCoverEveryExpandedText)
{
    auto system = With({{"A", "ab"}, {"B", "\xC3\xA9$(C)"}, {"C", "\xE2\x82\xAC"}});
    std::set<uint32_t> used;
    system->GetUsedCharacters(used);
    EXPECT_EQ(used, (std::set<uint32_t>{'a', 'b', 0xE9, 0x20AC}));
    system->GetEditor()->SetText("D", "z");
    system->GetUsedCharacters(used);
    EXPECT_TRUE(used.count('z'));
}

TEST_F(LocaleFixture, TheEditorChangesTheStore)
{
    auto system = Make();
    auto editor = system->GetEditor();
    editor->SetText("NAME", "Golden Key");
    // An entry already expanded keeps its text; the changed one is expanded again.
    EXPECT_EQ(editor->GetText("NAME"), "Golden Key");
    editor->SetText("CUT", std::string("ab\0cd", 5));
    EXPECT_EQ(editor->GetText("CUT"), "ab");
    EXPECT_TRUE(editor->HasText("CUT"));
    std::string out;
    EXPECT_FALSE(editor->GetText("MISSING", out));
    EXPECT_EQ(out, "MISSING");

    TextTable all;
    editor->CollectTexts(all);
    EXPECT_EQ(all.at("GAME_TITLE"), "The Golden Key");
    editor->ReplaceTexts({{"ONE", "1"}});
    editor->CollectTexts(all);
    EXPECT_EQ(all, (TextTable{{"ONE", "1"}}));
    editor->ClearTexts();
    EXPECT_FALSE(editor->HasText("ONE"));

    system->SetUserFlag(true);
    EXPECT_TRUE(system->GetUserFlag());
}

TEST_F(LocaleFixture, TheEditorAnswersWithoutItsSystem)
{
    auto editor = Make()->GetEditor();
    std::string out;
    EXPECT_FALSE(editor->GetText("KEY", out));
    EXPECT_EQ(out, "KEY");
    EXPECT_EQ(editor->GetText("KEY"), "KEY");
    EXPECT_FALSE(editor->HasText("KEY"));
    EXPECT_EQ(editor->GetDictionaryName(), "");
    editor->SetText("KEY", "value");
    TextTable texts = {{"x", "y"}};
    editor->CollectTexts(texts);
    EXPECT_EQ(texts.size(), 1u);
    // Reading workbooks needs only the file system.
    EXPECT_TRUE(editor->LoadTextFile("text_ios.xml", texts));
    EXPECT_EQ(texts.at("DEVICE"), "iOS");
    EXPECT_FALSE(CLocaleEditor::Create(nullptr, fileSystem));
}

TEST_F(LocaleFixture, ExportAndLoadThroughTheFileSystem)
{
    auto system = Make();
    auto editor = system->GetEditor();
    const TextTable texts = {{"Q", "say \"<hi>\" & go"}, {"E", ""}};
    const std::string folder = dir.Path().string() + "/Game";
    ASSERT_TRUE(editor->ExportTextFile("exported.xml", folder, texts));
    const std::string bytes = TovikTest::ReadFile(folder + "/exported.xml");
    EXPECT_NE(bytes.find(">say &quot;&lt;hi&gt;&quot; &amp; go</Data>"), std::string::npos);
    EXPECT_EQ(bytes.find("&amp;quot;"), std::string::npos);
    fileSystem->Rebuild(nullptr);
    TextTable back;
    ASSERT_TRUE(editor->LoadTextFile("exported.xml", back));
    EXPECT_EQ(back, texts);
    EXPECT_FALSE(editor->ExportTextFile("../outside.xml", folder, texts));
    EXPECT_FALSE(editor->LoadTextFile("no_such_file.xml", back));
}

TEST_F(LocaleFixture, AWorkbookWithPrefixedWorksheetsLoads)
{
    Put("Game/sheet.xml",
        "<?xml version=\"1.0\"?>\n<Workbook><ss:Worksheet ss:Name=\"S\"><Table><Row><Cell><Data>"
        "K</Data></Cell><Cell><Data>v&amp;w&#33;</Data></Cell></Row></Table></ss:Worksheet>"
        "</Workbook>");
    fileSystem->Rebuild(nullptr);
    auto system = Make();
    system->LoadDictionaries("sheet.xml");
    EXPECT_EQ(system->GetText("K"), "v&w!");
}

TEST_F(LocaleFixture, ADamagedDictionaryIsSkippedWithALoggedError)
{
    auto system = Make();
    g_errors = 0;
    const LogSinkFn previous = SetLogSink(CountErrors);
    system->LoadDictionaries("broken.xml;text_ios.xml");
    SetLogSink(previous);
    EXPECT_EQ(g_errors, 1);
    EXPECT_EQ(system->GetText("DEVICE"), "iOS");
    EXPECT_FALSE(system->HasText("GAME_TITLE"));
}

// A key the game asks for that no texts file has is named once in a run, when it is first asked for; a
// label's literal text, which stands as itself, is not taken for a key.
TEST_F(LocaleFixture, AMissingKeyIsNamedOnceWhenTheGameFirstAsksForIt)
{
    auto system = With({{"DOOR_OPEN", "open"}});
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(system->GetText("DOOR_OPNE_ONCE"), "DOOR_OPNE_ONCE");
        EXPECT_EQ(system->GetText("Open the door"), "Open the door");
        EXPECT_EQ(system->GetText("OK"), "OK");
        EXPECT_EQ(system->GetText("DOOR_OPEN"), "open");
    }
    EXPECT_EQ(log.errors(), 1) << log.last();
    EXPECT_EQ(
        log.count({"the game's texts: the key \"DOOR_OPNE_ONCE\" is in none of its texts files, so it is "
                   "shown as it is; see docs/making-a-game.md, 'Checking a game's pictures and texts'"}),
        1)
        << log.last();
}

// A key the engine has its own words for (a system box's button, the window's title) and the game lacks is
// named once in a run, as the engine's words shown in its place, not as the key shown as it is; with no
// words of the engine's, as nothing shown. A key the game has gives its text, an empty one the engine's
// words (unnamed: the game has the key).
TEST_F(LocaleFixture, AMissingKeyWithTheEnginesOwnWordsIsNamedOnceAsThoseWords)
{
    auto system = With({{"BOX_RETRY_HAD", "Erneut $(BOX_RETRY_WORD)"},
                        {"BOX_RETRY_WORD", "versuchen"},
                        {"BOX_EMPTY_HAD", ""}});
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(system->GetTextOr("BOX_RETRY_HAD", "Try again"), "Erneut versuchen");
        EXPECT_EQ(system->GetTextOr("BOX_QUIT_LACKED", "Quit without saving"), "Quit without saving");
        EXPECT_EQ(system->GetTextOr("BOX_TITLE_LACKED", ""), "");
        EXPECT_EQ(system->GetTextOr("BOX_EMPTY_HAD", "Try again"), "Try again");
        EXPECT_EQ(system->GetTextOr("", "Try again"), "Try again");
    }
    EXPECT_EQ(log.errors(), 2) << log.last();
    EXPECT_EQ(
        log.count({"the game's texts: the key \"BOX_QUIT_LACKED\" is in none of its texts files, so the "
                   "engine's own words are shown in its place; see docs/making-a-game.md, 'Checking a "
                   "game's pictures and texts'"}),
        1)
        << log.last();
    EXPECT_EQ(log.count({"the key \"BOX_TITLE_LACKED\" is in none of its texts files, so the engine shows "
                         "nothing in its place"}),
              1)
        << log.last();
    EXPECT_EQ(log.count({"shown as it is"}), 0) << log.last();
}

// A texts file in an encoding the XML reader refuses is named once, with the file (its path written with "/")
// and the encoding: it is not read a second time as the other kind of workbook, nor blamed for its shape, and
// the keys the game then lacks are not named one by one for the same cause.
TEST_F(LocaleFixture, ATextsFileInARefusedEncodingIsNamedOnceWithItsEncoding)
{
    std::string bytes = WorkbookBytes({{"GAME_TITLE", "The key"}});
    bytes.replace(0, bytes.find("?>") + 2, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
    Put("Game_en/text.xml", bytes);
    fileSystem->Rebuild(nullptr);
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    auto system = Make();
    EXPECT_EQ(system->GetText("GAME_TITLE"), "GAME_TITLE");
    EXPECT_EQ(system->GetText("DEVICE"), "iOS") << "the other texts file is read";
    EXPECT_EQ(system->GetUnreadTextFiles(), std::vector<std::string>{"text.xml"});
    EXPECT_EQ(log.errors(), 1) << log.last();
    EXPECT_EQ(log.count({"Game_en/text.xml: the document declares the encoding \"windows-1252\"",
                         "save it as UTF-8"}),
              1)
        << log.last();
    EXPECT_EQ(log.last().find('\\'), std::string::npos) << log.last();
}

// A texts file whose rows stand without the workbook around them is refused by name, with the shape the
// game reads, by the reader the game and the pack tool share.
TEST_F(LocaleFixture, ATextsFileOfBareRowsIsRefusedWithTheShapeTheGameReads)
{
    const std::string bare =
        "<Table><Row><Cell><Data>DOOR</Data></Cell><Cell><Data>A door</Data></Cell></Row></Table>";
    TovikTest::ErrorLogCounter log;
    TextTable texts;
    EXPECT_FALSE(ImportTextWorkbook(
        std::make_shared<CMemoryStreamReader>(bare.data(), unsigned(bare.size()), "Game_en/text.xml"),
        texts));
    EXPECT_EQ(
        log.count({"Game_en/text.xml: it is not a readable text workbook",
                   "a <Workbook> that holds a <Worksheet>", "see docs/making-a-game.md, 'The texts file'"}),
        1)
        << log.last();
    const std::string good = WorkbookBytes({{"DOOR", "A door"}});
    EXPECT_TRUE(ImportTextWorkbook(
        std::make_shared<CMemoryStreamReader>(good.data(), unsigned(good.size()), "Game_en/text.xml"),
        texts));
    EXPECT_EQ(texts["DOOR"], "A door");
}
