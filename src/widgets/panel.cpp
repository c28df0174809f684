// CPanel: texture loading and field changes, the animation controls and their events, the autostart, the
// saved animation state in the object's custom data, and the class registration.
#include "widgets/panel.h"

#include "core/mistake_text.h"
#include "core/stream.h"
#include "core/zull.h"
#include "filesystem/load_info.h"
#include "filesystem/resource_names.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/unresolved_references.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/serialize_binary.h"
#include "reflection/trigger.h"
#include "widgets/hitmap_image.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {

// The setters further down lock these handles to get the field whose change they report. The class
// registration at the end of the file hands them out for binding.
FieldHandle s_textureNameField, s_alphaBlendModeField, s_loopedField, s_autostartField;

// The video a movie name stands for: a ".tovikmovie" description picks one for the engine's device. False,
// with out unchanged, for any other name or without an engine.
bool ResolveMovieSource(IZull* engine, const std::string& name, std::string& out)
{
    if (!engine || name.empty())
        return false;
    SResourceNameServices services;
    services.fileSystem = engine->GetFileSystem();
    services.loadInfo = engine->GetLoadInfo();
    services.config = engine->GetConfig();
    // Passed as a function, so the device is asked for only when the resolver calls it.
    services.device = [engine] { return engine->GetDevice(); };
    CResourceNames names(std::move(services));
    return names.ResolveMovieSource(name, out, kMovieSelectByDevice);
}

// The name the drawable is given: the resolved movie, else the texture name unchanged; none for no name
// (every loaded panel asks, most with no name).
std::string ResolveTextureName(const std::string& textureName)
{
    if (textureName.empty())
        return {};
    std::string resolved;
    if (!ResolveMovieSource(GetEngine(), textureName, resolved))
        resolved = textureName;
    return resolved;
}

} // namespace

CPanel::CPanel()
{
    // Sets only bit 0x40 of the object word and leaves the rest, so an autostart is spent on the
    // first Enter unless the flag is taken off.
    SetObjectWord(GetObjectWord() | kAutostartOnce);
}

CPanel::~CPanel() = default;

// The frame goes last because it belongs to the texture named a few steps earlier. The wrap mode
// is not set here, so each caller sets it itself.
void CPanel::SetUpImage(IGfxImage2D& image, const std::string& textureName)
{
    image.SetBlendMode(m_AlphaBlendMode);
    image.SetColor(GetEffectiveColor());
    image.SetSize(m_Width, m_Height);
    image.SetTextureName(textureName);
    const STextureRect rect = GetTextureRect();
    image.SetUVRect(rect.left, rect.top, rect.right, rect.bottom);
    image.SetVisible(IsVisibleInTree());
    image.SetFrame(int(m_PreviewFrame));
}

SMistakePlace CPanel::PictureAsker(const std::string&) const
{
    return MistakePlaceInPlay(*this, kPropTextureName);
}

// A picture stays pending until the panel is visible in the tree, then is looked for and
// forgotten. Clearing the name also lets IsAtRest stop holding the panel awake for it.
void CPanel::CheckPictureOnceShown()
{
    if (m_PictureToCheck.empty() || !IsVisibleInTree())
        return;
    WarnIfPictureMissing(m_PictureToCheck, PictureAsker(m_PictureToCheck), "CPanel::Update");
    m_PictureToCheck.clear();
}

