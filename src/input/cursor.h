// The cursor service: ICursor and CCursor keep the cursor requests by priority and show the one of the
// highest priority as an operating-system cursor, through the cursor object, or as the system arrow.
#pragma once

#include "input/cursor_types.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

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
    // Replaces the image of a cursor type (0..23) for every request that names the type, over the
    // preset's image; an empty name gives the type its own image back. False for a type above 23. The
    // replacement carries the image and its hot spot; scale and rotation stay those of each request
    // (the callers pass (1, 1) and 0).
    virtual bool SetTypeImage(uint32_t type, const std::string& name, const vec2& scale, const vec2& hotSpot,
                              float rotation) = 0;
    // SetTypeImage with the scale (1, 1), the hot spot (0, 0) and no rotation.
    virtual bool SetTypeImageByName(uint32_t type, const std::string& name) = 0;
    // The type shows the preset's image of the source type; a source above 23 is the "Unknown" entry,
    // an empty image.
    virtual bool SetTypeImageFromType(uint32_t type, uint32_t sourceType) = 0;
    // Drops the type's replacement: it shows its own image again.
    virtual void RestoreTypeImage(uint32_t type) = 0;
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
    // A choice made on another thread and not yet applied counts as made.
    bool IsCustomPresetUsed() override;
    // Only the thread that made the cursor (the main thread) can set the window's cursor: a choice made on
    // another (a profile selected while a map loads on the loader thread) waits for the next Update.
    void UseCustomPreset(bool use) override;
    void RefreshSystemCursor() override;
    bool IsSystemDrawn() override;
    void UpdateImplementation() override;
    bool QueryImplementation() override;
    CursorImageDesc& GetCurrentEntryRef() override;
    bool SetTypeImage(uint32_t type, const std::string& name, const vec2& scale, const vec2& hotSpot,
                      float rotation) override;
    bool SetTypeImageByName(uint32_t type, const std::string& name) override;
    bool SetTypeImageFromType(uint32_t type, uint32_t sourceType) override;
    void RestoreTypeImage(uint32_t type) override;
    // The image file a type shows now: its replacement, else the active preset's image.
    std::string GetTypeImageFile(uint32_t type);

    // Once a frame: applies a preset choice made on another thread, advances an animated operating-system
    // cursor.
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
    // A replacement of a cursor type's image: an image file with its hot spot, or the image of another
    // type (sourceType 0..23, or above for the empty "Unknown" image).
    struct STypeImage {
        std::string imageFile;
        vec2 hotSpot{0.0f, 0.0f};
        bool fromType = false;
        uint32_t sourceType = 0;
    };

    std::shared_ptr<CCursorPreset> GetActivePreset() const;
    // Puts the type's replacement (or removes it) and shows the change when the current entry names it.
    void ReplaceTypeImage(uint32_t type, const STypeImage* image);
    // Fills a type-name entry from the type's replacement; false when the type has none.
    bool FillFromTypeImage(CursorImageDesc& entry) const;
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
    std::map<uint32_t, STypeImage> m_typeImages;
    bool m_useCustomPreset = true;
    bool m_shown = true;
    bool m_streaming = false;
    std::thread::id m_owner = std::this_thread::get_id();
    // A preset choice made on another thread: -1 none, else 0 or 1.
    std::atomic<int> m_pendingCustomPreset{-1};
};

} // namespace Tovik
