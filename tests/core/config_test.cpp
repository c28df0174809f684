// The configuration store: the file walk into dotted keys, case-insensitive keys, typed getters and setters,
// the built-in defaults, the wide-screen flag, and damaged or missing files.
#include "core/config.h"

#include "platform/log.h"
#include "platform/platform_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Tovik::CConfig;

// Tests CConfig from two sides. ConfigFile writes XML text to a scratch file, opens a store on it
// and reads the dotted keys back, while ConfigStore opens a missing file to get an empty store and
// fills it through the setters. Both fixtures replace the log sink with CaptureLog, which appends
// to the global g_logged, and put the earlier sink back in TearDown. Tests of damaged, missing or
// overlong input then look for the level and function name of what was logged.
struct LogEntry {
    int level;
    std::string function, message;
};
// Global because the sink is a plain function pointer and can't reach the fixture. ConfigFile
// empties it in SetUp, so entries of an earlier test don't count.
std::vector<LogEntry> g_logged;

// The texts are copied into strings, so an entry stays valid after the logger's own buffers are
// gone.
void CaptureLog(const void*, int level, const char*, int, const char* function, const char* message)
{
    g_logged.push_back({level, function, message});
}

// Writes name + ".zull" into a scratch folder and opens a store on it, capturing what it logs.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_logged.clear();
        m_previousSink = Tovik::SetLogSink(&CaptureLog);
    }
    void TearDown() override { Tovik::SetLogSink(m_previousSink); }

    // The file is written with its extension but the store is given the path without it, since the
    // constructor adds ".zull" itself. Repeated calls in one test overwrite the same file.
    std::unique_ptr<CConfig> Load(const std::string& bytes)
    {
        TovikTest::WriteFile(m_dir.File("settings.zull"), bytes);
        return std::make_unique<CConfig>(m_dir.File("settings").c_str());
    }

    // Relies on GetString leaving its output alone when the key is missing, so "<unset>" comes
    // back for an absent key and the returned flag can be ignored.
    static std::string Get(const CConfig& config, const std::string& key)
    {
        std::string value = "<unset>";
        config.GetString(key, value);
        return value;
    }

    // Counts just what the constructor logged, at the given level or a higher one: an error also
    // satisfies a check for a warning. Messages from CConfig::Load are not seen here.
    bool LoggedAtLeast(int level) const
    {
        for (const LogEntry& e : g_logged)
            if (e.level >= level && e.function == "CConfig::CConfig")
                return true;
        return false;
    }

    TovikTest::TempDir m_dir;
    Tovik::LogSinkFn m_previousSink = nullptr;
};

TEST_F(ConfigFile, NestedOptionsFormDottedKeys)
{
    auto config =
        Load("<?xml version=\"1.0\"?>\n"
             "<CONFIG>\n"
             "  <OPTION NAME=\"FileSystem\">\n"
             "    <OPTION NAME=\"RootPaths\">Game</OPTION>\n"
             "    <OPTION NAME=\"NoPacks\">1</OPTION>\n"
             "  </OPTION>\n"
             "  <OPTION NAME=\"RendererType\">Direct3D9</OPTION>\n"
             "  <OPTION NAME=\"a\"><OPTION NAME=\"b\"><OPTION NAME=\"c\">deep</OPTION></OPTION></OPTION>\n"
             "  <OPTION NAME=\"Spaced\"> two words </OPTION>\n"
             "</CONFIG>\n");
    EXPECT_EQ(Get(*config, "FileSystem.RootPaths"), "Game");
    EXPECT_EQ(Get(*config, "FileSystem.NoPacks"), "1");
    EXPECT_EQ(Get(*config, "RendererType"), "Direct3D9");
    EXPECT_EQ(Get(*config, "a.b.c"), "deep");
    // An option that holds just other options lends its name as a prefix but stores no value of
    // its own.
    EXPECT_EQ(Get(*config, "a.b"), "<unset>");
    // Blanks around the text belong to the value and are not trimmed.
    EXPECT_EQ(Get(*config, "Spaced"), " two words ");
    EXPECT_FALSE(LoggedAtLeast(Tovik::LOG_WARNING));
}