// Takes the point through four spaces: global to panel units, to texture coordinates, to the
// atlas's coordinates if the picture is packed, and then to the hit mask. The early size test also
// keeps the divisions by width and height away from zero.
bool CPanel::DrawsPictureAt(const vec2& point)
{
    if (!m_Image || m_TextureName.empty() || m_Width <= 0.0f || m_Height <= 0.0f)
        return false;
    const vec2 local = WorldToLocal(point, true);
    // The range is half open: with a width of 100, x = 0 is inside and x = 100 is outside. Written
    // as a negated "inside" test, it also turns away a NaN coordinate, for which each comparison
    // is false.
    if (!(local.x >= 0.0f && local.x < m_Width && local.y >= 0.0f && local.y < m_Height))
        return false;
    if (m_AlphaBlendMode == 0)
        return true;
    const STextureRect rect = GetTextureRect();
    // Example: with left 0.25, right 0.75, a width of 200 and local x = 50, u is 0.25 + 0.5 * 0.25
    // = 0.375.
    vec2 uv{rect.left + (rect.right - rect.left) * (local.x / m_Width),
            rect.top + (rect.bottom - rect.top) * (local.y / m_Height)};
    if (IsTextureTiled()) {
        // Keeps the fractional part, so repeats land on the same pixel: 2.25 becomes 0.25, and
        // -0.25 becomes 0.75 because floor rounds down.
        uv.x -= std::floor(uv.x);
        uv.y -= std::floor(uv.y);
    }
    // Without tiling, a coordinate beyond the texture reads its border pixel.
    uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
    // A picture packed into an atlas is read in the atlas's picture, at its place there.
    std::string file = m_Image->GetTextureName();
    // File and coordinates must change together: the mask is looked up by the atlas's name, so the
    // panel's own coordinates would point at the wrong pixels there.
    if (std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance())
        if (std::shared_ptr<CGfxImage> image = renderer->FindImage(file); image && image->IsAtlas()) {
            file = image->GetName();
            uv = image->MapUV(uv);
        }
    std::shared_ptr<CHitMap> mask = HitMapCache::GetOfPicture(file);
    return !mask || mask->Test(std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f));
}

// Reads the frame back from the drawable, so the field holds what the drawable reports and not
// merely what was asked of it.
void CPanel::TakePreviewFrame()
{
    if (m_Image)
        m_PreviewFrame = uint32_t(m_Image->GetCurrentFrame());
}

void CPanel::LoadTexture()
{
    // A panel that can have no drawable (a hierarchy loaded for reading, or no renderer) resolves nothing.
    if (!m_Image && !GetDrawableRenderer())
        return;
    const std::string resolved = ResolveTextureName(m_TextureName);
    // Dropped before the early returns, so a picture pending from an earlier load is not looked
    // for after the name has changed or gone.
    m_PictureToCheck.clear();
    if (resolved.empty())
        return;
    if (!m_Image)
        m_Image = CreateGfxImage();
    // Held for the calls: a drawable that changes its owner's fields must not pull itself away mid-way.
    std::shared_ptr<IGfxImage2D> image = m_Image;
    if (!image)
        return;
    SetUpImage(*image, resolved);
    image->SetWrap(IsTextureTiled());
    // The check itself runs in Update, so a panel at rest has to be woken for it.
    m_PictureToCheck = resolved;
    WakeInUpdate();

    // Example: 0xA005 is playing (0x8000) and looped (0x2000) at frame 5. Play comes first so that
    // Pause has something to act on, and the frame is set last so that starting the animation
    // cannot move it.
    const uint32_t state = m_SavedAnimationState;
    if (state & kStatePlaying)
        image->Play((state & kStateLooped) != 0);
    if (state & kStatePaused)
        image->Pause();
    // Only the low 8 bits of the frame come back.
    image->SetFrame(int(state & 0xFFu));
    TakePreviewFrame();
}

// The texture name is handled first because it can create or remove the drawable. The other fields
// are only passed on to a drawable that still exists after that.
void CPanel::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    static const FieldName textureName(kPropTextureName);
    if (textureName.Names(*field)) {
        const std::string resolved = ResolveTextureName(m_TextureName);
        if (!resolved.empty()) {
            if (m_Image) {
                // An existing drawable just gets the new name. The full set-up is needed only for
                // one made here, which has none of the panel's values yet.
                m_Image->SetTextureName(resolved);
            } else if ((m_Image = CreateGfxImage())) {
                std::shared_ptr<IGfxImage2D> image = m_Image;
                SetUpImage(*image, resolved);
                TakePreviewFrame();
                image->SetWrap(IsTextureTiled());
            }
            // If no drawable could be created there is nothing to show, so no picture is left
            // pending.
            m_PictureToCheck = m_Image ? resolved : std::string();
            WakeInUpdate();
        } else if (m_Image) {
            m_PictureToCheck.clear();
            // The member is emptied before the removal, so code reached from RemoveGfxObject finds
            // a panel without a drawable, while the local pointer keeps the old one alive for the
            // call.
            std::shared_ptr<IGfxImage2D> old = std::move(m_Image);
            m_Image.reset();
            RemoveGfxObject(old);
        }
    }
    if (!m_Image)
        return;
    const std::string& name = field->GetName();
    if (name == kPropWidth || name == kPropHeight) {
        m_Image->SetSize(m_Width, m_Height);
    } else if (name == kPropAlphaBlendMode) {
        m_Image->SetBlendMode(m_AlphaBlendMode);
    } else if (name == "Preview Frame") {
        m_Image->SetFrame(int(m_PreviewFrame));
        TakePreviewFrame();
    } else if (name == "Looped") {
        m_Image->SetLooped(IsLooped());
    }
}

