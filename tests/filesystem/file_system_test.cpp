// Tests of the virtual file system over fixture trees of root folders and packs built with the engine's own
// pack builder: override order, case-insensitive names, required packs, settings, language choice, writing
// files, and the load info read from the "Game" pack.
#include "filesystem/file_system.h"

#include "core/config.h"
#include "core/game_variables.h"
#include "core/porting_manager.h"
#include "core/stream.h"
#include "core/stream_memory.h"
#include "filesystem/directory_iterator.h"
#include "filesystem/load_info.h"
#include "filesystem/package.h"
#include "platform/platform_files.h"
#include "support/log_counter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovik;

namespace {

std::string ReadAll(const std::shared_ptr<IStreamReader>& stream)
{
    if (!stream)
        return "<none>";
    std::string out(stream->GetSize(), '\0');
    out.resize(stream->Read(out.data(), stream->GetSize()));
    return out;
}

// Lays out a game in a temporary folder: loose files in Game and its sibling folders such as
// Game_en, and packs as .zul files beside them. Tests fill the folder and the settings first and
// then call Make() and Init().
struct FileSystemFixture : ::testing::Test {
    TovikTest::TempDir dir;
    std::shared_ptr<CConfig> config;
    // Shared by all file systems of one test. What the first one reads into it is still there for
    // the next, which the load info test relies on.
    std::shared_ptr<CLoadInfo> loadInfo = std::make_shared<CLoadInfo>();
    std::string startupError;
    // Taken when the fixture is constructed, before SetUp replaces it, so TearDown can give the
    // process its former device back.
    DeviceTypePtr savedDevice = GetEngineDevice();

    void SetUp() override
    {
        // No such file exists, so the settings hold just what the test puts in.
        config = std::make_shared<CConfig>(dir.File("no_config").c_str());
        config->SetString("FileSystem.RootPaths", Root());
        CPortingManager manager;
        // Fixes the device to "windows", whatever machine the tests run on, because the load info
        // chooses its packs by device.
        SetEngineDevice(manager.GetDeviceTypeByName("windows"));
    }
    void TearDown() override { SetEngineDevice(savedDevice); }

    // The folder is not made here. A test that works with packs alone runs without it.
    std::string Root() const { return dir.Path().string() + "/Game"; }
    std::string Path(const std::string& relative) const { return dir.Path().string() + "/" + relative; }

    // Makes the folders on the way as needed and replaces a file that is already there.
    void Put(const std::string& relative, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        TovikTest::WriteFile(Path(relative), bytes);
    }

    // Builds the pack base + ".zul" beside the root from files given as relative path and bytes.
    void Pack(const std::string& base, const std::vector<std::pair<std::string, std::string>>& files)
    {
        const std::string folder = "build/" + base;
        for (const auto& file : files)
            Put(folder + "/" + file.first, file.second);
        SPackSelection selection;
        selection.resourceState = [](const std::string&) { return 0; };
        selection.skipNames = {".svn", ".", ".."};
        CPackageCreator creator;
        ASSERT_TRUE(creator.CreateFromDirectory(Path(folder), selection));
        // The creator puts the pack beside the staged folder under that folder's name. Moving it
        // next to the root places it where the file system looks for it.
        std::filesystem::rename(Path(folder + ".zul"), Path(base + ".zul"));
    }

    // Each call gives a fresh, unstarted file system over the same folder and settings, so a test
    // can change a setting and compare. The object calls back into the fixture and must not
    // outlive it.
    std::unique_ptr<CFileSystem> Make(std::shared_ptr<IJSONManager> variables = nullptr)
    {
        SFileSystemServices services;
        services.config = config;
        services.loadInfo = loadInfo;
        services.variables = variables;
        services.setStartupError = [this](const char* reason) { startupError = reason; };
        // A plain substring search stands in for regular expressions, so the patterns in these
        // tests are taken literally.
        services.regexMatch = [](const std::string& text, const std::string& pattern) {
            return text.find(pattern) != std::string::npos;
        };
        services.resourceState = [](const std::string&) { return 0; };
        return std::make_unique<CFileSystem>(services);
    }
};

} // namespace

