// Fixture of the profile tests: a headless engine over a scratch game folder, with its own configuration
// options and game variables, the per-user data folder moved into the scratch folder, and a stand-in owner
// project, so the profile manager keeps its files in <scratch>/data/Co/Game/profile/.
#pragma once

#include "core/zull.h"
#include "profiles/profile_manager.h"
#include "support/test_engine.h"
#include "support/test_support.h"
#include "support/zull_pack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TovikTest {

// Writes a save pack in the folder, valid or with its bytes damaged after it was written.
inline void WriteSavePack(const std::string& folder, const std::string& baseName, bool damaged)
{
    std::filesystem::create_directories(folder);
    WriteZullPack(folder, baseName, {{"state.bin", std::string(300, 'x')}});
    if (damaged) {
        std::string bytes = ReadFile(folder + baseName + ".zul");
        bytes[bytes.size() / 2] ^= 0x5A;
        WriteFile(folder + baseName + ".zul", bytes);
    }
}

class StandInOwner : public Tovik::IProfileOwner {
public:
    bool IsFullScreenChosen() const override { return fullScreen; }
    bool IsAspectCorrectionOn() const override { return aspectCorrection; }
    int GetDefaultCredentials() const override { return 0; }
    // A writer that takes the player files and carries out nothing, while `writerTakes`.
    bool TakePlayerFilesWrite() override { return writerTakes; }

    bool fullScreen = false;
    bool aspectCorrection = true;
    bool writerTakes = false;
};

class ProfileEngineTest : public ::testing::Test {
protected:
    using Files = std::vector<std::pair<std::string, std::string>>;

    TempDir dir;
    std::shared_ptr<StandInOwner> owner = std::make_shared<StandInOwner>();

    void SetUp() override { m_dataHome.emplace((dir.Path() / "data").string()); }
    void TearDown() override
    {
        StopEngine();
        m_dataHome.reset();
    }

    // Starts the engine with the configuration options (name, value), the game variables' document and the
    // files of the pack "Game", without a host; the profile manager gets the stand-in owner and its folder
    // names.
    void StartEngine(const Files& options = {}, const std::string& variables = "{}", Files files = {})
    {
        m_engine.SetOptions(options);
        m_engine.SetGameVariables(variables);
        m_engine.SetHost(nullptr);
        m_engine.Start(std::move(files));
        if (::testing::Test::HasFatalFailure())
            return;
        ConnectManager();
    }
    void StopEngine() { m_engine.Stop(); }
    // A fresh profile manager, as after a restart of the game; the files stay.
    std::shared_ptr<Tovik::CProfileManager> Restart()
    {
        Tovik::CProfileManager::CreateInstance();
        ConnectManager();
        return Manager();
    }
    std::shared_ptr<Tovik::CProfileManager> Manager() const { return Tovik::CProfileManager::GetInstance(); }
    // The profile folder as the operating system names it.
    std::string Folder() const { return (dir.Path() / "data" / "Co" / "Game" / "profile").string() + "/"; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Folder() + name); }

private:
    void ConnectManager()
    {
        auto manager = Manager();
        ASSERT_TRUE(manager);
        manager->SetOwner(owner);
        manager->SetCompanyName("Co");
        manager->SetGameFolderName("Game");
    }

    TestEngine m_engine;
    std::optional<ScopedDataHome> m_dataHome;
};

} // namespace TovikTest
