// The saved stages of the demo's story that its tests start from: the player's data folder as the game left
// it when quit at a stage, kept beside the test binary (in "demo-story") for this build of the tests and of
// the demo, so that each stage is played once and then only loaded.
#pragma once

#include <filesystem>
#include <string>

namespace DemoTest {

// The data folder saved at the stage for this build; empty when there is none.
std::filesystem::path SavedStoryStage(const std::string& stage);
// Keeps a copy of the data folder as the stage of this build. A stage another test saved first is kept as
// it is, so that no test ever reads a folder while it is being replaced.
void SaveStoryStage(const std::string& stage, const std::filesystem::path& dataFolder);
// Replaces the contents of the data folder with the saved stage's.
void CopyStoryStage(const std::filesystem::path& saved, const std::filesystem::path& dataFolder);

} // namespace DemoTest