// The first argument of Init() makes the game's packs required, so both are built here although
// one file name in each would do.
TEST_F(FileSystemFixture, LooseBeatsPackedAndLaterPackBeatsEarlier)
{
    Pack("Game", {{"a.png", "packed a"}, {"x.desc", "base x"}, {"only.desc", "only packed"}});
    Pack("Game_en", {{"x.desc", "english x"}});
    // The file lies in a subfolder and is spelled in capitals, but the index knows it by its bare
    // name in any letter case. That is why "a.png" opens it and "sub/a.png" does not exist.
    Put("Game/sub/A.PNG", "loose a");
    auto fs = Make();
    ASSERT_TRUE(fs->Init(true, false));
    EXPECT_EQ(ReadAll(fs->OpenFile("a.png")), "loose a");
    EXPECT_EQ(ReadAll(fs->OpenFile("X.DESC")), "english x");
    EXPECT_EQ(ReadAll(fs->OpenFile("only.desc", true)), "only packed");
    // The stream carries the name it was asked for.
    EXPECT_EQ(fs->OpenFile("only.desc", true)->GetName(), "only.desc");
    // The text "only packed" has 11 characters; the size comes from the pack entry and the name is
    // matched without regard to case.
    EXPECT_EQ(fs->GetFileSize("ONLY.desc"), 11u);
    EXPECT_TRUE(fs->FileExists("a.PNG"));
    EXPECT_FALSE(fs->FileExists("sub/a.png"));
    // Nothing configures a language. It follows from the pack called Game_en.
    EXPECT_EQ(fs->GetLanguage(), "en");
}

TEST_F(FileSystemFixture, LaterFolderAndSubFolderWin)
{
    Put("Game/a.png", "root");
    Put("Game/deep/a.png", "deep");
    Put("Game_en/b.desc", "en b");
    Put("Game/b.desc", "root b");
    // Without this setting Init(true, ...) would insist on packs, and this test has only loose
    // files.
    config->SetString("FileSystem.NoPacks", "1");
    auto fs = Make();
    ASSERT_TRUE(fs->Init(true, false));
    // Both files have the same bare name, so one hides the other: the one in the deeper folder
    // wins.
    EXPECT_EQ(ReadAll(fs->OpenFile("a.png")), "deep");
    // The language folder comes after the root in the search order, and the later folder wins. The
    // file then counts as localized, while one found only in the root does not.
    EXPECT_EQ(ReadAll(fs->OpenFile("b.desc")), "en b");
    EXPECT_EQ(fs->GetSearchFolderOf("b.desc"), Path("Game_en"));
    EXPECT_TRUE(fs->IsLocalized("b.desc"));
    EXPECT_FALSE(fs->IsLocalized("a.png"));
}

// A game needs its base pack and the pack of its language. The last case shows that a Game_hires
// pack does not make up for the missing Game_en.
TEST_F(FileSystemFixture, RequiredPacks)
{
    struct Case {
        std::vector<const char*> packs;
        bool ok;
    };
    const Case cases[] = {
        {{"Game", "Game_en"}, true},
        {{"Game", "Game_hires", "Game_en", "Game_hires_en"}, true},
        {{"Game_en"}, false},
        {{"Game", "Game_hires"}, false},
    };
    for (const Case& c : cases) {
        // Empties the folder, staging area included, so packs of the previous case cannot satisfy
        // this one.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        // Each pack holds a file named after itself, so no pack overrides another and only its
        // presence matters.
        for (const char* pack : c.packs)
            Pack(pack, {{std::string(pack) + ".desc", "x"}});
        startupError.clear();
        auto fs = Make();
        EXPECT_EQ(fs->Init(true, false), c.ok) << c.packs.size();
        EXPECT_EQ(startupError, c.ok ? "" : "no_packs");
    }
}

TEST_F(FileSystemFixture, NoPacksAndOnlyPacks)
{
    Pack("Game", {{"packed.desc", "p"}});
    Put("Game/loose.desc", "l");
    config->SetString("FileSystem.NoPacks", "1");
    {
        auto fs = Make();
        ASSERT_TRUE(fs->Init(true, false));
        EXPECT_FALSE(fs->FileExists("packed.desc"));
        EXPECT_TRUE(fs->FileExists("loose.desc"));
    }
    config->SetString("FileSystem.OnlyPacks", "1");
    {
        auto fs = Make();
        ASSERT_TRUE(fs->Init(true, false));
        // With packs and loose files both switched off nothing is left to index, and Init() still
        // succeeds.
        EXPECT_EQ(fs->GetFileCount(), 0u);
        // The full path does not get round the setting: the loose file exists on disk and is
        // refused all the same.
        EXPECT_EQ(fs->OpenFile(Path("Game/loose.desc")), nullptr);
    }
    config->SetString("FileSystem.NoPacks", "0");
    {
        auto fs = Make();
        EXPECT_FALSE(fs->Init(true, false)); // Game_en.zul is required and missing
        config->SetString("FileSystem.OnlyPacks", "0");
    }
}

