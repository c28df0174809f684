// The pathpoint network's own class; its behaviour is the shared pathpoint template's.
#include "minigames/framework/pathpoint.h"

namespace Tovik {

CPathpoint::CPathpoint() = default;
CPathpoint::~CPathpoint() = default;

TOVIK_IMPLEMENT_CLASS(CPathpoint, 0)
{
    BindPathpoint(bind);
}

} // namespace Tovik
