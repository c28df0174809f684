// The engine core interface IZull, its start parameters and the free functions that create, reach and
// destroy the one engine of the process. Included everywhere: it holds forward declarations only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class IHost;
class IConfig;
class IFileSystem;
class ILocaleSystem;
class IJSONManager;
class ILoadInfo;
class CLoadInfo;
class IXMLNode;
class CXMLSaxParser;
class IStreamReader;
class IDeviceTypeInfo;
class CPortingManager;
class IEditorModeListner;
class IObjectLibrary;
class IZullAtlasManager;
class IZullImageParser;
class IDropDownList;
class ISchemaSelection;
class CRttiClass;
class CHierarchy;
class CRenderWindow;
class IHierarchy;
class IStreamWriter;
struct ZULL_GUID;
struct SFontDesc;

// Managers of subsystems that the engine hands out; a getter answers empty while its manager does not
// exist.
class IInput;
class CCursor;
class ICurveManager;
class CIOManager;
class CTextureInformationManager;
class CResourceInformationManager;
class ISoundManager;
class IProfileManager;
class CGfxRenderer;
class IAudioDevice;
class IPlatformServices;

// One entry of the engine's handler list: told of every dispatched code, then asked in turn to take it.
class IEngineHandler {
public:
    virtual ~IEngineHandler() = default;
    virtual void OnNotify(int code) = 0;
    // True when the handler took the code; later handlers are not asked.
    virtual bool TryHandle(int code) = 0;
};

// The start parameters of CreateEngine. Integers below 0 and null texts mean "not given".
struct SEngineStartParams {
    IHost* host = nullptr;
    const char* configPath = nullptr;
    const char* platformName = nullptr;
    const char* buildName = nullptr;
    // 0 decide from the device, 1 force on, any other value off.
    int lowResourceMode = 0;
    const char* language = nullptr;
    float startWidth = -1.0f;
    float startHeight = -1.0f;
    const char* moduleBaseName = nullptr;
    int useSave = -1;
    int noMusic = -1;
    int noSound = -1;
    int useAtlas = -1;
    bool emulatedDevice = false;
    const char* rendererType = nullptr;
    const char* rootPaths = nullptr;
    // The game variables' document; "game.json" beside the game when not given.
    const char* variablesPath = nullptr;
};

class IZull {
public:
    virtual ~IZull() = default;

