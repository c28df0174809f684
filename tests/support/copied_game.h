// A game of tests/data copied into a folder of its own and played through the real shell on SDL's
// offscreen driver, with a player's data folder of its own: the fixture part of the tests that play a small
// game written as a game maker writes one, edited for a case before it starts.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "support/offscreen_video.h"
#include "support/test_game_services.h"
#include "support/test_support.h"

#include <filesystem>
#include <string>

namespace TovikTest {

class CopiedGamePlayer : public DemoPlayer {
public:
    // Copies tests/data/<name> into the game's folder; false when this machine has no OpenGL 3.3 core
    // context (the caller skips).
    bool CopyGame(const std::string& name)
    {
        Tovik::D3D9::ResetControls();
        if (!Tovik::D3D9::IsGlAvailable())
            return false;
        std::filesystem::copy(DataPath(name), Folder(), std::filesystem::copy_options::recursive);
        return true;
    }
    // Replaces the first `from` in the copy's file (a path under its folder) by `to`; false when the file
    // does not hold it.
    bool EditGame(const std::string& file, const std::string& from, const std::string& to)
    {
        const std::string path = (Folder() / file).string();
        std::string text = ReadFile(path);
        const size_t at = text.find(from);
        if (at == std::string::npos)
            return false;
        text.replace(at, from.size(), to);
        WriteFile(path, text);
        return true;
    }
    // Starts the copy in its window, as the player does.
    void LaunchCopy()
    {
        UseGameFolder(Folder().string(), "");
        Make();
        Launch();
    }
    std::filesystem::path Folder() const { return std::filesystem::path(m_game.Path()); }

private:
    TempDir m_userData;
    ScopedEnvironmentVariable m_dataHome{"XDG_DATA_HOME", std::string(m_userData.Path())};
    OffscreenVideo m_video;
    TempDir m_game;
};

} // namespace TovikTest
