// The build settings tree: the class records with their field bindings, the child kinds, the platform
// presets of the resource sets and the operations the build system reads a build through.
#include "editor/build_settings.h"

#include "core/device_type_info.h"
#include "core/editor_mode.h"
#include "core/enum_tables.h"
#include "core/porting_manager.h"
#include "core/string_utils.h"
#include "core/zull.h"
#include "filesystem/load_info.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/reference_family.h"

#include <cstdio>

namespace Tovik {

// Holds the settings tree of a build: groups of resource sets, and builds that refer to such a
// group. The body after each TOVIK_IMPLEMENT_CLASS binds members as named fields, by member
// pointer or by byte offset into nested records, and the sound presets reach their values through
// those same names. Platform defaults run from videos through sounds, texts and textures to the
// common base. The platform comes from the parent group, so a set has to be attached to its group
// before its defaults are applied. A build finds its sets through the group reference and creates
// the "default" set when it is first asked for.
TOVIK_REFERENCE_FAMILY(CBuildSettings_ResSetGroup);

namespace {

// Carried by the fields bound here, except "Path" of CBuildSettings_ResourcesLocation.
constexpr uint32_t kEditorField = FIELD_MARK_20;
constexpr uint32_t kNameListField = FIELD_EDITOR_40;

// The position is the sound kind: 0 Sound, 1 VoiceOver, 2 Music. It indexes m_presets and m_sound,
// and the same text is the prefix of the bound fields, so reordering or renaming an entry affects
// the arrays, the field names and the property lookups together.
const char* const kSoundKindNames[CBuildSettings_Sounds::kKindCount] = {"Sound", "VoiceOver", "Music"};

// Set while SetPreset runs from a changed "Preset", so the writes it makes do not turn the kind custom.
bool s_writingPreset = false;

// Turns a field prefix back into its kind by exact comparison: "Music" gives 2, "music" gives -1.
// OnPropertyChanged takes -1 to mean that the field belongs to no sound kind and stops there.
int SoundKindOfPrefix(const std::string& prefix)
{
    for (int i = 0; i < CBuildSettings_Sounds::kKindCount; ++i)
        if (prefix == kSoundKindNames[i])
            return i;
    return -1;
}

// A field of type M at offset under a prefix, finished by the class.
template <class T, class M>
FieldBuilder AddPrefixed(ClassBinder<T>& bind, const std::string& prefix, const std::string& name, int offset)
{
    // The null pointer is passed for its type alone, which tells MakeSimpleField that the value is
    // an M. Nothing ties M to the offset, so each caller must name the type of the very member the
    // offset was taken from; a mismatch would still compile.
    return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), prefix, name, offset, 0));
}

// A field whose value is one of a list of names: an empty value-list provider, then flag 0x40.
FieldBuilder& NameList(FieldBuilder& field)
{
    // The builder comes in by non-const reference, which cannot bind to a temporary. That is why
    // callers keep the result of Field or AddPrefixed in a named local before passing it here.
    return field.Values(nullptr).Flags(kNameListField);
}

// Asks the porting manager when there is an engine that has one, and its answer is final even if
// it is null. The list from GetDeviceTypeList is searched only when the engine or the manager is
// absent.
std::shared_ptr<IDeviceTypeInfo> FindDeviceType(const std::string& name)
{
    if (IZull* engine = GetEngine())
        if (auto porting = engine->GetPortingManager())
            return porting->GetDeviceTypeByName(name.c_str());
    for (const auto& device : GetDeviceTypeList())
        if (device && name == device->GetName())
            return device;
    return nullptr;
}

// Chooses its source the same way as FindDeviceType, so both answer from the same devices. Entries
// may be null as far as the callers are concerned; they test each one before use.
std::vector<std::shared_ptr<IDeviceTypeInfo>> DeviceTypes()
{
    if (IZull* engine = GetEngine())
        if (auto porting = engine->GetPortingManager())
            return porting->GetDeviceTypes();
    return GetDeviceTypeList();
}

// A missing setting and text that does not parse as a number both give the fallback, so a mistyped
// device setting behaves exactly like one that was left out.
int ReadIntSetting(const IDeviceTypeInfo& device, const std::string& key, int fallback)
{
    const char* text = device.GetSetting(key.c_str());
    int value = 0;
    // The null test has to come first: length reads the text up to its terminator, and a missing
    // setting has no text to read.
    if (!text || !ParseInt(text, std::char_traits<char>::length(text), value))
        return fallback;
    return value;
}

// Takes no fallback: a missing setting and text that does not parse both read as false.
bool ReadBoolSetting(const IDeviceTypeInfo& device, const std::string& key)
{
    const char* text = device.GetSetting(key.c_str());
    bool value = false;
    if (!text || !ParseBool(text, std::char_traits<char>::length(text), value))
        return false;
    return value;
}

} // namespace

// ---- the base and the containers ------------------------------------------------------------------------

