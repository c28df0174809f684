// The resource information manager: the used-names set, its filling from the used textures and from a
// project scan, and the four usage reports. Keys, names and texts written into the HTML reports are
// escaped, and copied item images stay inside the images folder whatever their names hold.
#include "editor/resource_info_manager.h"

#include "audio/song.h"
#include "core/stream.h"
#include "core/xml.h"
#include "core/zull.h"
#include "editor/engine_texts.h"
#include "editor/resource_progress.h"
#include "filesystem/file_system.h"
#include "filesystem/locale_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/property.h"
#include "reflection/type_info.h"

#include <map>
#include <set>

namespace Tovik {

namespace {

// The manager is shared but not kept alive from here: when the last holder lets go, this pointer
// expires and the next Create starts again with an empty used set.
std::weak_ptr<CResourceInformationManager> s_resourceManager;

// Gives the text to show beside a key. Without a locale, or when the locale has no such text, the
// key itself comes back, so an untranslated item still shows something recognisable. An empty key
// gives an empty text.
std::string LocalText(ILocaleSystem* locale, const std::string& key)
{
    if (key.empty())
        return std::string();
    if (!locale || !locale->HasText(key))
        return key;
    return locale->GetText(key.c_str());
}

// A file that is missing or cannot be opened reads as an empty string, so the caller can search
// the result without a separate error path.
std::string ReadWhole(IFileSystem& files, const std::string& name)
{
    if (!files.FileExists(name))
        return std::string();
    auto stream = files.OpenFile(name, true);
    if (!stream)
        return std::string();
    std::string text(stream->GetSize(), '\0');
    // The string is cut to the count actually read, so a short read leaves no zero characters at
    // its end.
    if (!text.empty())
        text.resize(stream->Read(text.data(), unsigned(text.size())));
    return text;
}

} // namespace

CResourceInformationManager::CResourceInformationManager() = default;
CResourceInformationManager::~CResourceInformationManager() = default;

std::shared_ptr<CResourceInformationManager> CResourceInformationManager::Create()
{
    // While any holder keeps the manager alive every caller gets the same one, and with it the
    // names already added. The weak pointer is replaced only after that manager is gone.
    if (auto living = s_resourceManager.lock())
        return living;
    auto manager = std::make_shared<CResourceInformationManager>();
    s_resourceManager = manager;
    return manager;
}

int CResourceInformationManager::GetUsageState(const std::string& name)
{
    // The answer is 0 for a name in the set and 2 for any other; state 1 is not given here,
    // because this manager keeps no list of files that exist but are unused. Names compare by the
    // set's own ordering, LessNoCaseFn, and not by plain string equality.
    return m_used.count(name) ? 0 : 2;
}

std::string CResourceInformationManager::GetImageCopyName(const std::string& texture)
{
    // For example, "ui/items/key.png" becomes "_ui_items_key.png". The items report uses this name
    // both in the image link and for the copied file, so both have to go through this method.
    std::string name = "_" + texture;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    return name;
}

// Adds names to the used set without clearing it, so the result joins whatever scans and
// AddUsedName put there. A "usedtextures.dump" in the file system takes precedence, and
// resourcesFile is then not read.
void CResourceInformationManager::LoadUsedTextures(const std::string& resourcesFile)
{
    IZull* engine = GetEngine();
    auto files = engine ? engine->GetFileSystem() : nullptr;
    if (!files)
        return;
    std::vector<std::string> names;
    if (files->FileExists("usedtextures.dump")) {
        auto stream = files->OpenFile("usedtextures.dump", false);
        auto root = stream ? LoadXml(stream) : nullptr;
        // The root is tested in the loop condition, so a dump that fails to open or parse adds no
        // names.
        for (unsigned i = 0; root && i < root->GetChildCount(); ++i) {
            const char* value = root->GetChild(i)->GetAttribute("name");
            // The attribute pointer can be null, and a string must not be built from a null
            // pointer.
            names.push_back(ToLowerUtf8(value ? value : ""));
        }
    } else {
        auto hierarchy = engine->CreateHierarchy(true);
        hierarchy->Load(resourcesFile, true);
        // Stays null when the hierarchy has no root or lacks the "textures" or "used" level; the
        // loop below then runs zero times.
        HierarchyObjectPtr used;
        if (hierarchy->HasRoot())
            if (auto textures = hierarchy->GetRoot()->FindChild("textures"))
                used = textures->FindChild("used");
        for (unsigned i = 0; used && i < used->GetChildCount(); ++i)
            names.push_back(ToLowerUtf8(used->GetChildObject(i)->GetName()));
        // The names were copied as strings above, so nothing taken from the hierarchy is needed
        // after it is cleared.
        hierarchy->Clear();
    }
    // A movie description is added under its own name only: the engine core does not hand out the
    // resolution of a description to its movie file, so the file is not added beside it.
    for (const std::string& name : names)
        m_used.insert(name);
}

void CResourceInformationManager::ScanProjectAndReport(const std::string& projectFile)
{
    ScanProject(projectFile, true, true, true);
}

// Loads the project, walks its maps one at a time, then reads the project hierarchy and its songs.
// Sounds and songs go into the used set, while text keys, missing-text lines and items are
// gathered in local lists for the reports. If the engine is missing or the root is not a CProject,
// it returns early and the results of the previous scan stay as they were.
void CResourceInformationManager::ScanProject(const std::string& projectFile, bool writeItemsReport,
                                              bool copyImages, bool writeUsageReports)
{
    IZull* engine = GetEngine();
    if (!engine)
        return;
    auto projectMap = engine->CreateHierarchy(true);
    projectMap->Load(projectFile, true);
    auto project = projectMap->HasRoot() ? CastByClassDescriptor<CProject>(projectMap->GetRoot()) : nullptr;
    if (!project)
        return;
    // Read now because the song filter needs it later, while the project is still loaded.
    const bool isCE = project->IsCE();
    std::vector<std::string> sounds, keys, lines, itemNames, itemTextures;
    // The project's maps, then each map one of them grafts under an object at run time (a minigame's board,
    // CProject_CustomMap) that the project does not list, each once.
    std::vector<std::string> files;
    // Holds lower-cased file names, so the same map spelled with different case counts as one.
    std::set<std::string> listed;
    // The insertion runs for both kinds of node, which is how the project's own maps become known
    // before grafted ones are tried. A project node is appended even if its name is repeated; a
    // grafted one is appended only when new. With "a.map" listed by the project, a graft of
    // "A.map" adds nothing.
    auto addMaps = [&files, &listed](const std::shared_ptr<CHierarchyObjectCollection>& nodes, bool grafted) {
        for (uint32_t i = 0; nodes && i < nodes->Count(); ++i)
            if (auto node = CastByClassDescriptor<CProject_Hierarchy>(nodes->GetObjectAt(i)))
                if (listed.insert(ToLowerUtf8(node->GetFileName())).second || !grafted)
                    files.push_back(node->GetFileName());
    };
    addMaps(project->FindObjectsOfClass(CProject_Hierarchy::GetStaticClass()), false);
    // The list grows during the loop, so it is walked by index and its size is read again each
    // round; iterators would be invalidated by the appends. Maps grafted by grafted maps are
    // reached this way too, and the set of listed names ends the walk when maps refer to each
    // other in a circle.
    for (size_t i = 0; i < files.size(); ++i) {
        auto map = engine->CreateHierarchy(true);
        map->SetForReading(true);
        map->Load(files[i], true);
        const size_t before = lines.size();
        lines.push_back("<h4>File: " + EscapeReportText(files[i]) + "</h4>");
        map->CollectTextsAndSounds(sounds, keys, lines);
        // The heading is kept only if the map added lines after it. With 5 lines before, the
        // heading makes 6; if there are still 6 after collecting, the heading is taken off again.
        if (lines.size() == before + 1)
            lines.pop_back();
        map->CollectHOItems(itemNames, itemTextures);
        // Must come before the map is cleared, because the grafted nodes live in it.
        addMaps(map->FindObjectsOfClass(CProject_CustomMap::GetStaticClass()), true);
        map->Clear();
        m_used.insert(sounds.begin(), sounds.end());
        // Sounds are already in the used set, so the list is emptied for the next map. The keys
        // and lines keep growing over all maps, since the reports need them together.
        sounds.clear();
    }
    projectMap->CollectTextsAndSounds(sounds, keys, lines);
    m_used.insert(sounds.begin(), sounds.end());
    if (auto songs = project->FindObjectsOfClass(CProject_Song::GetStaticClass())) {
        for (uint32_t i = 0; i < songs->Count(); ++i) {
            auto song = CastByClassDescriptor<CProject_Song>(songs->GetObjectAt(i));
            // A song marked for the CE is counted only when the project is one; other songs are
            // counted in both cases.
            if (song && (!song->IsCEOnly() || isCE))
                m_used.insert(song->GetReportFileName());
        }
    }
    projectMap->Clear();
    // Copied before WriteUsageReports runs, because that call appends the engine's own keys to its
    // key list. The stored list therefore holds only keys found in the project.
    m_lastKeys = keys;
    m_lastMissingLines = lines;
    if (writeItemsReport)
        WriteHOItemsReport(projectFile, itemNames, itemTextures, copyImages);
    if (writeUsageReports)
        WriteUsageReports(projectFile, keys, lines);
}

// The two lists run in parallel: entry i of names belongs to entry i of textures, and the shorter
// list sets the end. The table is written completely before any image is copied, so an image that
// cannot be read costs only its picture and not the row.
void CResourceInformationManager::WriteHOItemsReport(const std::string&,
                                                     const std::vector<std::string>& names,
                                                     const std::vector<std::string>& textures,
                                                     bool copyImages)
{
    IZull* engine = GetEngine();
    auto files = engine ? engine->GetFileSystem() : nullptr;
    if (!files)
        return;
    auto writer = OpenEditorWriter(*files, "hoItems.html", m_reportFolder);
    if (!writer)
        return;
    auto locale = engine->GetLocaleSystem();
    writer->WriteText(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
        "<body><table border=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\">\n");
    std::set<std::string> rows;
    std::vector<std::string> copied;
    // The items come from the hidden-object items of the maps: their names and textures.
    for (size_t i = 0; i < names.size() && i < textures.size(); ++i) {
        const std::string text = LocalText(locale.get(), names[i]);
        // Items with the same name, text and texture give one row. The separators keep the three
        // parts apart in the set's key.
        if (!rows.insert(names[i] + "\t" + text + "\t" + textures[i] + "\n").second)
            continue;
        const std::string copyName = GetImageCopyName(textures[i]);
        writer->WriteText("<tr><td>" + EscapeReportText(names[i]) + "</td><td>" + EscapeReportText(text) +
                          "</td><td><img src=\"images/" + EscapeReportText(copyName) + "\" /></td></tr>\n");
        // Only textures that got a row are copied. A texture shared by two differently named items
        // stands here twice and is written to the same target name both times.
        copied.push_back(textures[i]);
    }
    writer->WriteText("</table></body></html>");
    if (!copyImages)
        return;
    // Adds a slash only where one is needed: "dumps/" gives "dumps/images", "out" gives
    // "out/images", and an empty folder gives plain "images".
    const std::string imagesFolder =
        m_reportFolder + (m_reportFolder.empty() || m_reportFolder.back() == '/' ? "" : "/") + "images";
    for (const std::string& texture : copied) {
        if (!files->FileExists(texture))
            continue;
        auto source = files->OpenFile(texture, true);
        if (!source)
            continue;
        std::vector<unsigned char> bytes(source->GetSize());
        // A short read is skipped before the target is opened, so no truncated copy is made. An
        // empty source passes this test and gives an empty target.
        if (!bytes.empty() && source->Read(bytes.data(), unsigned(bytes.size())) != bytes.size())
            continue;
        if (auto target = OpenEditorWriter(*files, GetImageCopyName(texture), imagesFolder))
            if (!bytes.empty())
                target->Write(bytes.data(), unsigned(bytes.size()));
    }
}

// Writes the three usage reports independently, so a report that cannot be opened does not hold
// back the others. The key list is changed for the caller: the engine's keys are appended to it.
void CResourceInformationManager::WriteUsageReports(const std::string&, std::vector<std::string>& textKeys,
                                                    const std::vector<std::string>& reportLines)
{
    IZull* engine = GetEngine();
    auto files = engine ? engine->GetFileSystem() : nullptr;
    if (!files)
        return;
    auto locale = engine->GetLocaleSystem();
    if (auto missing = OpenEditorWriter(*files, "missingTexts.html", m_reportFolder)) {
        missing->WriteText("<h3>Missing texts</h3>");
        // The lines are written as they are because they already hold markup, such as the file
        // headings made by ScanProject. Plain names put into such a line have to be escaped when
        // it is built.
        for (const std::string& line : reportLines)
            missing->WriteText(line);
    }
    if (auto used = OpenEditorWriter(*files, "usedSoundsAndMusic.html", m_reportFolder)) {
        used->WriteText("<h3>Used sounds and music</h3>");
        for (const std::string& name : m_used)
            used->WriteText(EscapeReportText(name) + "</br>");
    }
    // Used only to find where a key stands. The text written beside the key comes from the locale.
    // Without a "text.xml" no key gets a position and the sheet has no rows.
    const std::string dictionary = ReadWhole(*files, "text.xml");
    // The keys the engine asks for itself, which no map names, so that the used texts give the translators
    // them too.
    for (const std::string& key : GetEngineTextKeys())
        textKeys.push_back(key);
    // Ordered by offset in the dictionary, so the rows follow the order of "text.xml" and not the
    // order in which the maps were scanned.
    std::map<size_t, std::string> byPosition;
    // A key listed again lands on the position it found the first time: each is searched once.
    std::set<std::string> searched;
    for (const std::string& key : textKeys) {
        if (!searched.insert(key).second)
            continue;
        // The key must fill the whole cell, so looking for "MENU" does not stop at "MENU_EXIT".
        // The first matching cell gives the position.
        const size_t at = dictionary.find("<Data ss:Type=\"String\">" + key + "</Data>");
        if (at != std::string::npos)
            byPosition.emplace(at, key);
    }
    auto writer = OpenEditorWriter(*files, "usedTexts.xml", m_reportFolder);
    if (!writer)
        return;
    // Written by hand ahead of the tree, because the XML declaration and the processing
    // instruction have to precede the root element.
    writer->WriteText("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n");
    auto workbook = CreateXmlNode();
    workbook->SetName("Workbook");
    workbook->SetAttribute("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    workbook->SetAttribute("xmlns:x", "urn:schemas-microsoft-com:office:excel");
    workbook->SetAttribute("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    auto worksheet = workbook->AddChild();
    worksheet->SetName("Worksheet");
    worksheet->SetAttribute("ss:Name", "Arkusz1");
    auto table = worksheet->AddChild();
    table->SetName("Table");
    table->SetAttribute("ss:ExpandedColumnCount", "2");
    table->SetAttribute("x:FullColumns", "1");
    table->SetAttribute("x:FullRows", "1");
    for (const char* width : {"200", "500"}) {
        auto column = table->AddChild();
        column->SetName("Column");
        column->SetAttribute("ss:AutoFitWidth", "0");
        column->SetAttribute("ss:Width", width);
    }
    for (const auto& [position, key] : byPosition) {
        // A key found in the dictionary but unknown to the locale gets no row.
        if (!locale || !locale->HasText(key))
            continue;
        auto row = table->AddChild();
        row->SetName("Row");
        // The XML writer writes '&', '<', '>' and '"' of the cell texts as entities, once.
        for (const std::string& value : {key, locale->GetText(key.c_str())}) {
            auto cell = row->AddChild();
            cell->SetName("Cell");
            auto data = cell->AddChild();
            data->SetName("Data");
            data->SetAttribute("ss:Type", "String");
            data->SetValue(value);
        }
    }
    workbook->Save(writer);
}

} // namespace Tovik
