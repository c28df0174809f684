// The build system: the build settings tree of a project kept in its build file beside the project file,
// the builds found there by name, and the default builds made on demand.
#pragma once

#include "filesystem/load_info.h"

#include <memory>
#include <string>

namespace Tovik {

class CHierarchy;
class CBuildSettings_Build;
class CBuildSettings_BuildDefinitions;
class CBuildSettings_ResSetDefinitions;

// The build file's name for a project file: the project file name with its last eleven characters
// ("zullproject") replaced by "tovikbuilds". A name shorter than eleven characters gives an empty one: the
// project has no build file.
std::string MakeBuildFileName(const std::string& projectFile);

class CBuildSystem {
public:
    // Reads the project file name from "STARTUP_PROJECT" and loads its build file, or makes the default
    // tree and saves it into folder (the root folder that holds the project when folder is empty).
    explicit CBuildSystem(const std::string& folder = std::string());
    ~CBuildSystem();
    CBuildSystem(const CBuildSystem&) = delete;
    CBuildSystem& operator=(const CBuildSystem&) = delete;

    std::shared_ptr<CHierarchy> GetHierarchy() const { return m_hierarchy; }
    const std::string& GetFileName() const { return m_fileName; }
    // Writes the tree to the build file in folder (the file's indexed place when folder is empty); false
    // when nothing was written.
    bool Save(const std::string& folder = std::string());
    // The build of that name; a missing one whose name begins with "default" is made.
    std::shared_ptr<CBuildSettings_Build> GetBuild(const std::string& name);

private:
    void CreateDefaultConfiguration();
    std::shared_ptr<CBuildSettings_Build> CreateBuild(const std::string& name);

    std::shared_ptr<CHierarchy> m_hierarchy;
    std::weak_ptr<CBuildSettings_ResSetDefinitions> m_resourceSets;
    std::weak_ptr<CBuildSettings_BuildDefinitions> m_builds;
    std::string m_fileName;
    bool m_loaded = false;
};

// The load info's view of a build: the values of its resource sets, in the group's order, and its
// multivalue groups. The engine installs it in the load info.
class CBuildResourceSetsReader : public IBuildResourceSets {
public:
    void Read(const CBuildSettings_Build& build, std::vector<SBuildResourceSet>& sets,
              std::vector<std::string>& multivalueGroups) const override;
};

} // namespace Tovik
