// The four process-wide recursive locks shared by all hierarchies. Order: update or render lock, then the
// load lock, then the object registry's or the child-list lock; never the other way round.
#pragma once

namespace Tovik {

class CCriticalSection;

CCriticalSection& GetHierarchyChildListLock();
CCriticalSection& GetHierarchyLoadLock();
CCriticalSection& GetHierarchyRenderLock();
CCriticalSection& GetHierarchyUpdateLock();

} // namespace Tovik
