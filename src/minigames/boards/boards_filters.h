// The file-dialog filters the boards collection's file-name fields share: images and sounds.
#pragma once

namespace Tovik::BoardsFilters {

inline constexpr const char* kImage =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All "
    "image formats (*.dds *.jpg *.jpeg *.png)";
inline constexpr const char* kSound = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

} // namespace Tovik::BoardsFilters
