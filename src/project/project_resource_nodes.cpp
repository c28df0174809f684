// The resource hierarchy's node classes: their consistency rules between fields, the accessors the
// resource tools read, and their class records.
#include "project/project_resource_nodes.h"

#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/property.h"

#include <algorithm>

namespace Tovik {

namespace {

// A null field matches no name, so callers can pass on the field of a change notification without
// checking it first.
bool IsField(const std::shared_ptr<CClassField>& field, const char* name)
{
    return field && field->GetName() == name;
}

// Changes a field through the object's own property, so the editor and the change hooks see it.
template <class Set> void SetThroughProperty(CRttiClass& object, const char* name, Set set)
{
    // A name with no property behind it is skipped silently, so the string has to match the one
    // given to bind.Field exactly or the rule that relies on it stops working.
    if (std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        set(*property);
}

float ClampScale(float value)
{
    // Both ends are inclusive: 0.01 becomes 0.05, 5 becomes 3, and 1 stays as it is.
    return std::clamp(value, CProject_VideoResource::kMinScale, CProject_VideoResource::kMaxScale);
}

} // namespace

// ---- groups and plain items -----------------------------------------------------------------------------

#define TOVIK_RESOURCE_NODE_BODY(Name, flags)                                                                \
    Name::Name() = default;                                                                                  \
    Name::~Name() = default;                                                                                 \
    TOVIK_IMPLEMENT_CLASS(Name, flags) {}

// Each of these classes gets defaulted construction and destruction and a class record with an
// empty body, so none of them binds a field of its own. A class that needs fields must leave this
// list and write its record out, as the sound, movie and texture classes below do.
TOVIK_RESOURCE_NODE_BODY(CProject_ResourcesRoot, 26)
TOVIK_RESOURCE_NODE_BODY(CProject_Resources, 10)
TOVIK_RESOURCE_NODE_BODY(CProject_TextureResources, 10)
TOVIK_RESOURCE_NODE_BODY(CProject_TextureResourcesUsed, 10)
TOVIK_RESOURCE_NODE_BODY(CProject_TextureResourcesUnused, 10)
TOVIK_RESOURCE_NODE_BODY(CProject_Resource, 10)
TOVIK_RESOURCE_NODE_BODY(CProject_FontResource, 10)

#undef TOVIK_RESOURCE_NODE_BODY

// ---- sounds -----------------------------------------------------------------------------------------------

CProject_SoundResource::CProject_SoundResource() = default;
CProject_SoundResource::~CProject_SoundResource() = default;

TOVIK_IMPLEMENT_CLASS(CProject_SoundResource, CLASS_FLAG_FIELDS | CLASS_MARK_8)
{
    // SetSoundCategory writes this member directly, without going through the property bound here.
    bind.Field("Sound category", &CProject_SoundResource::m_soundCategory, FIELD_EDITOR_40);
}

// ---- movies -----------------------------------------------------------------------------------------------

CProject_VideoResource::CProject_VideoResource() = default;
CProject_VideoResource::~CProject_VideoResource() = default;

float CProject_VideoResource::GetSizeScale() const
{
    return ClampScale(m_sizeScale);
}

float CProject_VideoResource::GetBitrateScale() const
{
    return ClampScale(m_bitrateScale);
}

// Keeps the flag and the two scales in agreement, whichever of them was changed last. With the
// flag on, setting the size scale to 0.5 turns the flag off; turning the flag on again puts both
// scales back to 1.
void CProject_VideoResource::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CProject_Resource::OnPropertyChanged(field);
    if (IsField(field, "Force source format")) {
        // Setting the scales to 1 comes back here through their own rules, which then change nothing.
        if (m_forceSourceFormat) {
            // While this runs the bitrate scale may still be, say, 2. The nested call tests only
            // the field it was told about, so that leftover value does not clear the flag again.
            SetThroughProperty(*this, "Size scale", [](IProperty& p) { p.SetFloat(1.0f); });
            SetThroughProperty(*this, "Bitrate scale", [](IProperty& p) { p.SetFloat(1.0f); });
        }
    } else if ((IsField(field, "Size scale") && m_sizeScale != 1.0f) ||
               (IsField(field, "Bitrate scale") && m_bitrateScale != 1.0f)) {
        // The test above reads the stored scale, not the clamped one. Clearing the flag re-enters
        // this method by the first branch, which does nothing while the flag is false, so the
        // chosen scale survives.
        SetThroughProperty(*this, "Force source format", [](IProperty& p) { p.SetBool(false); });
    }
}

TOVIK_IMPLEMENT_CLASS(CProject_VideoResource, CLASS_FLAG_FIELDS | CLASS_MARK_8)
{
    // These three names are repeated as strings in OnPropertyChanged; renaming one means changing
    // it in both places.
    bind.Field("Force source format", &CProject_VideoResource::m_forceSourceFormat);
    bind.Field("Size scale", &CProject_VideoResource::m_sizeScale, FIELD_EDITOR_40);
    bind.Field("Bitrate scale", &CProject_VideoResource::m_bitrateScale, FIELD_EDITOR_40);
}

// ---- textures ---------------------------------------------------------------------------------------------

const char* const CProject_TextureResource::kDownscaleNames[7] = {"1", "2", "4", "8", "1/2", "1/4", "1/8"};

CProject_TextureResource::CProject_TextureResource() = default;
CProject_TextureResource::~CProject_TextureResource() = default;

float CProject_TextureResource::GetDownscaleFactor() const
{
    // Parallel to kDownscaleNames: index 2 is "4" and gives 4, index 5 is "1/4" and gives 0.25. A
    // new entry has to go into both arrays, and the bound below has to follow.
    static const float kFactors[] = {1.0f, 2.0f, 4.0f, 8.0f, 0.5f, 0.25f, 0.125f};
    if (m_atlasDownscaleFactor < 0 || m_atlasDownscaleFactor > 6)
        return 1.0f;
    return kFactors[m_atlasDownscaleFactor];
}

// Works one way only: going from index 2 back to 0 leaves sharpening off until it is switched on
// again. Indexes 1 to 3 are the factors 2, 4 and 8.
void CProject_TextureResource::ApplySharpenRule()
{
    // Shrunk by 2, 4 or 8: no sharpening. A kept or enlarged texture keeps its choice.
    if (m_atlasDownscaleFactor >= 1 && m_atlasDownscaleFactor <= 3)
        SetThroughProperty(*this, "Sharpen if scaled", [](IProperty& p) { p.SetBool(false); });
}

void CProject_TextureResource::PostLoad()
{
    CProject_Resource::PostLoad();
    // Applied here as well as on changes, so that a stored pair such as index 3 with sharpening on
    // is brought into line.
    ApplySharpenRule();
}

TOVIK_IMPLEMENT_CLASS(CProject_TextureResource, CLASS_FLAG_FIELDS | CLASS_MARK_8)
{
    bind.Field("Exclude from atlas", &CProject_TextureResource::m_excludeFromAtlas)
        .Description("When this flag is set, the texture will not be stored in atlases, but added to packs "
                     "as-is.");
    bind.Field("Force common group", &CProject_TextureResource::m_forceCommonGroup)
        .Description("When this flag is set, the texture will be stored in common group (i.e. HUD), instead "
                     "of automatic assignment to per-location atlas.");
    bind.Field("Atlas downscale factor", &CProject_TextureResource::m_atlasDownscaleFactor, FIELD_EDITOR_40)
        .OnChange(&CProject_TextureResource::ApplySharpenRule);
    // The rule hangs on this field too, otherwise sharpening could be switched on while the factor
    // index is already 1, 2 or 3.
    bind.Field("Sharpen if scaled", &CProject_TextureResource::m_sharpenIfScaled)
        .Description("For now sharpen is always disabled when downsaling texture")
        .OnChange(&CProject_TextureResource::ApplySharpenRule);
    // GetAtlasCategoryIndex returns this value plus one, so a stored 0 is read as 1.
    bind.Field("Atlas category", &CProject_TextureResource::m_atlasCategory, FIELD_EDITOR_40);
}

} // namespace Tovik