TEST_F(ConfigFile, ElementsThatAreNotNamedOptionsAreSkippedOrWalkedThrough)
{
    auto config = Load("<CONFIG>\n"
                       // Any other element is a container: its options keep the outer prefix.
                       "  <GROUP><OPTION NAME=\"InGroup\">g</OPTION></GROUP>\n"
                       // Lower-case "option" is not an option, and it has no children.
                       "  <option NAME=\"Lower\">x</option>\n"
                       // Without a name, or with an empty one, the whole subtree is skipped.
                       "  <OPTION><OPTION NAME=\"Hidden\">h</OPTION></OPTION>\n"
                       "  <OPTION NAME=\"\"><OPTION NAME=\"Hidden2\">h</OPTION></OPTION>\n"
                       "  <OPTION NAME=\"Unnamed\">v</OPTION>\n"
                       "</CONFIG>\n");
    EXPECT_EQ(Get(*config, "InGroup"), "g");
    // Element names are case-sensitive, unlike the keys made from the NAME attribute.
    EXPECT_EQ(Get(*config, "Lower"), "<unset>");
    EXPECT_EQ(Get(*config, "Hidden"), "<unset>");
    EXPECT_EQ(Get(*config, "Hidden2"), "<unset>");
    // Skipping the two subtrees before it doesn't end the walk: later siblings are still read.
    EXPECT_EQ(Get(*config, "Unnamed"), "v");
}

TEST_F(ConfigFile, FirstOccurrenceOfAKeyWinsWhateverItsCase)
{
    auto config = Load("<CONFIG>\n"
                       "  <OPTION NAME=\"Language\">en</OPTION>\n"
                       "  <OPTION NAME=\"LANGUAGE\">de</OPTION>\n"
                       "  <OPTION NAME=\"language\">fr</OPTION>\n"
                       "</CONFIG>\n");
    // While the file is read, a key that exists is not replaced. SetString behaves the other way
    // round and overwrites it.
    EXPECT_EQ(Get(*config, "language"), "en");
}