CBuildSettings::CBuildSettings() = default;
CBuildSettings::~CBuildSettings() = default;

// The base offers no child kinds. Container classes override this and append pairs of a class name
// and a readable name.
void CBuildSettings::GetChildKinds(ChildKindList&) const {}

// The braces after the macro are the body that binds the fields of the class through bind. An
// empty body adds no fields of its own.
TOVIK_IMPLEMENT_CLASS(CBuildSettings, 0) {}

CBuildSettings_Root::CBuildSettings_Root() = default;
CBuildSettings_Root::~CBuildSettings_Root() = default;

TOVIK_IMPLEMENT_CLASS(CBuildSettings_Root, 0) {}

CBuildSettings_ResSetDefinitions::CBuildSettings_ResSetDefinitions() = default;
CBuildSettings_ResSetDefinitions::~CBuildSettings_ResSetDefinitions() = default;

// Appends to the list, so entries already in it stay. The base version adds nothing and is not
// called here; a kind added to the base later would not show up without such a call.
void CBuildSettings_ResSetDefinitions::GetChildKinds(ChildKindList& kinds) const
{
    kinds.emplace_back("CBuildSettings_ResSetGroup", "Resources Sets Group");
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_ResSetDefinitions, 0) {}

CBuildSettings_ResSetGroup::CBuildSettings_ResSetGroup() = default;
CBuildSettings_ResSetGroup::~CBuildSettings_ResSetGroup() = default;

void CBuildSettings_ResSetGroup::GetChildKinds(ChildKindList& kinds) const
{
    kinds.emplace_back("CBuildSettings_ResourcesSet", "Resources Set");
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_ResSetGroup, 0)
{
    // The sets below the group keep no platform of their own and read this value through their
    // parent, so it decides which defaults they get.
    auto field = bind.Field("Target platform", &CBuildSettings_ResSetGroup::m_targetPlatform);
    NameList(field)
        .Description("Platform on which this resources settings should be applied")
        .Flags(kEditorField);
}

CBuildSettings_BuildDefinitions::CBuildSettings_BuildDefinitions()
    : m_multivalueGroups{"Tablet", "Smallscreen"}
{
}
CBuildSettings_BuildDefinitions::~CBuildSettings_BuildDefinitions() = default;

void CBuildSettings_BuildDefinitions::GetChildKinds(ChildKindList& kinds) const
{
    kinds.emplace_back("CBuildSettings_Build", "Build");
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_BuildDefinitions, 0)
{
    bind.Field("Multivalue Groups", &CBuildSettings_BuildDefinitions::m_multivalueGroups)
        .Description("Definition of all possible multivalue groups in this project")
        .Flags(kEditorField);
}

// ---- resource sets ----------------------------------------------------------------------------------------

CBuildSettings_ResourcesSetBase::CBuildSettings_ResourcesSetBase() = default;
CBuildSettings_ResourcesSetBase::~CBuildSettings_ResourcesSetBase() = default;

// A parent that is missing or is not a resource set group gives 0. Defaults applied to a set
// before it is attached are therefore those of platform 0.
int CBuildSettings_ResourcesSetBase::GetTargetPlatform() const
{
    auto group = CastByClassDescriptor<CBuildSettings_ResSetGroup>(GetParentObject());
    return group ? group->GetTargetPlatform() : 0;
}

// Fills out in both cases, replacing what it held. The return value says whether the set's own
// groups are switched on, so a caller has to test it before using the list.
bool CBuildSettings_ResourcesSetBase::GetMultivalueGroups(std::vector<std::string>& out) const
{
    out = m_multivalueGroups;
    return m_useCustomMultivalueGroups;
}

// The derived steps run this one first, because the textures step reads its atlas settings from
// the device at the front of m_supportedDevices. The order in which DeviceTypes lists the devices
// therefore matters.
void CBuildSettings_ResourcesSetBase::ApplyPlatformDefaults()
{
    // Appended as found: applying the defaults twice lists each device twice.
    const int platform = GetTargetPlatform();
    for (const auto& device : DeviceTypes())
        if (device && device->GetPlatformType() == platform)
            m_supportedDevices.emplace_back(device->GetName());
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_ResourcesSetBase, 0)
{
    auto devices = bind.Field("Supported devices", &CBuildSettings_ResourcesSetBase::m_supportedDevices);
    NameList(devices).Description("Devices on which this resources set will be loaded").Flags(kEditorField);
    bind.Group("Maps");
    bind.Field("Use custom multivalue groups", &CBuildSettings_ResourcesSetBase::m_useCustomMultivalueGroups)
        .Description(
            "If checked, resources set uses own maps with properties values set for specified groups")
        .Flags(kEditorField);
    auto groups = bind.Field("Multivalue Groups", &CBuildSettings_ResourcesSetBase::m_multivalueGroups);
    NameList(groups)
        .Description("Multivalue properties groups used, in order of priority")
        .Flags(kEditorField);
    bind.Group("");
}

