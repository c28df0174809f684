// The engine core object's own services: XML documents, objects by class name and key, the lookup
// services, fonts, resource names, device, editor-mode notifications and the handler list.
#include "engine/zull_engine.h"

#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/config.h"
#include "core/object_registry.h"
#include "core/porting_manager.h"
#include "core/xml.h"
#include "effects/effect_instance.h"
#include "effects/effect_manager.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "filesystem/locale_system.h"
#include "filesystem/lookup.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"
#include "input/cursor.h"
#include "platform/log.h"
#include "reflection/property_selection.h"
#include "reflection/type_info.h"
#include "renderer/animated_image.h"
#include "scenario/render_window.h"

#include <algorithm>

namespace Tovik {

// Passes the engine's calls on to the parts that do the work: the font registry, the resource
// names, the editor dispatcher and the free functions of the Tovik namespace. ConnectServices
// gives these parts the file system, configuration and callbacks they work through, and
// DisconnectServices takes them back. Some callbacks capture the engine itself and the hierarchy
// hook points into it, so DisconnectServices has to run before the engine is destroyed. SetDevice
// may come later than ConnectServices, because the device is asked for through a callback.
// Handlers and render windows are kept in lists of the engine.
CZull::CZull() = default;

CZull::~CZull()
{
    m_handlers.clear();
    m_loadInfo.reset();
}

namespace {

// The map reports ask the engine's localisation whether it knows a text key.
class CEngineTexts : public IHierarchyTexts {
public:
    bool HasTextKey(const std::string& key) override
    {
        // The engine is looked up for each question, so the object holds no pointer to it and
        // answers false when the engine or its locale system is absent.
        IZull* engine = GetEngine();
        auto locale = engine ? engine->GetLocaleSystem() : nullptr;
        return locale && locale->HasText(key);
    }
};

} // namespace

// The file system, configuration and locale system are taken as they are at this call, so they
// have to exist before it; replacing one of them later needs another call.
void CZull::ConnectServices()
{
    // Handed out as a callback and not as a value: fonts and resource names then see the device
    // that SetDevice stores afterwards.
    auto device = [this] { return m_device; };
    SFontServices fonts;
    fonts.fileSystem = GetFileSystem();
    fonts.config = GetConfig();
    fonts.localeSystem = GetLocaleSystem();
    fonts.device = device;
    m_fonts.SetServices(std::move(fonts));

    SResourceNameServices names;
    names.fileSystem = GetFileSystem();
    names.loadInfo = m_loadInfo;
    names.config = GetConfig();
    names.device = device;
    // Appends the image's sources behind what the list already holds; a name that cannot be parsed
    // leaves the list unchanged and gives false.
    names.imageFrames = [this](const std::string& name, std::vector<std::string>& frames) {
        auto parser = CreateImageParser();
        if (!parser || !parser->Parse(name))
            return false;
        frames.insert(frames.end(), parser->GetSources().begin(), parser->GetSources().end());
        return true;
    };
    // Adds one texture name per emitter, in emitter order, so a texture shared by two emitters
    // appears twice. No effect manager or no such effect gives false.
    names.effectTextures = [](const std::string& name, std::vector<std::string>& textures) {
        std::shared_ptr<CEffectManager> effects = GetEffectManager();
        std::shared_ptr<CEffectInstance2D> effect = effects ? effects->GetEffect(name, true) : nullptr;
        if (!effect)
            return false;
        for (unsigned i = 0; i < effect->GetEmitterCount(); ++i)
            textures.push_back(effect->GetEmitterDesc(i)->texture);
        return true;
    };
    names.soundFiles = [](const std::string& name, std::vector<std::string>& files) {
        if (std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance())
            sounds->CollectSoundFiles(name, files);
    };
    m_resourceNames.SetServices(std::move(names));

    // The record is changed through a reference, so its other users see the hooks at once. The
    // listener pointer built below has an empty owner, so its use count is 0 and dropping it does
    // not delete the dispatcher.
    SHierarchyServices& hierarchy = GetHierarchyServices();
    // The dispatcher is part of the engine: the hook holds it without owning it, and is cleared before
    // the engine goes.
    hierarchy.editorListener =
        std::shared_ptr<CEditorModeDispatcher>(std::shared_ptr<void>(), &m_editorDispatcher);
    hierarchy.fileSystem = GetFileSystem();
    InstallHierarchyTexts(std::make_shared<CEngineTexts>());
}

void CZull::DisconnectServices()
{
    SHierarchyServices& hierarchy = GetHierarchyServices();
    hierarchy.editorListener.reset();
    hierarchy.fileSystem.reset();
    InstallHierarchyTexts(nullptr);
    m_fonts.SetServices({});
    m_resourceNames.SetServices({});
}

std::shared_ptr<CHierarchy> CZull::CreateHierarchy(bool editorMode)
{
    return CHierarchy::Create(editorMode);
}

std::shared_ptr<IXMLNode> CZull::LoadXml(const std::shared_ptr<IStreamReader>& stream)
{
    // The namespace has to be spelled out: inside the class the plain name finds the member first,
    // and the method would call itself without end. The same holds for the other calls written
    // with Tovik::.
    return Tovik::LoadXml(stream);
}

std::shared_ptr<IXMLNode> CZull::CreateXmlNode()
{
    return Tovik::CreateXmlNode();
}

std::shared_ptr<CXMLSaxParser> CZull::ParseXml(const std::shared_ptr<IStreamReader>& stream)
{
    return Tovik::ParseXml(stream);
}

std::shared_ptr<IDropDownList> CZull::CreateDropDownList(int kind)
{
    return MakeDropDownList(kind);
}

// Each object gets a freshly generated GUID and an empty name; an unknown class name gives null.
std::shared_ptr<CRttiClass> CZull::CreateObjectByClassName(const std::string& className)
{
    auto type = FindClassByName(className);
    if (!type)
        return nullptr;
    return type->CreateInstance(ZULL_GUID::Generate(), std::string());
}

std::shared_ptr<ISchemaSelection> CZull::CreateSchemaSelection()
{
    return MakeSchemaSelection();
}

std::shared_ptr<CRttiClass> CZull::FindObjectByGuid(const ZULL_GUID& guid)
{
    return ObjectRegistry::Find(guid);
}

std::vector<std::string> CZull::RegexSearch(const std::string& pattern, const std::string& text)
{
    return Tovik::RegexSearch(pattern, text);
}

bool CZull::RegexMatch(const std::string& pattern, const std::string& text)
{
    return Tovik::RegexMatch(pattern, text);
}

std::string CZull::RegexReplace(const std::string& pattern, const std::string& text,
                                const std::string& replacement)
{
    return Tovik::RegexReplace(pattern, text, replacement);
}

std::shared_ptr<IZullImageParser> CZull::CreateImageParser()
{
    // The lambda captures nothing and looks the engine up at each open; without an engine or a
    // file system the parser gets a null stream.
    return std::make_shared<CZullImageParser>([](const std::string& name) -> std::shared_ptr<IStreamReader> {
        IZull* engine = GetEngine();
        auto fileSystem = engine ? engine->GetFileSystem() : nullptr;
        return fileSystem ? fileSystem->OpenFile(name) : nullptr;
    });
}

void CZull::LoadModule(const std::string&)
{
    // Modules are linked into the program; there is nothing to load.
}

std::vector<std::string> CZull::GetFontNames()
{
    return m_fonts.GetFontNames();
}

bool CZull::GetFontDesc(const std::string& name, SFontDesc& out)
{
    return m_fonts.GetFontDesc(name, out);
}

bool CZull::RemoveFont(const std::string& name)
{
    return m_fonts.RemoveFont(name);
}

bool CZull::UpdateFont(const std::string& name, const SFontDesc& desc)
{
    return m_fonts.UpdateFont(name, desc);
}

bool CZull::AddFont(const std::string& name, const SFontDesc& desc)
{
    return m_fonts.AddFont(name, desc);
}

bool CZull::GetFontCharset(const std::string& source, int gensize, std::set<uint32_t>& out)
{
    return m_fonts.GetFontCharset(source, gensize, out);
}

std::string CZull::MakeFontKey(const SFontDesc& desc)
{
    return CFontRegistry::MakeFontKey(desc);
}

bool CZull::AddFontGenSizes(const std::string& fileName, const std::string& targetFolder, float scale)
{
    return m_fonts.AddFontGenSizes(fileName, targetFolder, scale);
}

void CZull::LoadFonts(const std::string& fileName, const std::string& language, float scale)
{
    m_fonts.LoadFonts(fileName, language, scale);
}

void CZull::SetDevice(const std::shared_ptr<IDeviceTypeInfo>& device)
{
    m_device = device;
    // The porting questions and the load info read the engine's device through the porting layer.
    SetEngineDevice(device);
}

int CZull::GetPlatformType()
{
    // -1 stands for no device, so callers must not use it as a platform number.
    return m_device ? m_device->GetPlatformType() : -1;
}

std::string CZull::GetCurrentLanguage()
{
    auto fileSystem = GetFileSystem();
    return fileSystem ? fileSystem->GetLanguage() : std::string();
}

bool CZull::GetResourceFiles(const std::string& name, std::vector<std::string>& out)
{
    return m_resourceNames.GetResourceFiles(name, out);
}

bool CZull::GetSoundFiles(const std::string& name, std::vector<std::string>& out)
{
    return m_resourceNames.GetSoundFiles(name, out);
}

void CZull::RefreshRendererDevice()
{
    // Nothing to refresh without a renderer.
}

std::shared_ptr<CPortingManager> CZull::GetPortingManager()
{
    return m_resourceNames.GetPortingManager();
}

// Adding a listener also switches the engine to editor mode; RemoveEditorModeListener leaves
// m_editorMode set.
void CZull::AddEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener)
{
    m_editorDispatcher.AddListener(listener);
    m_editorMode = true;
}

