// The picture drum's roll that the drum games share: two images of the owning widget, the current
// picture's lower part at the top and the next picture's upper part below it, the split moving up as the
// roll's progress falls from 1 to 0.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class CHierarchyObject2D;
class IGfxImage2D;

// Sets one image's texture: created on first use with the blend mode, the colour times the owner's, the
// owner's size, one above the owner's draw order and the owner's visibility; removed for an empty name.
void SetRollImageTexture(CHierarchyObject2D& owner, std::shared_ptr<IGfxImage2D>& image,
                         const std::string& name, int32_t blendMode, const color& imageColor);
// The two images at progress p: the current one (width, p x height) showing v from 1 - p to 1, the next one
// moved down by p x height, (width, (1 - p) x height), showing v from 0 to 1 - p.
void DrawPictureRoll(CHierarchyObject2D& owner, const std::shared_ptr<IGfxImage2D>& current,
                     const std::shared_ptr<IGfxImage2D>& next, float p);

} // namespace Tovik
