// The localisation system: the game's texts as key -> text pairs read from dictionary workbooks, look-ups
// by key, expansion of references to other texts "$(KEY)" and to game variables "$(json:NAME)", and the
// set of characters the texts use.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class IFileSystem;
class IJSONManager;
class ILoadInfo;
class ILocaleEditor;

class ILocaleSystem {
public:
    virtual ~ILocaleSystem() = default;
    // Empties the dictionary and loads the files that exist, in order; later entries replace earlier ones.
    virtual void LoadTextFiles(const std::vector<std::string>& names) = 0;
    // Names separated by ';'; the empty text loads the default list (the load info's texts, else the
    // current device's dictionaries).
    virtual void LoadDictionaries(const std::string& names) = 0;
    // An empty key gives false and leaves out alone; a missing key gives false and the key itself.
    virtual bool GetText(const char* key, std::string& out) = 0;
    virtual std::string GetText(const char* key) = 0;
    // The text of a key the engine has its own words for (a system box's, the window's title), else those
    // words; a game that lacks the key hears once that they are shown in its place. An empty text counts as
    // none.
    virtual std::string GetTextOr(const char* key, const std::string& engineWords)
    {
        std::string out;
        return GetText(key, out) && !out.empty() ? out : engineWords;
    }
    virtual std::string ExpandText(const std::string& text) = 0;
    virtual bool HasText(const std::string& key) = 0;
    virtual void GetUsedCharacters(std::set<uint32_t>& out) = 0;
    virtual std::shared_ptr<ILocaleEditor> GetEditor() = 0;
    virtual void SetUserFlag(bool flag) = 0;
    virtual bool GetUserFlag() = 0;
};

// What the localisation system asks of the engine; the engine core fills it when it creates the system.
struct SLocaleServices {
    std::shared_ptr<IFileSystem> fileSystem;
    std::shared_ptr<ILoadInfo> loadInfo;
    std::shared_ptr<IJSONManager> variables;
    // The current device's dictionaries, separated by ';' (the porting manager's answer); none when unset.
    std::function<std::string()> deviceDictionaries;
};

class CLocaleSystem : public ILocaleSystem {
public:
    // A new system with its editor, loaded with the default dictionaries; empty when it cannot be made.
    static std::shared_ptr<CLocaleSystem> Create(SLocaleServices services);

    explicit CLocaleSystem(SLocaleServices services);

    void LoadTextFiles(const std::vector<std::string>& names) override;
    void LoadDictionaries(const std::string& names) override;
    bool GetText(const char* key, std::string& out) override;
    std::string GetText(const char* key) override;
    std::string GetTextOr(const char* key, const std::string& engineWords) override;
    std::string ExpandText(const std::string& text) override;
    bool HasText(const std::string& key) override;
    void GetUsedCharacters(std::set<uint32_t>& out) override;
    std::shared_ptr<ILocaleEditor> GetEditor() override { return m_editor; }
    void SetUserFlag(bool flag) override { m_userFlag = flag; }
    bool GetUserFlag() override { return m_userFlag; }

    // The store as the editor changes it.
    void MergeTexts(const std::map<std::string, std::string>& texts);
    void ClearTexts();
    void CollectTexts(std::map<std::string, std::string>& out);
    const std::string& GetDictionaryName() const { return m_dictionaryName; }
    // The texts files of the last load that exist but could not be read (the reader has named each and why).
    const std::vector<std::string>& GetUnreadTextFiles() const { return m_unreadFiles; }
    const std::shared_ptr<IFileSystem>& GetFileSystem() const { return m_services.fileSystem; }

    // Expands the references of in into out; false (and out = in) when there is none.
    bool ExpandText(const std::string& in, std::string& out);

private:
    struct STextEntry {
        bool expanded = false;
        std::string raw;
        std::string final;
    };

    bool Init();
    void LoadTextFile(const std::string& name);
    void ExpandEntry(STextEntry& entry);
    void Refresh();

    SLocaleServices m_services;
    std::weak_ptr<CLocaleSystem> m_self;
    std::map<std::string, STextEntry> m_texts;
    std::set<uint32_t> m_usedCharacters;
    bool m_refreshPending = false;
    std::string m_dictionaryName;
    std::vector<std::string> m_unreadFiles;
    std::shared_ptr<ILocaleEditor> m_editor;
    bool m_userFlag = false;
};

} // namespace Tovik
