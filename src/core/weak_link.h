// WeakLink<T>: a weak pointer that also keeps its target's address, so that a path run every frame asks
// whether the target still lives (a plain read of its count) instead of taking a reference to it.
#pragma once

#include <memory>

namespace Tovik {

template <class T> class WeakLink {
public:
    WeakLink() = default;
    template <class U> WeakLink(const std::shared_ptr<U>& target) : m_link(target), m_address(target.get()) {}

    template <class U> WeakLink& operator=(const std::shared_ptr<U>& target)
    {
        m_link = target;
        m_address = target.get();
        return *this;
    }
    void reset()
    {
        m_link.reset();
        m_address = nullptr;
    }

    // The target while it lives, else null. No reference is taken: the address is good only while the
    // caller runs nothing that could drop the target's last owner.
    T* Get() const { return m_link.expired() ? nullptr : m_address; }
    std::shared_ptr<T> lock() const { return m_link.lock(); }
    bool expired() const { return m_link.expired(); }
    const std::weak_ptr<T>& Weak() const { return m_link; }

private:
    std::weak_ptr<T> m_link;
    T* m_address = nullptr;
};

} // namespace Tovik
