// The resource information records: usage bookkeeping, the settings read from and written to their nodes
// in the resources hierarchy, redirects and dependencies, the checks and pack steps of the build tools,
// and the choice of a record kind by the name's extension.
#include "editor/resource_info.h"

#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "input/cursor_preset.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "project/project_resource_nodes.h"
#include "reflection/property.h"
#include "renderer/image_data.h"
#include "scenario/base_scene_2d.h"
#include "widgets/lipsync.h"

#include <algorithm>
#include <cstdio>

namespace Tovik {

namespace {

// Marks a property whose text is a localisation key. ClassifyResourceName uses it to make a name
// kind 3, and CSoundResourceInfo uses it to put a sound into category 1, so both readings change
// together if the flag does.
constexpr uint32_t kTextKeyFlag = 0x8;
constexpr uint32_t kMarkedPropertyFlag = 0x20000;
// Counted in bytes, not characters. GetRedirectName applies it first to the name itself and again
// to the converted key.
constexpr size_t kMaxTextKeyFileName = 150;
// The characters a file name cannot carry; a key holding one is gathered under a file-safe key.
constexpr const char* kUnsafeKeyCharacters = ",:;/\\<>'\"|[]{}~`+=";

// Gives an empty pointer while there is no engine, so callers test the result before using it.
std::shared_ptr<IFileSystem> Files()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetFileSystem() : nullptr;
}

bool FileKnown(const std::string& name)
{
    auto files = Files();
    return files && files->FileExists(name);
}

// The uses of one map follow each other, so a value met again is most often the last one added.
template <class T> void AddOnce(std::vector<T>& list, const T& value)
{
    // This shortcut only saves the search below; the result is the same without it.
    if (!list.empty() && list.back() == value)
        return;
    // A linear search over the whole list keeps the values unique and in the order they were first
    // met.
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// The format must hold exactly one %s, which takes the value.
std::string Format(const char* format, const std::string& value)
{
    // Text that does not fit is cut at 511 characters and still terminated, so a very long
    // resource name shortens the message rather than overrunning the buffer.
    char text[512];
    std::snprintf(text, sizeof(text), format, value.c_str());
    return text;
}

void SetNodeInt(CHierarchyObject& node, const char* name, int value)
{
    // A node class without a property of this name is skipped silently.
    if (auto property = node.FindProperty(name, ""))
        property->SetInt(value);
}

void SetNodeBool(CHierarchyObject& node, const char* name, bool value)
{
    if (auto property = node.FindProperty(name, ""))
        property->SetBool(value);
}

// The child of parent named name, created or turned into an object of className.
HierarchyObjectPtr EnsureChildOfClass(const std::shared_ptr<CHierarchy>& hierarchy,
                                      const HierarchyObjectPtr& parent, const std::string& name,
                                      const std::string& className)
{
    HierarchyObjectPtr child = parent->FindChild(name);
    if (!child)
        return parent->CreateChild(name, className);
    // The class names are compared exactly, so a child of a derived class is changed too. Without
    // a hierarchy, or when ChangeClass gives nothing, the child is returned with its old class
    // rather than lost.
    if (child->GetClassName() != className && hierarchy)
        if (auto replaced = hierarchy->ChangeClass(child, className))
            return replaced;
    return child;
}

// The name up to and without its extension, without its folder.
std::string BaseNameOf(const std::string& name)
{
    return GetFileBaseName(GetFileName(name));
}

} // namespace

// These texts are also the names of the state nodes that SyncProjectNode finds or creates, so
// changing one sends the records to a differently named branch of the tree.
const char* GetResourceStateName(int state)
{
    switch (state) {
    case RESOURCE_USED:
        return "used";
    case RESOURCE_UNUSED:
        return "unused";
    case RESOURCE_MISSING:
        return "missing";
    default:
        return "Unknown";
    }
}

// ---- the base ---------------------------------------------------------------------------------------------

bool CResourceInfo::Validate(const ResourceBuildContextPtr&)
{
    // The base accepts every record; the texture and font records replace this with real checks.
    return true;
}

// Works out in one go what AddUsage needs from a node, so that a sweep can do it once per map and
// pass the result through SResourceUsage::nodeFacts. An empty node gives the defaults, among them
// the texture group "common".
SResourceNodeFacts MakeResourceNodeFacts(const HierarchyObjectPtr& node)
{
    SResourceNodeFacts facts;
    if (!node)
        return facts;
    facts.contentType = CProject::GetContentTypeOf(node);
    // The search result fills the content fields together; when no game content holds the node,
    // inContent stays false and AddUsage ignores the name and type.
    if (auto content = CProject::FindGameContentAncestor(node)) {
        facts.inContent = true;
        facts.contentName = content->GetName();
        facts.contentNodeType = content->GetContentType();
    }
    // The texture group: a top node's own (the HUD's and the in-game menu's is "hud", a cut scene's is
    // marked as one); below another project node, a zoom's is its parent's unless it keeps its own.
    const HierarchyObjectPtr& parent = node->GetParentObject();
    const std::string& className = node->GetClassName();
    // A node counts as a top node when it has no parent or its parent is not a CProject_Hierarchy.
    // A top CProject_CutScene with the full name "Intro" gives the group "cutscene.Intro".
    if (!parent || !parent->IsKindOf(CProject_Hierarchy::GetStaticClass())) {
        if (className == "CProject_HUD" || className == "CProject_InGameMenu")
            facts.textureGroup = "hud";
        else if (className == "CProject_CutScene")
            facts.textureGroup = "cutscene." + node->GetFullName();
        else
            facts.textureGroup = node->GetFullName();
    } else {
        auto projectNode = CastByClassDescriptor<CProject_Hierarchy>(node);
        // A node's own group is tested before the zoom rule, so a zoom that keeps its own group is
        // not merged into its parent's.
        if (projectNode && projectNode->UsesOwnResGroup())
            facts.textureGroup = node->GetFullName();
        else if (className == "CProject_Zoom")
            facts.textureGroup = parent->GetFullName();
        else
            facts.textureGroup = node->GetFullName();
    }
    return facts;
}

void CResourceInfo::AddUsage(const SResourceUsage& usage)
{
    // Any use turns an unused record into a used one, but a missing record stays missing, since
    // being referred to does not bring its file back.
    if (m_state == RESOURCE_UNUSED)
        m_state = RESOURCE_USED;
    if (usage.node) {
        // Declared outside the test below because the facts reference may point at it until the
        // end of this block.
        SResourceNodeFacts own;
        if (!usage.nodeFacts)
            own = MakeResourceNodeFacts(usage.node);
        const SResourceNodeFacts& facts = usage.nodeFacts ? *usage.nodeFacts : own;
        // Both the node's own content type and the type of the content that holds it go into the
        // one list, so a single use can add two types.
        AddOnce(m_contentTypes, facts.contentType);
        if (facts.inContent) {
            AddOnce(m_contentNames, facts.contentName);
            AddOnce(m_contentTypes, facts.contentNodeType);
        }
    }
    // Users are not made unique: an object that names the resource through two properties is
    // listed twice. The ready-made full name spares working it out for each name of a sweep.
    if (usage.object)
        m_users.push_back(usage.objectFullName ? *usage.objectFullName : usage.object->GetFullName());
}

void CResourceInfo::ReportMissing(const ResourceBuildContextPtr& context) const
{
    // The group name becomes part of the heading, so a missing texture is listed under "Missing
    // textures".
    if (context)
        context->AddMessage(std::string("Missing ") + GetGroupName(), m_name, 0);
}

std::string CResourceInfo::IndexedPath() const
{
    auto files = Files();
    // The name is looked up before its entry is read, and an empty result tells the pack steps
    // that there is no file to add.
    if (!files || !files->FileExists(m_name))
        return std::string();
    return files->GetFileEntry(m_name).name;
}

// Brings the node to the place its state asks for: a used texture "door.png" ends up at textures /
// used / door.png below root. Call it again after the state changes, since SetState alone does not
// move the node.
void CResourceInfo::SyncProjectNode(const std::shared_ptr<CHierarchy>& hierarchy,
                                    const HierarchyObjectPtr& root)
{
    if (!root)
        return;
    auto group = EnsureChildOfClass(hierarchy, root, GetGroupName(), GetGroupClassName());
    if (!group)
        return;
    auto stateNode = EnsureChildOfClass(hierarchy, group, GetResourceStateName(m_state), GetGroupClassName());
    if (!stateNode)
        return;
    HierarchyObjectPtr own = GetProjectNode();
    // A node that no longer has an owner is not reused; a new one is created for the record
    // instead.
    if (own && !own->GetOwner())
        own.reset();
    if (own) {
        // A change of state shows up here as a different parent, and the existing node is moved
        // rather than made anew, which keeps its settings.
        if (own->GetParentObject() != stateNode && hierarchy)
            hierarchy->Reparent(own, stateNode, false);
        if (own->GetClassName() != GetNodeClassName() && hierarchy)
            if (auto replaced = hierarchy->ChangeClass(own, GetNodeClassName())) {
                // ChangeClass may hand back another object, so the record is bound to it;
                // otherwise its weak pointer would still refer to the old one. Binding also reads
                // the settings of the new node into the record.
                own = replaced;
                BindProjectNode(own);
            }
    } else {
        own = stateNode->CreateChild(m_name, GetNodeClassName());
        if (!own)
            return;
    }
    // Renaming asks every sibling; a node that already bears the name is left as it is.
    if (own->GetName() != m_name)
        own->SetName(m_name);
    // Storing comes last so that the values land on the final node, after any move or change of
    // class.
    StoreToProjectNode(own);
}

// ---- textures -----------------------------------------------------------------------------------------

void CTextureResourceInfo::BindProjectNode(const HierarchyObjectPtr& node)
{
    // The base keeps the link even when the node turns out not to be a texture node; only the
    // settings are then left alone.
    CResourceInfo::BindProjectNode(node);
    auto texture = CastByClassDescriptor<CProject_TextureResource>(node);
    if (!texture)
        return;
    // When the property is absent the record keeps the value it already has.
    if (auto p = texture->FindProperty("Atlas category", ""))
        p->GetInt(m_atlasCategory);
    if (auto p = texture->FindProperty("Force common group", ""))
        p->GetBool(m_forceCommonGroup);
    if (auto p = texture->FindProperty("Exclude from atlas", ""))
        p->GetBool(m_excludeFromAtlas);
    // The scale is the inverse of the node's factor: a downscale factor of 2 gives 0.5. A factor
    // of 1.005 gives about 0.995, which the next test rounds to exactly 1 so that near-unity
    // factors count as unscaled.
    m_scale = 1.0f / texture->GetDownscaleFactor();
    if (m_scale > 0.99f && m_scale < 1.01f)
        m_scale = 1.0f;
    m_sharpenIfScaled = texture->IsSharpenIfScaled();
}

void CTextureResourceInfo::StoreToProjectNode(const HierarchyObjectPtr& node)
{
    // Writes back only the three atlas settings; the scale and the sharpening are read from the
    // node but not stored here.
    auto texture = CastByClassDescriptor<CProject_TextureResource>(node);
    if (!texture)
        return;
    SetNodeInt(*texture, "Atlas category", m_atlasCategory);
    SetNodeBool(*texture, "Force common group", m_forceCommonGroup);
    SetNodeBool(*texture, "Exclude from atlas", m_excludeFromAtlas);
}

void CTextureResourceInfo::AddUsage(const SResourceUsage& usage)
{
    CResourceInfo::AddUsage(usage);
    // A use without a node still adds a group, "common", because that is the default in the facts
    // of an empty node.
    if (usage.nodeFacts)
        AddOnce(m_groups, usage.nodeFacts->textureGroup);
    else
        AddOnce(m_groups, MakeResourceNodeFacts(usage.node).textureGroup);
    if (usage.object) {
        if (auto scene = CastByClassDescriptor<CBaseScene2D>(usage.object->GetScene()))
            AddOnce(m_sceneTypes, scene->GetSceneType());
        // Validate relies on this mark to demand that cursor textures stay out of the atlas, so
        // the uses must be gathered before the check runs.
        if (usage.object->IsKindOf(CCursorPreset::GetStaticClass()))
            m_usedByCursor = true;
    }
    // The two marks do not exclude each other: a texture met through both sorts of property
    // carries both. A use without a property counts as plain.
    if (usage.property && usage.property->HasFlags(kMarkedPropertyFlag))
        m_usedMarked = true;
    else
        m_usedPlain = true;
}

bool CTextureResourceInfo::Validate(const ResourceBuildContextPtr& context)
{
    const std::string extension = GetFileExtension(m_name);
    // Always gives false, so a check can report and fail in one statement; without a context it
    // fails without a message.
    auto report = [&](const char* heading) {
        if (context)
            context->AddMessage(heading, m_name, 0);
        return false;
    };
    if (extension == "png") {
        auto files = Files();
        auto stream = files && files->FileExists(m_name) ? files->OpenFile(m_name) : nullptr;
        // A texture that cannot be opened is the missing-texture report's business, not this check's.
        if (!stream)
            return true;
        // Only the header is read. An unreadable header and a width or height of zero or less are
        // reported alike.
        auto header = SImageHeader::ReadPng(stream);
        if (!header || header->width <= 0 || header->height <= 0)
            return report("Textures with unsupported format - Probably 64bit PNG");
        // The check also fills the record: until a PNG passes this point, size and density keep
        // their defaults of 100.
        m_width = header->width;
        m_height = header->height;
        // A density of 1 or less is taken as not given and replaced by 100.
        m_density = header->dpi > 1.0f ? header->dpi : 100.0f;
        if (m_usedByCursor && !m_excludeFromAtlas)
            return report("Cursor texture not excluded from atlas");
        return true;
    }
    if (extension == "jpg" || extension == "jpeg") {
        if (!m_excludeFromAtlas)
            return report("JPG not excluded from atlas");
    }
    return true;
}

void CTextureResourceInfo::AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                                     const std::string& variant)
{
    // Only textures kept out of the atlas are added as single files; for the others this step does
    // nothing.
    if (!m_excludeFromAtlas || !context)
        return;
    const std::string path = IndexedPath();
    if (!path.empty())
        context->AddPackFile(target, variant, path);
}

