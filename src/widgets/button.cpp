// CButton: skin selection and the skin images, the caption's text, colour and placement, the per-frame
// press look, the mouse and press-gesture handling, field changes, and the class registration.
#include "widgets/button.h"

#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/unresolved_references.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/property.h"
#include "widgets/hud_cursor_context.h"

namespace Tovik {

namespace {

// The name of cursor type 0 (what GetCursorTypeName(0) answers).
constexpr char kDefaultCursorName[] = "Default";
// A down texture of this exact name counts as no down image: the skin falls back to over, then up.
constexpr char kPlaceholderDownTexture[] = "button_down.png";
// The field of each skin, by ESkin.
constexpr const char* kSkinFields[] = {"Texture Name (up)", "Texture Name (down)", "Texture Name (over)"};

// Multiplies channel by channel, alpha included, so two half-transparent factors of 0.5 give 0.25.
color Multiply(const color& a, const color& b)
{
    return color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

// Fraction 0 puts the caption at the start of the room, 0.5 in the middle and 1 at the end. A room
// of 200 and an extent of 51 at 0.5 give 74.5, and the added half makes it 75. An extent larger
// than the room gives a negative start.
int PlaceCaptionAxis(float fraction, float room, float extent, float offset)
{
    // Truncation toward zero after adding a half, in floating point.
    return int(fraction * (room - extent) + offset + 0.5f);
}

CButton::CButton() : m_Cursor(kDefaultCursorName), m_FontName("Default") {}

CButton::~CButton() = default;

const std::shared_ptr<IGfxImage2D>& CButton::GetSkinImage(ESkin slot) const
{
    switch (slot) {
    case SKIN_DOWN:
        return m_DownImage;
    case SKIN_OVER:
        return m_OverImage;
    case SKIN_UP:
    default:
        return m_UpImage;
    }
}

// Changes this one bit and keeps the rest of the object word. The callers follow it with
// MarkCaptionLayoutDirty and UpdateSkin, as the pressed branch of OnPropertyChanged does.
void CButton::SetPressedBit(bool on)
{
    SetObjectWord(on ? (GetObjectWord() | kPressed) : (GetObjectWord() & ~kPressed));
}

// The widget's effective colour tints the skins on top of their own colour, so both must be
// applied again when either changes.
color CButton::GetImageColor()
{
    return Multiply(GetEffectiveColor(), m_ImageColor);
}

color CButton::GetTextColor()
{
    return Multiply(GetEffectiveColor(), m_TextColor);
}

std::string CButton::GetCaptionString() const
{
    if (m_Caption.empty())
        return std::string();
    IZull* engine = GetEngine();
    std::shared_ptr<ILocaleSystem> locale = engine ? engine->GetLocaleSystem() : nullptr;
    // Without a dictionary the key stands for its text, as a missing key does.
    return locale ? locale->GetText(m_Caption.c_str()) : m_Caption;
}

// Both the kind and the id must say press; the gesture handlers ignore other records, and null as
// well.
bool CButton::IsPressGesture(const SGestureEventRecord* record)
{
    return record && record->kind == GESTURE_PRESS && record->id == GESTURE_PRESS;
}

// ---- skins ----

void CButton::UpdateSkin()
{
    // The fallbacks below work on copies, so the slots keep telling which skins really exist.
    std::shared_ptr<IGfxImage2D> up = m_UpImage;
    std::shared_ptr<IGfxImage2D> over = m_OverImage;
    std::shared_ptr<IGfxImage2D> down = m_DownImage;
    if (m_TextureDown == kPlaceholderDownTexture)
        down.reset();
    // Over is filled in before down, which makes the chain down, over, up: with an up image alone,
    // all three looks show it.
    if (!over)
        over = up;
    if (!down)
        down = over;

    std::shared_ptr<IGfxImage2D> selected;
    // The frames left from a press gesture win over the other states. Otherwise a pressed button
    // shows the down skin only while hovered, and the up skin when the pointer is elsewhere.
    if (m_PressLookFrames != 0)
        selected = down;
    else if (IsPressed())
        selected = m_Hovered ? down : up;
    else
        selected = m_Hovered ? over : up;
    ShowSkin(selected, false);
    // The caption follows the visibility of the button in the tree, whichever skin is chosen.
    if (m_CaptionText)
        m_CaptionText->SetVisible(IsVisibleInTree());
}

void CButton::ShowSkin(const std::shared_ptr<IGfxImage2D>& image, bool noFallback)
{
    std::shared_ptr<IGfxImage2D> shown = image;
    // Covers a button with no up image: unhovered it would select nothing, so the first skin that
    // exists is shown instead.
    if (!shown && !noFallback)
        shown = m_UpImage ? m_UpImage : (m_OverImage ? m_OverImage : m_DownImage);
    if (shown)
        shown->SetVisible(IsVisibleInTree());
    // Hides the skins other than the shown one by comparing the images themselves, since a
    // fallback may have picked an image from another slot.
    for (const std::shared_ptr<IGfxImage2D>* skin : {&m_UpImage, &m_DownImage, &m_OverImage})
        if (*skin && *skin != shown)
            (*skin)->SetVisible(false);
}

// m_SkinsToCheck has one bit per slot, set when a texture name is given. The check waits until the
// button is visible, so a missing picture is not reported for a button that is not shown.
void CButton::CheckPicturesOnceShown()
{
    if (m_SkinsToCheck == 0 || !IsVisibleInTree())
        return;
    for (ESkin slot : {SKIN_UP, SKIN_DOWN, SKIN_OVER}) {
        const std::string& name =
            slot == SKIN_DOWN ? m_TextureDown : (slot == SKIN_OVER ? m_TextureOver : m_TextureUp);
        if ((m_SkinsToCheck & (1u << slot)) && !(slot == SKIN_DOWN && name == kPlaceholderDownTexture))
            WarnIfPictureMissing(name, MistakePlaceInPlay(*this, kSkinFields[slot]), "CButton::Update");
    }
    // Cleared after the pass, so a name is checked once and the button can come to rest.
    m_SkinsToCheck = 0;
}

// A name creates the slot's image or renames the present one; an empty name removes it.
// RebuildVisuals and the texture fields both come through here.
void CButton::SetSkinImage(ESkin slot, const std::string& name)
{
    std::shared_ptr<IGfxImage2D>& image =
        slot == SKIN_DOWN ? m_DownImage : (slot == SKIN_OVER ? m_OverImage : m_UpImage);
    if (!name.empty()) {
        // A skin that is drawn has its picture checked once the button is shown.
        auto checkOnceShown = [this, slot] {
            m_SkinsToCheck |= uint8_t(1u << slot);
            WakeInUpdate();
        };
        // A present image keeps its size, colour and order, so a new texture name is enough.
        if (image) {
            image->SetTextureName(name);
            checkOnceShown();
            return;
        }
        image = CreateGfxImage();
        // Held for the calls: the skin update below may replace the slot.
        std::shared_ptr<IGfxImage2D> made = image;
        if (!made)
            return;
        checkOnceShown();
        // The new image has had none of the earlier changes applied, so it takes the blend mode,
        // colour, size and order in force now before UpdateSkin decides whether it shows.
        made->SetTextureName(name);
        made->SetBlendMode(m_AlphaBlendMode);
        made->SetColor(GetImageColor());
        made->SetSize(m_Width, m_Height);
        made->SetOrder(GetDrawOrder());
        UpdateSkin();
    } else {
        // A removed skin must not be checked later. For slot 1 the mask is 0xFD, which leaves the
        // bits of the others.
        m_SkinsToCheck &= uint8_t(~(1u << slot));
        if (image) {
            // The slot is emptied first and the image is held by the local pointer while the
            // object is removed.
            std::shared_ptr<IGfxImage2D> old = std::move(image);
            image.reset();
            RemoveGfxObject(old);
        }
    }
}

// ---- caption ----

void CButton::LayoutCaption()
{
    if (m_CaptionText) {
        // Horizontal 0 is the start, 1 the end and other values the centre; vertical 1 is the
        // start, 3 the end and other values the centre.
        const float fx = m_HorizontalAlign == 0 ? 0.0f : (m_HorizontalAlign == 1 ? 1.0f : 0.5f);
        const float fy = m_VerticalAlign == 1 ? 0.0f : (m_VerticalAlign == 3 ? 1.0f : 0.5f);
        const int x = PlaceCaptionAxis(fx, m_Width, m_CaptionText->GetTextWidth(), m_CaptionOffset.x);
        const int y =
            PlaceCaptionAxis(fy, m_Height, float(m_CaptionText->GetFontHeight()), m_CaptionOffset.y);
        m_CaptionText->SetMatrix(TranslationMatrix(float(x), float(y), 0.0f));
    }
    // Cleared even without a caption, because a flag left set would keep IsAtRest false for good.
    m_LayoutDirty = false;
}

// Brings the drawables in line with the fields after creation or loading. The caption is missing
// until SetHierarchy has made it, and is then skipped.
void CButton::RebuildVisuals()
{
    SetSkinImage(SKIN_UP, m_TextureUp);
    SetSkinImage(SKIN_DOWN, m_TextureDown);
    SetSkinImage(SKIN_OVER, m_TextureOver);
    if (std::shared_ptr<IGfxText2D> caption = m_CaptionText) {
        caption->SetFont(m_FontName);
        caption->SetColor(GetTextColor());
        caption->SetOrder(GetDrawOrder() + 1);
        caption->SetText(GetCaptionString());
    }
    UpdateSkin();
}

void CButton::RefreshLocalizedText()
{
    if (m_CaptionText)
        m_CaptionText->SetText(GetCaptionString());
}

// Writes through the property and not to m_Caption, as the new text and its layout are handled in
// the caption branch of OnPropertyChanged.
void CButton::SetCaption(const std::string& key)
{
    if (std::shared_ptr<IProperty> property = FindProperty(kPropCaption, ""))
        property->SetString(key);
}

void CButton::ShowContextText()
{
    if (m_CursorContextText.empty())
        return;
    // The HUD's label takes a font as its third argument, not a background: the label keeps its own font.
    ShowHudCursorContext(m_CursorContextText, m_CursorContextColor);
}

void CButton::HideContextText()
{
    // A button without context text showed none, so it must not clear a text that something else
    // put there.
    if (m_CursorContextText.empty())
        return;
    ClearHudCursorContext();
}

// ---- hooks of the bases ----

void CButton::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::SetHierarchy(hierarchy);
    // Leaving a hierarchy makes no new caption drawable and registers no sounds.
    if (!hierarchy)
        return;
    // A caption made under an earlier hierarchy is removed before a new one is created, so two
    // captions are not drawn.
    if (m_CaptionText) {
        std::shared_ptr<IGfxText2D> old = std::move(m_CaptionText);
        m_CaptionText.reset();
        RemoveGfxObject(old);
    }
    m_CaptionText = CreateGfxText();
    RegisterMechanicsSound("Button_Click");
    RegisterMechanicsSound("Button_Over");
}

void CButton::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // While loading, the visuals wait for PostLoad, which builds them once instead.
    if (!loading)
        RebuildVisuals();
}

void CButton::PostLoad()
{
    CWidget::PostLoad();
    RebuildVisuals();
}

void CButton::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    // Runs after the base so that the skin choice has the last word on which image is visible.
    UpdateSkin();
}

