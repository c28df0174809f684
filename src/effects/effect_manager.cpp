// CEffectManager: lookups by base name under the cache's lock, reading a new entry's file, and the
// process-wide manager.
#include "effects/effect_manager.h"

#include "core/stream.h"
#include "effects/effect_file.h"
#include "effects/effect_instance.h"

#include <algorithm>

namespace Tovik {

namespace {

CCriticalSection& EffectManagerLock()
{
    static CCriticalSection* lock = new CCriticalSection();
    return *lock;
}

std::shared_ptr<CEffectManager>& EffectManagerSlot()
{
    static std::shared_ptr<CEffectManager> manager;
    return manager;
}

char EffectLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

bool CEffectManager::SNoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(EffectLower(a[i]));
        const unsigned char y = static_cast<unsigned char>(EffectLower(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

CEffectManager::CEffectManager(SServices services) : m_services(std::move(services)) {}
CEffectManager::~CEffectManager() = default;

std::string CEffectManager::GetBaseName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

size_t CEffectManager::GetEntryCount()
{
    CScopedLock lock(m_lock);
    return m_effects.size();
}

std::shared_ptr<CEffectInstance2D> CEffectManager::GetEffect(const std::string& name, bool load)
{
    const std::string base = GetBaseName(name);
    if (base.empty())
        return nullptr;
    std::shared_ptr<CEffectInstance2D> effect;
    {
        // The file is read under the lock, so a second thread asking for the same name waits for the
        // filled description instead of taking a half-read one.
        CScopedLock lock(m_lock);
        auto found = m_effects.find(base);
        if (found != m_effects.end())
            return found->second;
        effect = std::make_shared<CEffectInstance2D>();
        effect->m_BaseName = base;
        m_effects.emplace(base, effect);
        if (!load)
            return effect;
        std::shared_ptr<IStreamReader> stream =
            m_services.openRead ? m_services.openRead(base + ".tovikeffect") : nullptr;
        if (stream) {
            ReadEffectFile(*effect, *stream);
            return effect;
        }
    }
    // The editor form fills the filed entry through its own objects, which ask this cache again: the
    // lock is not held here.
    if (m_services.loadEditorForm)
        m_services.loadEditorForm(name);
    return effect;
}

void CreateEffectManager(CEffectManager::SServices services)
{
    CScopedLock lock(EffectManagerLock());
    if (!EffectManagerSlot())
        EffectManagerSlot() = std::make_shared<CEffectManager>(std::move(services));
}

std::shared_ptr<CEffectManager> GetEffectManager()
{
    CScopedLock lock(EffectManagerLock());
    return EffectManagerSlot();
}

void ReleaseEffectManager()
{
    std::shared_ptr<CEffectManager> released;
    {
        CScopedLock lock(EffectManagerLock());
        released = std::move(EffectManagerSlot());
        EffectManagerSlot().reset();
    }
}

} // namespace Tovik