void CPanel::SetTextureName(const std::string& name)
{
    if (name == m_TextureName)
        return;
    // Stored before the report, because OnPropertyChanged reads the member and not an argument. An
    // equal name returned above, so it causes no reload.
    m_TextureName = name;
    NotifyPropertyChanged(s_textureNameField.field.lock());
}

void CPanel::SetAlphaBlendMode(int32_t mode)
{
    if (mode == m_AlphaBlendMode)
        return;
    m_AlphaBlendMode = mode;
    NotifyPropertyChanged(s_alphaBlendModeField.field.lock());
}

void CPanel::SetLooped(bool looped)
{
    if (looped == IsLooped())
        return;
    // Changes bit 0x80 alone: 0x1C0 becomes 0x140 when looping is turned off, which keeps both
    // autostart bits.
    SetObjectWord(looped ? (GetObjectWord() | kLooped) : (GetObjectWord() & ~kLooped));
    NotifyPropertyChanged(s_loopedField.field.lock());
}

// Does nothing while the animation already plays, so a repeated call neither rewinds it nor raises
// the start events again.
void CPanel::Play()
{
    std::shared_ptr<IGfxImage2D> image = m_Image;
    if (!image || image->IsPlaying())
        return;
    image->SetFrame(0);
    image->Play(IsLooped());
    RaiseStartEvents();
}

// Raises no events itself. FinishFlight raises the end events after calling it, and other callers
// have NotifyAnimationStopped for that.
void CPanel::Stop()
{
    if (m_Image && m_Image->IsPlaying())
        m_Image->Stop();
}

bool CPanel::IsPlaying() const
{
    return m_Image && m_Image->IsPlaying();
}

// Moves the drawable only; "Preview Frame" keeps its value.
void CPanel::SetFrame(uint32_t frame)
{
    if (m_Image)
        m_Image->SetFrame(int(frame));
}

uint32_t CPanel::GetFrameCount() const
{
    if (!m_Image)
        return 0;
    const int count = m_Image->GetFrameCount();
    // A negative count becomes 0, since the plain cast would turn -1 into 4294967295.
    return count > 0 ? uint32_t(count) : 0u;
}

bool CPanel::SetFrameAtTime(float seconds)
{
    if (!m_Image)
        return false;
    // The unsigned cast lets one comparison refuse both ends: -1 wraps to a huge number, and with
    // 10 frames 9 is accepted and 10 is not.
    const uint32_t frame = uint32_t(m_Image->GetFrameAtTime(seconds));
    if (frame >= GetFrameCount())
        return false;
    SetFrame(frame);
    return true;
}

void CPanel::FitSizeToTexture()
{
    std::shared_ptr<IGfxImage2D> image = m_Image;
    if (!image)
        return;
    SetHeight(image->GetTextureHeight());
    SetWidth(image->GetTextureWidth());
}

void CPanel::RaiseStartEvents()
{
    // Held for the events: a connected function or an action may drop the panel.
    std::shared_ptr<CRttiClass> self = GetSelf();
    // The order is the hook, then the trigger for connected functions, then the action list. The
    // names differ here: the trigger is "OnStart" and the list is "OnPlay".
    OnAnimationStarted();
    FireTrigger("OnStart");
    FireEvent("OnPlay");
}

void CPanel::RaiseLoopEvents()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    OnAnimationLooped();
    FireTrigger("OnLoop");
    FireEvent("OnLoop");
}

