// Callers: one bound member function joined to the key of one target object. A caller finds its target in
// the object registry on every use and never owns it; the delegates that hold a caller count it.
#pragma once

#include "core/guid.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Tovik {

class CFunctionDef;
class CFunctionType;
class CRttiClass;

// Looks the target key up in the object registry (empty when nothing live is registered under it).
std::shared_ptr<CRttiClass> FindCallerTarget(const ZULL_GUID& key);

class CallerBase {
public:
    CallerBase() = default;
    CallerBase(const CallerBase&) = delete;
    CallerBase& operator=(const CallerBase&) = delete;
    virtual ~CallerBase() = default;

    virtual std::shared_ptr<CFunctionDef> GetFunctionDef() const { return nullptr; }
    virtual std::shared_ptr<CFunctionType> GetFunctionType() const { return nullptr; }
    virtual const ZULL_GUID& GetTargetKey() const { return GetNullGuid(); }
    virtual void SetTargetKey(const ZULL_GUID&) {}
    virtual bool IsBound() const { return false; }
    virtual bool HasDef() const { return false; }

    // The count of delegates holding the caller. Connections are made on the loader thread and dropped on
    // the main thread, so the count is atomic.
    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one count and deletes the caller when it was the last.
    void Release()
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_refCount{0};

protected:
    uint8_t m_flag = 0;
};

// A caller whose call answers R.
template <class R> class CallerTmp : public CallerBase {
public:
    virtual R Call(int count, void** args) = 0;
};

} // namespace Tovik
