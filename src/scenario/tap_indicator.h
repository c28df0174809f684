// CTapIndicator: the short-lived marker the project places where the player tapped; "OnPlay" starts its
// visual, and it removes itself once its end event source announces its end ("OnEnd", else "OnStop").
#pragma once

#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CTapIndicator : public CHierarchyObject2D {
    TOVIK_CLASS(CTapIndicator, CHierarchyObject2D)
public:
    CTapIndicator();
    ~CTapIndicator() override;

    // Fires "OnPlay"; the project calls it once the indicator is placed.
    void Play();
    // Connected to the source's end event.
    void OnTargetEnd() { m_Ended = true; }
    bool HasEnded() const { return m_Ended; }

    void PostLoad() override;
    void Update(float dt) override;

    reference_ptr<IHierarchyObject> m_EndEventSource;

private:
    bool m_Ended = false;
};

} // namespace Tovik
