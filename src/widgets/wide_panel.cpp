// CWidePanel: texture loading and field changes of the wide-image widget, and its registration.
#include "widgets/wide_panel.h"

#include "gfx/gfx_image_2d.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/property.h"

namespace Tovik {

namespace {
// Keeps a wide-image drawable in step with the widget's fields. The drawable is made only once
// there is a texture name, by LoadTexture or by a change of the name, and SetUpImage then hands it
// the whole state. Later changes of name, size or blend mode are passed on one by one, and an
// emptied name removes the drawable.
FieldHandle s_wideTextureNameField, s_wideAlphaBlendModeField;
// Editor flag of the wide panel's texture name, beside the file-name kind.
constexpr uint32_t kWideTextureEditorFlag = 0x20000;
} // namespace

CWidePanel::CWidePanel() = default;
CWidePanel::~CWidePanel() = default;

void CWidePanel::SetUpImage(IGfxWideImage2D& image)
{
    image.SetBlendMode(m_AlphaBlendMode);
    image.SetColor(GetEffectiveColor());
    image.SetSize(m_Width, m_Height);
    image.SetTextureName(m_TextureName);
    image.SetVisible(IsVisibleInTree());
}

void CWidePanel::LoadTexture()
{
    // No name means no drawable, so the other methods have to expect an empty m_Image.
    if (m_TextureName.empty())
        return;
    if (!m_Image)
        m_Image = CreateGfxWideImage();
    if (std::shared_ptr<IGfxWideImage2D> image = m_Image)
        SetUpImage(*image);
}

void CWidePanel::PostLoad()
{
    CWidget::PostLoad();
    LoadTexture();
}

void CWidePanel::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // While loading, the texture is left to PostLoad; a newly made widget gets it here.
    if (!loading)
        LoadTexture();
}

void CWidePanel::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == kPropTextureName) {
        if (!m_TextureName.empty()) {
            // An existing drawable needs just the new name, while a new one has none of the
            // widget's state yet and gets the full setup.
            if (m_Image)
                m_Image->SetTextureName(m_TextureName);
            else if ((m_Image = CreateGfxWideImage()))
                SetUpImage(*std::shared_ptr<IGfxWideImage2D>(m_Image));
        } else if (m_Image) {
            // The member is emptied before the removal, while the local pointer keeps the drawable
            // alive through the call. The check further down then ends the method.
            std::shared_ptr<IGfxWideImage2D> old = std::move(m_Image);
            m_Image.reset();
            RemoveGfxObject(old);
        }
    }
    if (!m_Image)
        return;
    if (name == kPropWidth || name == kPropHeight)
        m_Image->SetSize(m_Width, m_Height);
    else if (name == kPropAlphaBlendMode)
        m_Image->SetBlendMode(m_AlphaBlendMode);
}

void CWidePanel::SetTextureName(const std::string& name)
{
    if (name == m_TextureName)
        return;
    // Stored before the notification, because OnPropertyChanged reads the name from this member.
    m_TextureName = name;
    NotifyPropertyChanged(s_wideTextureNameField.field.lock());
}

void CWidePanel::FitSizeToTexture()
{
    std::shared_ptr<IGfxWideImage2D> image = m_Image;
    if (!image)
        return;
    SetHeight(image->GetTextureHeight());
    SetWidth(image->GetTextureWidth());
}

void CWidePanel::ApplyClassDefaults()
{
    // The default is for this exact class: one with another name that inherits the method keeps
    // its own input setting.
    if (GetClassName() != "CWidePanel")
        return;
    if (std::shared_ptr<IProperty> noInput = FindProperty(kPropNoInput, ""))
        noInput->SetBool(true);
}

TOVIK_IMPLEMENT_CLASS(CWidePanel, 0)
{
    bind.Group("Graphics");
    bind.Field(kPropTextureName, &CWidePanel::m_TextureName, FIELD_FILE_NAME | kWideTextureEditorFlag)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for this object.")
        .Handle(s_wideTextureNameField);
    bind.Field(kPropAlphaBlendMode, &CWidePanel::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.")
        .Handle(s_wideAlphaBlendModeField);
}

} // namespace Tovik
