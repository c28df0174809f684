// Editor-mode notifications: the listener interface an attached editor implements, and the dispatcher
// embedded in the engine that fans every notification out to the registered listeners.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchyObject;
using HierarchyObjectPtr = std::shared_ptr<CHierarchyObject>;

class IEditorModeListner {
public:
    virtual ~IEditorModeListner() = default;
    virtual void OnObjectRemoved(HierarchyObjectPtr object) = 0;
    virtual void OnObject(HierarchyObjectPtr object) = 0;
    virtual void OnObjectChanged(HierarchyObjectPtr object, HierarchyObjectPtr second) = 0;
    virtual void OnParentChanged(HierarchyObjectPtr object, HierarchyObjectPtr parent,
                                 HierarchyObjectPtr previousParent) = 0;
    virtual void OnMovedUp(HierarchyObjectPtr object) = 0;
    virtual void OnMovedDown(HierarchyObjectPtr object) = 0;
    virtual void OnNameChanged(HierarchyObjectPtr object) = 0;
    virtual void OnMessage(int level, const std::string& caption, const std::string& message) = 0;
    // A property of the object whose choice of values depends on another field has to be rebuilt.
    virtual void NotifyPropertyChanged(HierarchyObjectPtr, const std::string& /*propertyName*/) {}
};

// Holds its listeners weakly, in registration order. While notifications are suspended only OnMessage
// reaches them. A listener may add or remove listeners while it is being notified.
class CEditorModeDispatcher : public IEditorModeListner {
public:
    void AddListener(const std::shared_ptr<IEditorModeListner>& listener);
    void RemoveListener(const std::shared_ptr<IEditorModeListner>& listener);

    bool AreNotificationsSuspended() const { return m_suspended; }
    // False when a notice that is not forced through would reach no listener, so a caller may skip
    // making its arguments.
    bool HasActiveListeners() const { return !m_suspended && !m_listeners.empty(); }
    void SetNotificationsSuspended(bool suspended) { m_suspended = suspended; }

    void OnObjectRemoved(HierarchyObjectPtr object) override;
    void OnObject(HierarchyObjectPtr object) override;
    void OnObjectChanged(HierarchyObjectPtr object, HierarchyObjectPtr second) override;
    void OnParentChanged(HierarchyObjectPtr object, HierarchyObjectPtr parent,
                         HierarchyObjectPtr previousParent) override;
    void OnMovedUp(HierarchyObjectPtr object) override;
    void OnMovedDown(HierarchyObjectPtr object) override;
    void OnNameChanged(HierarchyObjectPtr object) override;
    void OnMessage(int level, const std::string& caption, const std::string& message) override;
    void NotifyPropertyChanged(HierarchyObjectPtr object, const std::string& propertyName) override;

private:
    void Purge();
    template <typename Call> void Forward(bool always, const Call& call);

    std::vector<std::weak_ptr<IEditorModeListner>> m_listeners;
    bool m_suspended = false;
};

} // namespace Tovik