TEST_F(ConfigFile, DefaultsReplaceWhatTheFileGaveButTheGameFoldersAndTheWindowMode)
{
    auto config =
        Load("<CONFIG>\n"
             "  <OPTION NAME=\"FULLSCREEN\">0</OPTION>\n"
             "  <OPTION NAME=\"FileSystem\"><OPTION NAME=\"RootPaths\">/games/lantern/Game;More</OPTION>"
             "</OPTION>\n"
             "  <OPTION NAME=\"STARTUP_PROJECT\">demo.zullproject</OPTION>\n"
             "</CONFIG>\n");
    Tovik::ApplyConfigDefaults(*config);
    // The file's three values must survive the defaults; the other seven rows come from the
    // defaults alone. Without a file, FULLSCREEN would be 1 and FileSystem.RootPaths would be
    // Game, as the missing-file test shows.
    const std::pair<const char*, const char*> expected[] = {
        {"FileSystem.RootPaths", "/games/lantern/Game;More"},
        {"FULLSCREEN", "0"},
        {"Helpers.Enabled", "0"},
        {"USE_SAVE", "1"},
        {"UseAtlas", "1"},
        {"NO_SOUND", "0"},
        {"NO_MUSIC", "0"},
        {"FONT_FILE", "fonts.zullfont"},
        {"PROFILES_IN_GAME_DIR", "0"},
        {"STARTUP_PROJECT", "demo.zullproject"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Get(*config, key), value) << key;
}

TEST_F(ConfigFile, WideScreenKeyInAnyCaseGivesTheWideDefaultSize)
{
    auto config = Load("<CONFIG><OPTION NAME=\"widescreen\">1</OPTION></CONFIG>");
    // True asks for a fresh look at the key instead of the cached answer. The default width
    // follows the flag, 1280 or 1024, and the height is 768 in both cases.
    EXPECT_TRUE(config->IsWideScreen(true));
    EXPECT_EQ(config->GetDefaultScreenWidth(), 1280);
    EXPECT_EQ(config->GetDefaultScreenHeight(), 768);
}

TEST_F(ConfigFile, WithoutWideScreenKeyItIsStoredAsZero)
{
    auto config = Load("<CONFIG/>");
    EXPECT_FALSE(config->IsWideScreen(true));
    // Asking has a side effect: the missing key is now in the store as "0".
    EXPECT_EQ(Get(*config, "WIDESCREEN"), "0");
    EXPECT_EQ(config->GetDefaultScreenWidth(), 1024);
    EXPECT_EQ(config->GetDefaultScreenHeight(), 768);
    // The answer is cached until a refresh.
    config->SetInt("WIDESCREEN", 1);
    // The store already holds 1, but false returns the cached answer. After the refresh in the
    // next line the default width changes as well.
    EXPECT_FALSE(config->IsWideScreen(false));
    EXPECT_TRUE(config->IsWideScreen(true));
    EXPECT_EQ(config->GetDefaultScreenWidth(), 1280);
}

TEST_F(ConfigFile, MissingFileGivesAnEmptyStoreAndAWarning)
{
    CConfig config(m_dir.File("absent").c_str());
    EXPECT_EQ(Get(config, "FULLSCREEN"), "<unset>");
    EXPECT_TRUE(LoggedAtLeast(Tovik::LOG_WARNING));
    Tovik::ApplyConfigDefaults(config);
    // The empty store is still usable: the defaults fill it as they would fill one read from a
    // file.
    EXPECT_EQ(Get(config, "FULLSCREEN"), "1");
    EXPECT_EQ(Get(config, "FileSystem.RootPaths"), "Game");
}

TEST_F(ConfigFile, DamagedFileGivesAnEmptyStoreAndALoggedError)
{
    // Covers an empty file, an unquoted attribute, a cut-off tag, an endless comment, binary bytes
    // and a lone bracket. The binary case passes its length of 6, because a string built from the
    // literal alone would stop at the leading zero byte and repeat the empty case.
    const std::string damaged[] = {
        "",
        "<CONFIG><OPTION NAME=NoQuotes>1</OPTION></CONFIG>",
        "<CONFIG><OPTION NAME=\"Cut\">1</OPTION><OPTION NAME=\"",
        "<CONFIG><!-- a comment that never ends <OPTION NAME=\"X\">1</OPTION>",
        std::string("\x00\xff\x01<\x00\x00", 6),
        "<",
    };
    for (const std::string& bytes : damaged) {
        // Without this, the error of an earlier case would satisfy the check for the current one.
        g_logged.clear();
        auto config = Load(bytes);
        // In the third case the option Cut is complete before the damage starts, yet it must be
        // missing: a file that fails to parse gives nothing, not the part before the fault.
        EXPECT_EQ(Get(*config, "Cut"), "<unset>");
        EXPECT_EQ(Get(*config, "X"), "<unset>");
        EXPECT_TRUE(LoggedAtLeast(Tovik::LOG_ERROR)) << "file bytes: " << bytes;
    }
}

TEST_F(ConfigFile, OverlongKeysAreDroppedWithTheirSubtree)
{
    // One long name plus ".Short" makes a key of 3006 characters, which is accepted. Two long
    // names plus ".x" make 6003, which is refused.
    const std::string longName(3000, 'n');
    auto config = Load("<CONFIG><OPTION NAME=\"" + longName + "\"><OPTION NAME=\"" + longName +
                       "\"><OPTION NAME=\"x\">1</OPTION></OPTION><OPTION NAME=\"Short\">2</OPTION></OPTION>"
                       "<OPTION NAME=\"Kept\">3</OPTION></CONFIG>");
    // Short comes after the dropped subtree inside the same parent, so this also shows that the
    // walk goes on with the next sibling and the right prefix.
    EXPECT_EQ(Get(*config, longName + ".Short"), "2");
    EXPECT_EQ(Get(*config, longName + "." + longName + ".x"), "<unset>");
    EXPECT_EQ(Get(*config, "Kept"), "3");
    bool logged = false;
    // The error comes from CConfig::Load and not from the constructor, so LoggedAtLeast would miss
    // it.
    for (const LogEntry& e : g_logged)
        logged = logged || (e.level == Tovik::LOG_ERROR && e.function == "CConfig::Load");
    EXPECT_TRUE(logged);
}

TEST_F(ConfigFile, WithoutPathTheExecutableNameIsUsed)
{
    // The test program has no extension, so its whole name is the base of the configuration file's name.
    const std::string path = Tovik::GetExecutableDirectory() + Tovik::GetExecutableBaseName(false) + ".zull";
    // This file lies beside the test program and not in the scratch folder, so the test has to
    // delete it itself.
    TovikTest::WriteFile(path, "<CONFIG><OPTION NAME=\"FromBesideTheProgram\">yes</OPTION></CONFIG>");
    CConfig config(nullptr);
    // The constructor has read the file by now and the values live in memory, so it can go before
    // the check.
    std::remove(path.c_str());
    EXPECT_EQ(Get(config, "FromBesideTheProgram"), "yes");
}

// Stores built in memory: the getters, setters and case rules.
class ConfigStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink goes in before the store is made, because opening the missing file logs a
        // warning that would otherwise reach the normal log.
        m_previousSink = Tovik::SetLogSink(&CaptureLog);
        m_config = std::make_unique<CConfig>(m_dir.File("none").c_str());
    }
    void TearDown() override { Tovik::SetLogSink(m_previousSink); }

    TovikTest::TempDir m_dir;
    Tovik::LogSinkFn m_previousSink = nullptr;
    std::unique_ptr<CConfig> m_config;
};

TEST_F(ConfigStore, KeysIgnoreAsciiCase)
{
    m_config->SetString("Mixed.Key", "first");
    m_config->SetString("MIXED.KEY", "second");
    std::string value;
    EXPECT_TRUE(m_config->GetString("mixed.key", value));
    EXPECT_EQ(value, "second");
    // Only ASCII letters fold: other bytes must match exactly.
    m_config->SetString("caf\xc3\xa9", "1");
    // C, A and F fold, but the bytes c3 89 and c3 a9 differ and are compared as they are, so upper
    // and lower case of an accented letter are two keys.
    EXPECT_FALSE(m_config->GetString("CAF\xc3\x89", value));
    EXPECT_TRUE(m_config->GetString("CAF\xc3\xa9", value));
}

