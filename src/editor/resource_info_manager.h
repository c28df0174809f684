// The resource information manager: the one set of used resource names the pack builder asks about, filled
// from the used textures of a dump or resources hierarchy and from a scan of a project's maps and songs,
// and the usage reports of that scan: hidden-object items, missing texts, used sounds and music, and the
// used texts as a spreadsheet.
#pragma once

#include "core/string_utils.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class IResourceInformationManager {
public:
    virtual int GetUsageState(const std::string& name) = 0;
    virtual bool IsUsed(const std::string& name) = 0;
    virtual void ScanProject(const std::string& projectFile, bool writeItemsReport, bool copyImages,
                             bool writeUsageReports) = 0;
    virtual void ScanProjectAndReport(const std::string& projectFile) = 0;
    virtual void LoadUsedTextures(const std::string& resourcesFile) = 0;
    virtual void WriteHOItemsReport(const std::string& projectFile, const std::vector<std::string>& names,
                                    const std::vector<std::string>& textures, bool copyImages) = 0;
    virtual void WriteUsageReports(const std::string& projectFile, std::vector<std::string>& textKeys,
                                   const std::vector<std::string>& reportLines) = 0;

protected:
    ~IResourceInformationManager() = default;
};

class CResourceInformationManager : public IResourceInformationManager {
public:
    CResourceInformationManager();
    ~CResourceInformationManager();
    static std::shared_ptr<CResourceInformationManager> Create();

    int GetUsageState(const std::string& name) override;
    bool IsUsed(const std::string& name) override { return GetUsageState(name) == 0; }
    void ScanProject(const std::string& projectFile, bool writeItemsReport, bool copyImages,
                     bool writeUsageReports) override;
    void ScanProjectAndReport(const std::string& projectFile) override;
    void LoadUsedTextures(const std::string& resourcesFile) override;
    void WriteHOItemsReport(const std::string& projectFile, const std::vector<std::string>& names,
                            const std::vector<std::string>& textures, bool copyImages) override;
    void WriteUsageReports(const std::string& projectFile, std::vector<std::string>& textKeys,
                           const std::vector<std::string>& reportLines) override;

    // The folder the reports go to ("dumps/" by default); the copied item images go to its "images/".
    void SetReportFolder(const std::string& folder) { m_reportFolder = folder; }
    const std::set<std::string, LessNoCaseFn>& GetUsedNames() const { return m_used; }
    // The text keys and missing-text lines of the last scan (for a check of the project's texts).
    const std::vector<std::string>& GetLastTextKeys() const { return m_lastKeys; }
    const std::vector<std::string>& GetLastMissingTextLines() const { return m_lastMissingLines; }
    void AddUsedName(const std::string& name) { m_used.insert(name); }

    // The file name an item image is copied to in the images folder: "_" and the texture name with every
    // folder separator and drive colon turned into "_", so that no name leaves that folder.
    static std::string GetImageCopyName(const std::string& texture);

private:
    std::set<std::string, LessNoCaseFn> m_used;
    std::string m_reportFolder = "dumps/";
    std::vector<std::string> m_lastKeys;
    std::vector<std::string> m_lastMissingLines;
};

} // namespace Tovik
