// The localisation editor: the dictionary operations of the editor tools, and the reading and writing of
// workbooks through the file system.
#include "filesystem/locale_editor.h"

#include "core/stream.h"
#include "filesystem/file_system.h"
#include "filesystem/locale_system.h"
#include "platform/log.h"

namespace Tovik {

// The system owns its editor through m_editor, so the editor keeps only weak references back; a
// strong one would form a cycle and neither would be freed. Each operation therefore locks its
// reference first and has an answer for an owner that is gone.
std::shared_ptr<CLocaleEditor> CLocaleEditor::Create(const std::shared_ptr<CLocaleSystem>& system,
                                                     const std::shared_ptr<IFileSystem>& fileSystem)
{
    if (!system)
        return nullptr;
    auto editor = std::make_shared<CLocaleEditor>();
    editor->m_self = editor;
    editor->m_system = system;
    editor->m_fileSystem = fileSystem;
    return editor;
}

std::string CLocaleEditor::GetDictionaryName()
{
    auto system = m_system.lock();
    return system ? system->GetDictionaryName() : std::string();
}

void CLocaleEditor::ClearTexts()
{
    if (auto system = m_system.lock())
        system->ClearTexts();
}

void CLocaleEditor::SetText(const std::string& key, const std::string& text)
{
    // Adds the key or overwrites its text and leaves the other keys in place; the text is cut at
    // its first NUL.
    if (auto system = m_system.lock())
        system->MergeTexts({{key, text}});
}

bool CLocaleEditor::GetText(const char* key, std::string& out)
{
    if (auto system = m_system.lock())
        return system->GetText(key, out);
    // With the system gone the key stands as its own text, as for a missing key, and null becomes
    // an empty text.
    out = key ? key : "";
    return false;
}

std::string CLocaleEditor::GetText(const char* key)
{
    if (auto system = m_system.lock())
        return system->GetText(key);
    return key ? key : "";
}

bool CLocaleEditor::HasText(const std::string& key)
{
    auto system = m_system.lock();
    return system && system->HasText(key);
}

void CLocaleEditor::ReplaceTexts(const TextTable& texts)
{
    if (auto system = m_system.lock()) {
        // Merging alone would keep old keys the table lacks: with A and B stored, a table of B and
        // C must leave just B and C.
        system->ClearTexts();
        system->MergeTexts(texts);
    }
}

void CLocaleEditor::CollectTexts(TextTable& out)
{
    // The system empties out before filling it with expanded texts; without a system out keeps its
    // contents.
    if (auto system = m_system.lock())
        system->CollectTexts(out);
}

bool CLocaleEditor::LoadTextFile(const std::string& name, TextTable& out)
{
    auto fileSystem = m_fileSystem.lock();
    auto stream = fileSystem ? fileSystem->OpenFile(name, true) : nullptr;
    if (!stream)
        return false;
    // Fills only the caller's table; CLocaleSystem::LoadTextFile merges it into the dictionary
    // afterwards.
    return ImportTextWorkbook(stream, out);
}

bool CLocaleEditor::ExportTextFile(const std::string& name, const std::string& folder, const TextTable& texts)
{
    auto fileSystem = m_fileSystem.lock();
    auto writer = fileSystem ? fileSystem->OpenForWrite(name, folder, 0) : nullptr;
    // A file system that is gone and a file that does not open both end here, with the same log
    // line.
    if (!writer) {
        TOVIK_LOG(this, LOG_ERROR, "CLocaleEditor::ExportTextFile", "cannot write %s in '%s'", name.c_str(),
                  folder.c_str());
        return false;
    }
    return ExportSpreadsheet(writer, texts);
}

} // namespace Tovik