void CButton::RefreshDrawOrder(bool changed)
{
    // The base goes first, so the order drawn for the caption below comes after the base has done
    // its own.
    CWidget::RefreshDrawOrder(changed);
    if (!m_CaptionText)
        return;
    // The caption draws above the skins.
    if (std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer())
        m_CaptionText->SetOrder(uint32_t(renderer->NextDrawOrder()));
}

// The effective colour is part of both products, so a change of it has to reach the three skins
// and the caption.
void CButton::ApplyColorToGfx()
{
    CWidget::ApplyColorToGfx();
    const color imageColor = GetImageColor();
    for (const std::shared_ptr<IGfxImage2D>* skin : {&m_UpImage, &m_DownImage, &m_OverImage})
        if (*skin)
            (*skin)->SetColor(imageColor);
    if (m_CaptionText)
        m_CaptionText->SetColor(GetTextColor());
}

void CButton::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CWidget::CollectFontUsage(records);
    std::string font;
    // Reports the context text under the font of the HUD's label, which draws it, and not under
    // the button's own font. Nothing is recorded when no such font is found.
    if (GetHudCursorContextFontName(font))
        records.emplace_back(font, m_CursorContextText);
}

// Press frames, a pending layout and unchecked pictures are all finished in Update, so the button
// may not rest while one of them is open.
bool CButton::IsAtRest() const
{
    return m_PressLookFrames == 0 && !m_LayoutDirty && m_SkinsToCheck == 0 && CWidget::IsAtRest();
}