TEST_F(ConfigStore, EmptyKeysAndValuesAreIgnored)
{
    m_config->SetString("Key", "kept");
    // An empty value doesn't erase or blank the key; the earlier value stays.
    m_config->SetString("Key", "");
    m_config->SetString("", "value");
    m_config->SetInt("", 5);
    m_config->SetFloat("", 1.0);
    m_config->SetBool("", true);
    std::string value;
    EXPECT_TRUE(m_config->GetString("Key", value));
    EXPECT_EQ(value, "kept");
    EXPECT_FALSE(m_config->GetString("", value));
}

TEST_F(ConfigStore, MissingKeyLeavesEveryOutputUnchanged)
{
    // Starting values differ from zero, false and empty, so a getter that resets its output on
    // failure would be noticed.
    std::string s = "keep";
    int i = 42;
    bool b = true;
    double d = 2.5;
    float f = 1.5f;
    EXPECT_FALSE(m_config->GetString("Missing", s));
    EXPECT_FALSE(m_config->GetInt("Missing", i));
    EXPECT_FALSE(m_config->GetBool("Missing", b));
    EXPECT_FALSE(m_config->GetDouble("Missing", d));
    EXPECT_FALSE(m_config->GetFloat("Missing", f));
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(b);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(f, 1.5f);
}

TEST_F(ConfigStore, NumberGettersReadTextsLikeTheCLibrary)
{
    struct Case {
        const char* text;
        int asInt;
        bool asBool;
        double asDouble;
    };
    // The number is read from the start of the text after blanks, and the rest is ignored. The
    // boolean is true when the integer is not 0: "true" therefore gives false, and " -0.5e1" gives
    // false too, since the integer stops at the point while the double is -5. Too large a number
    // is held at 2147483647.
    const Case cases[] = {
        {"12abc", 12, true, 12.0}, {"  7", 7, true, 7.0},
        {"-3", -3, true, -3.0},    {"+4", 4, true, 4.0},
        {"true", 0, false, 0.0},   {"1", 1, true, 1.0},
        {"2", 2, true, 2.0},       {"0", 0, false, 0.0},
        {"1.75x", 1, true, 1.75},  {" -0.5e1", 0, false, -5.0},
        {"abc", 0, false, 0.0},    {"99999999999", 2147483647, true, 99999999999.0},
    };
    for (const Case& c : cases) {
        m_config->SetString("Number", c.text);
        // Each output starts at a value that differs from the expected one, so a getter that
        // returns true without writing fails the comparison.
        int i = -100;
        bool b = !c.asBool;
        double d = -100.0;
        float f = -100.0f;
        EXPECT_TRUE(m_config->GetInt("Number", i)) << c.text;
        EXPECT_TRUE(m_config->GetBool("Number", b)) << c.text;
        EXPECT_TRUE(m_config->GetDouble("Number", d)) << c.text;
        EXPECT_TRUE(m_config->GetFloat("Number", f)) << c.text;
        EXPECT_EQ(i, c.asInt) << c.text;
        EXPECT_EQ(b, c.asBool) << c.text;
        EXPECT_DOUBLE_EQ(d, c.asDouble) << c.text;
        EXPECT_FLOAT_EQ(f, static_cast<float>(c.asDouble)) << c.text;
    }
}

TEST_F(ConfigStore, SettersWriteDecimalTexts)
{
    struct Case {
        double value;
        const char* text;
    };
    // Floats are written with exactly three decimals and rounded: 1.23456 becomes "1.235". A value
    // read back can thus differ from the one set.
    const Case floats[] = {{0.5, "0.500"}, {1.23456, "1.235"}, {-2.0, "-2.000"}, {1000000.0, "1000000.000"}};
    std::string text;
    for (const Case& c : floats) {
        m_config->SetFloat("F", c.value);
        ASSERT_TRUE(m_config->GetString("F", text));
        EXPECT_EQ(text, c.text);
    }
    m_config->SetInt("I", -17);
    EXPECT_TRUE(m_config->GetString("I", text));
    EXPECT_EQ(text, "-17");
    m_config->SetBool("B", true);
    EXPECT_TRUE(m_config->GetString("B", text));
    EXPECT_EQ(text, "1");
    m_config->SetBool("B", false);
    EXPECT_TRUE(m_config->GetString("B", text));
    EXPECT_EQ(text, "0");
}

TEST_F(ConfigStore, QueryFlagIsAlwaysFalse)
{
    // The argument makes no difference to the answer.
    EXPECT_FALSE(m_config->QueryFlag(true));
    EXPECT_FALSE(m_config->QueryFlag(false));
}

} // namespace