// ---- sounds -----------------------------------------------------------------------------------------------

void CSoundResourceInfo::AddUsage(const SResourceUsage& usage)
{
    CResourceInfo::AddUsage(usage);
    // Each use sets the category afresh, so the last use decides. The text key flag is tested
    // before the song class and wins when both apply.
    if (usage.property && usage.property->HasFlags(kTextKeyFlag))
        m_category = 1;
    else if (usage.object && usage.object->GetClassName() == "CProject_Song")
        m_category = 2;
    else
        m_category = 0;
}

void CSoundResourceInfo::StoreToProjectNode(const HierarchyObjectPtr& node)
{
    if (auto sound = CastByClassDescriptor<CProject_SoundResource>(node))
        SetNodeInt(*sound, "Sound category", m_category);
}

bool CSoundResourceInfo::GetDependencies(std::vector<std::string>& out)
{
    // Only an "snd" name stands for further files, which the engine lists; any other sound gives
    // false and leaves the list untouched.
    if (GetFileExtension(m_name) != "snd")
        return false;
    IZull* engine = GetEngine();
    return engine && engine->GetSoundFiles(m_name, out);
}

// ---- videos -----------------------------------------------------------------------------------------------

void CVideoResourceInfo::BindProjectNode(const HierarchyObjectPtr& node)
{
    CResourceInfo::BindProjectNode(node);
    if (auto video = CastByClassDescriptor<CProject_VideoResource>(node)) {
        // These settings go one way, from node to record: the video record has no store step of
        // its own.
        m_forceSourceFormat = video->IsForceSourceFormat();
        m_sizeScale = video->GetSizeScale();
        m_bitrateScale = video->GetBitrateScale();
    }
}