TEST_F(FileSystemFixture, AutoRefreshOnlyWithOne)
{
    Put("Game/first.desc", "1");
    config->SetString("FileSystem.NoPacks", "1");
    // Only the exact text "1" switches the refresh on; "true" and "01" count as off.
    for (const char* value : {"true", "01", "1"}) {
        config->SetString("FileSystem.AutoRefreshMap", value);
        auto fs = Make();
        ASSERT_TRUE(fs->Init(false, false));
        // Written after Init(), so the index does not know it yet. The name carries the value,
        // since a file from an earlier round would already be indexed by the next start.
        Put(std::string("Game/late_") + value + ".desc", "late");
        EXPECT_EQ(fs->FileExists(std::string("late_") + value + ".desc"), std::string(value) == "1") << value;
    }
}

TEST_F(FileSystemFixture, LanguageChoice)
{
    struct Case {
        std::vector<const char*> folders;
        const char* wanted;
        const char* chosen;
        unsigned count;
    };
    // The wish is matched in any letter case. A language that is not there gives way to "en" if
    // that exists, and otherwise to the first one found, as "pl" and "de" show. With no language
    // at all the name is still "en", but the count is 0.
    const Case cases[] = {
        {{"Game_de", "Game_en"}, "DE", "de", 2},
        {{"Game_de", "Game_en"}, "fr", "en", 2},
        {{"Game_pl"}, "", "pl", 1},
        {{}, "", "en", 0},
        {{"Game_de", "Game_fr"}, "", "de", 2},
    };
    config->SetString("FileSystem.NoPacks", "1");
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(Path("Game"));
        for (const char* folder : c.folders)
            std::filesystem::create_directories(Path(folder));
        // An empty wish is written as the word "none", a name that no folder has, so the wish
        // cannot be met and the fallback is tested.
        config->SetString("CURRENT_LANGUAGE", *c.wanted ? c.wanted : "none");
        auto fs = Make();
        ASSERT_TRUE(fs->Init(false, false));
        EXPECT_EQ(fs->GetLanguage(), c.chosen) << c.wanted;
        EXPECT_EQ(fs->GetLanguageCount(), c.count);
        // An index past the end gives the last language: with 2 languages, 7 is answered like 1.
        // With an empty list the answer is an empty text.
        EXPECT_EQ(fs->GetLanguageAt(7), c.count ? fs->GetLanguageAt(c.count - 1) : "");
    }
}

TEST_F(FileSystemFixture, LanguagesFromGameVariablesAndPacks)
{
    // The list is split at the comma and the blank is dropped. No folders or packs of these
    // languages exist, so the list must come from the variables alone.
    Put("game.json", "{\"languages\": \"it, es\"}");
    auto variables = std::make_shared<CJSONManager>([] { return std::string("it"); }, Path("game.json"));
    config->SetString("FileSystem.NoPacks", "1");
    auto fs = Make(variables);
    ASSERT_TRUE(fs->Init(false, false));
    EXPECT_EQ(fs->GetLanguageCount(), 2u);
    EXPECT_EQ(fs->GetLanguageAt(1), "es");
    EXPECT_EQ(fs->GetLanguage(), "it");

    Pack("Game_ru", {{"r.desc", "r"}});
    // Made without variables, so the names of the packs decide. The NoPacks setting is still on,
    // yet the language is read from the name Game_ru.
    auto fromPacks = Make();
    ASSERT_TRUE(fromPacks->Init(false, false));
    EXPECT_EQ(fromPacks->GetLanguage(), "ru");
}

