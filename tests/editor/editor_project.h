// A small project for the resource managers' tests, packed into the test engine's game folder: a HUD, a
// location of the collector's part with a zoom of its own group and one of its location's, a cut scene, a
// location that asks for no resource group, textures that are used, shared, unused and missing, sound
// scripts that share a sample, name a missing one or name each other, and a dictionary.
#pragma once

#include "support/map_xml.h"
#include "support/test_engine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace EditorTest {

using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

inline std::string Panel(const std::string& name, int n, const std::string& texture)
{
    return Object(name, "CPanel", Guid(60, n), Property("Texture Name", texture));
}

inline std::string Label(const std::string& name, int n, const std::string& key)
{
    return Object(name, "CLabel", Guid(60, n), Property("Caption", key));
}

inline std::string MapOf(const std::string& name, int n, const std::string& children)
{
    return Map(Object(name, "CHierarchyRoot", Guid(61, n), "",
                      Object("Scene", "CScene2D", Guid(61, n + 100), "", children)));
}

inline std::string ProjectNode(const std::string& name, const std::string& cls, int n,
                               const std::string& file, const std::string& extra = "",
                               const std::string& children = "")
{
    return Object(name, cls, Guid(62, n), Property("Filename", file) + extra, children);
}

inline std::string ProjectXml()
{
    const std::string zooms = ProjectNode("Pond", "CProject_Zoom", 4, "pond.zullmap") +
                              ProjectNode("PoemBook", "CProject_Zoom", 5, "poem.zullmap");
    const std::string story =
        Object("Story", "CProject_GameContent", Guid(62, 2), Property("Content Type", "1"),
               ProjectNode("Garden", "CProject_Location", 3, "garden.zullmap", "", zooms));
    return Map(Object(
        "Proj", "CProject", Guid(62, 1), "",
        ProjectNode("HUD", "CProject_HUD", 6, "hud.zullmap") + story +
            ProjectNode("Intro", "CProject_CutScene", 7, "intro.zullmap") +
            ProjectNode("Cellar", "CProject_Location", 8, "cellar.zullmap", Property("No Res Group", "1"))));
}

inline std::string Sound(const std::vector<std::string>& files)
{
    std::string samples;
    for (const auto& file : files)
        samples += "<CSample><File FileName=\"" + file + "\"/></CSample>";
    return "<?xml version=\"1.0\"?><Sound>" + samples + "</Sound>";
}

// The project's dictionary, with more keys (each with its key for its text) after its own when asked.
inline std::string Dictionary(const std::vector<std::string>& moreKeys = {})
{
    auto row = [](const std::string& key, const std::string& text) {
        return "<Row><Cell><Data ss:Type=\"String\">" + key +
               "</Data></Cell><Cell><Data ss:Type=\"String\">" + text + "</Data></Cell></Row>";
    };
    std::string more;
    for (const std::string& key : moreKeys)
        more += row(key, key);
    return "<?xml version=\"1.0\"?><?mso-application progid=\"Excel.Sheet\"?><Workbook "
           "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Texts\"><Table>" +
           row("GAME_TITLE", "The game") + row("GARDEN_TITLE", "A&lt;&amp;&quot;B") + row("ITEM_CUP", "Cup") +
           more + "</Table></Worksheet></Workbook>";
}

// A 1 x 1 grey PNG of 150 dots per inch (5906 pixels per metre).
inline std::string TinyPng()
{
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3A,
        0x7E, 0x9B, 0x55, 0x00, 0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x17, 0x12,
        0x00, 0x00, 0x17, 0x12, 0x01, 0x67, 0x9F, 0xD2, 0x52, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44,
        0x41, 0x54, 0x78, 0x9C, 0x63, 0x68, 0x00, 0x00, 0x00, 0x82, 0x00, 0x81, 0x77, 0xCD, 0x72,
        0xB6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

inline TovikTest::TestEngine::Files ProjectFiles()
{
    return {
        {"proj.zullproject", ProjectXml()},
        {"hud.zullmap", MapOf("hud", 1, Panel("Bar", 1, "shared.png") + Label("Title", 2, "GAME_TITLE"))},
        {"garden.zullmap",
         MapOf("garden", 2,
               Panel("Sky", 3, "bg.png") + Panel("Tree", 4, "shared.png") + Panel("Ghost", 5, "ghost.png") +
                   Panel("Odd", 6, "a&amp;b.png") + Label("Title", 7, "GARDEN_TITLE") +
                   Label("Lost", 8, "GARDEN_MISSING") + Label("Lost2", 9, "GARDEN_GONE"))},
        {"pond.zullmap", MapOf("pond", 3, Panel("Water", 10, "pond.png"))},
        {"poem.zullmap", MapOf("poem", 4, Panel("Page", 11, "page.png"))},
        {"intro.zullmap", MapOf("intro", 5, Panel("Frame", 12, "intro.png"))},
        {"cellar.zullmap", MapOf("cellar", 6, Panel("Dark", 13, "cellar.png"))},
        {"bg.png", TinyPng()},
        {"shared.png", TinyPng()},
        {"unused.png", TinyPng()},
        {"pond.png", TinyPng()},
        {"page.png", TinyPng()},
        {"intro.png", TinyPng()},
        {"s.wav", "RIFF"},
        {"shared_a.snd", Sound({"s.wav"})},
        {"shared_b.snd", Sound({"s.wav"})},
        {"lost.snd", Sound({"nosuch.wav"})},
        {"loop_a.snd", Sound({"loop_b.snd"})},
        {"loop_b.snd", Sound({"loop_a.snd"})},
        {"self.snd", Sound({"self.snd"})},
        {"text.xml", Dictionary()},
        {"loadinfo.xml", "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul\"/></languages><device "
                         "name=\"windows\" packages=\"Game\" texts=\"text.xml\"/></loadinfo>"},
    };
}

// The test engine started over the project, with "STARTUP_PROJECT" naming it.
struct ProjectEngine {
    TovikTest::TestEngine engine;
    TovikTest::TempDir out;

    // With extra files added to the project's (or replacing those of the same name), and the project's own
    // game variables (none by default, not those of a game beside the test programs).
    explicit ProjectEngine(const TovikTest::TestEngine::Files& extra = {},
                           const std::string& variables = "{}")
    {
        engine.SetGameVariables(variables);
        auto files = ProjectFiles();
        for (const auto& [name, text] : extra) {
            auto same =
                std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == name; });
            if (same != files.end())
                same->second = text;
            else
                files.emplace_back(name, text);
        }
        engine.SetOptions({{"STARTUP_PROJECT", "proj.zullproject"}, {"CURRENT_LANGUAGE", "en"}});
        engine.Start(files);
    }
    std::string Out() const { return out.Path().string(); }
};

} // namespace EditorTest
