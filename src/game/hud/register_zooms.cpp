// The zoom classes touched for registration, and the zoom answers of the scene-query and logic services:
// a zoom content's visibility and its forced-shown override, the opening of a zoom switcher, and the back
// key's step of an open zoom.
#include "game/hud/register_zooms.h"

#include "game/hud/zoom_actions.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "logic/logic_services.h"
#include "logic/scene_query_services.h"
#include "project/project_back_key.h"

namespace Tovik {

void RegisterZoomClasses()
{
    CZoomScene::GetStaticClass();
    CZoomContent::GetStaticClass();
    CPopUpContent::GetStaticClass();
    CMiniZoomContent::GetStaticClass();
    CZoomGroup::GetStaticClass();
    CZoomSwitcher::GetStaticClass();
    CPopupSwitcher::GetStaticClass();
    CSGPopupSwitcher::GetStaticClass();
    CZoomToPointAction::GetStaticClass();
    CUnzoomAction::GetStaticClass();
    CBlockZoomingAction::GetStaticClass();
    CUnblockZoomingAction::GetStaticClass();
    CDecZoomCounterAction::GetStaticClass();

    SSceneQueryServices& scene = GetSceneQueryServices();
    scene.zoomContentVisible = [](const std::shared_ptr<CHierarchyObject>& object) {
        auto content = CastByClassDescriptor<CZoomContent>(object);
        return content && content->IsVisibleInTree();
    };
    scene.zoomShownOverride = [](const std::shared_ptr<CHierarchyObject>& object) {
        auto content = CastByClassDescriptor<CZoomContent>(object);
        return content && content->IsForceShown();
    };
    scene.setZoomShownOverride = [](const std::shared_ptr<CHierarchyObject>& object, bool forced) {
        if (auto content = CastByClassDescriptor<CZoomContent>(object))
            content->SetForceShown(forced);
    };
    // The switch action opens a zoom switcher's zoom without the open gate.
    GetLogicSceneServices().openZoomSwitcher = [](const std::shared_ptr<CHierarchyObject>& object) {
        auto switcher = CastByClassDescriptor<CZoomSwitcher>(object);
        if (!switcher)
            return false;
        switcher->OpenZoom();
        return true;
    };
    // The back key over an open zoom puts the item in hand back into the inventory and closes the zoom.
    GetProjectBackKeyServices().zoomBack = [] {
        std::shared_ptr<CZoomContent> content = CZoomScene::GetActiveZoomContent();
        if (!content)
            return false;
        if (const auto& drop = GetSceneQueryServices().dropItemInHand)
            drop();
        content->Hide();
        return true;
    };
}

} // namespace Tovik
