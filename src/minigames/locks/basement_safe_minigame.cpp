// The basement safe: the wheel turns and their sounds, the step each stopped turn applies to the code
// fields, the judgement of a complete entry, the skip and the reset, a safe of no letters kept playable;
// and the digit mask's grid of tiles and its diagonal wipe. The binding blocks of both.
#include "minigames/locks/basement_safe_minigame.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "hierarchy/field_warnings.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/cipher_slide_field.h"
#include "minigames/framework/forwarders.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace BasementSafe {

constexpr float kPi = 3.14159265f;

} // namespace BasementSafe

CBasementSafeMinigame::CBasementSafeMinigame() = default;
CBasementSafeMinigame::~CBasementSafeMinigame() = default;

void CBasementSafeMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // A wheel of no letters (0, or a number that is none, read as 0) would turn by an infinite angle and
    // never let a turn end: it is read as a wheel of one letter, whose every step is a whole turn, so the
    // game still starts, plays and is finished by its skip. The load (and so the pack tool) says so.
    m_LetterCount = uint32_t(KeepFieldWithin(*this, "CBasementSafeMinigame::PostLoad", "Letter count",
                                             m_LetterCount, 1, UINT32_MAX));
}

void CBasementSafeMinigame::InitGame()
{
    std::vector<std::weak_ptr<CCipherSlideField>> found;
    CollectInSubtreeOfClass(m_CipherParent.Lock(), found);
    for (const std::weak_ptr<CCipherSlideField>& entry : found)
        if (std::shared_ptr<CCipherSlideField> field = entry.lock())
            m_fields.push_back(field);
    if (m_fields.empty())
        TOVIK_LOG(this, LOG_ERROR, "CBasementSafeMinigame::InitGame",
                  "safe \"%s\": no code field under \"Cipher parent\", so no entry can be made; only a skip "
                  "opens it",
                  GetName().c_str());
    if (GetFirstTimeInitialized())
        for (const std::shared_ptr<CCipherSlideField>& field : m_fields)
            field->FadeOut(0.0f); // hidden until each one is fixed
}

bool CBasementSafeMinigame::IsBusy() const
{
    if (m_wheelRotation)
        return true;
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [](const std::shared_ptr<CCipherSlideField>& field) { return field->IsSliding(); });
}

void CBasementSafeMinigame::RotateWheelBy(int steps, bool right)
{
    if (!IsActive() || IsBusy() || !m_Wheel.Lock() || m_CurrentDigitIndex >= m_fields.size())
        return;
    m_lastSteps = steps;
    m_lastRight = right;
    const float x = (2.0f * BasementSafe::kPi / float(m_LetterCount)) * float(steps);
    TurnWheel(right ? x : -x);
    PlayStepSound(steps);
}

void CBasementSafeMinigame::TurnWheel(float angle)
{
    std::shared_ptr<CWidget> wheel = m_Wheel.Lock();
    if (!wheel)
        return;
    if (m_wheelRotation)
        m_wheelRotation->Detach(); // the wheel stops where it is
    const bool atOnce = !(m_WheelSpeed > 0.0f);
    const float duration = atOnce ? 0.0f : std::fabs(angle / (m_WheelSpeed * BasementSafe::kPi / 180.0f));
    m_wheelRotation = AddRotator(wheel, angle, duration, 0.0f);
    // A wheel of no speed turns at once; the next frame applies the turn.
    if (atOnce && m_wheelRotation)
        m_wheelRotation->Finish();
}

void CBasementSafeMinigame::PlayStepSound(int steps)
{
    PlaySound("minigame_BasementSafe_RotateWheel_" + std::to_string(steps) + ".snd");
}

void CBasementSafeMinigame::ApplyWheelStep(int steps, bool right)
{
    if (steps <= 0)
        return;
    for (size_t i = m_CurrentDigitIndex; i < m_fields.size(); ++i) {
        if (right)
            m_fields[i]->SlideUpBy(steps);
        else
            m_fields[i]->SlideDownBy(steps);
        if (i == m_CurrentDigitIndex)
            m_fields[i]->FadeInDefault();
    }
    ++m_CurrentDigitIndex;
}

bool CBasementSafeMinigame::IsCodeCorrect() const
{
    return std::all_of(m_fields.begin(), m_fields.end(),
                       [](const std::shared_ptr<CCipherSlideField>& field) { return field->IsAtSolution(); });
}

void CBasementSafeMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (m_wheelRotation && m_wheelRotation->IsFinished()) {
        m_wheelRotation.reset();
        ApplyWheelStep(m_lastSteps, m_lastRight);
    }
    // The fields are known from the set-up on; a complete entry (or a skip's) is judged once everything
    // rests, while the game runs. A safe without fields makes no entry, so only the skip judges it.
    const bool complete = !m_fields.empty() && m_CurrentDigitIndex >= m_fields.size();
    if (IsActive() && IsInitialized() && !IsBusy() && (complete || m_skipJudgement)) {
        m_skipJudgement = false;
        m_CurrentDigitIndex = 0;
        FireEvent(IsCodeCorrect() ? "OnGoodCode" : "OnBadCode");
    }
}

void CBasementSafeMinigame::SolveOnSkip()
{
    // A player's wheel turn still running ends where it was going (its step is not entered: the skip sets
    // every field), so that the skip's judgement waits for the fields' slides alone.
    if (m_wheelRotation) {
        m_wheelRotation->Finish();
        m_wheelRotation.reset();
    }
    for (const std::shared_ptr<CCipherSlideField>& field : m_fields) {
        field->FinishFlight();
        // The fields slide together, in no longer than the skip's show whatever their "Switch time".
        field->GoToSolutionPosition(kSkipShowDuration);
        field->FadeInDefault();
    }
    m_CurrentDigitIndex = uint32_t(m_fields.size());
    m_skipJudgement = true;
}

void CBasementSafeMinigame::Reset()
{
    if (!IsActive())
        return;
    m_CurrentDigitIndex = 0;
    m_lastSteps = 0;
    m_skipJudgement = false;
    for (const std::shared_ptr<CCipherSlideField>& field : m_fields) {
        field->FinishFlight();
        field->GoToInitialPosition();
        field->FadeOutDefault();
    }
    if (std::shared_ptr<CWidget> wheel = m_Wheel.Lock()) {
        float r = std::fmod(wheel->GetRotation(), 2.0f * BasementSafe::kPi);
        while (r > BasementSafe::kPi)
            r -= 2.0f * BasementSafe::kPi;
        while (r <= -BasementSafe::kPi)
            r += 2.0f * BasementSafe::kPi;
        TurnWheel(-r);
    }
    PlayStepSound(4);
}

// ---- the digit mask -----------------------------------------------------------------------------------

CDigitMask::CDigitMask() = default;
CDigitMask::~CDigitMask() = default;

void CDigitMask::RebuildCells()
{
    const uint32_t rows = m_RowsCount, columns = m_ColumnsCount;
    if (m_cells.size() != size_t(rows) * columns) {
        for (const std::shared_ptr<IGfxImage2D>& cell : m_cells)
            RemoveGfxObject(cell);
        m_cells.clear();
    }
    if (rows == 0 || columns == 0)
        return;
    const float w = GetWidth() / float(columns), h = GetHeight() / float(rows);
    const bool shown = IsVisibleInTree();
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c) {
            const size_t index = size_t(r) * columns + c;
            if (index >= m_cells.size()) {
                std::shared_ptr<IGfxImage2D> made = CreateGfxImage();
                if (!made)
                    return;
                m_cells.push_back(std::move(made));
            }
            const std::shared_ptr<IGfxImage2D>& cell = m_cells[index];
            cell->SetBlendMode(m_AlphaBlendMode);
            cell->SetSize(w, h);
            cell->SetTextureName(m_TextureName);
            cell->SetVisible(shown);
            cell->SetUVRect(float(c) / float(columns), float(r) / float(rows), float(c + 1) / float(columns),
                            float(r + 1) / float(rows));
            cell->SetMatrix(TranslationMatrix(w * float(c), h * float(r), 0.0f));
        }
}

void CDigitMask::ApplyDissolve()
{
    if (m_AnimTime == 0.0f || m_ColumnsCount == 0)
        return;
    const float p = (m_AnimTime - m_remaining) / m_AnimTime;
    const float front = p * std::max(GetWidth(), GetHeight()) * 2.0f;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const std::shared_ptr<IGfxImage2D>& cell = m_cells[i];
        const float c = float(i % m_ColumnsCount), r = float(i / m_ColumnsCount);
        cell->SetVisible(front <= cell->GetWidth() * c + cell->GetHeight() * r);
    }
    if (m_remaining <= 0.0f)
        Hide();
}

