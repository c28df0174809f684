// The one compiled copy of stb_image, used for JPEG pictures and image size queries.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// stb_image copies zero bytes from or to a null buffer on some damaged files; memcpy must not be given
// a null pointer even then, so its copies go through a wrapper that skips empty ones.
#include <string.h>
static inline void* StbCopyBytes(void* destination, const void* source, size_t count)
{
    return count ? memcpy(destination, source, count) : destination;
}
#define memcpy StbCopyBytes
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// Its PNM header reader overflows a signed int on long numbers; no content of ours is PNM.
#define STBI_NO_PNM
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#undef memcpy
#pragma GCC diagnostic pop