// Names the file that should stand in for this one, or gives an empty text for no redirect. With
// both present, "intro.tovikmovie" goes to "intro.webm" rather than "intro.ogv", and "intro.ogv"
// also goes to "intro.webm". The folder is dropped from the result.
std::string CVideoResourceInfo::GetRedirectName() const
{
    const std::string extension = GetFileExtension(m_name);
    const std::string base = BaseNameOf(m_name);
    if (extension == "tovikmovie") {
        if (FileKnown(base + ".webm"))
            return base + ".webm";
        if (FileKnown(base + ".ogv"))
            return base + ".ogv";
    } else if (extension == "ogv" && FileKnown(base + ".webm")) {
        return base + ".webm";
    }
    return std::string();
}

// ---- localised texts
// ---------------------------------------------------------------------------------------

bool CLocalizedTextResourceInfo::GetDependencies(std::vector<std::string>& out)
{
    bool added = false;
    for (const char* ending : {".snd", ".liptext"}) {
        // The ending is added to the whole key: "greeting" looks for "greeting.snd" and
        // "greeting.liptext", and only files that exist are handed out.
        if (FileKnown(m_name + ending)) {
            out.push_back(m_name + ending);
            added = true;
        }
    }
    return added;
}

// Turns a key that cannot serve as a file name into one that can: "a/b" becomes "a_b". A key of up
// to 150 bytes without unsafe characters needs no redirect.
std::string CLocalizedTextResourceInfo::GetRedirectName() const
{
    const bool unsafe = m_name.find_first_of(kUnsafeKeyCharacters) != std::string::npos;
    if (m_name.size() <= kMaxTextKeyFileName && !unsafe)
        return std::string();
    std::string key = Utf8ToAscii(m_name.c_str());
    // The length is tested again because the conversion can change it; cutting after the
    // conversion works on ASCII text, so no multi-byte character is split.
    if (key.size() > kMaxTextKeyFileName)
        key.resize(kMaxTextKeyFileName);
    for (char& c : key)
        if (std::char_traits<char>::find(kUnsafeKeyCharacters, 18, c))
            c = '_';
    // A key that comes out unchanged gives an empty text, so that a name never redirects to
    // itself.
    return key == m_name ? std::string() : key;
}