void CZull::RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener)
{
    m_editorDispatcher.RemoveListener(listener);
}

void CZull::SetEditorNotificationsSuspended(bool suspended)
{
    m_editorDispatcher.SetNotificationsSuspended(suspended);
}

bool CZull::AreEditorNotificationsSuspended()
{
    return m_editorDispatcher.AreNotificationsSuspended();
}

// The outputs are written only on success; on false, width and height keep the caller's values.
bool CZull::GetImageSize(const std::string& name, int& width, int& height)
{
    auto renderer = GetRenderer();
    if (!renderer)
        return false;
    auto image = renderer->GetImageInstance(name);
    if (!image)
        return false;
    // A zero side is taken as not loaded yet, so Load runs only when the size is still missing.
    if (image->GetWidth() == 0 || image->GetHeight() == 0)
        image->Load();
    // Adding 0.5 before the cut rounds to the nearest whole number: 128 becomes 128.5 and is cut
    // back to 128.
    width = static_cast<int>(static_cast<float>(image->GetWidth()) + 0.5f);
    height = static_cast<int>(static_cast<float>(image->GetHeight()) + 0.5f);
    return true;
}

// Duplicates are not filtered: a handler added twice is called twice, and RemoveHandler takes out
// both places at once.
void CZull::AddHandler(const std::shared_ptr<IEngineHandler>& handler)
{
    m_handlers.push_back(handler);
}