CBuildSettings_Textures::CBuildSettings_Textures() = default;
CBuildSettings_Textures::~CBuildSettings_Textures() = default;

// A scene type outside the table gives 1.0f. Because the parameter is unsigned, a -1 passed in
// wraps to a huge value and fails the same single comparison, so no separate test for negative
// values is needed.
float CBuildSettings_Textures::GetMaxZoomFactor(unsigned sceneType) const
{
    return sceneType < unsigned(kSceneTypeCount) ? m_sceneZoom[sceneType].maxZoomFactor : 1.0f;
}

// Platform 3 gets fixed atlas records, while every other platform takes them from the settings of
// one device. Either way all the quality records are replaced, so values edited by hand are lost.
void CBuildSettings_Textures::ApplyPlatformDefaults()
{
    CBuildSettings_ResourcesSetBase::ApplyPlatformDefaults();
    const int platform = GetTargetPlatform();
    if (platform == 3) {
        for (int q = 0; q < kQualityCount; ++q) {
            const bool best = q == kQualityCount - 1;
            // The record is filled by position, so the members of SAtlasSettings have to keep
            // their order. Only the last quality index takes the first value of each choice (1, 4
            // and 1); the lower ones get 2, 5 and 4. The 1024 is common to all.
            m_atlas[q] = SAtlasSettings{best ? 1 : 2, best ? 4 : 5, 1024, best ? 1 : 4, false, false};
        }
    } else {
        // One device stands for the whole set. The base step appends, so a device that was listed
        // before this call stays in front and is the one used. If the list is still empty, the
        // device named "windows" is looked up instead.
        const std::string deviceName = m_supportedDevices.empty() ? "windows" : m_supportedDevices.front();
        for (int q = 0; q < kQualityCount; ++q) {
            auto device = FindDeviceType(deviceName);
            // Starts from the member defaults of the record. If no device is found, the record is
            // stored like that, so earlier values for this quality do not survive.
            SAtlasSettings record;
            if (device) {
                // Categories in the device settings count from 1 while q counts from 0: q = 0
                // reads "Atlas.Category.1.Configuration.Type" and the other keys with that start.
                const std::string key = "Atlas.Category." + std::to_string(q + 1) + ".Configuration.";
                const char* type = device->GetSetting((key + "Type").c_str());
                const char* format = device->GetSetting((key + "Format").c_str());
                // The device settings give the container and the format as names, while the record
                // holds numbers. A setting that is missing gives 0 without a name lookup.
                record.containerFormat = type ? int(GetTextureContainerByName(type)) : 0;
                record.textureFormat = format ? int(GetAtlasFormatByName(format)) : 0;
                record.maxSize = ReadIntSetting(*device, key + "MaxSize", 1024);
                record.frameSize = ReadIntSetting(*device, key + "FrameSize", 1);
                record.dithering = ReadBoolSetting(*device, key + "Dithering");
                record.squareOnly = ReadBoolSetting(*device, key + "SquareOnly");
            }
            m_atlas[q] = record;
        }
    }
    // Only scene type 1 on platform 2 is written. Nothing is reset for other platforms or scene
    // types, so those entries keep the values they had.
    if (platform == 2)
        m_sceneZoom[1].maxZoomFactor = 2.0f;
    // The atlas and zoom members above are written directly and not through their properties, so
    // the change notices are sent here afterwards. The loop covers every field the object's class
    // lists, whether or not its value really changed.
    const auto& cls = GetClass();
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i)
        NotifyPropertyChanged(cls->GetField(i));
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_Textures, 0)
{
    using T = CBuildSettings_Textures;
    bind.Group("Textures");
    bind.Field("Default DPI", &T::m_defaultDpi).Flags(kEditorField);
    bind.Group("");
    bind.Group("Atlas Format");
    // A member pointer reaches m_atlas as a whole but not a field inside one of its elements. The
    // offset is therefore added up by hand: start of the array, plus q times the record size, plus
    // the place of the field inside the record.
    const int atlas = BindDetail::MemberOffset<T>(&T::m_atlas);
    for (int q = 0; q < kQualityCount; ++q) {
        // The quality name is the prefix that keeps the six fields of one quality apart from the
        // equally named fields of the next.
        const std::string prefix = GetTextureQualityName(unsigned(q));
        const int at = atlas + q * int(sizeof(SAtlasSettings));
        // The auto parameter lets one lambda accept pointers to members of different types, here
        // int and bool.
        auto offset = [at](auto member) { return at + BindDetail::RecordOffset(member); };
        auto container =
            AddPrefixed<T, int>(bind, prefix, "Container Format", offset(&SAtlasSettings::containerFormat));
        NameList(container).Description("Atlas texture container").Flags(kEditorField);
        auto format =
            AddPrefixed<T, int>(bind, prefix, "Texture Format", offset(&SAtlasSettings::textureFormat));
        NameList(format).Description("Atlas texture format").Flags(kEditorField);
        AddPrefixed<T, int>(bind, prefix, "Max Size", offset(&SAtlasSettings::maxSize))
            .Description("Maximum size of altas texture")
            .Flags(kEditorField);
        AddPrefixed<T, int>(bind, prefix, "Frame Size", offset(&SAtlasSettings::frameSize))
            .Description("Determines the spacing between textures in the atlas texture")
            .Flags(kEditorField);
        AddPrefixed<T, bool>(bind, prefix, "Dithering", offset(&SAtlasSettings::dithering))
            .Description("Add dithering to atlas texture")
            .Flags(kEditorField);
        AddPrefixed<T, bool>(bind, prefix, "Square Only", offset(&SAtlasSettings::squareOnly))
            .Description("Allow only square size of atlas texture")
            .Flags(kEditorField);
    }
    bind.Field("Use Tovik Texture Format", &T::m_useTovikTextureFormat)
        .Description("Use Tovik Texture Format for atlas textures")
        .Flags(kEditorField);
    bind.Group("");
    bind.Group("Scene Zooming");
    const int zoom = BindDetail::MemberOffset<T>(&T::m_sceneZoom);
    for (int s = 0; s < kSceneTypeCount; ++s) {
        const std::string& prefix = kSceneTypeNameTable[s];
        // Same arithmetic as for the atlas records. Scene type 1, the one whose zoom factor the
        // platform 2 defaults change, begins one SSceneZoomSettings after the start of the array.
        const int at = zoom + s * int(sizeof(SSceneZoomSettings));
        AddPrefixed<T, float>(bind, prefix, "Textures DPI factor",
                              at + BindDetail::RecordOffset(&SSceneZoomSettings::texturesDpiFactor))
            .Description("Factor used to determine target DPI of textures used on scene of type " + prefix)
            .Flags(kEditorField);
        AddPrefixed<T, float>(bind, prefix, "Max Zoom Factor",
                              at + BindDetail::RecordOffset(&SSceneZoomSettings::maxZoomFactor))
            .Description("Specifies how much the scene can be zoomed by the user")
            .Flags(kEditorField);
    }
    bind.Group("");
}