void CPanel::RaiseEndEvents()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    OnAnimationEnded();
    FireTrigger("OnEnd");
    FireTrigger("OnStop");
    FireEvent("OnEnd");
}

bool CPanel::IsAtRest() const
{
    // A picture waiting for its panel to be shown waits without an update while a "Visible" flag hides
    // the panel (its own or one above it): a change of those flags reaches the panel's graphics
    // visibility, which wakes it (a hidden template, as a board's gems copy, never updates for it).
    return (m_PictureToCheck.empty() || IsHiddenByVisibleFlag()) && CWidget::IsAtRest();
}

// Looks at the panel's own flag, then climbs the parents. Parents that are not of the visible
// class have no such flag and are passed over, but the climb goes on above them.
bool CPanel::IsHiddenByVisibleFlag() const
{
    const std::shared_ptr<CClassTypeInfo>& visible = CVisibleObject::GetStaticClass();
    if (!IsVisible())
        return true;
    for (HierarchyObjectPtr p = GetParentObject(); p; p = p->GetParentObject())
        if (p->IsKindOf(visible) && !IsVisibleFlagSet(*p))
            return true;
    return false;
}

void CPanel::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    if (!m_PictureToCheck.empty())
        WakeInUpdate();
}

void CPanel::Update(float dt)
{
    CWidget::Update(dt);
    CheckPictureOnceShown();
    // The local copy keeps the drawable alive between the two questions, since a loop handler may
    // change the texture. When both are reported in one frame, the loop events come before the end
    // events.
    std::shared_ptr<IGfxImage2D> image = m_Image;
    if (!image)
        return;
    if (image->HasLooped())
        RaiseLoopEvents();
    if (image->HasFinished())
        RaiseEndEvents();
}

// A looped animation does not count, as it has no end to wait for. "remaining" is left untouched
// when the animation or the fade decides, and only the base may fill it.
bool CPanel::IsInFlight(float& remaining) const
{
    if (!IsLooped() && IsPlaying())
        return true;
    if (IsFadeInFlight())
        return true;
    return CHierarchyObject2D::IsInFlight(remaining);
}

void CPanel::FinishFlight()
{
    CHierarchyObject2D::FinishFlight();
    if (IsFading())
        StopFade();
    // Mirrors the animation test in IsInFlight, so a looped animation keeps playing.
    if (IsLooped() || !IsPlaying())
        return;
    // Held because the end events at the bottom may drop the panel.
    std::shared_ptr<CRttiClass> self = GetSelf();
    Stop();
    const uint32_t count = GetFrameCount();
    // With 12 frames this shows frame 11. A count of 0 or 1 gives frame 0, which also avoids the
    // unsigned 0 - 1.
    SetFrame(count > 1 ? count - 1 : 0);
    RaiseEndEvents();
}

void CPanel::Enter()
{
    CWidget::Enter();
    if (!IsAutostart())
        return;
    Play();
    // Clears only the autostart bit: 0x140 becomes 0x40, and the next Enter returns before Play.
    // No property change is reported for it.
    if (IsAutostartOnce())
        SetObjectWord(GetObjectWord() & ~kAutostart);
}

void CPanel::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // An object being loaded gets its texture from PostLoad instead.
    if (!loading)
        LoadTexture();
}

void CPanel::PostLoad()
{
    CWidget::PostLoad();
    LoadTexture();
}

bool CPanel::WriteCustomData(const std::shared_ptr<IStreamWriter>& writer)
{
    CWidget::WriteCustomData(writer);
    if (!writer || !m_Image)
        return true;
    const bool playing = m_Image->IsPlaying();
    const bool paused = m_Image->IsPaused();
    const bool looped = m_Image->IsLooped();
    const int frame = m_Image->GetCurrentFrame();
    // The resting state, stopped at frame 0 with no flag set, writes no chunk; the reader takes a
    // missing chunk as nothing to restore.
    if (!playing && !paused && !looped && frame == 0)
        return true;
    // Frame and flags share one word: frame 3, playing and paused, gives 0x8000 + 0x4000 + 3 =
    // 0xC003.
    uint32_t word = uint32_t(frame);
    if (playing)
        word |= kStatePlaying;
    if (paused)
        word |= kStatePaused;
    if (looped)
        word |= kStateLooped;
    const uint32_t start = BeginChunk(kStateChunkId, *writer);
    writer->Write(word);
    EndChunk(start, 4, *writer);
    return true;
}