    // A new empty hierarchy with its self pointer set.
    virtual std::shared_ptr<CHierarchy> CreateHierarchy(bool editorMode) = 0;
    virtual std::shared_ptr<IXMLNode> LoadXml(const std::shared_ptr<IStreamReader>& stream) = 0;
    virtual std::shared_ptr<IXMLNode> CreateXmlNode() = 0;
    virtual std::shared_ptr<CXMLSaxParser> ParseXml(const std::shared_ptr<IStreamReader>& stream) = 0;
    virtual std::shared_ptr<IFileSystem> GetFileSystem() = 0;
    virtual std::shared_ptr<ILocaleSystem> GetLocaleSystem() = 0;
    virtual std::shared_ptr<IConfig> GetConfig() = 0;
    virtual std::shared_ptr<IDropDownList> CreateDropDownList(int kind) = 0;
    virtual std::shared_ptr<CRttiClass> CreateObjectByClassName(const std::string& className) = 0;
    virtual std::shared_ptr<ISchemaSelection> CreateSchemaSelection() = 0;
    virtual std::shared_ptr<IZullAtlasManager> GetAtlasManager() = 0;
    virtual std::shared_ptr<CRttiClass> FindObjectByGuid(const ZULL_GUID& guid) = 0;
    virtual std::shared_ptr<IInput> GetInput() = 0;
    virtual std::shared_ptr<CCursor> GetCursor() = 0;
    virtual std::shared_ptr<ICurveManager> GetCurveManager() = 0;
    virtual std::shared_ptr<CIOManager> GetIOManager() = 0;
    virtual std::shared_ptr<CTextureInformationManager> GetTextureInformationManager() = 0;
    virtual std::shared_ptr<CResourceInformationManager> GetResourceInformationManager() = 0;
    virtual std::shared_ptr<IProfileManager> GetProfileManager() = 0;
    // Particle-system files: a new system (saved as folder/file name when the folder is given), loading
    // from a stream or a file, writing to a stream, and saving through the file system.
    virtual std::shared_ptr<IHierarchy> CreateParticleSystem(const std::string& folder,
                                                             const std::string& fileName, int mode) = 0;
    virtual std::shared_ptr<IHierarchy> LoadParticleSystem(const std::shared_ptr<IStreamReader>& stream,
                                                           int guidScope, bool editorMode) = 0;
    virtual std::shared_ptr<IHierarchy> LoadParticleSystemFile(const std::string& fileName, int guidScope,
                                                               bool editorMode) = 0;
    virtual void WriteParticleSystem(const std::shared_ptr<IHierarchy>& hierarchy,
                                     const std::shared_ptr<IStreamWriter>& writer) = 0;
    virtual void SaveParticleSystem(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& folder,
                                    const std::string& fileName) = 0;
    virtual std::vector<std::string> RegexSearch(const std::string& pattern, const std::string& text) = 0;
    virtual bool RegexMatch(const std::string& pattern, const std::string& text) = 0;
    virtual std::string RegexReplace(const std::string& pattern, const std::string& text,
                                     const std::string& replacement) = 0;
    virtual IHost* GetHost() = 0;
    virtual std::shared_ptr<ISoundManager> GetSoundManager() = 0;
    virtual std::shared_ptr<IZullImageParser> CreateImageParser() = 0;
    virtual void LoadModule(const std::string& name) = 0;
    virtual std::vector<std::string> GetFontNames() = 0;
    virtual bool GetFontDesc(const std::string& name, SFontDesc& out) = 0;
    virtual bool RemoveFont(const std::string& name) = 0;
    virtual bool UpdateFont(const std::string& name, const SFontDesc& desc) = 0;
    virtual bool AddFont(const std::string& name, const SFontDesc& desc) = 0;
    virtual bool GetFontCharset(const std::string& source, int gensize, std::set<uint32_t>& out) = 0;
    virtual std::string MakeFontKey(const SFontDesc& desc) = 0;
    virtual void SetDevice(const std::shared_ptr<IDeviceTypeInfo>& device) = 0;
    virtual std::shared_ptr<IDeviceTypeInfo> GetDevice() = 0;
    virtual int GetPlatformType() = 0;
    virtual std::string GetCurrentLanguage() = 0;
    virtual bool GetResourceFiles(const std::string& name, std::vector<std::string>& out) = 0;
    virtual bool GetSoundFiles(const std::string& name, std::vector<std::string>& out) = 0;
    virtual void RefreshRendererDevice() = 0;
    virtual std::shared_ptr<CPortingManager> GetPortingManager() = 0;
    virtual void AddEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) = 0;
    virtual void RemoveEditorModeListener(const std::shared_ptr<IEditorModeListner>& listener) = 0;
    virtual void SetEditorNotificationsSuspended(bool suspended) = 0;
    virtual bool AreEditorNotificationsSuspended() = 0;
    virtual IEditorModeListner* GetEditorModeListener() = 0;
    // A render window bound to a native window handle (0: the main window), kept by the engine; empty
    // when there is no graphics renderer or the binding fails.
    virtual std::shared_ptr<CRenderWindow> CreateRenderWindow(int windowHandle) = 0;
    virtual std::shared_ptr<CGfxRenderer> GetRenderer() = 0;
    virtual std::shared_ptr<IJSONManager> GetJSONManager() = 0;
    virtual bool IsEditorMode() = 0;
    virtual void SetUserObject(const std::shared_ptr<void>& object) = 0;
    virtual std::shared_ptr<void> GetUserObject() = 0;
    virtual bool AddFontGenSizes(const std::string& fileName, const std::string& targetFolder,
                                 float scale) = 0;
    virtual void LoadFonts(const std::string& fileName, const std::string& language, float scale) = 0;
    virtual bool GetImageSize(const std::string& name, int& width, int& height) = 0;
    virtual void AddHandler(const std::shared_ptr<IEngineHandler>& handler) = 0;
    virtual void RemoveHandler(const std::shared_ptr<IEngineHandler>& handler) = 0;
    virtual bool DispatchToHandlers(int code) = 0;
    virtual std::shared_ptr<CLoadInfo> GetLoadInfo() = 0;
    virtual std::shared_ptr<IAudioDevice> GetAudioDevice() = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // The game goes to the background (false) or comes back (true): the music and the sounds pause or
    // resume, and the cursor shows the system arrow while in the background.
    virtual void SetInteractive(bool interactive) = 0;
    virtual bool UseAtlas() = 0;
    virtual void RegisterResourceHandler(const std::string& name, void* handler) = 0;
    // The emulated-device flag of the start parameters: the display density then comes from the device
    // setting "DPI".
    virtual bool IsEmulatedDevice() = 0;
    // The optional platform-services object; empty unless a platform installed one (never on the desktop).
    virtual void SetPlatformServices(const std::shared_ptr<IPlatformServices>& services) = 0;
    virtual std::shared_ptr<IPlatformServices> GetPlatformServices() = 0;
    // Appends an object library; the engine holds it until it is destroyed.
    virtual void AddObjectLibrary(const std::shared_ptr<IObjectLibrary>& library) = 0;
};

// Calls CreateEngine and stores its result in *engine (when engine is not null).
IZull* CreateEngineEntry(IZull** engine, const SEngineStartParams& params);
// Builds the engine and its managers once per process; the existing engine on a second call. Null when
// the file system cannot start (GetStartupError tells why); the engine is then destroyed again.
IZull* CreateEngine(const SEngineStartParams& params);
// The engine; null before CreateEngine and after DestroyEngine.
IZull* GetEngine();
// Releases the managers in their fixed order and destroys the engine.
void DestroyEngine();

std::string GetStartupError();
void SetStartupError(const std::string& reason);
// Functions called first by DestroyEngine, in registration order.
void RegisterShutdownCallback(void (*callback)());

} // namespace Tovik