// ---- fonts ------------------------------------------------------------------------------------------------

bool CFontResourceInfo::Validate(const ResourceBuildContextPtr& context)
{
    // This one name is the marker of a font left unset; every other font name passes.
    if (m_name != "empty_font_name")
        return true;
    if (context) {
        // One message is written per recorded user, or a single one for an unknown object when
        // there are none. The check fails even without a context.
        if (m_users.empty())
            context->AddMessage("Empty font name used", "in unknown object", 0);
        for (const std::string& user : m_users)
            context->AddMessage("Empty font name used", Format("in object: %s", user), 0);
    }
    return false;
}

// ---- files handed to packs as they are -------------------------------------------------------------------

namespace {

// Shared by the kinds that go into a pack unconverted; an empty path means the file system has no
// such file, and nothing is added.
void AddIndexedFile(const ResourceBuildContextPtr& context, const std::string& path,
                    const std::string& target, const std::string& variant)
{
    if (context && !path.empty())
        context->AddPackFile(target, variant, path);
}

std::string OutputPath(const ResourceBuildContextPtr& context, const std::string& target,
                       const std::string& variant)
{
    // The context must not be empty here. Folder and target are joined without a separator: "out/"
    // and "main" with the variant "hd" give "out/main_hd".
    std::string path = context->GetOutputFolder() + target;
    if (!variant.empty())
        path += "_" + variant;
    return path;
}

} // namespace

