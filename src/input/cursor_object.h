// CCursorObject: a 2D scene object that draws the cursor image at the pointer, for cursors the platform
// cannot show (scaled, rotated or too large), with a cache of image drawables by name.
#pragma once

#include "hierarchy/hierarchy_object_2d.h"

#include <map>
#include <memory>
#include <string>

namespace Tovik {

class IGfxImage2D;

class CCursorObject : public CHierarchyObject2D {
    TOVIK_CLASS(CCursorObject, CHierarchyObject2D)
public:
    CCursorObject();
    ~CCursorObject() override;

    void Update(float dt) override;
    void PrepareRender() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;

    virtual void SetVisible(bool visible);
    // Shows the image with the hot spot (offset from the image centre), scale, rotation (degrees) and
    // colour; false without a drawable for the name (an empty name clears the graphics layer's cursor).
    virtual bool SetImage(const std::string& name, const vec2& hotSpot, const vec2& scale, float rotation,
                          const color& colour);

    bool IsCursorVisible() const { return m_visible; }
    const vec2& GetImageSize() const { return m_imageSize; }
    const std::shared_ptr<IGfxImage2D>& GetDrawable() const { return m_drawable; }
    size_t GetCacheSize() const { return m_cache.size(); }

private:
    std::shared_ptr<IGfxImage2D> FindDrawable(const std::string& name);
    void FollowPointer();

    std::shared_ptr<IGfxImage2D> m_drawable;
    std::map<std::string, std::shared_ptr<IGfxImage2D>> m_cache;
    bool m_visible = false;
    vec2 m_imageSize{0.0f, 0.0f};
};

} // namespace Tovik