void CButton::Update(float dt)
{
    CWidget::Update(dt);
    CheckPicturesOnceShown();
    // Counts the press look down: from 2 the first update leaves 1 and the down skin stays, the
    // second leaves 0 and the skin follows the pressed and hovered state again.
    if (m_PressLookFrames != 0) {
        --m_PressLookFrames;
        if (m_PressLookFrames == 0)
            UpdateSkin();
    }
    // Laid out at most once here, however many events marked the layout since the last update.
    if (m_LayoutDirty)
        LayoutCaption();
}

// Passes a changed field on to the drawables that depend on it. The base has already handled it,
// and a null field ends here.
void CButton::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == kPropPressed) {
        MarkCaptionLayoutDirty();
        UpdateSkin();
    } else if (name == kPropWidth || name == kPropHeight) {
        // LayoutCaption clears the mark again, so the caption moves at once and not in the next
        // update.
        MarkCaptionLayoutDirty();
        for (const std::shared_ptr<IGfxImage2D>* skin : {&m_DownImage, &m_UpImage, &m_OverImage})
            if (*skin)
                (*skin)->SetSize(m_Width, m_Height);
        LayoutCaption();
    } else if (name == kPropFontName) {
        MarkCaptionLayoutDirty();
        if (m_CaptionText)
            m_CaptionText->SetFont(m_FontName);
        LayoutCaption();
    } else if (name == kPropCaption) {
        MarkCaptionLayoutDirty();
        if (m_CaptionText)
            m_CaptionText->SetText(GetCaptionString());
        LayoutCaption();
    } else if (name == kPropHorizontalAlign || name == kPropVerticalAlign) {
        MarkCaptionLayoutDirty();
        LayoutCaption();
    } else if (name == "Caption offset") {
        LayoutCaption();
    } else if (name == kPropAlphaBlendMode) {
        for (const std::shared_ptr<IGfxImage2D>* skin : {&m_UpImage, &m_DownImage, &m_OverImage})
            if (*skin)
                (*skin)->SetBlendMode(m_AlphaBlendMode);
    } else if (name == kPropTextColor) {
        if (m_CaptionText)
            m_CaptionText->SetColor(GetTextColor());
    } else if (name == kPropImageColor) {
        const color imageColor = GetImageColor();
        for (const std::shared_ptr<IGfxImage2D>* skin : {&m_UpImage, &m_DownImage, &m_OverImage})
            if (*skin)
                (*skin)->SetColor(imageColor);
    } else if (name == kSkinFields[SKIN_UP]) {
        SetSkinImage(SKIN_UP, m_TextureUp);
    } else if (name == kSkinFields[SKIN_DOWN]) {
        SetSkinImage(SKIN_DOWN, m_TextureDown);
    } else if (name == kSkinFields[SKIN_OVER]) {
        SetSkinImage(SKIN_OVER, m_TextureOver);
    }
}

