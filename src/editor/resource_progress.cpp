// The shared progress rule of the resource managers and the writer of their files.
#include "editor/resource_progress.h"

#include "core/stream.h"
#include "filesystem/file_system.h"

#include <algorithm>

namespace Tovik {

void CResourceProgress::AddListener(IResourceInformationListener* listener)
{
    // Keeps a listener that registers twice from being told everything twice. A null pointer is
    // accepted, which is why the telling loops test for it.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void CResourceProgress::RemoveListener(IResourceInformationListener* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

void CResourceProgress::Begin()
{
    for (auto* listener : m_listeners)
        if (listener)
            listener->OnStarted();
    // Reset after OnStarted, so the steps of the new run are measured from 0 and not from the end
    // of the last one.
    m_last = 0.0f;
    for (auto* listener : m_listeners)
        if (listener)
            listener->OnProgress(0.0f);
}

void CResourceProgress::Report(float value)
{
    // After 10 was told, 10.5 is dropped and 11 is told. A fall is dropped too: 20 after 50 is not
    // told. Values up to 1 and from 99 on always pass.
    if (value > 1.0f && value < 99.0f && value - m_last < 1.0f)
        return;
    for (auto* listener : m_listeners)
        if (listener)
            listener->OnProgress(value);
    // Moves only when a value was told, so small steps add up: after 10, the values 10.4 and 10.8
    // are dropped and 11.2 gets through.
    m_last = value;
}

void CResourceProgress::End(float value)
{
    for (auto* listener : m_listeners)
        if (listener)
            listener->OnFinished();
    // Goes through the same rule, so an end value between 1 and 99 is told only if it lies far
    // enough above the last one.
    Report(value);
}

void CResourceProgress::Status(const std::string& text)
{
    for (auto* listener : m_listeners)
        if (listener)
            listener->OnStatusText(text);
}

std::shared_ptr<IStreamWriter> OpenEditorWriter(IFileSystem& files, const std::string& name,
                                                const std::string& folder)
{
    if (!folder.empty() && files.IsInSearchFolder(folder))
        return files.OpenForWrite(name, folder, 0);
    if (folder.empty())
        return files.OpenForWrite(name, folder, 0);
    return files.OpenForWrite(name, folder, WRITE_OUTSIDE_GAME | WRITE_ALLOW_INDEXED);
}

std::string EscapeReportText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the source, so the ampersand of an entity just written is not escaped again.
    // Text that already holds entities does get its ampersands escaped, so callers pass raw text.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace Tovik
