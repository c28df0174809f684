// CZull, the engine core object behind IZull: it holds the managers CreateEngine makes, the font
// registry, the device, the editor-mode dispatcher, the handler list and the other engine-wide state.
#pragma once

#include "core/editor_mode.h"
#include "core/object_library.h"
#include "core/zull.h"
#include "filesystem/font_desc.h"
#include "filesystem/resource_names.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CConfig;
class CFileSystem;
class CLocaleSystem;
class CJSONManager;
class CZullAtlasManager;

// CreateEngine makes the instance with new and returns it as a plain pointer; the matching release
// deletes it. Callers do not own it, and a pointer kept past DestroyEngine dangles.
class CZull : public IZull {
public:
    CZull();
    ~CZull() override;
    // The process-wide engine pointer and the address from GetEditorModeListener both refer to
    // this one object, so a copy would have an identity nobody else knows.
    CZull(const CZull&) = delete;
    CZull& operator=(const CZull&) = delete;

    std::shared_ptr<CHierarchy> CreateHierarchy(bool editorMode) override;
    std::shared_ptr<IXMLNode> LoadXml(const std::shared_ptr<IStreamReader>& stream) override;
    std::shared_ptr<IXMLNode> CreateXmlNode() override;
    std::shared_ptr<CXMLSaxParser> ParseXml(const std::shared_ptr<IStreamReader>& stream) override;
    // CreateEngine starts the file system after the configuration and load info, which it is
    // given. If its Init fails, the whole engine is released and CreateEngine returns null.
    std::shared_ptr<IFileSystem> GetFileSystem() override;
    std::shared_ptr<ILocaleSystem> GetLocaleSystem() override;
    std::shared_ptr<IConfig> GetConfig() override;
    std::shared_ptr<IDropDownList> CreateDropDownList(int kind) override;
    std::shared_ptr<CRttiClass> CreateObjectByClassName(const std::string& className) override;
    std::shared_ptr<ISchemaSelection> CreateSchemaSelection() override;
    std::shared_ptr<IZullAtlasManager> GetAtlasManager() override;
    std::shared_ptr<CRttiClass> FindObjectByGuid(const ZULL_GUID& guid) override;
    // The input manager exists before any window does; the application attaches the platform's
    // input source later.
    std::shared_ptr<IInput> GetInput() override;
    std::shared_ptr<CCursor> GetCursor() override;
    std::shared_ptr<ICurveManager> GetCurveManager() override;
    std::shared_ptr<CIOManager> GetIOManager() override;
    std::shared_ptr<CTextureInformationManager> GetTextureInformationManager() override;
    // The file system's usage query looks this manager up at each call, because it is made after
    // the file system; until then the query answers 2.
    std::shared_ptr<CResourceInformationManager> GetResourceInformationManager() override;
    // This class does not hand out a profile manager: CreateEngine makes it through
    // CProfileManager::CreateInstance, and it is not stored in the engine's record.
    std::shared_ptr<IProfileManager> GetProfileManager() override { return nullptr; }
    std::shared_ptr<IHierarchy> CreateParticleSystem(const std::string& folder, const std::string& fileName,
                                                     int mode) override;
    std::shared_ptr<IHierarchy> LoadParticleSystem(const std::shared_ptr<IStreamReader>& stream,
                                                   int guidScope, bool editorMode) override;
    // The effect cache calls this for a name without an effect file, with scope 0 and editor mode
    // off, and drops the returned hierarchy.
    std::shared_ptr<IHierarchy> LoadParticleSystemFile(const std::string& fileName, int guidScope,
                                                       bool editorMode) override;
    void WriteParticleSystem(const std::shared_ptr<IHierarchy>& hierarchy,
                             const std::shared_ptr<IStreamWriter>& writer) override;
    void SaveParticleSystem(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& folder,
                            const std::string& fileName) override;
    std::vector<std::string> RegexSearch(const std::string& pattern, const std::string& text) override;
    // The pattern comes first. The file system's regexMatch hook takes the text first, and since
    // both are strings, a swapped call still compiles.
    bool RegexMatch(const std::string& pattern, const std::string& text) override;
    std::string RegexReplace(const std::string& pattern, const std::string& text,
                             const std::string& replacement) override;
    IHost* GetHost() override { return m_host; }
    // A non-null result does not mean audible sound: with NO_SOUND at 1 the manager stays and is
    // only disabled.
    std::shared_ptr<ISoundManager> GetSoundManager() override;
    std::shared_ptr<IZullImageParser> CreateImageParser() override;
    // Start-up loads FeaturePack, Game and TovikMinigames in that sorted order, before
    // ConnectServices, the fonts and the renderer, so module loading cannot count on those.
    void LoadModule(const std::string& name) override;
    std::vector<std::string> GetFontNames() override;
    bool GetFontDesc(const std::string& name, SFontDesc& out) override;
    bool RemoveFont(const std::string& name) override;
    bool UpdateFont(const std::string& name, const SFontDesc& desc) override;
    bool AddFont(const std::string& name, const SFontDesc& desc) override;
    bool GetFontCharset(const std::string& source, int gensize, std::set<uint32_t>& out) override;
    std::string MakeFontKey(const SFontDesc& desc) override;
    void SetDevice(const std::shared_ptr<IDeviceTypeInfo>& device) override;
    std::shared_ptr<IDeviceTypeInfo> GetDevice() override { return m_device; }
    int GetPlatformType() override;
    // The variables manager asks for the language through a callback to this method, and gets an
    // empty string while no engine is set.
    std::string GetCurrentLanguage() override;
    bool GetResourceFiles(const std::string& name, std::vector<std::string>& out) override;
    bool GetSoundFiles(const std::string& name, std::vector<std::string>& out) override;
    void RefreshRendererDevice() override;
    // CreateEngine calls this right after construction to find the device, so it must work before
    // the configuration or file system exists.
    std::shared_ptr<CPortingManager> GetPortingManager() override;
    void AddEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) override;
    void RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) override;
    void SetEditorNotificationsSuspended(bool suspended) override;
    bool AreEditorNotificationsSuspended() override;
    // The listener is a member of this object: the caller must not delete it, and the pointer
    // lasts no longer than the engine.
    IEditorModeListner* GetEditorModeListener() override { return &m_editorDispatcher; }
    std::shared_ptr<CRenderWindow> CreateRenderWindow(int windowHandle) override;
    // Null also when the renderer made is not a CGfxRenderer, since the cast then fails; the
    // console is not set up in that case.
    std::shared_ptr<CGfxRenderer> GetRenderer() override;
    std::shared_ptr<IJSONManager> GetJSONManager() override;
    bool IsEditorMode() override { return m_editorMode; }
    void SetUserObject(const std::shared_ptr<void>& object) override { m_userObject = object; }
    std::shared_ptr<void> GetUserObject() override { return m_userObject; }
    void SetPlatformServices(const std::shared_ptr<IPlatformServices>& services) override
    {
        m_platformServices = services;
    }
    std::shared_ptr<IPlatformServices> GetPlatformServices() override { return m_platformServices; }
    void AddObjectLibrary(const std::shared_ptr<IObjectLibrary>& library) override
    {
        // Null is ignored but duplicates are kept, so adding one library twice raises the count by
        // 2.
        if (library)
            m_objectLibraries.push_back(library);
    }
    size_t GetObjectLibraryCount() const { return m_objectLibraries.size(); }
    bool AddFontGenSizes(const std::string& fileName, const std::string& targetFolder, float scale) override;
    // CreateEngine passes the load info's font description and the file system's language when the
    // load info has languages, and two empty strings otherwise; the scale is 1 in both cases.
    void LoadFonts(const std::string& fileName, const std::string& language, float scale) override;
    bool GetImageSize(const std::string& name, int& width, int& height) override;
    void AddHandler(const std::shared_ptr<IEngineHandler>& handler) override;
    void RemoveHandler(const std::shared_ptr<IEngineHandler>& handler) override;
    bool DispatchToHandlers(int code) override;
    std::shared_ptr<CLoadInfo> GetLoadInfo() override { return m_loadInfo; }
    std::shared_ptr<IAudioDevice> GetAudioDevice() override;
    void SetSoundVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    void SetInteractive(bool interactive) override;
    bool UseAtlas() override;
    void RegisterResourceHandler(const std::string& name, void* handler) override;

    // The embedded dispatcher itself, for the hierarchy's editor notifications.
    CEditorModeDispatcher& GetEditorDispatcher() { return m_editorDispatcher; }
    const std::string& GetModuleBaseName() const { return m_moduleBaseName; }
    bool IsEmulatedDevice() override { return m_emulatedDevice; }
    // The low-resource decision CreateEngine made.
    bool IsLowResourceMode() const { return m_lowResourceMode; }

    // Fills the services of the font registry, the resource names and the hierarchies from the current
    // managers.
    void ConnectServices();
    // Takes the hierarchies' hooks off the managers again.
    void DisconnectServices();

