// How the process's heap treats memory freed and asked for again every frame.
#pragma once

#include <cstddef>

namespace Tovik {

// Keeps freed heap memory in the process for the next allocations instead of handing it back to the
// kernel at once. The software OpenGL rasteriser builds each frame's scene (its bins, the state of every
// draw) in blocks it allocates and frees again every frame; the C library's defaults give the heap's top
// back as soon as 128 KB lie free there and serve every block of 128 KB or more from a mapping of its
// own, so a frame of a thousand draws faulted its megabytes of fresh zeroed pages in again each time.
// After this call up to kHeapKeptFree bytes stay free at the heap's top and blocks below
// kHeapMappedFrom come from the heap. Idempotent; the first call sets the process's allocator.
void KeepFreedHeapForReuse();

constexpr std::size_t kHeapKeptFree = std::size_t(64) << 20;
constexpr std::size_t kHeapMappedFrom = std::size_t(32) << 20;

} // namespace Tovik