CBuildSettings_Fonts::CBuildSettings_Fonts() = default;
CBuildSettings_Fonts::~CBuildSettings_Fonts() = default;

// The texts step calls the textures step directly and does not pass through here. A default added
// to this method has to be added there as well if full resource sets are to get it.
void CBuildSettings_Fonts::ApplyPlatformDefaults()
{
    CBuildSettings_Textures::ApplyPlatformDefaults();
    m_fontsDefinitionsFile = "fonts.zullfont";
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_Fonts, 0)
{
    using T = CBuildSettings_Fonts;
    bind.Group("Fonts");
    bind.Field("Fonts Definitions File", &T::m_fontsDefinitionsFile)
        .Flags(FIELD_FILE_NAME)
        .FileFilter("Fonts definitions file (*.zullfont)")
        .Description(
            "Font definitions filename (*.zullfont). File should contain font definition for all languages")
        .Flags(kEditorField);
    bind.Field("Dafault GenSize Factor", &T::m_defaultGenSizeFactor)
        .Description(
            "Default scale of fonts for this resources set. This can be overwritten by gensize setting "
            "for specific font")
        .Flags(kEditorField);
    // The prefix keeps this field apart from the atlas field of the same name, which the textures
    // class binds without a prefix.
    AddPrefixed<T, bool>(bind, "Font Atlas Format", "Use Tovik Texture Format",
                         BindDetail::MemberOffset<T>(&T::m_fontUseTovikTextureFormat))
        .Description("Use Tovik Texture Format instead of pvr or dds")
        .Flags(kEditorField);
    bind.Group("");
}

CBuildSettings_Texts::CBuildSettings_Texts() = default;
CBuildSettings_Texts::~CBuildSettings_Texts() = default;

void CBuildSettings_Texts::ApplyPlatformDefaults()
{
    // The texture step, not the fonts step: the font file is set here as well.
    CBuildSettings_Textures::ApplyPlatformDefaults();
    m_fontsDefinitionsFile = "fonts.zullfont";
    // Cleared first, so applying the defaults again does not list the files twice. Files that a
    // user added to the list are dropped as well.
    m_textFiles.clear();
    m_textFiles.emplace_back("text.xml");
    // Platform 2 ends up with text.xml followed by text_ios.xml, any other platform with text.xml
    // alone.
    if (GetTargetPlatform() == 2)
        m_textFiles.emplace_back("text_ios.xml");
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_Texts, 0)
{
    bind.Group("Texts");
    bind.Field("Text Files", &CBuildSettings_Texts::m_textFiles)
        .Flags(FIELD_FILE_NAME)
        .FileFilter("Localization texts file (*.xml)")
        .Description("List of localized texts dictionaries used in this resources set")
        .Flags(kEditorField);
    bind.Group("");
}

// ---- sounds -----------------------------------------------------------------------------------------------

