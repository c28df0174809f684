// CCursor: the cursor requests by priority, their refresh from the active preset, the hot-spot types,
// and showing the winner through the platform implementation, the cursor object or the system arrow.
#include "input/cursor.h"

#include "input/cursor_impl.h"
#include "input/cursor_object.h"
#include "input/cursor_preset.h"
#include "input/cursor_services.h"
#include "platform/log.h"

#include <cctype>

namespace Tovik {

namespace {

// Keeps cursor requests in a map by priority and shows the one with the highest number. Setters
// store a request, RefreshEntry fills its image and hot spot from a type replacement or the active
// preset, and Apply then tries an operating-system cursor, the cursor object and finally the
// arrow. Apply records its choice in the entry's displayMode, which UpdateVisibility,
// GetCursorSize and Update read afterwards, so entries must be refreshed before Apply, and Apply
// must run before those reads mean anything. Presets and the cursor object are held weakly, so
// their owners must keep them alive.
constexpr char kSystemName[] = "system";

// Accepts "1" and "true" in any letter case, such as "True"; empty text, "yes" or " 1" with a
// space count as false.
bool ReadsTrue(const std::string& text)
{
    std::string lower;
    // The cast matters: passing a negative char to std::tolower is undefined behaviour.
    for (char c : text)
        lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    return lower == "1" || lower == "true";
}

// A type image can be replaced for the known cursor types only; any other number is logged and refused.
bool IsReplaceableCursorType(uint32_t type, const char* where)
{
    if (type < uint32_t(kCursorTypeCount))
        return true;
    TOVIK_LOG(nullptr, LOG_ERROR, where, "there is no cursor type %u", type);
    return false;
}

} // namespace

// Must run on the thread that will call Update, because m_owner takes the constructing thread's
// id.
CCursor::CCursor()
{
    m_shown = true;
    RecreateImplementation();
    m_useCustomPreset = true;
    m_streaming = ReadsTrue(CursorServices::GameVariable("streaming"));
}

CCursor::~CCursor() = default;

// Only swaps the implementation. The new one starts in the system-cursor state, and the current
// entry reaches it with the next Apply.
void CCursor::RecreateImplementation()
{
    // The old implementation goes first: the desktop one puts the arrow back as it goes.
    m_impl.reset();
    if (CursorServices::IsMobilePlatform() || CursorServices::InputMode() != 0)
        m_impl = std::make_shared<iPhoneSimulatorCursorImpl>();
    else
        m_impl = std::make_shared<WindowsCursorImpl>();
}

// Returns null when the chosen preset was never set or has died; the other preset is not used as a
// substitute.
std::shared_ptr<CCursorPreset> CCursor::GetActivePreset() const
{
    return m_useCustomPreset ? m_customPreset.lock() : m_standardPreset.lock();
}

// The map is sorted by priority, so the last element wins: with -1, 0 and 5 present, 5 is current,
// and after its removal 0 is. An empty map gets a nameless entry at -1, which Apply shows as the
// arrow, so callers can rely on getting a reference. That entry stays in the map and outranks any
// request below -1.
CursorImageDesc& CCursor::GetCurrentEntryRef()
{
    if (m_entries.empty()) {
        CursorImageDesc& entry = m_entries[-1];
        entry.priority = -1;
        RefreshEntry(entry);
        return entry;
    }
    return m_entries.rbegin()->second;
}

void CCursor::SetEntryVisible(int32_t priority, bool visible)
{
    if (!m_impl)
        return;
    // A priority without a request gets a nameless entry here. If it is the highest, the arrow
    // replaces whatever a lower priority was showing.
    CursorImageDesc& entry = m_entries[priority];
    entry.visible = visible;
    entry.priority = priority;
    // Comparing addresses works because std::map elements do not move when others are inserted.
    if (&entry == &GetCurrentEntryRef())
        Apply();
}

void CCursor::SetShown(bool shown)
{
    m_shown = shown;
    UpdateVisibility();
}

// A priority without an entry reports visible, the answer for a request nobody has hidden.
bool CCursor::IsEntryVisible(int32_t priority)
{
    auto found = m_entries.find(priority);
    return found == m_entries.end() || found->second.visible;
}

// Applies even if nothing was erased. When the last entry goes, Apply recreates the nameless one
// and the arrow appears.
void CCursor::RemoveEntry(int32_t priority)
{
    m_entries.erase(priority);
    Apply();
}

CursorImageDesc CCursor::GetEntry(int32_t priority)
{
    auto found = m_entries.find(priority);
    return found == m_entries.end() ? CursorImageDesc{} : found->second;
}

bool CCursor::SetEntry(const CursorImageDesc& desc)
{
    if (!m_impl)
        return false;
    // An empty name withdraws the request instead of storing a blank one, which would cover lower
    // priorities with the arrow.
    if (desc.name.empty()) {
        RemoveEntry(desc.priority);
        return true;
    }
    CursorImageDesc& entry = m_entries[desc.priority];
    entry = desc;
    RefreshEntry(entry);
    // A request below the current priority is only stored, and true then means accepted, not
    // shown. For the current one the result is Apply's, so false means the arrow had to stand in.
    if (entry.priority == GetCurrentEntryRef().priority)
        return Apply();
    return true;
}

bool CCursor::SetImage(int32_t priority, const std::string& name, const vec2& scale, const vec2& hotSpot,
                       float rotation)
{
    CursorImageDesc desc;
    desc.priority = priority;
    desc.name = name;
    desc.scale = scale;
    desc.hotSpot = hotSpot;
    desc.rotation = rotation;
    desc.hotSpotType = 0;
    return SetEntry(desc);
}

bool CCursor::SetScaledImage(int32_t priority, const std::string& name, const vec2& scale)
{
    CursorImageDesc desc;
    desc.priority = priority;
    desc.name = name;
    desc.scale = scale;
    desc.hotSpot = vec2{0.0f, 0.0f};
    // Type 1 makes ComputeHotSpot return (0, 0), unless a type replacement or the preset changes
    // the type during the refresh.
    desc.hotSpotType = 1;
    return SetEntry(desc);
}

bool CCursor::SetImageByName(int32_t priority, const std::string& name)
{
    return SetScaledImage(priority, name, vec2{1.0f, 1.0f});
}

bool CCursor::SetCursorType(int32_t priority, uint32_t type)
{
    return SetImageByName(priority, GetCursorTypeName(type));
}

void CCursor::SetStandardPreset(const std::shared_ptr<CCursorPreset>& preset)
{
    // A preset is accepted only while the slot is empty or its former preset has died; a second
    // one is ignored as long as the first lives.
    if (!m_impl || !m_standardPreset.expired())
        return;
    m_standardPreset = preset;
    // The preset that is not in use is just remembered; UseCustomPreset refreshes the entries when
    // it switches.
    if (!m_useCustomPreset) {
        RefreshEntries();
        Apply();
    }
}

void CCursor::SetCustomPreset(const std::shared_ptr<CCursorPreset>& preset)
{
    if (!m_impl || !m_customPreset.expired())
        return;
    m_customPreset = preset;
    if (m_useCustomPreset) {
        RefreshEntries();
        Apply();
    }
}

void CCursor::SetCursorObject(const std::shared_ptr<CCursorObject>& object)
{
    if (!m_impl)
        return;
    // Held weakly: passing null detaches the object, and Apply then no longer has that way to draw
    // scaled or rotated images.
    m_cursorObject = object;
    RefreshEntries();
    Apply();
}

std::string CCursor::ResolveImageName(const std::string& name)
{
    if (name.empty())
        return std::string();
    // An index of kCursorTypeCount or more means the name is not a cursor type but an image name.
    const int type = GetCursorTypeIndex(name);
    // Checked before the preset, so a replaced type resolves even with no preset. Without a
    // preset, every other name yields an empty string.
    if (type < kCursorTypeCount && m_typeImages.count(uint32_t(type)))
        return GetTypeImageFile(uint32_t(type));
    std::shared_ptr<CCursorPreset> preset = GetActivePreset();
    if (!preset)
        return std::string();
    return type < kCursorTypeCount ? preset->GetRecord(type).imageFile : name;
}

// ---- replaced type images ------------------------------------------------------------------------------

bool CCursor::SetTypeImage(uint32_t type, const std::string& name, const vec2&, const vec2& hotSpot, float)
{
    if (!IsReplaceableCursorType(type, "CCursor::SetTypeImage"))
        return false;
    if (name.empty()) {
        ReplaceTypeImage(type, nullptr);
        return true;
    }
    STypeImage image;
    image.imageFile = name;
    image.hotSpot = hotSpot;
    ReplaceTypeImage(type, &image);
    return true;
}

bool CCursor::SetTypeImageByName(uint32_t type, const std::string& name)
{
    return SetTypeImage(type, name, vec2{1.0f, 1.0f}, vec2{0.0f, 0.0f}, 0.0f);
}

bool CCursor::SetTypeImageFromType(uint32_t type, uint32_t sourceType)
{
    if (!IsReplaceableCursorType(type, "CCursor::SetTypeImageFromType"))
        return false;
    STypeImage image;
    image.fromType = true;
    image.sourceType = sourceType;
    ReplaceTypeImage(type, &image);
    return true;
}

void CCursor::RestoreTypeImage(uint32_t type)
{
    if (type < uint32_t(kCursorTypeCount))
        ReplaceTypeImage(type, nullptr);
}

// Runs a temporary entry through the same fill order as RefreshEntry, so the answer matches what a
// request would get. It is empty when nothing fills it.
std::string CCursor::GetTypeImageFile(uint32_t type)
{
    CursorImageDesc probe;
    probe.name = GetCursorTypeName(type);
    if (!FillFromTypeImage(probe))
        if (std::shared_ptr<CCursorPreset> preset = GetActivePreset())
            preset->Fill(probe);
    return probe.imageFile;
}

// A null image removes the replacement; removing one that does not exist changes nothing and
// returns early.
void CCursor::ReplaceTypeImage(uint32_t type, const STypeImage* image)
{
    if (image)
        m_typeImages[type] = *image;
    else if (!m_typeImages.erase(type))
        return;
    // The replacement is already stored at this point, so it takes part in later refreshes even if
    // nothing can be shown now.
    if (!m_impl)
        return;
    const std::string& typeName = GetCursorTypeName(type);
    bool current = false;
    for (auto& [priority, entry] : m_entries)
        if (entry.name == typeName) {
            // Without a preset nothing else fills the entry: the replaced file must not stay behind.
            if (!image)
                entry.imageFile.clear();
            RefreshEntry(entry);
            // The match is only noted, so that Apply runs once, after the matching entries have
            // been refreshed.
            current = current || &entry == &GetCurrentEntryRef();
        }
    if (current)
        Apply();
}

// Returning true means the entry is settled and RefreshEntry must not ask the preset, even when
// the result is an empty image.
bool CCursor::FillFromTypeImage(CursorImageDesc& entry) const
{
    const int type = GetCursorTypeIndex(entry.name);
    if (type >= kCursorTypeCount)
        return false;
    auto found = m_typeImages.find(uint32_t(type));
    if (found == m_typeImages.end())
        return false;
    const STypeImage& image = found->second;
    if (!image.fromType) {
        entry.imageFile = image.imageFile;
        entry.hotSpot = image.hotSpot;
        entry.hotSpotType = 0;
        return true;
    }
    // The source's own image from the preset; a source that is no type, or no preset, shows nothing.
    std::shared_ptr<CCursorPreset> preset = GetActivePreset();
    // The source is read from the preset, not from its own replacement. Types 3 and 5 can
    // therefore be replaced by each other: each shows the other's preset image, with no endless
    // lookup.
    CursorImageDesc source;
    source.name = GetCursorTypeName(image.sourceType);
    if (!preset || !preset->Fill(source)) {
        entry.imageFile.clear();
        entry.hotSpot = vec2{0.0f, 0.0f};
        entry.hotSpotType = 0;
        return true;
    }
    entry.imageFile = source.imageFile;
    entry.hotSpot = source.hotSpot;
    entry.hotSpotType = source.hotSpotType;
    entry.hintContextOffset = source.hintContextOffset;
    return true;
}

bool CCursor::IsCustomPresetUsed()
{
    const int pending = m_pendingCustomPreset.load();
    return pending < 0 ? m_useCustomPreset : pending == 1;
}

void CCursor::UseCustomPreset(bool use)
{
    // Other threads only leave a number behind, because the entries and the implementation have no
    // lock. A later choice overwrites an earlier one still waiting.
    if (std::this_thread::get_id() != m_owner) {
        m_pendingCustomPreset.store(use ? 1 : 0);
        return;
    }
    // A choice made on the owner thread cancels one still waiting, which would otherwise undo it
    // at the next Update.
    m_pendingCustomPreset.store(-1);
    m_useCustomPreset = use;
    RefreshEntries();
    Apply();
}

void CCursor::RefreshSystemCursor()
{
    if (m_impl && GetCurrentEntryRef().displayMode != CURSOR_DISPLAY_OBJECT)
        m_impl->Reapply();
}

// True for an image cursor set through the operating system as well as for the arrow.
bool CCursor::IsSystemDrawn()
{
    return GetCurrentEntryRef().displayMode != CURSOR_DISPLAY_OBJECT;
}

void CCursor::UpdateImplementation()
{
    if (m_impl)
        m_impl->UpdateHook();
}

bool CCursor::QueryImplementation()
{
    return m_impl && m_impl->Query();
}

void CCursor::RefreshEntry(CursorImageDesc& entry)
{
    // A replaced type image wins over the preset's image of the type.
    if (!FillFromTypeImage(entry))
        if (std::shared_ptr<CCursorPreset> preset = GetActivePreset())
            preset->Fill(entry);
    // Computed last, since it needs the image file and hot-spot type just filled in. Types 2 to 17
    // derive from the texture size, not the old hot spot, so repeated refreshes do not add up.
    entry.hotSpot = ComputeHotSpot(entry);
}

void CCursor::RefreshEntries()
{
    for (auto& [priority, entry] : m_entries)
        RefreshEntry(entry);
}

// Hot spots are offsets from the image centre, x to the right and y down. Type 1 is the centre,
// types 2 to 9 lie on the edges and corners, and 10 to 17 lie halfway there in the same order. For
// a 32 by 48 image, type 6 gives (16, -24), the upper-right corner, and type 14 gives (8, -12).
// Other types keep the hot spot supplied.
vec2 CCursor::ComputeHotSpot(const CursorImageDesc& entry) const
{
    if (entry.hotSpotType == 1)
        return vec2{0.0f, 0.0f};
    if (entry.hotSpotType < 2 || entry.hotSpotType > 17)
        return entry.hotSpot;
    int width = 0, height = 0;
    // Without a texture size there is nothing to derive, so the entry keeps the hot spot it has.
    if (!CursorServices::TextureSize(entry.imageFile, width, height))
        return entry.hotSpot;
    const float hw = float(width) / 2.0f, hh = float(height) / 2.0f;
    switch (entry.hotSpotType) {
    case 2:
        return {0.0f, -hh};
    case 3:
        return {0.0f, hh};
    case 4:
        return {hw, 0.0f};
    case 5:
        return {-hw, 0.0f};
    case 6:
        return {hw, -hh};
    case 7:
        return {-hw, -hh};
    case 8:
        return {hw, hh};
    case 9:
        return {-hw, hh};
    case 10:
        return {0.0f, -hh / 2.0f};
    case 11:
        return {0.0f, hh / 2.0f};
    case 12:
        return {hw / 2.0f, 0.0f};
    case 13:
        return {-hw / 2.0f, 0.0f};
    case 14:
        return {hw / 2.0f, -hh / 2.0f};
    case 15:
        return {-hw / 2.0f, -hh / 2.0f};
    case 16:
        return {hw / 2.0f, hh / 2.0f};
    default:
        return {-hw / 2.0f, hh / 2.0f};
    }
}

void CCursor::ShowSystemCursor(CursorImageDesc& entry)
{
    m_impl->SetSystemCursor(true);
    m_impl->ResetToArrow();
    // Has to be set before UpdateVisibility, which would otherwise still treat the cursor object
    // as the one drawing.
    entry.displayMode = CURSOR_DISPLAY_SYSTEM;
    UpdateVisibility();
}

// True when the requested look is shown, including a requested arrow; false when the arrow is only
// the fallback or there is no implementation.
bool CCursor::Apply()
{
    if (!m_impl)
        return false;
    // A cursor object that died is dropped (the entries do not depend on it, so nothing to refresh).
    if (m_cursorObject.expired())
        m_cursorObject.reset();
    CursorImageDesc& entry = GetCurrentEntryRef();
    if (entry.name.empty() || entry.name == kSystemName) {
        ShowSystemCursor(entry);
        return true;
    }
    // SetCursorImage takes neither scale nor rotation into account, so anything but exactly (1, 1)
    // and 0 goes to the cursor object. An unscaled image it refuses, for example one too large,
    // goes there too.
    if (entry.scale.x == 1.0f && entry.scale.y == 1.0f && entry.rotation == 0.0f &&
        m_impl->SetCursorImage(entry)) {
        entry.displayMode = CURSOR_DISPLAY_OS;
        UpdateVisibility();
        return true;
    }
    if (std::shared_ptr<CCursorObject> object = m_cursorObject.lock()) {
        // A name that is not a type may have no image file filled in, and then serves as the file
        // name itself.
        const std::string& image = entry.imageFile.empty() ? entry.name : entry.imageFile;
        if (object->SetImage(image, entry.hotSpot, entry.scale, entry.rotation, entry.colour)) {
            entry.displayMode = CURSOR_DISPLAY_OBJECT;
            UpdateVisibility();
            return true;
        }
    }
    ShowSystemCursor(entry);
    return false;
}

vec2 CCursor::GetCursorSize()
{
    if (!m_impl)
        return vec2{0.0f, 0.0f};
    if (GetCurrentEntryRef().displayMode == CURSOR_DISPLAY_OBJECT) {
        std::shared_ptr<CCursorObject> object = m_cursorObject.lock();
        return object ? object->GetImageSize() : vec2{0.0f, 0.0f};
    }
    // The arrow has no built frames to measure, so the implementation's maximum size stands in for
    // it.
    if (m_impl->IsSystemCursor())
        return vec2{float(m_impl->GetMaxCursorWidth()), float(m_impl->GetMaxCursorHeight())};
    return vec2{float(m_impl->GetCurrent().width), float(m_impl->GetCurrent().height)};
}

// Keeps the two ways of drawing exclusive: the operating-system cursor is hidden while the object
// draws, and the object is hidden otherwise. Both also need the entry's own flag and the global
// m_shown.
void CCursor::UpdateVisibility()
{
    if (!m_impl)
        return;
    const CursorImageDesc& entry = GetCurrentEntryRef();
    bool drawObject = true;
    // While streaming, the object is not drawn for types 0 and 1. The operating-system cursor
    // stays hidden in that mode too, so no cursor is drawn here.
    if (m_streaming && (entry.name == GetCursorTypeName(0) || entry.name == GetCursorTypeName(1)))
        drawObject = false;
    std::shared_ptr<CCursorObject> object = m_cursorObject.lock();
    if (entry.displayMode == CURSOR_DISPLAY_OBJECT) {
        m_impl->HideCursor();
        if (object)
            object->SetVisible(entry.visible && m_shown && drawObject);
        return;
    }
    if (entry.visible && m_shown)
        m_impl->ShowCursor();
    else
        m_impl->HideCursor();
    if (object)
        object->SetVisible(false);
}

void CCursor::OnPointerEntered()
{
    // Applying again brings back the object that OnPointerLeft hid.
    if (m_impl)
        Apply();
}

void CCursor::OnPointerLeft()
{
    if (!m_impl)
        return;
    if (std::shared_ptr<CCursorObject> object = m_cursorObject.lock())
        object->SetVisible(false);
}

// Belongs on the owner thread: elsewhere UseCustomPreset would merely store the choice again. The
// pending choice comes first, so the animation step acts on the cursor it selects.
void CCursor::Update(float dt)
{
    if (const int pending = m_pendingCustomPreset.exchange(-1); pending >= 0)
        UseCustomPreset(pending == 1);
    if (m_impl && GetCurrentEntryRef().displayMode == CURSOR_DISPLAY_OS)
        m_impl->Advance(dt);
}

} // namespace Tovik
