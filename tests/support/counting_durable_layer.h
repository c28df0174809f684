// A durable-file layer that passes every call on to the one in use and counts what reaches the disk: the
// files made (each durable write makes its temporary file first), the bytes written and the files put in
// place by name. The tests of when the game saves count with it.
#pragma once

#include "platform/durable_file.h"

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace TovikTest {

class CountingDurableLayer final : public Tovik::IDurableFileLayer {
public:
    explicit CountingDurableLayer(Tovik::IDurableFileLayer& real) : m_real(real) {}
    int Create(const std::string& path) override
    {
        ++files;
        return m_real.Create(path);
    }
    bool Write(int handle, const void* data, std::size_t size) override
    {
        bytes += size;
        return m_real.Write(handle, data, size);
    }
    bool Sync(int handle) override { return m_real.Sync(handle); }
    bool Close(int handle) override { return m_real.Close(handle); }
    bool Rename(const std::string& from, const std::string& to) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_renames[std::filesystem::path(to).filename().string()];
        }
        return m_real.Rename(from, to);
    }
    int Hold(const std::string& path) override { return m_real.Hold(path); }
    void Release(const std::vector<int>& handles) override { m_real.Release(handles); }
    bool Remove(const std::string& path) override { return m_real.Remove(path); }
    bool SyncFolder(const std::string& folder) override { return m_real.SyncFolder(folder); }

    // The times a file of that name was put in place.
    int Renamed(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_renames.find(name);
        return it == m_renames.end() ? 0 : it->second;
    }

    std::atomic<int> files{0};
    std::atomic<std::size_t> bytes{0};

private:
    Tovik::IDurableFileLayer& m_real;
    std::mutex m_mutex;
    std::map<std::string, int> m_renames;
};

} // namespace TovikTest
