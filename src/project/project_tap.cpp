// CProject's tap feedback: tap indicators at the tapped point, the count of consecutive miss-taps that
// shows the exits (the switchers' touch effects) after enough misses, and the tap settings it reads.
#include "project/project.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "project/project_nodes.h"
#include "project/project_settings_nodes.h"
#include "project/project_tutorial.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/tap_indicator.h"
#include "widgets/widget.h"

namespace Tovik {

namespace {

// The logic objects' active test, as switchers answer it: shown in the tree and taking input.
bool IsInteractive(const CHierarchySwitcher& switcher)
{
    return switcher.IsAlive() && switcher.IsVisibleInTree() && switcher.AcceptsInput();
}

} // namespace

void CProject::RegisterTapSettings(const std::shared_ptr<CProject_TapSettings>& settings)
{
    if (settings && !m_tapSettings.lock())
        m_tapSettings = settings;
}

void CProject::OnInputTouchClick(const std::shared_ptr<CWidget>& widget, const vec2& position)
{
    OnTap(widget, position);
}

void CProject::OnInputGestureStart(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record)
{
    if (record && (record->gestureId == GESTURE_GRAB || record->gestureId == GESTURE_PINCH))
        OnGrabOrPinch(widget);
}

void CProject::OnTap(const std::shared_ptr<CWidget>& hit, const vec2& position)
{
    std::shared_ptr<CProject_TapSettings> settings = GetTapSettings();
    if (!settings)
        return;
    const bool inGame = m_currentContent != nullptr;
    const bool onHit = inGame ? settings->m_tapInGame : settings->m_tapInMenu;
    const bool onMiss = inGame ? settings->m_missTapInGame : settings->m_missTapInMenu;
    if (IsCurrentNodeHOGame()) {
        // The hidden-object inventory answers taps in its scenes; only the other touch effects go.
        HideTouchEffectsExcept(hit);
        return;
    }
    if (hit) {
        m_missTapCount = 0;
        if (onHit)
            ShowTapIndicator("OnTap", position);
    } else {
        ++m_missTapCount;
        if (onMiss)
            ShowTapIndicator("OnMissTap", position);
    }
    if (m_missTapCount < settings->m_missTapCountInGame)
        HideTouchEffectsExcept(hit);
    else if (m_missTapCount == settings->m_missTapCountInGame)
        ShowTouchEffects();
}

void CProject::OnGrabOrPinch(const std::shared_ptr<CHierarchyObject>& touched)
{
    HideTouchEffectsExcept(touched);
}

void CProject::HideTouchEffectsExcept(const std::shared_ptr<CHierarchyObject>& object)
{
    for (const auto& weak : m_switchers) {
        std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
        if (switcher && IsInteractive(*switcher) && switcher != object)
            switcher->RemoveTouchHighlight();
    }
}

void CProject::ShowTouchEffects()
{
    if (IsCurrentNodeHOGame() || !m_currentContent || IsProjectTutorialShown())
        return;
    // The location switchers' class belongs to the game folder above; it is found by its name.
    std::shared_ptr<CClassTypeInfo> locationSwitcher = FindClassByName("CLocationSwitcher");
    if (!locationSwitcher)
        return;
    for (const auto& weak : m_switchers) {
        std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
        if (switcher && IsInteractive(*switcher) && switcher->IsKindOf(locationSwitcher))
            switcher->RefreshTouchHighlight();
    }
}

bool CProject::ShowTapIndicator(const std::string& eventName, const vec2& position)
{
    if (m_paused || !m_activeMap)
        return false;
    std::shared_ptr<CHierarchyObject> scene = FindTopScene2D(m_activeMap);
    std::shared_ptr<CHierarchyObject> source = FindTemplateForCurrentContent(eventName);
    if (!scene || !source)
        return false;
    std::shared_ptr<CHierarchyObject> copy = m_activeMap->Clone(source, scene);
    if (!copy)
        return false;
    copy->SetName("TapIndicator");
    auto indicator = CastByClassDescriptor<CTapIndicator>(copy);
    if (!indicator)
        return false;
    indicator->SetPosition(position);
    indicator->Play();
    return true;
}

} // namespace Tovik