private:
    // Friendship lets CreateEngine write the host, load info, module base name and the two device
    // flags, which have no setters here.
    friend IZull* CreateEngine(const SEngineStartParams& params);
    friend void DestroyEngine();

    CFontRegistry m_fonts;
    CResourceNames m_resourceNames;
    std::vector<std::shared_ptr<CRenderWindow>> m_renderWindows;
    // Set at start-up only if the porting manager knows the platform name, which defaults to
    // "windows".
    std::shared_ptr<IDeviceTypeInfo> m_device;
    std::shared_ptr<void> m_userObject;
    std::shared_ptr<IPlatformServices> m_platformServices;
    std::vector<std::shared_ptr<IObjectLibrary>> m_objectLibraries;
    std::set<uint32_t> m_valueSet;
    CEditorModeDispatcher m_editorDispatcher;
    // Filled before the module loop, and only when the start parameters give a name.
    std::string m_moduleBaseName;
    bool m_editorMode = false;
    bool m_emulatedDevice = false;
    // Decided before the file system starts, which takes the flag in its services and in Init.
    // With mode 0 and a threshold of 1024 by 768, a 1024 by 768 start size gives true, since 1024
    // is at most 1024.5; a width of 1280 gives false.
    bool m_lowResourceMode = false;
    // The file system, locale system and atlas manager are handed this same object, so replacing
    // it later would not by itself reach them.
    std::shared_ptr<CLoadInfo> m_loadInfo;
    std::vector<std::shared_ptr<IEngineHandler>> m_handlers;
    // Not owned: the host comes from the start parameters and must outlive the engine.
    IHost* m_host = nullptr;
};

// The low-resource decision of start-up: mode 1 on, other non-zero modes off; mode 0 compares the screen
// (the start size when both sides are above 0, else the device's first display mode, else 9999 x 9999)
// with the device setting "LowResourcesResolution" ("x:y") and is on when both sides fit.
bool DecideLowResourceMode(int mode, const IDeviceTypeInfo* device, float startWidth, float startHeight);

// The renderer type code of a "RendererType" text (ASCII case ignored): "Direct3D11" 7, "Direct3D10" 6,
// "Direct3D9" 0, "Direct3D8" 2, "OpenGL" 1, "OpenGLSL" 5, "Null" -1; any other text, or none, 3.
int GetRendererTypeCode(const std::string* rendererType);

// The module names start-up loads, sorted byte-wise without duplicates.
std::vector<std::string> GetStartupModuleNames();

} // namespace Tovik