CBuildSettings_Sounds::CBuildSettings_Sounds()
{
    GetPresetTable();
    // All three kinds, music included, begin with the values of table row 0, "PC Sound - High
    // Quality". ApplyPlatformDefaults gives music a preset of its own later.
    for (auto& settings : m_sound)
        settings = GetPreset(0);
}
CBuildSettings_Sounds::~CBuildSettings_Sounds() = default;

// A chosen preset is stored as its row number, so the order of the rows is part of the data: a row
// inserted in the middle would make stored numbers point to other presets. The table is built on
// the first call and lives until the program ends, so the returned reference stays valid.
const std::vector<SSoundPreset>& CBuildSettings_Sounds::GetPresetTable()
{
    // The inner braces fill SSoundSettings by position, so its members must keep their order.
    // ApplyPlatformDefaults refers to rows by their exact names; a row renamed here has to be
    // renamed there too.
    static const std::vector<SSoundPreset> table{
        {"PC Sound - High Quality", {0, 0, 5, false, 0}},
        {"PC Music - High Quality", {1, 1, 5, false, 5}},
        {"iOS Sound - High Quality", {2, 3, 5, false, 0}},
        {"iOS Music - High Quality", {2, 2, 5, false, 5}},
        {"Metro Sound - wav", {0, 0, 5, false, 0}},
        {"Metro Sound - ima", {2, 3, 5, false, 0}},
        {"Metro Music - High Quality", {1, 1, 5, false, 5}},
        {"Android Sound - Medium Quality", {2, 3, 5, true, 0}},
        {"Android Music - Medium Quality", {1, 1, 5, true, 3}},
    };
    return table;
}

// Compares the exact text and returns the first match. A name that is not in the table gives -1,
// the same number the "Preset" field holds for custom settings.
int CBuildSettings_Sounds::FindPreset(const std::string& name)
{
    const auto& table = GetPresetTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return int(i);
    return -1;
}

// An index outside the table, -1 included, gives a fixed record with the same values as row 0, so
// callers need no range check of their own.
SSoundSettings CBuildSettings_Sounds::GetPreset(int index)
{
    const auto& table = GetPresetTable();
    if (index < 0 || index >= int(table.size()))
        return SSoundSettings{0, 0, 5, false, 0};
    return table[size_t(index)].settings;
}

// Writes through the properties and not straight into m_sound, so each value passes the same way
// as an edit. An unknown kind is ignored. An index outside the table is not refused: "Preset"
// stores it as given and the values come from the fallback of GetPreset.
void CBuildSettings_Sounds::SetPreset(int kind, int index)
{
    if (kind < 0 || kind >= kKindCount)
        return;
    const std::string prefix = kSoundKindNames[kind];
    const SSoundSettings settings = GetPreset(index);
    // A property that is not found is skipped without a message. The names used here must
    // therefore match the ones bound for this class below, or a value would silently keep its old
    // setting.
    auto setInt = [&](const char* name, int value) {
        if (auto property = FindProperty(name, prefix))
            property->SetInt(value);
    };
    setInt("Preset", index);
    setInt("Container Type", settings.containerType);
    setInt("Codec", settings.codec);
    setInt("Sample rate", settings.sampleRate);
    if (auto property = FindProperty("Mono", prefix))
        property->SetBool(settings.mono);
    setInt("Bit rate", settings.bitRate);
}

// A name missing from the table does not leave the kind unchanged. FindPreset gives -1, so
// SetPreset writes -1 as the preset and the fallback values {0, 0, 5, false, 0}.
void CBuildSettings_Sounds::ApplyPreset(int kind, const std::string& name)
{
    SetPreset(kind, FindPreset(name));
}

// Links the preset of a kind with its five values in both directions: choosing a preset writes its
// values, and editing one of the values marks the preset as custom with -1.
void CBuildSettings_Sounds::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBuildSettings_Texts::OnPropertyChanged(field);
    if (s_writingPreset || !field)
        return;
    if (field->GetName() == "Preset") {
        const int kind = SoundKindOfPrefix(field->GetPrefix());
        // -1 stands for custom settings, which have no table row to copy. The write of -1 at the
        // end of this method also stops here when it is reported as a change of "Preset".
        if (kind < 0 || m_presets[kind] == -1)
            return;
        s_writingPreset = true;
        SetPreset(kind, m_presets[kind]);
        s_writingPreset = false;
        return;
    }
    // Fields of the other classes in the chain, such as texts or videos, are reported through this
    // method too. Changing one of them must not touch a sound preset.
    if (field->GetOwnerClass() != CBuildSettings_Sounds::GetStaticClass())
        return;
    const int kind = SoundKindOfPrefix(field->GetPrefix());
    if (kind < 0)
        return;
    // Only the kind that was edited is affected: a change of "Codec" under "Music" sets the
    // "Preset" of "Music" to -1 and leaves Sound and VoiceOver as they are.
    if (auto property = FindProperty("Preset", kSoundKindNames[kind]))
        property->SetInt(-1);
}

