// The picture drum's roll: the images' set-up and their sizes, texture coordinates and offset at a progress.
#include "minigames/framework/picture_roll.h"

#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy_object_2d.h"

namespace Tovik {

// Sets up and lays out the two images that share the owner's height. An image that already exists
// only gets the new texture name; its blend mode, colour, order and visibility stay as set at
// creation. DrawPictureRoll then replaces the initial full size, and has to be called again
// whenever the progress or the owner's size changes.
void SetRollImageTexture(CHierarchyObject2D& owner, std::shared_ptr<IGfxImage2D>& image,
                         const std::string& name, int32_t blendMode, const color& imageColor)
{
    if (name.empty()) {
        if (image) {
            // Empties the caller's pointer before the removal, while the local one keeps the image
            // alive through the call.
            std::shared_ptr<IGfxImage2D> old = std::move(image);
            image.reset();
            owner.RemoveGfxObject(old);
        }
        return;
    }
    if (image) {
        image->SetTextureName(name);
        return;
    }
    image = owner.CreateGfxImage();
    if (!image)
        return;
    image->SetTextureName(name);
    image->SetBlendMode(blendMode);
    const color effective = owner.GetEffectiveColor();
    image->SetColor({imageColor.r * effective.r, imageColor.g * effective.g, imageColor.b * effective.b,
                     imageColor.a * effective.a});
    image->SetSize(owner.GetWidth(), owner.GetHeight());
    image->SetOrder(owner.GetDrawOrder() + 1);
    image->SetVisible(owner.IsVisibleInTree());
}

void DrawPictureRoll(CHierarchyObject2D& owner, const std::shared_ptr<IGfxImage2D>& current,
                     const std::shared_ptr<IGfxImage2D>& next, float p)
{
    const float w = owner.GetWidth(), h = owner.GetHeight();
    if (current) {
        // With h = 200 and p = 0.25, this image is 50 high and shows v 0.75 to 1; the next one
        // starts at 50, is 150 high and shows v 0 to 0.75.
        current->SetSize(w, p * h);
        current->SetUVs({0.0f, 1.0f - p}, {1.0f, 1.0f - p}, {0.0f, 1.0f}, {1.0f, 1.0f});
    }
    if (next) {
        matrix4 offset;
        offset.m[13] = p * h;
        next->SetMatrix(offset);
        next->SetSize(w, (1.0f - p) * h);
        next->SetUVs({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f - p}, {1.0f, 1.0f - p});
    }
}

} // namespace Tovik