// ---- input ----

void CButton::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    // Held for the events: an action may drop the button.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseEnter(from, position);
    // Set before UpdateSkin, which picks the over skin by it.
    m_Hovered = true;
    MarkCaptionLayoutDirty();
    UpdateSkin();
    ShowContextText();
    if (m_Cursor != kDefaultCursorName) {
        // The hover cursor, under the buttons' cursor priority 3.
        if (std::shared_ptr<CCursor> cursor = GetEngine() ? GetEngine()->GetCursor() : nullptr)
            cursor->SetImageByName(3, m_Cursor);
    }
    if (PlaysMechanicsSounds())
        PlayMechanicsSound("Button_Over");
    // Fired last, when the look, the cursor and the sound are settled, because its actions may
    // change or drop the button.
    FireEvent("OnMouseEnter");
}

void CButton::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseLeave(to, position);
    // Leaving also ends the press, so a button released elsewhere does not stay pressed and coming
    // back shows the over skin.
    SetPressedBit(false);
    m_Hovered = false;
    MarkCaptionLayoutDirty();
    UpdateSkin();
    HideContextText();
    // The same test as on entering, so a button that set no cursor leaves priority 3 alone.
    if (m_Cursor != kDefaultCursorName) {
        if (std::shared_ptr<CCursor> cursor = GetEngine() ? GetEngine()->GetCursor() : nullptr)
            cursor->SetImageByName(3, "");
    }
    FireEvent("OnMouseLeave");
}

