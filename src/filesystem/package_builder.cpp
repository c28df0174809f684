// Pack building from the game folders: which folders become packs, the breadth-first walk of one folder,
// and the per-file rules that decide what a pack for the engine's platform and device holds.
#include "filesystem/directory_iterator.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"

#include "core/porting_manager.h"
#include "core/stream.h"
#include "core/string_utils.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

namespace {

// The test covers the whole extension and ignores case, so "PNG" matches "png" but "png2" does
// not; CompareNoCase gives 0 for equal texts.
bool IsOneOf(const std::string& extension, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (CompareNoCase(extension, name) == 0)
            return true;
    }
    return false;
}

// Only state 0 counts as known. With no resourceState hook nothing is known, so the images, sounds
// and movies that depend on this test stay out of the pack.
bool Knows(const SPackSelection& selection, const std::string& name)
{
    return selection.resourceState && selection.resourceState(name) == 0;
}

// Without a file system the answer is false, so a file that would give way to a preferred
// counterpart is then packed itself.
bool HasFile(const SPackSelection& selection, const std::string& name)
{
    return selection.fileSystem && selection.fileSystem->FileExists(name);
}

// True when the file opens through the file system and begins with "<Group name" (ASCII case ignored).
bool IsGroupXml(const SPackSelection& selection, const std::string& name)
{
    if (!selection.fileSystem)
        return false;
    auto stream = selection.fileSystem->OpenFile(name);
    if (!stream)
        return false;
    // The marker has 11 characters; the zeroed twelfth byte ends the text for the compare. A file
    // shorter than 11 bytes cannot be a group file and so counts as ordinary XML.
    char head[12] = {};
    if (stream->Read(head, 11) != 11)
        return false;
    return CompareNoCase(head, "<Group name") == 0;
}

} // namespace

// Decides by extension, and the first rule that returns wins, so the order of the tests matters. A
// rule whose platform condition fails falls through to the later ones and ends at the final false,
// as "wav" does on iOS. The lookups get the bare file name, without its folder.
bool CPackageCreator::ShouldPackFile(const SDirectoryEntry& entry, const SPackSelection& selection)
{
    const std::string& name = entry.name;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    // The split is at the last dot: "a.b.png" gives the base "a.b" and the extension "png". A name
    // without a dot has already been refused.
    std::string base = name.substr(0, dot);
    const std::string extension = name.substr(dot + 1);
    const int platform = GetEnginePlatformType();
    const bool ios = platform == PLATFORM_IOS;
    const bool android = platform == PLATFORM_ANDROID;
    const DeviceTypePtr device = GetEngineDevice();
    const std::string deviceName = device ? device->GetName() : "";
    const bool kindleOrMetro = deviceName == "kindle_fire" || deviceName == "metro";

    if (IsOneOf(extension, {"desc"}))
        return true;
    if (IsOneOf(extension, {"pvr", "dds", "pkm"})) {
        // Textures with "font_" anywhere in the name, in any case, are chosen by platform: pvr for
        // iOS and Android, pkm for Android only, dds for everything but iOS. Android therefore
        // packs all three, iOS just the pvr. Other textures go in everywhere.
        if (ToLowerUtf8(base).find("font_") != std::string::npos) {
            if (IsOneOf(extension, {"pvr"}))
                return ios || android;
            if (IsOneOf(extension, {"pkm"}))
                return android;
            return !ios;
        }
        return true;
    }
    if (IsOneOf(extension, {"png", "jpg", "bmp"})) {
        // An unset atlas hook counts as "not in an atlas" and "not sliced", while an unset
        // resourceState refuses the image. An image must pass all three tests.
        const bool inAtlas = selection.isInAtlas && selection.isInAtlas(name);
        const bool sliced = selection.atlasSliceKind && selection.atlasSliceKind(name) != 0;
        return !inAtlas && !sliced && Knows(selection, name);
    }
    // For one platform and device either wav or caf is taken, not both: caf on iOS and on the
    // devices "kindle_fire" and "metro", wav elsewhere. The snd scripts go in on all of them, if
    // known.
    if (IsOneOf(extension, {"snd"}) || (IsOneOf(extension, {"wav"}) && !ios && !kindleOrMetro) ||
        (IsOneOf(extension, {"caf"}) && (ios || kindleOrMetro)))
        return Knows(selection, name);
    if (IsOneOf(extension, {"ogg"}) && !ios)
        return Knows(selection, name);
    if (IsOneOf(extension, {"zullbin"}))
        return true;
    if (IsOneOf(extension, {"zullmap"}))
        return false;
    if (IsOneOf(extension, {"zullimage", "tovikeffect"}))
        return true;
    // The two effect forms exclude each other: with "fire.tovikeffect" present, "fire.zull_effect"
    // is left out.
    if (IsOneOf(extension, {"zull_effect"}))
        return !HasFile(selection, base + ".tovikeffect");
    if (IsOneOf(extension, {"ogv"}))
        return Knows(selection, name) && !HasFile(selection, base + ".webm");
    if (IsOneOf(extension, {"webm"})) {
        // A video named with "_alpha" follows the resource it belongs to: "intro_alpha.webm" is
        // cut to "intro" and packed when "intro.ogv" or "intro.webm" is known. The ogv name counts
        // because the ogv rule above gives way to an existing webm.
        const size_t alpha = base.rfind("_alpha");
        if (alpha != std::string::npos)
            base.resize(alpha);
        return Knows(selection, base + ".ogv") || Knows(selection, base + ".webm");
    }
    if (IsOneOf(extension, {"tovikmovie"}))
        return Knows(selection, name);
    if (IsOneOf(extension, {"xml"}))
        return !IsGroupXml(selection, name);
    if (IsOneOf(extension, {"zullfont", "lipbcha", "lipbtex"}))
        return true;
    // Cutting the 7 letters of "project" keeps "zull": "game.zullproject" becomes "game.zull" +
    // "binproj", and the text project is left out when "game.zullbinproj" exists.
    if (IsOneOf(extension, {"zullproject"}))
        return !HasFile(selection, name.substr(0, name.size() - 7) + "binproj");
    if (IsOneOf(extension, {"zullbinproj", "tovikatlas"}))
        return true;
    return false;
}

