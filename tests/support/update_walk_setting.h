// The update walk's setting for a test: resting objects passed by, or every object updated every frame, as
// the walk to compare with; the walk passes resting objects by again however the test ends.
#pragma once

#include "hierarchy/hierarchy_object.h"

namespace TovikTest {

class ScopedUpdateWalk {
public:
    explicit ScopedUpdateWalk(bool passingByAtRest)
    {
        Tovik::CHierarchyObject::SetPassingByAtRest(passingByAtRest);
    }
    ~ScopedUpdateWalk() { Tovik::CHierarchyObject::SetPassingByAtRest(true); }
    ScopedUpdateWalk(const ScopedUpdateWalk&) = delete;
    ScopedUpdateWalk& operator=(const ScopedUpdateWalk&) = delete;
};

} // namespace TovikTest
