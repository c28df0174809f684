// The progress listener the editor hands to the resource managers, the list of listeners with the report
// rule both managers share, and the writer the reports and resource files are opened with.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IFileSystem;
class IStreamWriter;

class IResourceInformationListener {
public:
    virtual ~IResourceInformationListener() = default;
    virtual void OnProgress(float progress) = 0;
    virtual void OnFinished() = 0;
    virtual void OnStarted() = 0;
    virtual void OnStatusText(const std::string& text) = 0;
};

// Listeners are registered by pointer, at most once each, and never owned.
class CResourceProgress {
public:
    void AddListener(IResourceInformationListener* listener);
    void RemoveListener(IResourceInformationListener* listener);
    void ClearListeners() { m_listeners.clear(); }
    const std::vector<IResourceInformationListener*>& GetListeners() const { return m_listeners; }

    // OnStarted, then the value 0.
    void Begin();
    // Told unless 1 < value < 99 and the step from the last told value is below 1.
    void Report(float value);
    // OnFinished, then the value once more.
    void End(float value);
    void Status(const std::string& text);
    float GetLastReported() const { return m_last; }
    void ResetLast() { m_last = 0.0f; }

private:
    std::vector<IResourceInformationListener*> m_listeners;
    float m_last = 0.0f;
};

// A writer for name in folder: inside a root folder of the file system the file is written there, and
// any other folder (a tool's output folder) is made when missing. Empty when the file system refuses the
// name (a folder part, a parent step, an absolute path) or the file cannot be made.
std::shared_ptr<IStreamWriter> OpenEditorWriter(IFileSystem& files, const std::string& name,
                                                const std::string& folder);

// The text with '&', '<', '>' and '"' written as entities, for names and keys put into HTML reports.
std::string EscapeReportText(const std::string& text);

} // namespace Tovik