bool CPackageCreator::CreateFromDirectory(const std::string& folder, const SPackSelection& selection)
{
    if (folder.empty())
        return false;
    m_files.clear();
    std::vector<std::string> folders{folder};
    // The list grows while it is walked, so the loop uses an index and reads the size again on
    // each pass; iterators would be invalidated by push_back.
    for (size_t i = 0; i < folders.size(); ++i) {
        // This must be a copy: a push_back below can reallocate the list and would leave a
        // reference dangling.
        const std::string current = folders[i];
        CFileSystemIterator walker(current, true);
        SDirectoryEntry entry;
        while (walker.Next(entry)) {
            if (entry.isDirectory) {
                // Skip names are compared exactly with the folder's own name, at every depth, and
                // a skipped folder takes its whole subtree out of the walk.
                if (std::find(selection.skipNames.begin(), selection.skipNames.end(), entry.name) ==
                    selection.skipNames.end())
                    folders.push_back(current + "/" + entry.name);
                continue;
            }
            if (entry.size == 0)
                continue;
            // The source path keeps the folder, but the entry gets only the file name, so the
            // pack's index is flat: "data/ui/a.png" is stored as "a.png".
            if (ShouldPackFile(entry, selection))
                m_files.push_back(
                    std::make_shared<CPackageFileInfo>(current + "/" + entry.name, entry.name, entry.size));
        }
    }
    // Nothing to pack counts as success: no pack is written, and an existing one is not touched.
    if (m_files.empty())
        return true;
    return Save(folder);
}

bool CFileSystem::BuildPacks(const std::string& languages, bool plain, bool hires, bool lores)
{
    std::vector<std::string> languageList;
    if (!languages.empty())
        SplitString(languages, ",", languageList, true);
    else
        languageList = m_languages;
    // This mode picks between the two variants. With both lores and hires asked, just one of them
    // is built: lores in low-resources mode, hires otherwise.
    const bool lowResources = m_services.lowResourcesMode;

    std::vector<std::string> folders;
    for (const std::string& root : m_rootPaths) {
        if (plain)
            folders.push_back(root);
        if (lores && lowResources)
            folders.push_back(root + "_lores");
        if (hires && !lowResources)
            folders.push_back(root + "_hires");
    }
    // Language folders follow all the base folders. With root "data", language "de", plain and
    // hires set and normal resources, the list is data, data_hires, data_de, data_hires_de.
    for (const std::string& language : languageList) {
        for (const std::string& root : m_rootPaths) {
            if (plain)
                folders.push_back(root + "_" + language);
            if (lores && lowResources)
                folders.push_back(root + "_lores_" + language);
            if (hires && !lowResources)
                folders.push_back(root + "_hires_" + language);
        }
    }

    SPackSelection selection;
    selection.fileSystem = this;
    selection.isInAtlas = m_services.isInAtlas;
    selection.atlasSliceKind = m_services.atlasSliceKind;
    selection.resourceState = m_services.resourceState;
    selection.skipNames = m_skipNames;
    for (const std::string& folder : folders) {
        CPackageCreator creator;
        creator.CreateFromDirectory(folder, selection);
    }
    return true;
}

} // namespace Tovik