void CButton::HandleMouseButtonDown(int32_t key, const vec2* position)
{
    CWidget::HandleMouseButtonDown(key, position);
    // A press needs the hover state that HandleMouseEnter sets; the release below does not ask for
    // it, so the bit is cleared in either case.
    if (key == kKeyLeft && m_Hovered) {
        SetPressedBit(true);
        MarkCaptionLayoutDirty();
        UpdateSkin();
    }
}

void CButton::HandleMouseButtonUp(int32_t key, const vec2* position)
{
    CWidget::HandleMouseButtonUp(key, position);
    if (key == kKeyLeft) {
        SetPressedBit(false);
        MarkCaptionLayoutDirty();
        UpdateSkin();
    }
}

void CButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    // On touch input the button clicks through the end of the press gesture.
    if (kind == kClickTouch)
        return;
    // Holds the button through the base's click handling, so the sound afterwards still has a live
    // object.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseClick(kind, position);
    if (kind == kClickLeft && PlaysMechanicsSounds())
        PlayMechanicsSound("Button_Click");
}

void CButton::HandleGestureStart(SGestureEventRecord* record)
{
    if (!IsPressGesture(record))
        return;
    SetPressedBit(true);
    // A finger need not have hovered first, and without this flag a pressed button would show the
    // up skin.
    m_Hovered = true;
    MarkCaptionLayoutDirty();
    // The down skin shows for two frames, so a tap that ends at once is still seen.
    m_PressLookFrames = 2;
    WakeInUpdate();
    UpdateSkin();
}

// Turns the end of a press into a left click, which passes the touch test in HandleMouseClick and
// so brings the click sound and the base's handling with it.
void CButton::HandleGestureEnd(SGestureEventRecord* record)
{
    if (!IsPressGesture(record))
        return;
    SetPressedBit(false);
    m_Hovered = false;
    MarkCaptionLayoutDirty();
    // After a quick tap the down skin remains here, since press frames are still left; Update ends
    // it.
    UpdateSkin();
    // The position is copied and the click comes last, once the button's own state is settled, as
    // its actions may drop the button.
    const vec2 at{record->x, record->y};
    HandleMouseClick(kClickLeft, &at);
}

