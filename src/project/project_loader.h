// Loading a project file (its binary twin when the file system has one) into its own hierarchy, and the
// project layer's services for the folders below it.
#pragma once

#include <memory>
#include <string>

namespace Tovik {

class CProject;
class IZull;

// The project of the file: empty when the root is not a CProject or the file holds none or several.
std::shared_ptr<CProject> LoadProject(IZull& engine, const std::string& name, int scope, bool option);

} // namespace Tovik
