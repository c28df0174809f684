// The localisation system: dictionary loading through the editor, look-ups, lazy expansion of references
// with cycles cut by the expanded flag, and the used-character refresh.
#include "filesystem/locale_system.h"

#include "core/game_variables.h"
#include "core/mistake_text.h"
#include "core/string_utils.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "filesystem/locale_editor.h"
#include "platform/log.h"

namespace Tovik {

std::shared_ptr<CLocaleSystem> CLocaleSystem::Create(SLocaleServices services)
{
    auto system = std::make_shared<CLocaleSystem>(std::move(services));
    system->m_self = system;
    if (!system->Init())
        return nullptr;
    return system;
}

CLocaleSystem::CLocaleSystem(SLocaleServices services) : m_services(std::move(services)) {}

bool CLocaleSystem::Init()
{
    auto self = m_self.lock();
    if (!self)
        return false;
    m_editor = CLocaleEditor::Create(self, m_services.fileSystem);
    if (!m_editor)
        return false;
    m_refreshPending = false;
    m_userFlag = false;
    LoadDictionaries(std::string());
    return true;
}

void CLocaleSystem::LoadDictionaries(const std::string& names)
{
    std::vector<std::string> files;
    if (!names.empty()) {
        SplitString(names, ";", files, true);
    } else if (m_services.loadInfo && m_services.loadInfo->HasLanguages()) {
        files = m_services.loadInfo->GetTexts();
    } else if (m_services.deviceDictionaries) {
        SplitString(m_services.deviceDictionaries(), ";", files, true);
    }
    LoadTextFiles(files);
}

void CLocaleSystem::LoadTextFiles(const std::vector<std::string>& names)
{
    ClearTexts();
    m_unreadFiles.clear();
    for (const std::string& name : names) {
        if (m_services.fileSystem && m_services.fileSystem->FileExists(name))
            LoadTextFile(name);
    }
}

void CLocaleSystem::LoadTextFile(const std::string& name)
{
    TextTable texts;
    if (!m_editor || !m_editor->LoadTextFile(name, texts)) {
        m_unreadFiles.push_back(name);
        return;
    }
    MergeTexts(texts);
    if (m_dictionaryName.empty())
        m_dictionaryName = name;
}

void CLocaleSystem::MergeTexts(const std::map<std::string, std::string>& texts)
{
    for (const auto& item : texts) {
        STextEntry& entry = m_texts[item.first];
        entry.expanded = false;
        // A text ends at its first NUL character.
        entry.raw = item.second.c_str();
        entry.final.clear();
        m_refreshPending = true;
    }
}

void CLocaleSystem::ClearTexts()
{
    m_texts.clear();
    m_refreshPending = true;
}

namespace {

// A label's text is looked up as a key and stands as itself when no text has it, so only a text written as
// keys are (capitals, digits and '_', with at least one '_') counts as a missing key.
bool LooksLikeTextKey(const char* key)
{
    bool joined = false;
    size_t length = 0;
    for (const char* c = key; *c; ++c, ++length) {
        if (*c == '_')
            joined = true;
        else if (!((*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')))
            return false;
    }
    return joined && length >= 3;
}

// Each missing key is named once in a run, when the game first asks for it, with what is shown instead.
void WarnOfMissingTextKey(const char* key, const char* shown)
{
    if (!IsFirstMention("text key", key))
        return;
    TOVIK_LOG(nullptr, LOG_WARNING, "CLocaleSystem::GetText", "%s",
              FormatMistake({"the game's texts", "", "", ""},
                            std::string("the key \"") + key + "\" is in none of its texts files, so " + shown,
                            GuideSection::kPicturesAndTexts)
                  .c_str());
}

} // namespace

bool CLocaleSystem::GetText(const char* key, std::string& out)
{
    if (!key || !*key)
        return false;
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        // A game without any text loaded, or with a texts file it could not read, is told of once, by the
        // reader of that file: the keys it lacks are not named one by one for the same cause.
        if (!m_texts.empty() && m_unreadFiles.empty() && LooksLikeTextKey(key))
            WarnOfMissingTextKey(key, "it is shown as it is");
        out = key;
        return false;
    }
    ExpandEntry(it->second);
    out = it->second.final;
    return true;
}

std::string CLocaleSystem::GetTextOr(const char* key, const std::string& engineWords)
{
    auto it = key && *key ? m_texts.find(key) : m_texts.end();
    if (it == m_texts.end()) {
        // Told as GetText tells a missing key, but for what the player sees in its place.
        if (key && *key && !m_texts.empty() && m_unreadFiles.empty())
            WarnOfMissingTextKey(key, engineWords.empty() ? "the engine shows nothing in its place"
                                                          : "the engine's own words are shown in its place");
        return engineWords;
    }
    ExpandEntry(it->second);
    return it->second.final.empty() ? engineWords : it->second.final;
}

std::string CLocaleSystem::GetText(const char* key)
{
    std::string out;
    GetText(key, out);
    return out;
}

bool CLocaleSystem::HasText(const std::string& key)
{
    return !key.empty() && m_texts.find(key) != m_texts.end();
}

void CLocaleSystem::ExpandEntry(STextEntry& entry)
{
    if (entry.expanded)
        return;
    // Marked first: an entry met again while it is being expanded answers with what it holds so far, which
    // ends reference cycles.
    entry.expanded = true;
    if (!ExpandText(entry.raw, entry.final))
        entry.raw.clear();
}

bool CLocaleSystem::ExpandText(const std::string& in, std::string& out)
{
    std::set<std::string> references;
    for (std::size_t position = 0;;) {
        const std::size_t start = in.find("$(", position);
        if (start == std::string::npos)
            break;
        const std::size_t close = in.find(')', start);
        if (close == std::string::npos) {
            position = start + 1;
            continue;
        }
        references.insert(in.substr(start, close - start + 1));
        position = close + 1;
    }
    if (references.empty()) {
        out = in;
        return false;
    }
    out = in;
    for (const std::string& reference : references) {
        std::string replacement;
        if (reference.compare(2, 5, "json:") == 0) {
            const std::string name = reference.substr(7, reference.size() - 8);
            if (!m_services.variables || !m_services.variables->ReadVariable(name, replacement))
                continue;
        } else {
            const std::string key = reference.substr(2, reference.size() - 3);
            if (!HasText(key))
                continue;
            replacement = GetText(key.c_str());
        }
        if (replacement.find(reference) != std::string::npos)
            continue;
        for (std::size_t at = 0; (at = out.find(reference, at)) != std::string::npos;) {
            out.replace(at, reference.size(), replacement);
            at += replacement.size();
        }
    }
    return true;
}

std::string CLocaleSystem::ExpandText(const std::string& text)
{
    std::string out;
    ExpandText(std::string(text), out);
    return out;
}

void CLocaleSystem::Refresh()
{
    if (!m_refreshPending)
        return;
    m_usedCharacters.clear();
    for (auto& item : m_texts) {
        ExpandEntry(item.second);
        const std::string& text = item.second.final;
        const char* cursor = text.data();
        const char* end = cursor + text.size();
        while (cursor < end)
            m_usedCharacters.insert(DecodeUtf8Char(cursor, end));
    }
    m_refreshPending = false;
}

void CLocaleSystem::GetUsedCharacters(std::set<uint32_t>& out)
{
    Refresh();
    out.insert(m_usedCharacters.begin(), m_usedCharacters.end());
}

void CLocaleSystem::CollectTexts(std::map<std::string, std::string>& out)
{
    Refresh();
    out.clear();
    for (const auto& item : m_texts)
        out[item.first] = item.second.final;
}

} // namespace Tovik