void CBuildSettings_Sounds::ApplyPlatformDefaults()
{
    // Runs before the presets are chosen, because the textures step inside it reports every field
    // of the class as changed, the sound fields among them.
    CBuildSettings_Texts::ApplyPlatformDefaults();
    // The PC pair serves every platform without a case below, including the 0 that a set without a
    // parent group reports.
    const char* sound = "PC Sound - High Quality";
    const char* music = "PC Music - High Quality";
    switch (GetTargetPlatform()) {
    case 2:
        sound = "iOS Sound - High Quality";
        music = "iOS Music - High Quality";
        break;
    case 3:
        sound = "Android Sound - Medium Quality";
        music = "Android Music - Medium Quality";
        break;
    case 4:
        sound = "Metro Sound - wav";
        music = "Metro Music - High Quality";
        break;
    default:
        break;
    }
    // The numbers are positions in kSoundKindNames: Sound and VoiceOver share the sound preset,
    // and Music gets its own.
    ApplyPreset(0, sound);
    ApplyPreset(1, sound);
    ApplyPreset(2, music);
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_Sounds, 0)
{
    using T = CBuildSettings_Sounds;
    bind.Group("Audio");
    // Two parallel arrays share the index k: m_presets holds the chosen row of each kind and
    // m_sound the values that belong to it.
    const int presets = BindDetail::MemberOffset<T>(&T::m_presets);
    const int sounds = BindDetail::MemberOffset<T>(&T::m_sound);
    for (int k = 0; k < kKindCount; ++k) {
        const std::string prefix = kSoundKindNames[k];
        const int at = sounds + k * int(sizeof(SSoundSettings));
        auto offset = [at](auto member) { return at + BindDetail::RecordOffset(member); };
        // Steps through m_presets by sizeof(int), so its elements have to stay plain ints; for k =
        // 2 the offset is two ints past the start.
        auto preset = AddPrefixed<T, int>(bind, prefix, "Preset", presets + k * int(sizeof(int)));
        NameList(preset).Description("Predefined audio settings").Flags(kEditorField);
        auto container =
            AddPrefixed<T, int>(bind, prefix, "Container Type", offset(&SSoundSettings::containerType));
        NameList(container).Description("Target audio file container format").Flags(kEditorField);
        auto codec = AddPrefixed<T, int>(bind, prefix, "Codec", offset(&SSoundSettings::codec));
        NameList(codec)
            .Description("Audio codec which will be used for encoding a sound")
            .Flags(kEditorField);
        auto rate = AddPrefixed<T, int>(bind, prefix, "Sample rate", offset(&SSoundSettings::sampleRate));
        NameList(rate).Description("Sample rate of target audio file in Hz").Flags(kEditorField);
        AddPrefixed<T, bool>(bind, prefix, "Mono", offset(&SSoundSettings::mono))
            .Description("If checked multichannel sound will be converted to mono")
            .Flags(kEditorField);
        auto bitRate = AddPrefixed<T, int>(bind, prefix, "Bit rate", offset(&SSoundSettings::bitRate));
        NameList(bitRate)
            .Description("Bitrate of audio file in formats which support bitrate")
            .Flags(kEditorField);
    }
    bind.Group("");
}

// ---- videos and the resource set ------------------------------------------------------------------------

CBuildSettings_Videos::CBuildSettings_Videos() = default;
CBuildSettings_Videos::~CBuildSettings_Videos() = default;

void CBuildSettings_Videos::ApplyPlatformDefaults()
{
    CBuildSettings_Sounds::ApplyPlatformDefaults();
    m_video.container = 1;
    m_video.codec = 1;
    m_video.referenceBitrate = 4000;
    m_video.minBitrate = 1000;
    // Platforms 0 and 1 get 0.67f, 2 to 4 get 0.375f and all others 0.5f. A set without a parent
    // group counts as platform 0 and so gets 0.67f.
    const int platform = GetTargetPlatform();
    if (platform == 0 || platform == 1)
        m_video.scaleFromOriginal = 0.67f;
    else if (platform >= 2 && platform <= 4)
        m_video.scaleFromOriginal = 0.375f;
    else
        m_video.scaleFromOriginal = 0.5f;
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_Videos, 0)
{
    using T = CBuildSettings_Videos;
    const int video = BindDetail::MemberOffset<T>(&T::m_video);
    // m_video is a single record, so the offset has just two parts: the place of the record in the
    // object and the place of the field in the record.
    auto offset = [video](auto member) { return video + BindDetail::RecordOffset(member); };
    const std::string prefix = "Target format";
    bind.Group("Videos");
    // Bound without the prefix because it turns conversion off and so does not describe the
    // target. The other five fields share "Target format", which also keeps "Codec" here apart
    // from the sound fields of that name.
    AddPrefixed<T, bool>(bind, "", "Source fromat", offset(&SVideoSettings::sourceFormat))
        .Description("If checked no conversion is performed and repository files will be copied to package")
        .Flags(kEditorField);
    auto container = AddPrefixed<T, int>(bind, prefix, "Container", offset(&SVideoSettings::container));
    NameList(container).Description("Target video file format").Flags(kEditorField);
    auto codec = AddPrefixed<T, int>(bind, prefix, "Codec", offset(&SVideoSettings::codec));
    NameList(codec).Description("Codec which will be used for encoding a movie").Flags(kEditorField);
    AddPrefixed<T, int>(bind, prefix, "Reference bitrate", offset(&SVideoSettings::referenceBitrate))
        .Description("Bitrate which would be used for movie with 1 megapixel area")
        .Flags(kEditorField);
    AddPrefixed<T, int>(bind, prefix, "Min bitrate", offset(&SVideoSettings::minBitrate))
        .Description("Minimal bitrate for movie")
        .Flags(kEditorField);
    AddPrefixed<T, float>(bind, prefix, "Scale from original", offset(&SVideoSettings::scaleFromOriginal))
        .Description("Scale of a target movies in reference to its originals")
        .Flags(kEditorField);
    bind.Group("");
}