TEST_F(FileSystemFixture, SetLanguageRebuildsAndOpenStreamsSurvive)
{
    Pack("Game", {{"base.desc", "base"}});
    Pack("Game_en", {{"t.desc", "english"}});
    Pack("Game_de", {{"t.desc", "deutsch"}});
    auto fs = Make();
    ASSERT_TRUE(fs->Init(true, false));
    // Opened before the switch and read after it. A stream must go on giving the data it was
    // opened on, even when its pack is no longer the one in use.
    auto stream = fs->OpenFile("t.desc");
    auto base = fs->OpenFile("base.desc");
    // Switching rebuilds the index with the German pack in place of the English one, so the same
    // name now opens other content.
    fs->SetLanguage("de");
    EXPECT_EQ(ReadAll(fs->OpenFile("t.desc")), "deutsch");
    EXPECT_EQ(ReadAll(stream), "english");
    EXPECT_TRUE(fs->UnmountPack(Path("Game")));
    // The second call finds nothing to unmount and says so.
    EXPECT_FALSE(fs->UnmountPack(Path("Game")));
    EXPECT_EQ(ReadAll(base), "base");
    // Unmounting does not take the entries out of the index, so the name still opens the file
    // afterwards.
    EXPECT_EQ(ReadAll(fs->OpenFile("base.desc")), "base");
}

TEST_F(FileSystemFixture, SkipFoldersAndProjectPath)
{
    // The .svn folder is left out of the index, while the .git folder is an ordinary one to it.
    Put("Game/.svn/hidden.desc", "h");
    Put("Game/.git/seen.desc", "s");
    Put("Game/zz.zullproject", "p");
    Put("Game/aa.zullproject", "p");
    config->SetString("FileSystem.NoPacks", "1");
    auto fs = Make();
    ASSERT_TRUE(fs->Init(false, false));
    EXPECT_FALSE(fs->FileExists("hidden.desc"));
    EXPECT_TRUE(fs->FileExists("seen.desc"));
    // The choice goes by name and not by age: "aa" was written after "zz" and is taken.
    EXPECT_EQ(fs->GetProjectPath(), "aa.zullproject");
    Put("Game/Quessa.zullproject", "p");
    fs->Rebuild(nullptr);
    // This name is preferred to the alphabetical first, since "aa" would still come before it. The
    // new file is seen only after the rebuild.
    EXPECT_EQ(fs->GetProjectPath(), "Quessa.zullproject");
}

TEST_F(FileSystemFixture, DuplicateReport)
{
    // The same bare name in two search folders is enough to be reported, although the folders have
    // different depths.
    Put("Game/a/dup.desc", "1");
    Put("Game_en/dup.desc", "2");
    auto fs = Make();
    fs->Init(false, false);
    std::vector<unsigned char> bytes;
    // The writer fills the vector it is given, so the report can be read from there once the
    // rebuild is done.
    auto report = std::make_shared<CMemoryStreamWriter>(bytes);
    fs->Rebuild(report);
    const std::string text(bytes.begin(), bytes.end());
    // A reverse search limited to position 0 asks whether the text starts with the heading.
    EXPECT_EQ(text.rfind("<h3>Duplicated files</h3>", 0), 0u);
    EXPECT_NE(text.find("<b>dup.desc</b>"), std::string::npos);
}

TEST_F(FileSystemFixture, PlainPathsOnlyInsideTheGameFolders)
{
    Put("Game/sub/inside.desc", "inside");
    // This file really exists, so the null results for its full path are refusals and not failed
    // searches.
    Put("outside.desc", "outside");
    config->SetString("FileSystem.NoPacks", "1");
    auto fs = Make();
    ASSERT_TRUE(fs->Init(false, false));
    EXPECT_EQ(ReadAll(fs->OpenFile(Path("Game/sub/inside.desc"))), "inside");
    EXPECT_EQ(fs->OpenFile(Path("outside.desc")), nullptr);
    // The path begins with the game folder but leaves it again through the two dots, so it must be
    // resolved before it is compared with the folder.
    EXPECT_EQ(fs->OpenFile(Path("Game/../outside.desc")), nullptr);
    EXPECT_EQ(fs->OpenFile("../outside.desc"), nullptr);
    EXPECT_EQ(fs->OpenFile("program_data:../outside.desc"), nullptr);
    // The backslash counts as a separator here. The path goes one folder down and two up, so it
    // ends one level above its start and is refused.
    EXPECT_EQ(fs->OpenFile("program_data:a\\..\\..\\outside.desc"), nullptr);
}