void CDigitMask::ShowCells(bool shown)
{
    for (const std::shared_ptr<IGfxImage2D>& cell : m_cells)
        cell->SetVisible(shown);
}

void CDigitMask::Update(float dt)
{
    CWidget::Update(dt);
    if (m_remaining > 0.0f) {
        m_remaining = std::max(0.0f, m_remaining - dt);
        ApplyDissolve();
    }
}

void CDigitMask::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    if (!IsVisibleInTree())
        ShowCells(false);
    else if (m_remaining > 0.0f)
        ApplyDissolve();
    else
        ShowCells(true);
}

bool CDigitMask::IsInFlight(float& remaining) const
{
    return m_remaining > 0.0f || CWidget::IsInFlight(remaining);
}

void CDigitMask::FinishFlight()
{
    CWidget::FinishFlight();
    if (m_remaining <= 0.0f)
        return;
    m_remaining = 0.0f;
    ApplyDissolve();
}

void CDigitMask::DetachAll()
{
    m_cells.clear();
    CWidget::DetachAll();
}

void CDigitMask::LoadGfxResources()
{
    CWidget::LoadGfxResources();
    RebuildCells();
}

void CDigitMask::PostLoad()
{
    CWidget::PostLoad();
    for (auto [name, value] :
         {std::pair{"Rows count", &m_RowsCount}, std::pair{"Columns count", &m_ColumnsCount}})
        if (*value < 1 || *value > kMaxCells) {
            TOVIK_LOG(this, LOG_ERROR, "CDigitMask::PostLoad",
                      "mask \"%s\": \"%s\" %u is outside 1..%u; kept within it", GetName().c_str(), name,
                      unsigned(*value), unsigned(kMaxCells));
            *value = std::clamp<uint32_t>(*value, 1, kMaxCells);
        }
    RebuildCells();
}

void CDigitMask::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Rows count" || name == "Columns count") {
        m_RowsCount = std::clamp<uint32_t>(m_RowsCount, 1, kMaxCells);
        m_ColumnsCount = std::clamp<uint32_t>(m_ColumnsCount, 1, kMaxCells);
        RebuildCells();
    } else if (name == kPropTextureName || name == "Width" || name == "Height" ||
               name == kPropAlphaBlendMode) {
        RebuildCells();
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CBasementSafeMinigame, 0)
{
    bind.Field("Wheel", &CBasementSafeMinigame::m_Wheel);
    bind.Field("Letter count", &CBasementSafeMinigame::m_LetterCount);
    bind.Field("Wheel Speed", &CBasementSafeMinigame::m_WheelSpeed);
    bind.Field("Cipher parent", &CBasementSafeMinigame::m_CipherParent);
    ActionList(bind, "OnBadCode");
    ActionList(bind, "OnGoodCode");
    bind.Field("Current digit index", &CBasementSafeMinigame::m_CurrentDigitIndex, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("Rotate3Right", &CBasementSafeMinigame::Rotate3Right));
    bind.Function(MakeFunctionDef("Rotate3Left", &CBasementSafeMinigame::Rotate3Left));
    bind.Function(MakeFunctionDef("Rotate2Right", &CBasementSafeMinigame::Rotate2Right));
    bind.Function(MakeFunctionDef("Rotate2Left", &CBasementSafeMinigame::Rotate2Left));
    bind.Function(MakeFunctionDef("Rotate4Right", &CBasementSafeMinigame::Rotate4Right));
    bind.Function(MakeFunctionDef("Rotate4Left", &CBasementSafeMinigame::Rotate4Left));
    bind.Function(MakeFunctionDef("Rotate7Right", &CBasementSafeMinigame::Rotate7Right));
    bind.Function(MakeFunctionDef("Rotate7Left", &CBasementSafeMinigame::Rotate7Left));
}

TOVIK_IMPLEMENT_CLASS(CDigitMask, 0)
{
    bind.Field(kPropAlphaBlendMode, &CDigitMask::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field("Anim time", &CDigitMask::m_AnimTime);
    bind.Field("Rows count", &CDigitMask::m_RowsCount);
    bind.Field("Columns count", &CDigitMask::m_ColumnsCount);
    bind.Field(kPropTextureName, &CDigitMask::m_TextureName);
    bind.Function(MakeFunctionDef("StartAnimation", &CDigitMask::StartAnimation));
}

} // namespace Tovik
