// Operations on decoded pictures in memory: conversion between the "RGB" (3 bytes per pixel) and "ARGB"
// (4 bytes, alpha first) layouts, bilinear resizing, cropping and alpha blending. Each returns a new record
// or its input unchanged and never modifies the input, except BlendImage, which draws into its destination.
#pragma once

#include <memory>

namespace Tovik {

struct SImageData;
using ImageDataPtr = std::shared_ptr<SImageData>;

// A new "RGB" copy; empty for an empty input or one whose pixels do not match its size.
ImageDataPtr ConvertToRGB(const ImageDataPtr& image);
// A new "ARGB" copy (alpha 255 for "RGB" pixels); empty as above.
ImageDataPtr ConvertToARGB(const ImageDataPtr& image);
// Bilinear resize of an "RGB" picture of at least 2 x 2 pixels. The input itself for the same size, for
// a refused input, or for a target too large to hold in memory.
ImageDataPtr ResizeImage(const ImageDataPtr& image, int width, int height);
// The rectangle of an "RGB" picture; the input itself for the whole picture or a rectangle that does not
// lie inside it.
ImageDataPtr CropImage(const ImageDataPtr& image, int x, int y, int width, int height);
// Draws an "ARGB" source over an "RGB" destination at (x, y) with its alpha; nothing when it does not fit.
void BlendImage(const ImageDataPtr& destination, const ImageDataPtr& source, int x, int y);

} // namespace Tovik