void CHitmapResourceInfo::AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                                    const std::string& variant)
{
    AddIndexedFile(context, IndexedPath(), target, variant);
}

void CExtrasResourceInfo::AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                                    const std::string& variant)
{
    AddIndexedFile(context, IndexedPath(), target, variant);
}

bool CImageContainerResourceInfo::GetDependencies(std::vector<std::string>& out)
{
    IZull* engine = GetEngine();
    return engine && engine->GetResourceFiles(m_name, out);
}

std::string CImageContainerResourceInfo::GetRedirectName() const
{
    // The redirect applies only while the named file is absent: "fire.zull_effect" then becomes
    // "fire.tovikeffect". Whether the new name exists is not tested here.
    if (!FileKnown(m_name) && GetFileExtension(m_name) == "zull_effect")
        return BaseNameOf(m_name) + ".tovikeffect";
    return std::string();
}

void CImageContainerResourceInfo::AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                                            const std::string& variant)
{
    AddIndexedFile(context, IndexedPath(), target, variant);
}

// ---- lip-sync ---------------------------------------------------------------------------------------------

void CLipTextResourceInfo::AddUsage(const SResourceUsage& usage)
{
    CResourceInfo::AddUsage(usage);
    if (!usage.object)
        return;
    // The character file is reached through the using object: its "Lipsync" property holds a GUID,
    // and the engine finds the CLipsync object for it. If any step fails, the value from an
    // earlier use stays.
    auto property = usage.object->FindProperty("Lipsync", "");
    IZull* engine = GetEngine();
    if (!property || !engine)
        return;
    ZULL_GUID key;
    property->GetGuid(key);
    if (auto lipsync = CastByClassDescriptor<CLipsync>(engine->FindObjectByGuid(key)))
        m_characterFile = lipsync->m_CharacterFile;
}

