// Shared set-up of the item room's tests: a recording inventory installed as the current one (with a hand
// that takes non-collectable items), the sounds and game events the items report, and maps from XML.
#pragma once

#include "game/items/item.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"
#include "support/hierarchy_answers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ItemTest {

// An inventory that records every call as a line and answers as a simple bar would.
class CRecordingInventory : public Tovik::IItemInventory {
public:
    bool OnCollected(const std::shared_ptr<Tovik::CItem>& item, const Tovik::SItemPickInfo& info) override;
    void StartReturnToSlotFlight(const std::shared_ptr<Tovik::CItem>& item,
                                 const Tovik::SItemPickInfo& info) override;
    void StartItemFlight(const std::shared_ptr<Tovik::CItem>& item,
                         const Tovik::SItemPickInfo& info) override;
    std::shared_ptr<Tovik::IItemPresenter> GetNewObjectWindow() override { return window; }
    std::shared_ptr<Tovik::CItem> GetSelectedItem() override { return hand; }
    void DropSelected(bool immediate) override;
    void ReleaseToItemBox(const std::shared_ptr<Tovik::CItem>& item) override;
    bool ReleaseStaticItem(const std::shared_ptr<Tovik::CItem>& item) override;
    bool HoldStaticItem(const std::shared_ptr<Tovik::CItem>& item) override;
    bool UsesDragGesture() override { return dragGesture; }
    void ShowDraggedItem(bool show) override;
    void OnHandDragStart(Tovik::SDragGestureEventInfo* info, const std::shared_ptr<Tovik::CWidget>& widget,
                         const std::shared_ptr<Tovik::CItem>& item) override;
    void OnHandDragUpdate(Tovik::SDragGestureEventInfo*) override { calls.push_back("drag update"); }
    void OnHandDragEnd(Tovik::SDragGestureEventInfo*) override { calls.push_back("drag end"); }
    void OnHandDragCancel(Tovik::SDragGestureEventInfo*) override { calls.push_back("drag cancel"); }
    void OnHandGrabStart(Tovik::SGrabGestureEventInfo* info, const std::shared_ptr<Tovik::CWidget>& widget,
                         const std::shared_ptr<Tovik::CItem>& item) override;
    void OnHandGrabUpdate(Tovik::SGrabGestureEventInfo*) override { calls.push_back("grab update"); }
    void OnHandGrabEnd(Tovik::SGrabGestureEventInfo*) override { calls.push_back("grab end"); }
    void OnHandGrabCancel(Tovik::SGrabGestureEventInfo*) override { calls.push_back("grab cancel"); }

    std::vector<std::string> Take();

    std::vector<std::string> calls;
    std::shared_ptr<Tovik::IItemPresenter> window;
    std::shared_ptr<Tovik::CItem> hand;
    bool accepts = true;
    bool dragGesture = false;
    // The last pick-up record handed over, and the picked object's world rotation at that moment.
    Tovik::SItemPickInfo lastInfo;
    float rotationAtCollect = 0.0f;
};

// A new-object window that records what it is asked to present.
class CRecordingWindow : public Tovik::IItemPresenter {
public:
    bool Present(const std::shared_ptr<Tovik::CItem>& item, const Tovik::SItemPickInfo& info) override;
    std::vector<std::string> presented;
};

// The fixture: classes registered, the inventory installed, sounds and game events recorded.
class ItemRoomTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A map with the body under a root "Garden".
    void Load(const std::string& body);
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        return Tovik::CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    std::vector<std::string> TakeLog();
    std::vector<std::string> TakeSounds();
    std::vector<std::string> TakeGameEvents();

    std::shared_ptr<Tovik::CHierarchy> map;
    std::shared_ptr<CRecordingInventory> inventory;
    std::vector<std::string> sounds;
    std::vector<std::string> gameEvents;
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> project{TovikTest::kDeferInstall};
};

} // namespace ItemTest