TEST_F(FileSystemFixture, OpenForWriteRules)
{
    Put("Game/existing.dat", "old");
    config->SetString("FileSystem.NoPacks", "1");
    auto fs = Make();
    ASSERT_TRUE(fs->Init(false, false));
    const std::string profile = Path("profile");

    // The profile folder does not exist yet and is made by the call.
    auto writer = fs->OpenForWrite("save.dat", profile, WRITE_OUTSIDE_GAME);
    ASSERT_TRUE(writer);
    writer->WriteText("saved");
    // Releases the stream so that the file is complete before it is read back.
    writer.reset();
    EXPECT_EQ(TovikTest::ReadFile(profile + "/save.dat"), "saved");
    // With this flag the target must lie outside the game folders, so the root is refused.
    EXPECT_EQ(fs->OpenForWrite("save.dat", Root(), WRITE_OUTSIDE_GAME), nullptr);
    // The file was written a few lines above, which is what makes the second flag refuse it.
    EXPECT_EQ(fs->OpenForWrite("save.dat", profile, WRITE_OUTSIDE_GAME | WRITE_FAIL_IF_EXISTS), nullptr);
    // The name already belongs to a game file, so it may not be written outside either.
    EXPECT_EQ(fs->OpenForWrite("existing.dat", profile, WRITE_OUTSIDE_GAME), nullptr);
    EXPECT_EQ(fs->OpenForWrite("../escape.dat", profile, WRITE_OUTSIDE_GAME), nullptr);
    EXPECT_EQ(fs->OpenForWrite("/tmp/escape.dat", profile, WRITE_OUTSIDE_GAME), nullptr);

    // Inside the game folders: a new file needs a search folder; an indexed one is rewritten where it is.
    EXPECT_EQ(fs->OpenForWrite("new.dat", profile, 0), nullptr);
    EXPECT_EQ(fs->OpenForWrite("new.dat", "", 0), nullptr);
    // The subfolder is new and lies under a search folder. It is made on the way, and the file is
    // known to the index at once, without a rebuild.
    auto fresh = fs->OpenForWrite("new.dat", Root() + "/made", 0);
    ASSERT_TRUE(fresh);
    fresh.reset();
    EXPECT_TRUE(fs->FileExists("new.dat"));
    EXPECT_EQ(fs->OpenForWrite("existing.dat", Root(), WRITE_FAIL_IF_EXISTS), nullptr);
    // The folder given is not used for a file the index knows: the bytes go to its present place,
    // and "new" replaces "old" completely.
    auto rewrite = fs->OpenForWrite("existing.dat", Root() + "/other", 0);
    ASSERT_TRUE(rewrite);
    rewrite->WriteText("new");
    rewrite.reset();
    EXPECT_EQ(TovikTest::ReadFile(Root() + "/existing.dat"), "new");
    // With the move flag the folder does count. The file leaves its old place, and the index entry
    // points to the new one.
    auto moved = fs->OpenForWrite("existing.dat", Root() + "/other", WRITE_MOVE_TO_FOLDER | WRITE_APPEND);
    ASSERT_TRUE(moved);
    moved.reset();
    EXPECT_FALSE(std::filesystem::exists(Root() + "/existing.dat"));
    EXPECT_EQ(fs->GetFileEntry("existing.dat").name, Root() + "/other/existing.dat");
}

TEST_F(FileSystemFixture, CopyAndFileLists)
{
    Put("Game/empty.bin", "");
    Put("Game/Pic.PNG", "png!");
    Put("Game/x.desc", "text");
    config->SetString("FileSystem.NoPacks", "1");
    auto fs = Make();
    ASSERT_TRUE(fs->Init(false, false));
    // An empty file is the edge case: nothing is copied, but the target must still be created.
    EXPECT_TRUE(fs->CopyFileTo("empty.bin", Path("copy.bin")));
    EXPECT_TRUE(std::filesystem::exists(Path("copy.bin")));
    EXPECT_TRUE(fs->CopyFileTo("Pic.png", Path("pic_copy")));
    EXPECT_EQ(TovikTest::ReadFile(Path("pic_copy")), "png!");
    EXPECT_FALSE(fs->CopyFileTo("absent.bin", Path("never")));

    std::vector<SFileListEntry> found;
    fs->FindFilesByExtension({"png"}, found, true);
    ASSERT_EQ(found.size(), 1u);
    // The index stores names in lower case, so the listing gives "pic.png" for Pic.PNG. The size
    // is the 4 bytes of "png!".
    EXPECT_EQ(found[0].name, "pic.png");
    EXPECT_EQ(found[0].size, 4u);
    fs->FindFiles("x.d", found, false);
    // With false the results are added to the list: the picture found before and now x.desc make
    // 2.
    EXPECT_EQ(found.size(), 2u);
    std::vector<std::string> all;
    fs->GetFileList(all);
    EXPECT_EQ(all.size(), 3u);
}

