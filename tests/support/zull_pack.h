// Writes a pack for the engine tests from files given as name and bytes, staged in a folder of their own
// outside the game folders, with the engine's own pack writer.
#pragma once

#include "filesystem/package.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TovikTest {

// Writes root/base from the files (names may hold folders); they are staged under root/staging/base.
inline void WriteZullPack(const std::string& root, const std::string& base,
                          const std::vector<std::pair<std::string, std::string>>& files)
{
    Tovik::CPackageCreator creator;
    const std::string staging = root + "/staging/" + base;
    std::filesystem::create_directories(staging);
    for (const auto& file : files) {
        const std::string source = staging + "/" + file.first;
        std::filesystem::create_directories(std::filesystem::path(source).parent_path());
        WriteFile(source, file.second);
        creator.GetFiles().push_back(std::make_shared<Tovik::CPackageFileInfo>(
            source, file.first, static_cast<uint32_t>(file.second.size())));
    }
    ASSERT_TRUE(creator.Save(root + "/" + base));
}

} // namespace TovikTest
