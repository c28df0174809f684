// The localisation editor: reads and writes the dictionary workbooks and offers the editor tools a few
// operations on the localisation system's dictionary.
#pragma once

#include "filesystem/spreadsheet.h"

#include <memory>
#include <string>

namespace Tovik {

class CLocaleSystem;
class IFileSystem;

class ILocaleEditor {
public:
    virtual ~ILocaleEditor() = default;
    virtual std::string GetDictionaryName() = 0;
    virtual void ClearTexts() = 0;
    virtual void SetText(const std::string& key, const std::string& text) = 0;
    virtual bool GetText(const char* key, std::string& out) = 0;
    virtual std::string GetText(const char* key) = 0;
    virtual bool HasText(const std::string& key) = 0;
    virtual void ReplaceTexts(const TextTable& texts) = 0;
    virtual void CollectTexts(TextTable& out) = 0;
    // Reads a workbook found through the file system; false when it is missing or not a workbook.
    virtual bool LoadTextFile(const std::string& name, TextTable& out) = 0;
    // Writes the table as a workbook into the folder; false when the file cannot be opened.
    virtual bool ExportTextFile(const std::string& name, const std::string& folder,
                                const TextTable& texts) = 0;
};

class CLocaleEditor : public ILocaleEditor {
public:
    // The editor of the system; the file system is the one the workbooks are read from and written to
    // (without one, no workbook can be read or written). Empty when there is no system.
    static std::shared_ptr<CLocaleEditor> Create(const std::shared_ptr<CLocaleSystem>& system,
                                                 const std::shared_ptr<IFileSystem>& fileSystem);

    std::string GetDictionaryName() override;
    void ClearTexts() override;
    void SetText(const std::string& key, const std::string& text) override;
    bool GetText(const char* key, std::string& out) override;
    std::string GetText(const char* key) override;
    bool HasText(const std::string& key) override;
    void ReplaceTexts(const TextTable& texts) override;
    void CollectTexts(TextTable& out) override;
    bool LoadTextFile(const std::string& name, TextTable& out) override;
    bool ExportTextFile(const std::string& name, const std::string& folder, const TextTable& texts) override;

private:
    std::weak_ptr<CLocaleEditor> m_self;
    std::weak_ptr<CLocaleSystem> m_system;
    std::weak_ptr<IFileSystem> m_fileSystem;
};

} // namespace Tovik
