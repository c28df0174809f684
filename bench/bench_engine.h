// A running engine for the benchmarks that play a board through the real frame: the game folder (a pack
// holding only the load info) in a scratch folder, the engine on the null renderer, the minigames library
// over it, and one frame as the game runs it (the input routed to the map, then the map's update).
#pragma once

#include "core/zull.h"
#include "filesystem/package.h"
#include "hierarchy/hierarchy.h"
#include "input/new_input.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/register_minigames.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace TovikBench {

class BenchEngine {
public:
    // Writes the game folder and starts the engine; Running answers whether it did.
    explicit BenchEngine(const std::string& name)
        : m_dir(std::filesystem::temp_directory_path() / ("tovik-" + name + "-" + std::to_string(::getpid())))
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_dir / "staging");
        const std::string loadInfo = "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul\"/></languages>"
                                     "<device name=\"windows\" packages=\"Game\"/></loadinfo>";
        const fs::path source = m_dir / "staging" / "loadinfo.xml";
        std::ofstream(source, std::ios::binary) << loadInfo;
        Tovik::CPackageCreator creator;
        creator.GetFiles().push_back(std::make_shared<Tovik::CPackageFileInfo>(
            source.string(), "loadinfo.xml", uint32_t(loadInfo.size())));
        if (!creator.Save((m_dir / "Game").string()))
            return;
        std::ofstream(m_dir / "bench.zull") << "<CONFIG/>";
        m_configPath = (m_dir / "bench").string();
        m_rootPaths = (m_dir / "Game").string();
        Tovik::SEngineStartParams params;
        params.configPath = m_configPath.c_str();
        params.rootPaths = m_rootPaths.c_str();
        params.rendererType = "Null";
        Tovik::IZull* engine = Tovik::CreateEngine(params);
        if (!engine)
            return;
        m_library = Tovik::TovikMinigamesObjectsLibrary::Create(engine, Tovik::MinigameCollections());
        m_input = std::dynamic_pointer_cast<Tovik::CNewInput>(engine->GetInput());
    }
    ~BenchEngine()
    {
        m_library.reset();
        m_input.reset();
        if (Tovik::GetEngine())
            Tovik::DestroyEngine();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    bool Running() const { return Tovik::GetEngine() && m_input; }
    // One frame of the map as the game runs it.
    void Frame(const std::shared_ptr<Tovik::CHierarchy>& map, float dt) const
    {
        m_input->Update(map);
        map->Update(dt);
    }

private:
    std::filesystem::path m_dir;
    std::string m_configPath, m_rootPaths;
    std::shared_ptr<Tovik::TovikMinigamesObjectsLibrary> m_library;
    std::shared_ptr<Tovik::CNewInput> m_input;
};

} // namespace TovikBench