void CZull::RemoveHandler(const std::shared_ptr<IEngineHandler>& handler)
{
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
}

// Runs in two passes. With handlers A, B and C where B handles the code, all three get OnNotify
// first, then TryHandle goes to A and B, and C is not asked. False means that no handler took the
// code.
bool CZull::DispatchToHandlers(int code)
{
    // A copy, so handlers added or removed during the call do not disturb it.
    const auto handlers = m_handlers;
    // The copied list shares ownership too, so a handler that removes itself here stays alive
    // until the call ends.
    for (const auto& handler : handlers) {
        if (handler)
            handler->OnNotify(code);
    }
    for (const auto& handler : handlers) {
        if (handler && handler->TryHandle(code))
            return true;
    }
    return false;
}

void CZull::SetSoundVolume(float)
{
    // Volumes go to the audio device; there is none.
}

void CZull::SetMusicVolume(float)
{
    // Volumes go to the audio device; there is none.
}

// The cursor request of the background: above every request the game makes.
constexpr int32_t kBackgroundCursorPriority = 650000;

void CZull::SetInteractive(bool interactive)
{
    if (std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        music->SetActive(interactive);
    if (std::shared_ptr<ISoundManager> sounds = GetSoundManager())
        sounds->SetActive(interactive);
    if (std::shared_ptr<CCursor> cursor = GetCursor())
        cursor->SetImageByName(kBackgroundCursorPriority,
                               interactive ? std::string() : std::string("system"));
}

bool CZull::UseAtlas()
{
    return m_resourceNames.UseAtlas();
}

void CZull::RegisterResourceHandler(const std::string& name, void* handler)
{
    Tovik::RegisterResourceHandler(name, handler);
}

std::shared_ptr<CRenderWindow> CZull::CreateRenderWindow(int windowHandle)
{
    auto window = std::make_shared<CRenderWindow>();
    // Init has to succeed before the window enters m_renderWindows; a failed one is logged,
    // discarded and answered with null.
    if (!window->Init(windowHandle)) {
        TOVIK_LOG(this, LOG_WARNING, "CZull::CreateRenderWindow", "cannot bind a render window to handle %d",
                  windowHandle);
        return nullptr;
    }
    m_renderWindows.push_back(window);
    return window;
}

} // namespace Tovik