TEST_F(FileSystemFixture, PackManagement)
{
    Pack("Game", {{"a.desc", "a"}});
    Pack("Extra", {{"e.desc", "e"}});
    auto fs = Make();
    // Extra is neither the base pack nor a language pack, so the start leaves it alone until it is
    // mounted by name.
    ASSERT_TRUE(fs->Init(false, false));
    EXPECT_FALSE(fs->FileExists("e.desc"));
    EXPECT_TRUE(fs->MountPack(Path("Extra"), true));
    EXPECT_EQ(ReadAll(fs->OpenFile("e.desc")), "e");
    // The check has two answers: the return value says whether the pack is good, and this variable
    // whether it is there at all. A deleted pack gives false for both.
    bool exists = false;
    EXPECT_TRUE(fs->VerifyPack(Path("Extra"), exists));
    EXPECT_TRUE(exists);
    EXPECT_TRUE(fs->CopyPack(Path("Extra"), Path("Extra2")));
    EXPECT_TRUE(fs->VerifyPack(Path("Extra2"), exists));
    EXPECT_TRUE(fs->RenamePack(Path("Extra2"), Path("Extra3")));
    EXPECT_TRUE(fs->VerifyPack(Path("Extra3"), exists));
    EXPECT_TRUE(fs->DeletePack(Path("Extra")));
    EXPECT_FALSE(fs->VerifyPack(Path("Extra"), exists));
    EXPECT_FALSE(exists);
    EXPECT_EQ(ReadAll(fs->OpenFile("e.desc")), "e"); // entries of an unmounted pack stay readable
    EXPECT_FALSE(fs->MountPack(Path("Absent"), false));

    // A pack written file by file from streams the file system opened, then mounted and read back.
    auto factory = fs->CreatePackage("Made", dir.Path().string() + "/");
    ASSERT_TRUE(factory);
    EXPECT_TRUE(factory->AddFile(fs->OpenFile("a.desc")));
    EXPECT_TRUE(factory->AddFile(fs->OpenFile("e.desc", true)));
    EXPECT_TRUE(factory->Finish());
    // A package can be finished only once.
    EXPECT_FALSE(factory->Finish());
    EXPECT_TRUE(fs->MountPack(Path("Made"), true));
    // Mounting the new pack takes both names over from the packs that held them. Reading "a" alone
    // would not show this, as the Game pack has the same content.
    EXPECT_EQ(fs->GetFileEntry("a.desc").pack, fs->GetFileEntry("e.desc").pack);
    EXPECT_EQ(ReadAll(fs->OpenFile("a.desc")), "a");
    // The missing folder is not reported when the package is made: a usable object comes back, and
    // adding the first file fails.
    EXPECT_FALSE(fs->CreatePackage("Made", Path("no/such/folder/"))->AddFile(fs->OpenFile("a.desc")));
}

