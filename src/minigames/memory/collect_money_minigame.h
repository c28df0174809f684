// The collect money minigame: a junk pile of minigame objects under one parent; the junk (untagged pieces) is
// dragged or grabbed aside, the tagged pieces are only touched ("OnFirstTouch"), and a piece dropped inside a
// closed area slides back along its drag to the first free place.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CWidget;
struct SDragGestureEventInfo;
struct SGrabGestureEventInfo;

class CCollectMoneyMinigame : public CBaseMinigame {
    TOVIK_CLASS(CCollectMoneyMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCollectMoneyMinigame();
    ~CCollectMoneyMinigame() override;

    // Maps stored the closed areas as numbered single properties ("Grab Closed Area 1", ...): each is
    // appended to the list.
    std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                    bool& wholeValue) override;
    // Sets up the pieces' gestures and connects their events, once per load.
    void InitGame() override;

    void JunkClicked(const SEventCallInfo& info, vec2 at);
    void JunkDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void JunkDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void JunkGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void JunkGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab);

    // Whether the point (scene coordinates) lies in one of the closed areas, edges included.
    bool IsInClosedArea(const vec2& point);

    reference_ptr<IHierarchyObject> m_JunkPileParent;
    std::vector<reference_ptr<CWidget>> m_GrabClosedArea;
    std::string m_GrabSound;
    std::string m_DropSound;

private:
    void PickUp(const std::shared_ptr<CMinigameObject>& piece);
    void PutDown(const std::shared_ptr<CMinigameObject>& piece);

    vec2 m_dragStart{0.0f, 0.0f};
};

} // namespace Tovik
