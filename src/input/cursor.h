// The cursor service: ICursor and CCursor keep the cursor requests by priority and show the one of the
// highest priority as an operating-system cursor, through the cursor object, or as the system arrow.
#pragma once

#include "input/cursor_types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Tovik {

class ICursorImpl;
class CCursorObject;
class CCursorPreset;

class ICursor {
public:
    virtual ~ICursor() = default;
    virtual void SetEntryVisible(int32_t priority, bool visible) = 0;
    virtual void SetShown(bool shown) = 0;
    virtual bool IsEntryVisible(int32_t priority) = 0;
    virtual void RemoveEntry(int32_t priority) = 0;
    virtual CursorImageDesc GetCurrentEntry() = 0;
    virtual CursorImageDesc GetEntry(int32_t priority) = 0;
    virtual bool SetEntry(const CursorImageDesc& desc) = 0;
    virtual bool SetImage(int32_t priority, const std::string& name, const vec2& scale, const vec2& hotSpot,
                          float rotation) = 0;
    virtual bool SetScaledImage(int32_t priority, const std::string& name, const vec2& scale) = 0;
    virtual bool SetImageByName(int32_t priority, const std::string& name) = 0;
    virtual bool SetCursorType(int32_t priority, uint32_t type) = 0;
    virtual void SetStandardPreset(const std::shared_ptr<CCursorPreset>& preset) = 0;
    virtual void SetCustomPreset(const std::shared_ptr<CCursorPreset>& preset) = 0;
    virtual void SetCursorObject(const std::shared_ptr<CCursorObject>& object) = 0;
    virtual std::string ResolveImageName(const std::string& name) = 0;
    virtual vec2 GetCursorSize() = 0;
    virtual bool IsCustomPresetUsed() = 0;
    virtual void UseCustomPreset(bool use) = 0;
    virtual void RefreshSystemCursor() = 0;
    virtual bool IsSystemDrawn() = 0;
    virtual void UpdateImplementation() = 0;
    virtual bool QueryImplementation() = 0;
    virtual CursorImageDesc& GetCurrentEntryRef() = 0;
};

class CCursor : public ICursor {
public:
    // Creation: empty entries, the implementation for the platform and input mode, the custom preset in
    // use, and the "streaming" game variable read once.
    CCursor();
    ~CCursor() override;
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;

    void SetEntryVisible(int32_t priority, bool visible) override;
    void SetShown(bool shown) override;
    bool IsEntryVisible(int32_t priority) override;
    void RemoveEntry(int32_t priority) override;
    CursorImageDesc GetCurrentEntry() override { return GetCurrentEntryRef(); }
    CursorImageDesc GetEntry(int32_t priority) override;
    bool SetEntry(const CursorImageDesc& desc) override;
    bool SetImage(int32_t priority, const std::string& name, const vec2& scale, const vec2& hotSpot,
                  float rotation) override;
    bool SetScaledImage(int32_t priority, const std::string& name, const vec2& scale) override;
    bool SetImageByName(int32_t priority, const std::string& name) override;
    bool SetCursorType(int32_t priority, uint32_t type) override;
    void SetStandardPreset(const std::shared_ptr<CCursorPreset>& preset) override;
    void SetCustomPreset(const std::shared_ptr<CCursorPreset>& preset) override;
    void SetCursorObject(const std::shared_ptr<CCursorObject>& object) override;
    std::string ResolveImageName(const std::string& name) override;
    vec2 GetCursorSize() override;
    bool IsCustomPresetUsed() override { return m_useCustomPreset; }
    void UseCustomPreset(bool use) override;
    void RefreshSystemCursor() override;
    bool IsSystemDrawn() override;
    void UpdateImplementation() override;
    bool QueryImplementation() override;
    CursorImageDesc& GetCurrentEntryRef() override;

    // Once a frame: advances an animated operating-system cursor.
    void Update(float dt);
    // The pointer came over the window / left it.
    void OnPointerEntered();
    void OnPointerLeft();
    // Replaces the platform implementation: the simulator one on mobile platforms and while the input
    // service emulates touch, else the desktop one.
    void RecreateImplementation();

    // Shows the current entry; true when a custom look (or the system cursor asked for) is shown.
    bool Apply();
    ICursorImpl* GetImplementation() const { return m_impl.get(); }
    bool IsStreaming() const { return m_streaming; }

private:
    std::shared_ptr<CCursorPreset> GetActivePreset() const;
    void RefreshEntry(CursorImageDesc& entry);
    void RefreshEntries();
    vec2 ComputeHotSpot(const CursorImageDesc& entry) const;
    void UpdateVisibility();
    void ShowSystemCursor(CursorImageDesc& entry);

    std::shared_ptr<ICursorImpl> m_impl;
    std::weak_ptr<CCursorObject> m_cursorObject;
    std::weak_ptr<CCursorPreset> m_standardPreset;
    std::weak_ptr<CCursorPreset> m_customPreset;
    std::map<int32_t, CursorImageDesc> m_entries;
    bool m_useCustomPreset = true;
    bool m_shown = true;
    bool m_streaming = false;
};

} // namespace Tovik