// A pack mounted by name that cannot be read says why: a damaged one names itself and mounts none of its
// files; a relative path, which lies in the game's folder, says where it was looked for. The optional packs
// the index build looks for are not worth an error.
TEST_F(FileSystemFixture, APackThatDoesNotMountSaysWhy)
{
    Pack("Game", {{"a.desc", "a"}});
    // Two files are packed, so a stored count of 1 is a believable number that still disagrees
    // with the rest of the pack.
    Pack("Extra", {{"e.desc", "e"}, {"f.desc", "f"}});
    std::string extra = TovikTest::ReadFile(Path("Extra.zul"));
    extra[8] = static_cast<char>((1 ^ 0xA7) & 0xFF); // the entry count one short, as stored
    TovikTest::WriteFile(Path("Extra.zul"), extra);
    auto fs = Make();
    {
        TovikTest::ErrorLogCounter errors;
        ASSERT_TRUE(fs->Init(false, false));
        EXPECT_EQ(errors.errors(), 0);
    }
    std::vector<std::string> messages;
    // The sink is a plain function pointer, so its lambda cannot capture anything. A static
    // variable can be used without capturing and leads it to this test's list.
    static std::vector<std::string>* sink = nullptr;
    sink = &messages;
    const LogSinkFn previous =
        SetLogSink([](const void*, int level, const char*, int, const char*, const char* message) {
            if (level >= LOG_ERROR)
                sink->emplace_back(message);
        });
    EXPECT_FALSE(fs->MountPack(Path("Extra"), false));
    EXPECT_FALSE(fs->MountPack("no/such/folder/Pack", false));
    EXPECT_FALSE(fs->MountPack(Path("Absent"), false)); // an absent pack by its full path: no news
    SetLogSink(previous);
    // Neither file may appear, not even the one within the shortened count.
    EXPECT_FALSE(fs->FileExists("e.desc"));
    EXPECT_FALSE(fs->FileExists("f.desc"));
    // Three mounts failed, but only the first two are worth a message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find(Path("Extra.zul")), std::string::npos) << messages[0];
    // A relative path is looked up from the folder of the running program, and the message gives
    // the full place.
    EXPECT_NE(messages[1].find(GetExecutableDirectory() + "no/such/folder/Pack.zul"), std::string::npos)
        << messages[1];
    EXPECT_NE(messages[1].find("relative"), std::string::npos) << messages[1];
}

// The game's packs are mounted without their check, so the first frame does not wait for a read of each
// whole pack; the check runs beside the game, and a pack whose bytes were changed is logged by name while
// its files stay readable.
TEST_F(FileSystemFixture, ADamagedGamePackIsNoticedInTheBackground)
{
    Pack("Game", {{"a.desc", std::string(4000, 'a')}});
    Pack("Game_en", {{"b.desc", std::string(4000, 'b')}});
    std::string game = TovikTest::ReadFile(Path("Game.zul"));
    // Flips a single bit in the middle. The size stays the same and the list of files stays
    // readable, so only a check of the content can notice it.
    game[game.size() / 2] ^= 0x01;
    TovikTest::WriteFile(Path("Game.zul"), game);
    // Set up before the start, because the check begins with it and could log early.
    TovikTest::ErrorLogCounter log;
    auto fs = Make();
    ASSERT_TRUE(fs->Init(false, false));
    EXPECT_TRUE(fs->FileExists("a.desc"));
    EXPECT_TRUE(fs->FileExists("b.desc"));
    // Without this wait the count below could be read before the background check has logged
    // anything.
    fs->WaitForPackChecks();
    // Exactly one error: the untouched Game_en pack is checked as well and must stay silent.
    EXPECT_EQ(log.errors(), 1) << log.last();
    EXPECT_EQ(log.count({Path("Game.zul"), "damaged"}), 1) << log.last();
}