void CLipTextResourceInfo::AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                                     const std::string& variant)
{
    if (!context)
        return;
    // A missing character definition is reported but does not stop the step, as the conversion
    // below takes only the text's name and the folder.
    if (m_characterFile.empty())
        context->AddMessage("Lipsync resources errors",
                            Format("Character definition not found for %s", m_name), 0);
    const std::string folder = OutputPath(context, target, variant);
    // The pack gets the converted file, not the source, and only after the conversion succeeded:
    // "hello.liptext" is added as "hello.lipbtex" in the output folder.
    if (CLipsync::ConvertLipsyncDocument(m_name, folder))
        context->AddPackFile(target, variant,
                             folder + "/" + RemoveFileExtension(GetFileName(m_name)) + ".lipbtex");
    else
        context->AddMessage("Lipsync resources errors",
                            Format("Fail to save lipsync animation %s to binary format", m_name), 0);
}

void CLipCharacterResourceInfo::AddToPack(const ResourceBuildContextPtr& context, const std::string& target,
                                          const std::string& variant)
{
    if (!context)
        return;
    const std::string folder = OutputPath(context, target, variant);
    // The binary's name comes from CLipsync instead of being built here, unlike the fixed ending
    // used for lip-sync texts.
    if (CLipsync::ConvertCharacterFile(m_name, folder))
        context->AddPackFile(target, variant,
                             folder + "/" + CLipsync::GetCharacterBinaryName(GetFileName(m_name)));
    else
        context->AddMessage("Lipsync resources errors",
                            Format("Failed to save lisync character definition %s to binary format", m_name),
                            0);
}

// ---- kinds by extension -----------------------------------------------------------------------------------

int ClassifyResourceName(const std::string& name, const HierarchyObjectPtr&,
                         const std::shared_ptr<IProperty>& property)
{
    // Lower-casing the extension makes "DOOR.PNG" a texture just like "door.png".
    const std::string extension = ToLowerUtf8(GetFileExtension(name));
    auto is = [&extension](std::initializer_list<const char*> list) {
        for (const char* e : list)
            if (extension == e)
                return true;
        return false;
    };
    if (is({"png", "jpg", "jpeg", "dds"}))
        return 0;
    if (is({"snd", "wav", "ogg", "caf"}))
        return 1;
    // The place of this test matters. Texture and sound extensions are tried first, so "door.wav"
    // in a text key property is still a sound, while "intro.ogv" in one is a text and not a video.
    if (!name.empty() && property && property->HasFlags(kTextKeyFlag))
        return 3;
    // A webm with "_alpha." in its name is no video of its own: "fire_alpha.webm" matches nothing
    // further down and ends as -1. This part of the name is compared with its case as written, and
    // the rule does not touch ogv files.
    if (is({"ogv", "tovikmovie"}) || (extension == "webm" && name.find("_alpha.") == std::string::npos))
        return 2;
    if (is({"bmp"}))
        return 5;
    if (is({"zullimage", "tovikeffect", "zull_effect"}))
        return 6;
    if (is({"liptext"}))
        return 8;
    if (is({"lipchar"}))
        return 7;
    if (is({"wma"}))
        return 9;
    // CreateResourceInfo answers this value with an empty pointer, so callers must be ready for a
    // name that gets no record.
    return -1;
}

ResourceInfoPtr CreateResourceInfo(int kind)
{
    // The numbers must match both those given by ClassifyResourceName and the kind each record
    // passes to its base constructor. Kind 4 never comes from a name, so font records have to be
    // asked for directly.
    switch (kind) {
    case 0:
        return std::make_shared<CTextureResourceInfo>();
    case 1:
        return std::make_shared<CSoundResourceInfo>();
    case 2:
        return std::make_shared<CVideoResourceInfo>();
    case 3:
        return std::make_shared<CLocalizedTextResourceInfo>();
    case 4:
        return std::make_shared<CFontResourceInfo>();
    case 5:
        return std::make_shared<CHitmapResourceInfo>();
    case 6:
        return std::make_shared<CImageContainerResourceInfo>();
    case 7:
        return std::make_shared<CLipCharacterResourceInfo>();
    case 8:
        return std::make_shared<CLipTextResourceInfo>();
    case 9:
        return std::make_shared<CExtrasResourceInfo>();
    default:
        return nullptr;
    }
}

} // namespace Tovik
