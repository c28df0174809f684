// Fuzz target for the ".tovikmovie" movie description reader: the input is the description "intro.tovikmovie"
// in an in-memory file system, resolved for an iPad device and for each movie quality, and through the
// resource files it stands for; then again with a load info that knows languages, for the video-extension
// case of a description that is missing.
#include "core/device_type_info.h"
#include "core/enum_tables.h"
#include "filesystem/load_info.h"
#include "filesystem/resource_names.h"
#include "platform/log.h"

#include "../tests/support/memory_file_system.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

class LanguageLoadInfo : public CLoadInfo {
public:
    bool HasLanguages() const override { return true; }
    const std::string& GetVideoExtension() const override { return m_extension; }

private:
    std::string m_extension = "webm";
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        SetLogSink([](const void*, int, const char*, int, const char*, const char*) {});
        return true;
    }();
    (void)quiet;
    static const auto files = std::make_shared<TovikTest::MemoryFileSystem>();
    static const auto device = CreateDeviceTypeInfo(7, "ipad", "iPad", {}, PLATFORM_IOS);
    files->files.clear();
    files->files["intro.tovikmovie"].assign(reinterpret_cast<const char*>(data), size);
    files->files["intro.webm"] = "video";

    SResourceNameServices services;
    services.fileSystem = files;
    services.device = [] { return device; };
    CResourceNames names(services);
    std::string out = "before";
    for (int selection : {kMovieSelectByDevice, 0, 1, 2, 3, 4, 99})
        names.ResolveMovieSource("intro.tovikmovie", out, selection);
    std::vector<std::string> list;
    names.GetResourceFiles("Intro.TovikMovie", list);
    names.GetResourceFiles("intro.ogv", list);

    services.loadInfo = std::make_shared<LanguageLoadInfo>();
    names.SetServices(services);
    names.ResolveMovieSource("intro.tovikmovie", out, kMovieSelectByDevice);
    files->files.erase("intro.tovikmovie");
    names.ResolveMovieSource("intro.tovikmovie", out, kMovieSelectByDevice);
    return 0;
}
