// The process heap's thresholds for giving memory back to the kernel, over glibc's mallopt.
#include "platform/heap_reuse.h"

#include <malloc.h>

namespace Tovik {

void KeepFreedHeapForReuse()
{
    static const bool done = [] {
        // Setting either threshold by hand also stops the C library from moving them itself.
        mallopt(M_MMAP_THRESHOLD, int(kHeapMappedFrom));
        mallopt(M_TRIM_THRESHOLD, int(kHeapKeptFree));
        return true;
    }();
    (void)done;
}

} // namespace Tovik