// Only stores the word. LoadTexture applies it, so this has to run before the texture load that
// should restore the animation.
bool CPanel::ReadCustomData(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap& map)
{
    CWidget::ReadCustomData(reader, map);
    if (!reader)
        return true;
    const uint32_t size = ReadChunkHeader(kStateChunkId, *reader);
    if (size == 0)
        return true;
    // Taken after the header, so it marks the start of the payload and start + size is its end.
    const uint32_t start = reader->Tell();
    uint32_t word = 0;
    // A size below 4 is refused before any read, so no bytes of the following data are consumed.
    // The saved state then keeps its earlier value, and loading goes on.
    if (size < 4 || reader->Read(&word, 4) != 4) {
        TOVIK_LOG(this, LOG_ERROR, "CPanel::ReadCustomData",
                  "%s: animation state chunk of %u bytes is too short", GetName().c_str(), size);
    } else {
        m_SavedAnimationState = word;
    }
    // A longer chunk (from a later format) is stepped over whole.
    reader->Seek(start + size);
    return true;
}

void CPanel::ApplyClassDefaults()
{
    if (GetClassName() != "CPanel")
        return;
    if (std::shared_ptr<IProperty> noInput = FindProperty(kPropNoInput, ""))
        noInput->SetBool(true);
}

TOVIK_IMPLEMENT_CLASS(CPanel, 0)
{
    // These are the fields that OnPropertyChanged acts on, so the two lists have to be kept in
    // step.
    bind.ReactsTo(
        {kPropTextureName, kPropWidth, kPropHeight, kPropAlphaBlendMode, "Preview Frame", "Looped"});
    bind.Group("Graphics");
    bind.Field(kPropTextureName, &CPanel::m_TextureName, FIELD_FILE_NAME)
        .FileFilter(kFilterImages)
        .Description("Name of the image file to be used as a texture for this object.")
        .Handle(s_textureNameField);
    bind.Field(kPropAlphaBlendMode, &CPanel::m_AlphaBlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.")
        .Handle(s_alphaBlendModeField);
    bind.Field("Preview Frame", &CPanel::m_PreviewFrame)
        .Description(
            "If the texture used in this object is animated (e.g. stop motion <i>.zullimage</i> file), "
            "the frame specified by this number is used for previews.");
    // Flags are bound to a bit of the object word rather than to a member, which is why IsLooped
    // and the autostart getters test that word.
    bind.Flag("Looped", kLooped)
        .Description(
            "If the texture used in this object is animated (e.g. stop motion <i>.zullimage</i> file), "
            "selecting this flag will make it play in an endless loop.")
        .Handle(s_loopedField);
    bind.Flag(kPropAutostart, kAutostart)
        .Description(
            "If the texture used in this object is animated (e.g. stop motion <i>.zullimage</i> file), "
            "selecting this flag will make it play automatically.")
        .Handle(s_autostartField);
    bind.Flag(kPropAutostartOnce, kAutostartOnce)
        .Description("Select to clear autostart flag after first invoke.");
    bind.Group("Events");
    // The slots are the action lists run by FireEvent, and the triggers further down are what
    // FireTrigger raises. "OnEnd" and "OnLoop" exist as both, and the names must match the strings
    // used in the Raise methods.
    bind.EventSlot("OnPlay").Values(MakeActionClassList);
    bind.EventSlot("OnEnd").Values(MakeActionClassList);
    bind.EventSlot("OnLoop").Values(MakeActionClassList);
    bind.Group("");
    bind.Function(MakeFunctionDef("Play", &CPanel::Play));
    bind.Function(MakeFunctionDef("Stop", &CPanel::Stop));
    bind.Event(MakeTriggerDef<void()>("OnStart"));
    bind.Event(MakeTriggerDef<void()>("OnStop"));
    bind.Event(MakeTriggerDef<void()>("OnLoop"));
    bind.Event(MakeTriggerDef<void()>("OnEnd"));
}

} // namespace Tovik
