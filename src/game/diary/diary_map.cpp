// CQuessaMapButton's hover fade and growth, and CDiaryMapObjective's check of its places on the rising
// edge of its parent's visibility.
#include "game/diary/diary_map.h"

#include "game/hud/hint_system.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/text_drawable.h"
#include "profiles/profile_manager.h"
#include "project/project_nodes.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"

#include <algorithm>

namespace Tovik {

// ---- CQuessaMapButton -------------------------------------------------------------------------------------

void CQuessaMapButton::Update(float dt)
{
    CButton::Update(dt);
    // With m_FadeTime 0.3 and dt 0.03 the progress moves by 0.1 per frame, ten frames for a full
    // fade. A zero or negative fade time gives a step of 1, so the change completes in one frame
    // and nothing is divided by zero.
    const float step = m_FadeTime > 0.0f ? dt / m_FadeTime : 1.0f;
    if (IsHovered())
        m_hoverProgress = std::min(m_hoverProgress + step, 1.0f);
    else
        m_hoverProgress = std::max(m_hoverProgress - step, 0.0f);
    ApplyOverAlpha();
    // Progress 0 gives scale 1 and progress 1 gives m_OverScale; with m_OverScale 1.2 and progress
    // 0.5 the scale is 1.1.
    const float s = 1.0f + (m_OverScale - 1.0f) * m_hoverProgress;
    SetScale(vec2{s, s});
}

// Runs after the base class call in Update, OnPropertyChanged and ApplyColorToGfx, so the over
// image ends up with the hover alpha whatever those calls did to it.
void CQuessaMapButton::ApplyOverAlpha()
{
    if (!m_OverImage)
        return;
    color c = GetImageColor();
    // Progress 0.5 on a button with effective alpha 0.8 gives 0.4, so the over image also fades
    // along with the button.
    c.a = m_hoverProgress * GetEffectiveColor().a;
    m_OverImage->SetColor(c);
}

void CQuessaMapButton::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CButton::OnPropertyChanged(field);
    ApplyOverAlpha();
}

void CQuessaMapButton::ApplyColorToGfx()
{
    CButton::ApplyColorToGfx();
    ApplyOverAlpha();
}

void CQuessaMapButton::UpdateSkin()
{
    const bool shown = IsVisibleInTree();
    for (const std::shared_ptr<IGfxImage2D>* skin : {&m_UpImage, &m_DownImage, &m_OverImage})
        if (*skin)
            (*skin)->SetVisible(shown);
    if (m_CaptionText)
        m_CaptionText->SetVisible(shown);
}

TOVIK_IMPLEMENT_CLASS(CQuessaMapButton, 0)
{
    bind.Field("Fade time", &CQuessaMapButton::m_FadeTime);
    bind.Field("Scale (over)", &CQuessaMapButton::m_OverScale);
}

// ---- CDiaryMapObjective -----------------------------------------------------------------------------------

void CDiaryMapObjective::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    // At these two values the panel is hidden and its places are not asked; m_parentWasVisible
    // stays as it was.
    if (profile && (profile->GetDifficulty() == 2 || profile->GetDifficulty() == 3)) {
        if (IsVisibleInTree())
            SetVisible(false);
        return;
    }
    const HierarchyObjectPtr& parent = GetParentObject();
    const bool parentVisible = parent && parent->IsVisibleInTree();
    // Asking on the rising edge spares the hint queries on the frames between. The flag starts out
    // false, so a parent that is visible from the start triggers a refresh too.
    if (!m_parentWasVisible && parentVisible)
        Refresh();
    m_parentWasVisible = parentVisible;
}

// Places that yield no hierarchy are skipped, and if none can be asked the panel keeps its present
// visibility. A missing hint system counts as no work left, which hides the panel.
void CDiaryMapObjective::Refresh()
{
    bool asked = false, workLeft = false;
    for (reference_ptr<CProject_Hierarchy>& entry : m_Hierarchies) {
        std::shared_ptr<CProject_Hierarchy> node = entry.Lock();
        std::shared_ptr<IProjectPlay> project = ProjectPlay(node ? node->GetProject() : nullptr);
        std::shared_ptr<CHierarchy> content = project ? project->GetNodeHierarchy(node) : nullptr;
        if (!content)
            continue;
        std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        asked = true;
        workLeft = workLeft || (hints && hints->HasAvailableHint(content));
    }
    // The panel speaks for all its places: it shows while any of them has work left.
    if (asked)
        SetVisible(workLeft);
}

std::shared_ptr<CClassField>
CDiaryMapObjective::FindLegacyProperty(const std::string& name, const std::string& group, bool& wholeValue)
{
    // A lookup of the ungrouped name Hierarchy is answered with the Hierarchies list; other names
    // go to the base class.
    if (group.empty() && name == "Hierarchy")
        if (std::shared_ptr<CClassField> field = GetStaticClass()->FindFieldByName("Hierarchies", "")) {
            wholeValue = false;
            return field;
        }
    return CPanel::FindLegacyProperty(name, group, wholeValue);
}

TOVIK_IMPLEMENT_CLASS(CDiaryMapObjective, 0)
{
    bind.Field("Hierarchies", &CDiaryMapObjective::m_Hierarchies)
        .Description("A reference to Hierarchies, about which the information is provided.");
}

} // namespace Tovik
