// Usage references of graphics resources and the resource shutdown flag.
#include "gfx/gfx_resource.h"

namespace Tovik {

namespace {
bool g_shuttingDown = false;

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
} // namespace

void SetGfxShuttingDown(bool shuttingDown)
{
    g_shuttingDown = shuttingDown;
}

bool IsGfxShuttingDown()
{
    return g_shuttingDown;
}

bool GfxNameLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(FoldAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

std::shared_ptr<CGfxResource> CGfxResource::Acquire()
{
    if (std::shared_ptr<CGfxResource> usage = m_usage.lock())
        return usage;
    std::shared_ptr<CGfxResource> usage(this, &CGfxResource::ReleaseUsage);
    m_usage = usage;
    Load();
    return usage;
}

void CGfxResource::ReleaseOwner(CGfxResource* resource)
{
    // Usage references still point at the object: it goes with the last of them.
    if (resource->IsInUse()) {
        resource->m_ownersGone = true;
        return;
    }
    delete resource;
}

void CGfxResource::ReleaseUsage(CGfxResource* resource)
{
    // While the renderer shuts down nothing is unloaded (the device may be gone), but a resource whose
    // owners are gone too is still destroyed: nothing else would ever free it.
    if (!resource->m_ownersGone) {
        if (!g_shuttingDown)
            resource->Unload();
        return;
    }
    delete resource;
}

} // namespace Tovik