CBuildSettings_ResourcesSet::CBuildSettings_ResourcesSet() = default;
CBuildSettings_ResourcesSet::~CBuildSettings_ResourcesSet() = default;

// Adds no fields of its own. GetChildKinds of the group and CreateChild in CBuildSettings_Build
// refer to this class by its name as text, which the compiler does not check when the class is
// renamed.
TOVIK_IMPLEMENT_CLASS(CBuildSettings_ResourcesSet, 0) {}

// ---- builds -----------------------------------------------------------------------------------------------

CBuildSettings_Parameters::CBuildSettings_Parameters() = default;
CBuildSettings_Parameters::~CBuildSettings_Parameters() = default;

TOVIK_IMPLEMENT_CLASS(CBuildSettings_Parameters, 0)
{
    using T = CBuildSettings_Parameters;
    bind.Group("Parameters");
    bind.Field("CE", &T::m_ce)
        .Description("Include CE maps and resources. Command line param: -CE 1")
        .Flags(kEditorField);
    bind.Field("Final quality", &T::m_finalQuality)
        .Description(
            "Use best quality for compressed resources. If disabled preparing packages will be faster. "
            "Command line param: -FINAL_QUALITY 1 (-FINAL_PACKAGE 1)")
        .Flags(kEditorField);
    bind.Field("Languages", &T::m_languages)
        .Description("Languages prepared in this build. Set 'all' to prepare all avaliable languages")
        .Flags(kEditorField);
    bind.Field("Publisher", &T::m_publisher).Description("").Flags(kEditorField);
    bind.Field("Packages save path", &T::m_packagesSavePath)
        .Description("Location where prapared packages should be stored")
        .Flags(kEditorField);
    bind.Field("Enable build cache", &T::m_enableBuildCache).Description("").Flags(kEditorField);
    bind.Group("");
}

CBuildSettings_Build::CBuildSettings_Build() = default;
CBuildSettings_Build::~CBuildSettings_Build() = default;

void CBuildSettings_Build::SetResourcesSetsGroup(const std::shared_ptr<CBuildSettings_ResSetGroup>& group)
{
    m_resourcesSetsGroup = reference_ptr<CBuildSettings_ResSetGroup>(group);
}

// Resolves the reference anew on every call. The lookups below treat null as a build with no group
// and return 0 or null.
std::shared_ptr<CBuildSettings_ResSetGroup> CBuildSettings_Build::GetResourcesSetsGroup() const
{
    return m_resourcesSetsGroup.Lock();
}

unsigned CBuildSettings_Build::GetResourcesSetCount() const
{
    auto group = GetResourcesSetsGroup();
    if (!group)
        return 0;
    auto sets = group->FindObjectsOfClass(CBuildSettings_ResourcesSet::GetStaticClass());
    return sets ? unsigned(sets->Count()) : 0;
}

// The index is a position among the children of the group and is checked against their number. An
// index past the end gives null, as does a build without a group.
std::shared_ptr<CBuildSettings_ResourcesSet> CBuildSettings_Build::GetResourcesSet(unsigned index) const
{
    auto group = GetResourcesSetsGroup();
    if (!group || index >= group->GetChildCount())
        return nullptr;
    return CastByClassDescriptor<CBuildSettings_ResourcesSet>(group->GetChildObject(index));
}