// A pack mounted with verification is read in place: a whole-file open hands out a memory reader over the
// checked bytes, which stays readable when the pack is unmounted; unmounting it, or mounting its name again,
// lets the old pack's bytes go, and its entries then read the file.
TEST_F(FileSystemFixture, AVerifiedPackIsReadInPlaceUntilItIsUnmounted)
{
    Pack("Game", {{"a.desc", "a"}});
    Pack("Slot", {{"map.desc", std::string(3000, 'm')}, {"hud.desc", "hud"}});
    auto fs = Make();
    ASSERT_TRUE(fs->Init(false, false));
    ASSERT_TRUE(fs->MountPack(Path("Slot"), true));
    // Holding the loader keeps it alive after its pack is replaced, so the test can look at what
    // it still keeps.
    const std::shared_ptr<CPackageLoader> first = fs->GetFileEntry("map.desc").pack;
    ASSERT_NE(first->GetKeptBytes(), nullptr);
    // Asks for the whole file in one piece. The reader shares the checked bytes and stays valid on
    // its own, which the read after the unmounting proves.
    std::shared_ptr<IStreamReader> whole = fs->OpenFile("MAP.desc", true);
    EXPECT_NE(std::dynamic_pointer_cast<CMemoryStreamReader>(whole), nullptr);
    EXPECT_EQ(whole->GetName(), "MAP.desc");

    ASSERT_TRUE(fs->MountPack(Path("Slot"), true));
    // The second mount uses a new loader, and the old one must drop its bytes; otherwise the pack
    // would be in memory twice.
    EXPECT_EQ(first->GetKeptBytes(), nullptr);
    const std::shared_ptr<CPackageLoader> second = fs->GetFileEntry("map.desc").pack;
    ASSERT_NE(second->GetKeptBytes(), nullptr);
    EXPECT_TRUE(fs->UnmountPack(Path("Slot")));
    EXPECT_EQ(second->GetKeptBytes(), nullptr);
    EXPECT_EQ(ReadAll(whole), std::string(3000, 'm'));
    // The entry outlives the mount but its bytes in memory are gone, so both ways of opening now
    // read from the pack file.
    EXPECT_EQ(ReadAll(fs->OpenFile("hud.desc", true)), "hud");
    EXPECT_EQ(ReadAll(fs->OpenFile("hud.desc")), "hud");

    // A pack mounted without verification is read once into the whole-file reader.
    EXPECT_EQ(fs->GetFileEntry("a.desc").pack->GetKeptBytes(), nullptr);
    EXPECT_EQ(ReadAll(fs->OpenFile("a.desc", true)), "a");
}

TEST_F(FileSystemFixture, LoadInfoFromTheGamePackDecidesThePacks)
{
    // The load info names the packs to use, in place of the usual Game and Game_en. The
    // German-style default naming survives only in the suffix: the localized pack "Loc" becomes
    // "Loc_en" for English.
    Pack("Game", {{"loadinfo.xml",
                   "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul, Main.zul\"/>"
                   "<lang name=\"pl\" packs=\"Game.zul, Missing.zul\"/></languages>"
                   "<device name=\"windows\" packages=\"Game,Main\" loc_packages=\"Loc\" texts=\"text.xml\" "
                   "video_ext=\"ogv\"/></loadinfo>"}});
    Pack("Main", {{"main.desc", "main"}});
    Pack("Loc_en", {{"loc.desc", "loc"}});
    auto fs = Make();
    ASSERT_TRUE(fs->Init(true, false));
    EXPECT_TRUE(loadInfo->HasLanguages());
    // Polish is listed but needs Missing.zul, which does not exist, so only English is offered.
    EXPECT_EQ(fs->GetLanguageCount(), 1u);
    std::vector<std::string> folders;
    fs->GetSearchFolders(folders);
    ASSERT_EQ(folders.size(), 3u);
    // The localized pack comes last, after Game and Main, and therefore wins over both for a name
    // they share.
    EXPECT_EQ(folders[2], Path("Loc_en"));
    EXPECT_EQ(ReadAll(fs->OpenFile("loc.desc")), "loc");
    EXPECT_EQ(ReadAll(fs->OpenFile("main.desc")), "main");

    // Every listed pack is required once the load info holds languages.
    std::filesystem::remove(Path("Main.zul"));
    // The new file system gets the load info already filled by the first one, so it knows from the
    // start that Main is required.
    auto missing = Make();
    EXPECT_FALSE(missing->Init(true, false));
}

TEST_F(FileSystemFixture, FileSystemIteratorListsOneLevel)
{
    Put("Game/a.desc", "abc");
    Put("Game/sub/b.desc", "b");
    CFileSystemIterator walker(Root(), true);
    SDirectoryEntry entry;
    int files = 0;
    int folders = 0;
    // The order of entries is not fixed, so each is checked by its kind and the two kinds are
    // counted.
    while (walker.Next(entry)) {
        if (entry.isDirectory) {
            ++folders;
            // The subfolder is listed as an entry of size 0, and the walk does not go into it:
            // b.desc would otherwise be counted as a second file.
            EXPECT_EQ(entry.name, "sub");
            EXPECT_EQ(entry.size, 0u);
        } else {
            ++files;
            EXPECT_EQ(entry.name, "a.desc");
            EXPECT_EQ(entry.size, 3u);
        }
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(folders, 1);
    // A folder that does not exist behaves like an empty one: the first step already reports the
    // end.
    CFileSystemIterator missing(Path("nothing"), true);
    EXPECT_FALSE(missing.Next(entry));
}
