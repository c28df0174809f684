// CEffectManager: the process-wide cache of effect descriptions, one per file base name (letter case
// ignored), read from "<base>.tovikeffect" on first request and kept until shutdown. It is used from the
// loader thread (map post-load) and the main thread alike, so every lookup holds its lock.
#pragma once

#include "platform/thread.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Tovik {

class CEffectInstance2D;
class IStreamReader;

class CEffectManager {
public:
    // What the cache asks of the engine: the file system's opening of a file for reading, and the engine's
    // loader of the editor form of an effect (whose result the cache does not keep).
    struct SServices {
        std::function<std::shared_ptr<IStreamReader>(const std::string& name)> openRead;
        std::function<void(const std::string& name)> loadEditorForm;
    };

    explicit CEffectManager(SServices services = {});
    ~CEffectManager();
    CEffectManager(const CEffectManager&) = delete;
    CEffectManager& operator=(const CEffectManager&) = delete;

    // The description of name's base (the part before its last "."); empty only when the base is empty.
    // A new entry is filed at once; with load on it is read from its file, or, when there is no file, the
    // editor form of that name is loaded (it fills the entry through its own objects).
    std::shared_ptr<CEffectInstance2D> GetEffect(const std::string& name, bool load);
    size_t GetEntryCount();

    // The base name of an effect name: before the last ".", or the whole name.
    static std::string GetBaseName(const std::string& name);

private:
    struct SNoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    SServices m_services;
    CCriticalSection m_lock;
    std::map<std::string, std::shared_ptr<CEffectInstance2D>, SNoCaseLess> m_effects;
};

// The process-wide manager: made once at engine start-up, released at shutdown.
void CreateEffectManager(CEffectManager::SServices services);
std::shared_ptr<CEffectManager> GetEffectManager();
void ReleaseEffectManager();

} // namespace Tovik