// Any name other than "default" is a plain lookup that gives null when nothing is found. For
// "default" a missing set is created inside the group, so this method can change the tree even
// though it is const.
std::shared_ptr<CBuildSettings_ResourcesSet>
CBuildSettings_Build::GetResourcesSet(const std::string& name) const
{
    auto group = GetResourcesSetsGroup();
    if (!group)
        return nullptr;
    // A child with the right name ends the search whatever its class is. The result of the cast is
    // returned, and no default set is created beside that child.
    if (auto child = group->FindChild(name))
        return CastByClassDescriptor<CBuildSettings_ResourcesSet>(child);
    if (name != "default")
        return nullptr;
    // The set is created as a child first and gets its defaults second. The order cannot be
    // swapped, since the defaults read the platform from the parent group.
    auto set = CastByClassDescriptor<CBuildSettings_ResourcesSet>(
        group->CreateChild("default", "CBuildSettings_ResourcesSet"));
    // Defaults are applied only at creation. Later calls find the existing child above and return
    // it with its edits, and its device list is not appended to again.
    if (set)
        set->ApplyPlatformDefaults();
    return set;
}

// Compares platforms when the group reference changes and only reports a difference: the reference
// stays as it was set. An empty reference is accepted without a message.
void CBuildSettings_Build::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBuildSettings_Parameters::OnPropertyChanged(field);
    if (!field || field->GetName() != "Resources Sets Group")
        return;
    auto group = GetResourcesSetsGroup();
    if (!group || group->GetTargetPlatform() == m_platform)
        return;
    // Either the engine or its listener may be absent. There is then nobody to show the message
    // to, and it is dropped.
    IZull* engine = GetEngine();
    IEditorModeListner* listener = engine ? engine->GetEditorModeListener() : nullptr;
    if (!listener)
        return;
    char text[256];
    // snprintf writes at most 255 characters and the terminator, so long platform names shorten
    // the message and cannot run past the buffer.
    std::snprintf(text, sizeof(text),
                  "Resources Sets Group added to build defines different platform (%s) than build (%s)",
                  GetPlatformName(unsigned(group->GetTargetPlatform())),
                  GetPlatformName(unsigned(m_platform)));
    listener->OnMessage(1, "Wrong Resources Sets Group", text);
}

TOVIK_IMPLEMENT_CLASS(CBuildSettings_Build, 0)
{
    using T = CBuildSettings_Build;
    auto platform = bind.Field("Platform", &T::m_platform);
    NameList(platform).Description("Platform on which build will be launched").Flags(kEditorField);
    auto groups = bind.Field("Multivalue Groups", &T::m_multivalueGroups);
    NameList(groups)
        .Description("Multivalue properties groups used, in order of priority")
        .Flags(kEditorField);
    // OnPropertyChanged compares the field name with this exact text; if only one of the two is
    // changed, the platform check no longer runs.
    bind.Field("Resources Sets Group", &T::m_resourcesSetsGroup)
        .Description(
            "Reference to resources sets group object. That object must have same target platform as "
            "this build")
        .Flags(kEditorField);
}

CBuildSettings_Deployment::CBuildSettings_Deployment() = default;
CBuildSettings_Deployment::~CBuildSettings_Deployment() = default;

TOVIK_IMPLEMENT_CLASS(CBuildSettings_Deployment, 0)
{
    bind.Field("Files to copy", &CBuildSettings_Deployment::m_filesToCopy).Flags(kEditorField);
    bind.Field("Nant file", &CBuildSettings_Deployment::m_nantFile).Flags(kEditorField);
    bind.Field("Nant targets", &CBuildSettings_Deployment::m_nantTargets).Flags(kEditorField);
}

CBuildSettings_ResourcesLocation::CBuildSettings_ResourcesLocation() = default;
CBuildSettings_ResourcesLocation::~CBuildSettings_ResourcesLocation() = default;

TOVIK_IMPLEMENT_CLASS(CBuildSettings_ResourcesLocation, 0)
{
    bind.Field("Path", &CBuildSettings_ResourcesLocation::m_path);
}

// The calls are made for their effect and the returned class is dropped. A new class of this tree
// needs a line here next to its TOVIK_IMPLEMENT_CLASS body. The order goes from base to derived,
// for example CBuildSettings_Parameters before CBuildSettings_Build, and CBuildSettings_Textures
// before the steps built on it.
void RegisterBuildSettingsClasses()
{
    CBuildSettings::GetStaticClass();
    CBuildSettings_Root::GetStaticClass();
    CBuildSettings_ResSetDefinitions::GetStaticClass();
    CBuildSettings_ResSetGroup::GetStaticClass();
    CBuildSettings_BuildDefinitions::GetStaticClass();
    CBuildSettings_Parameters::GetStaticClass();
    CBuildSettings_Build::GetStaticClass();
    CBuildSettings_Deployment::GetStaticClass();
    CBuildSettings_ResourcesLocation::GetStaticClass();
    CBuildSettings_ResourcesSetBase::GetStaticClass();
    CBuildSettings_Textures::GetStaticClass();
    CBuildSettings_Fonts::GetStaticClass();
    CBuildSettings_Texts::GetStaticClass();
    CBuildSettings_Sounds::GetStaticClass();
    CBuildSettings_Videos::GetStaticClass();
    CBuildSettings_ResourcesSet::GetStaticClass();
}

} // namespace Tovik
