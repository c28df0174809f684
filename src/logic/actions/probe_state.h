// The process-wide hint-probe state behind SetHintProbeMode, IsHintProbeHit and ClearStaticMap: the mode,
// the hit flag and how often each delay action was probed in the current pass.
#pragma once

#include <map>
#include <memory>

namespace Tovik {

class CHierarchyObject;

struct SHintProbeState {
    bool mode = false;
    bool hit = false;
    std::map<std::weak_ptr<CHierarchyObject>, int, std::owner_less<std::weak_ptr<CHierarchyObject>>>
        delayVisits;
};

SHintProbeState& GetHintProbeState();

} // namespace Tovik
