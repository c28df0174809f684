// The editor-mode dispatcher.
#include "core/editor_mode.h"

#include <algorithm>

namespace Tovik {

namespace {

// Two pointers have the same owner when neither orders before the other. This compares ownership
// and not addresses, so it needs no lock and gives an answer even for an entry whose listener is
// gone.
bool SameOwner(const std::weak_ptr<IEditorModeListner>& entry,
               const std::shared_ptr<IEditorModeListner>& listener)
{
    return !entry.owner_before(listener) && !listener.owner_before(entry);
}

} // namespace

// Drops the entries of destroyed listeners. It runs only when a listener is added or removed;
// between those calls Forward steps over dead entries.
void CEditorModeDispatcher::Purge()
{
    std::erase_if(m_listeners,
                  [](const std::weak_ptr<IEditorModeListner>& entry) { return entry.expired(); });
}

void CEditorModeDispatcher::AddListener(const std::shared_ptr<IEditorModeListner>& listener)
{
    Purge();
    if (!listener)
        return;
    // Adding a listener twice keeps its first place and one entry, so it hears each notice once.
    const bool present = std::any_of(m_listeners.begin(), m_listeners.end(),
                                     [&](const auto& entry) { return SameOwner(entry, listener); });
    if (!present)
        m_listeners.push_back(listener);
}

void CEditorModeDispatcher::RemoveListener(const std::shared_ptr<IEditorModeListner>& listener)
{
    // Comes before the null check, so even a call with null clears out dead entries.
    Purge();
    if (!listener)
        return;
    std::erase_if(m_listeners, [&](const auto& entry) { return SameOwner(entry, listener); });
}

// The one path for all notices: calls every living listener in registration order, before
// returning. That is why the callers' lambdas may capture their arguments by reference.
template <typename Call> void CEditorModeDispatcher::Forward(bool always, const Call& call)
{
    if (m_suspended && !always)
        return;
    // The length is read afresh on every step: a listener may add or remove listeners meanwhile.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        // The locked copy keeps the listener alive through its call, even if it removes itself or
        // the vector moves its entries. A listener added during the pass goes to the end and is
        // still reached.
        if (std::shared_ptr<IEditorModeListner> listener = m_listeners[i].lock())
            call(*listener);
    }
}

void CEditorModeDispatcher::OnObjectRemoved(HierarchyObjectPtr object)
{
    Forward(false, [&](IEditorModeListner& l) { l.OnObjectRemoved(object); });
}

void CEditorModeDispatcher::OnObject(HierarchyObjectPtr object)
{
    Forward(false, [&](IEditorModeListner& l) { l.OnObject(object); });
}

void CEditorModeDispatcher::OnObjectChanged(HierarchyObjectPtr object, HierarchyObjectPtr second)
{
    Forward(false, [&](IEditorModeListner& l) { l.OnObjectChanged(object, second); });
}

void CEditorModeDispatcher::OnParentChanged(HierarchyObjectPtr object, HierarchyObjectPtr parent,
                                            HierarchyObjectPtr previousParent)
{
    Forward(false, [&](IEditorModeListner& l) { l.OnParentChanged(object, parent, previousParent); });
}

void CEditorModeDispatcher::OnMovedUp(HierarchyObjectPtr object)
{
    Forward(false, [&](IEditorModeListner& l) { l.OnMovedUp(object); });
}

void CEditorModeDispatcher::OnMovedDown(HierarchyObjectPtr object)
{
    Forward(false, [&](IEditorModeListner& l) { l.OnMovedDown(object); });
}

void CEditorModeDispatcher::OnNameChanged(HierarchyObjectPtr object)
{
    Forward(false, [&](IEditorModeListner& l) { l.OnNameChanged(object); });
}

void CEditorModeDispatcher::OnMessage(int level, const std::string& caption, const std::string& message)
{
    // Passes true, so messages get through while notifications are suspended.
    Forward(true, [&](IEditorModeListner& l) { l.OnMessage(level, caption, message); });
}

void CEditorModeDispatcher::NotifyPropertyChanged(HierarchyObjectPtr object, const std::string& propertyName)
{
    Forward(false, [&](IEditorModeListner& l) { l.NotifyPropertyChanged(object, propertyName); });
}

} // namespace Tovik