// Undoes the press like a normal end but sends no click. Frames of the press look still run out in
// Update.
void CButton::HandleGestureCancel(SGestureEventRecord* record)
{
    if (!IsPressGesture(record))
        return;
    SetPressedBit(false);
    m_Hovered = false;
    MarkCaptionLayoutDirty();
    UpdateSkin();
}

void CButton::GetExpectedGestures(std::set<int>& gestures)
{
    // Adds to what the base expects and removes nothing; being a set, it takes a gesture the base
    // already gave without repeating it.
    CWidget::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_PRESS);
}

TOVIK_IMPLEMENT_CLASS(CButton, 0)
{
    // These are the names OnPropertyChanged branches on, so a new branch there needs its name in
    // this list too.
    bind.ReactsTo({kPropPressed, kPropWidth, kPropHeight, kPropFontName, kPropCaption, kPropHorizontalAlign,
                   kPropVerticalAlign, "Caption offset", kPropAlphaBlendMode, kPropTextColor, kPropImageColor,
                   "Texture Name (up)", "Texture Name (down)", "Texture Name (over)"});
    bind.Group("Graphics");
    bind.Field(kPropFontName, &CButton::m_FontName, FIELD_FONT_NAME)
        .Description("Specifies font name to use for rendering, as defined in the font script.");
    bind.Field(kPropCaption, &CButton::m_Caption, FIELD_TEXT)
        .Description("Select a key from the dictionary to allow this object to display localized text.");
    bind.Field(kPropHorizontalAlign, &CButton::m_HorizontalAlign, FIELD_EDITOR_40)
        .Description("Select desired horizontal alignment from the drop-down list.");
    bind.Field(kPropVerticalAlign, &CButton::m_VerticalAlign, FIELD_EDITOR_40)
        .Description("Select desired vertical alignment from the drop-down list.");
    bind.Field(kPropTextColor, &CButton::m_TextColor)
        .Description("Select the color value for the text on the button from the pallete or edit the "
                     "primaries directly.");
    bind.Field(kPropAlphaBlendMode, &CButton::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
    bind.Field(kPropImageColor, &CButton::m_ImageColor)
        .Description("The color value which the texture pixels will be multiplied by. White skips "
                     "multiplication.");
    bind.Field("Texture Name (up)", &CButton::m_TextureUp, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for this button when not receiving "
                     "input.");
    bind.Field("Texture Name (down)", &CButton::m_TextureDown, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for this button when pressed. If "
                     "omitted, the texture (over) will be used.");
    bind.Field("Texture Name (over)", &CButton::m_TextureOver, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for this button when a pointer is "
                     "over it.");
    bind.Field("Cursor Context Text", &CButton::m_CursorContextText, FIELD_TEXT);
    bind.Field("Cursor Context Color", &CButton::m_CursorContextColor);
    bind.Field("Cursor Context Background Texture", &CButton::m_CursorContextBackgroundTexture,
               FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Cursor", &CButton::m_Cursor, FIELD_EDITOR_40);
    bind.Field("Caption offset", &CButton::m_CaptionOffset);
    bind.Group("Logic");
    bind.Flag("Plays mechanics sounds", kPlaysMechanicsSounds);
    // Pressed is a bit of the object word, the same one SetPressedBit writes, and not a member of
    // its own.
    bind.Flag(kPropPressed, kPressed).Description("This flag specifies whether the button is pressed.");
    bind.Group("Events");
    // The two event names must match the strings fired by HandleMouseEnter and HandleMouseLeave.
    bind.EventSlot("OnMouseEnter").Description("").Values(&MakeActionClassList);
    bind.EventSlot("OnMouseLeave").Description("").Values(&MakeActionClassList);
}

} // namespace Tovik
