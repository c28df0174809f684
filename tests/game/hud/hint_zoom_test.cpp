// The hint system beside a real zoom scene: the search runs from the open zoom, a zoom switcher step
// opens the zoom, a zoom left with nothing to do is closed by a CloseZoom step (never proposed to an
// availability question), opening a zoom ends the hint effects shown, and glimmering keeps to the open
// zoom's objects.
#include "zoom_fixture.h"

#include "game/hud/hint_search.h"
#include "game/hud/hint_steps.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/hud/zoom_switcher.h"
#include "game/scene/active_element.h"
#include "logic/actions/state_actions.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"

using namespace Tovik;

namespace HintZoomTest {

class HintZoomTest : public ZoomTest::ZoomFixture {
protected:
    void SetUp() override
    {
        ZoomTest::ZoomFixture::SetUp();
        CHintSystem::ResetInstance();
        hints = MakeAs<CHintSystem>("CHintSystem", "Hints");
        hints->PostLoad();
        ASSERT_EQ(CHintSystem::GetInstance(), hints);
        drawer = MakeAs<CZoomSwitcher>("CZoomSwitcher", "Drawer");
        drawer->SetPosition(vec2{200.0f, 300.0f});
        drawer->m_Target = desk;
        gate = MakeAs<CWidget>("CWidget", "Gate");
        gate->SetVisible(false);
        lever = MakeAs<CActiveElement>("CActiveElement", "Lever", desk);
        auto show = MakeAs<CShowAction>("CShowAction", "OnUse_show", lever);
        show->m_Targets.emplace_back(gate);
        MakeAs<CHideAction>("CHideAction", "OnUse_hide", lever);
    }
    void TearDown() override
    {
        CHintSystem::ResetInstance();
        CHUD::ResetInstance();
        ZoomTest::ZoomFixture::TearDown();
    }
    HintList Step()
    {
        HintList records;
        hints->FindNextStep(records);
        return records;
    }

    std::shared_ptr<CHintSystem> hints;
    std::shared_ptr<CZoomSwitcher> drawer;
    std::shared_ptr<CWidget> gate;
    std::shared_ptr<CActiveElement> lever;
};

TEST_F(HintZoomTest, TheStepsOpenTheZoomUseWhatIsInsideAndCloseItAgain)
{
    EXPECT_EQ(hints->GetSearchRoot(), h->GetRoot());
    HintList records = Step();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->kind, SHintData::Click);
    EXPECT_EQ(records[0]->target, lever);
    EXPECT_EQ(records[1]->kind, SHintData::ZoomSwitcher);
    EXPECT_EQ(records[1]->zoomSwitcher, drawer);
    // The lever was found with the desk counting as shown; the desk is as hidden as before.
    EXPECT_FALSE(desk->IsForceShown());
    EXPECT_FALSE(IsVisible(desk));

    ASSERT_TRUE(CGameProjectHints::PerformHintStep(*records.back()));
    scene->AfterShow();
    ASSERT_TRUE(CZoomScene::IsAnyZoomOpen());
    EXPECT_EQ(hints->GetSearchRoot(), desk);

    records = Step();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->kind, SHintData::Click);
    ASSERT_TRUE(CGameProjectHints::PerformHintStep(*records.back()));
    EXPECT_TRUE(gate->IsVisibleInTree());

    // Nothing is left in the desk: close it. An availability question never asks that.
    EXPECT_FALSE(hints->HasAvailableHint(h));
    records = Step();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->kind, SHintData::CloseZoom);
    ASSERT_TRUE(CGameProjectHints::PerformHintStep(*records.back()));
    scene->AfterHide();
    EXPECT_FALSE(CZoomScene::IsAnyZoomOpen());
    // With the zoom closed and nothing to do, there is no step at all.
    EXPECT_TRUE(Step().empty());
    SHintData close;
    close.kind = SHintData::CloseZoom;
    EXPECT_FALSE(CGameProjectHints::PerformHintStep(close));
}

TEST_F(HintZoomTest, OpeningAZoomEndsTheHintEffectsShown)
{
    auto hud = MakeAs<CHUD>("CHUD", "HUD");
    hud->PostLoad();
    HierarchyObjectPtr parent = hints->GetPresenter().GetTempObjectsParent();
    ASSERT_TRUE(parent);
    auto running = MakeAs<CScenario>("CScenario", "Running", parent);
    auto track = MakeAs<CTrack>("CTrack", "Track", running);
    track->SetTargetGuid(*gate->GetGuid());
    track->m_PropertyName = "Position";
    for (float t : {0.0f, 3.0f})
        MakeAs<CKeyVec2>("CKeyVec2", "Key", track)->SetTimeOffset(t);
    running->Play();
    ASSERT_TRUE(running->IsPlaying());
    desk->ShowFrom(drawer);
    scene->AfterShow();
    EXPECT_FALSE(running->IsPlaying());
}

TEST_F(HintZoomTest, WhileAZoomIsOpenOnlyItsObjectsGlimmer)
{
    auto outside = MakeAs<CActiveElement>("CActiveElement", "Outside");
    std::shared_ptr<CGlimmerableWrapper> first = hints->UpdateGlimmerCandidates();
    ASSERT_TRUE(first);
    EXPECT_EQ(hints->GetGlimmerCandidates().size(), 2u);
    desk->ShowFrom(drawer);
    scene->AfterShow();
    // The next tick drops the objects outside the zoom.
    first = hints->UpdateGlimmerCandidates();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetObject(), lever);
    EXPECT_EQ(hints->GetGlimmerCandidates().size(), 1u);
    // An object in the zoom that may not glimmer keeps the rest of the scene from glimmering too.
    lever->EnableGlimmering(false);
    EXPECT_FALSE(hints->UpdateGlimmerCandidates());
}

} // namespace HintZoomTest
