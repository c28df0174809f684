// IHierarchy / CHierarchy: one loaded map, the container that owns a tree of hierarchy objects under one
// root; creates, finds, moves, deletes, clones and updates them, and reads and writes the map forms.
#pragma once

#include "core/guid.h"
#include "core/guid_remap.h"
#include "core/math_types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tovik {

class CBlockReader;
class CBlockWriter;
class CClassField;
class CClassTypeInfo;
class CHierarchyObject;
class CHierarchyObjectCollection;
class CProject;
class CRenderWindow;
class IStreamReader;
class IStreamWriter;
class IXMLNode;

// The objects of every map of a game, by the text of their identifiers: each one's name and class name.
// The pack tool gathers them before it converts the maps, so that a link of one map to an object of
// another is known.
struct SGameObjects {
    std::unordered_map<std::string, std::pair<std::string, std::string>> objects;
    // The fields each object's map writes (its "PROPERTY" values by name), for the checks that ask what
    // an object of another map starts with or does.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> fields;
    // What a check that asks about every object of the game gathers from them once (the logic's list of
    // the states its set-state actions set); empty until the first ask.
    mutable std::shared_ptr<const void> gathered;
};

using HierarchyObjectPtr = std::shared_ptr<CHierarchyObject>;
using FontUsageRecord = std::pair<std::string, std::string>;

// The GUID map of a load: for each object whose GUID was in use, its previous and its fresh GUID.
using CGuidReplacer = GuidRemapMap;

// What a clone or raw load hands back to its caller.
struct SLoadContext {
    bool wantReplacer = false;
    std::shared_ptr<CGuidReplacer> replacer;
};

// An object whose render operation the hierarchy calls after preparing the tree.
class IRenderCallback {
public:
    virtual ~IRenderCallback() = default;
    virtual void OnHierarchyRender() = 0;
};

class IHierarchy {
public:
    virtual ~IHierarchy() = default;
    virtual const std::string& GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual uint8_t GetGuidScope() const = 0;
    virtual void SetGuidScope(int scope) = 0;
    virtual bool IsEditorMode() const = 0;
    virtual HierarchyObjectPtr GetRoot() = 0;
    virtual HierarchyObjectPtr FindObjectByPath(const std::string& path) = 0;
    virtual HierarchyObjectPtr FindObjectByGuid(const ZULL_GUID* guid) = 0;
    virtual HierarchyObjectPtr CreateObjectByClassName(const std::string& name, const std::string& className,
                                                       const HierarchyObjectPtr& parent) = 0;
    virtual void DeleteObject(const HierarchyObjectPtr& object) = 0;
    virtual void Update(float dt) = 0;
    virtual void Clear() = 0;
};

class IHierarchyEx : public IHierarchy {};

class CHierarchy : public IHierarchyEx {
public:
    explicit CHierarchy(bool editorMode);
    ~CHierarchy() override;
    CHierarchy(const CHierarchy&) = delete;
    CHierarchy& operator=(const CHierarchy&) = delete;

    // The engine's way of making a hierarchy: constructed, shared, and given its weak self pointer.
    static std::shared_ptr<CHierarchy> Create(bool editorMode);
    void SetSelf(const std::weak_ptr<CHierarchy>& self);
    bool HasSelf() const { return m_HasSelf; }
    std::shared_ptr<CHierarchy> GetSelf() const { return m_Self.lock(); }

    // Names, flags and small state.
    const std::string& GetName() const override { return m_Name; }
    void SetName(const std::string& name) override { m_Name = name; }
    uint8_t GetGuidScope() const override { return m_GuidScope; }
    void SetGuidScope(int scope) override { m_GuidScope = uint8_t(scope); }
    bool IsEditorMode() const override { return m_EditorMode; }
    // An editor-mode load that reads a map for a game (the pack tool making its binary twin) reads it as
    // the editor does but leaves out the objects marked EDITORONLY, as the game does.
    void SetLeaveOutEditorOnly(bool leaveOut) { m_LeaveOutEditorOnly = leaveOut; }
    // The objects of every map of the game, against which a load checks the links of its objects (the pack
    // tool's); without it a load checks them against the objects loaded so far. The index outlives the load.
    void SetGameObjects(const SGameObjects* objects) { m_GameObjects = objects; }
    // The objects of every map of the game while the pack tool converts this map; empty in the game.
    const SGameObjects* GetGameObjects() const { return m_GameObjects; }
    const ZULL_GUID* GetGuid() const { return &m_Guid; }
    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified) { m_Modified = modified; }
    float GetTime() const { return m_Time; }
    float GetFrameTime() const { return m_FrameTime; }
    void AddName(const std::string& name);
    unsigned GetNameCount() const { return unsigned(m_Names.size()); }
    std::vector<std::string> GetNames() const;
    bool IsLatched() const { return m_Latch; }
    void Latch() { m_Latch = true; }
    bool IsShuttingDown() const { return m_ShuttingDown; }
    bool IsActive() const { return m_Active; }
    bool AreGraphicsCreated() const { return m_GraphicsCreated; }
    // A hierarchy loaded only to be read (resource gathering, reports, tools) makes no drawables: its
    // objects go without gfx objects, as they do when no renderer runs. Set it before loading.
    void SetForReading(bool forReading) { m_ForReading = forReading; }
    bool IsForReading() const { return m_ForReading; }
    void SetProject(const std::weak_ptr<CProject>& project) { m_Project = project; }
    std::shared_ptr<CProject> GetProject() const { return m_Project.lock(); }
    HierarchyObjectPtr GetHoveredObject() const { return m_HoveredObject.lock(); }
    void SetHoveredObject(const HierarchyObjectPtr& object);

    // Root.
    HierarchyObjectPtr GetRoot() override;
    bool HasRoot() const { return m_Root != nullptr; }
    bool IsEmpty() const { return m_Root == nullptr; }
    void NotifyRoot();

    // Per frame. A hierarchy that a background job is loading into is neither updated, rendered nor
    // picked until the job ends (see BeginBackgroundJob).
    void Update(float dt) override;
    void Render();
    void RenderTimed(int64_t* prepareMs, int64_t* renderMs, int64_t* rendererMs);
    HierarchyObjectPtr PickObject(const vec2& point, bool force);

    // Background jobs: the I/O manager marks the hierarchy busy from the request until the job ends.
    void BeginBackgroundJob() { ++m_BackgroundJobs; }
    void EndBackgroundJob() { --m_BackgroundJobs; }
    bool IsBackgroundJobRunning() const { return m_BackgroundJobs.load() > 0; }

    // Objects.
    HierarchyObjectPtr CreateObject(const std::shared_ptr<CClassTypeInfo>& cls, const std::string& name,
                                    const HierarchyObjectPtr& parent);
    HierarchyObjectPtr CreateObjectByClassName(const std::string& name, const std::string& className,
                                               const HierarchyObjectPtr& parent) override;
    void DeleteObject(const HierarchyObjectPtr& object) override;
    void DeleteObjectByGuid(const ZULL_GUID* guid);
    bool Reparent(const HierarchyObjectPtr& object, const HierarchyObjectPtr& newParent, bool keepPosition);
    bool MoveObject(const HierarchyObjectPtr& object, const HierarchyObjectPtr& newParent);
    bool MoveObjectToHierarchy(const HierarchyObjectPtr& object, const HierarchyObjectPtr& newParent);
    HierarchyObjectPtr FindObjectByPath(const std::string& path) override;
    HierarchyObjectPtr FindObjectByPathNoCase(const std::string& path);
    HierarchyObjectPtr FindObjectByGuid(const ZULL_GUID* guid) override;
    void CollectObjects(std::vector<HierarchyObjectPtr>& out);
    void Clear() override;
    void Shutdown();

    // Life cycle of the objects.
    void CreateGraphics();
    // The image names CreateGraphics will ask for, in the order of its walk (empty once graphics exist).
    std::vector<std::string> CollectTextureNames();
    void ReleaseGraphics();
    void Activate();
    // Leaves the map: its dialog stack closes as cancelled, then every object leaves.
    void Deactivate();
    // The entered mark: set by a logic object of the map on its first enter, and on loading one that was
    // left before; the visited question of the story logic reads it.
    void MarkEntered() { m_Entered = true; }
    bool WasEntered() const { return m_Entered; }
    void FinishAllFlights(int argument);
    // The first object of the map that is in flight as a pass of FinishAllFlights with the argument would
    // see it (nothing is landed); empty when the whole map is at rest.
    HierarchyObjectPtr FindObjectInFlight(int argument);
    // The argument's bit of the question asked before a save of the maps as they stand: an object whose
    // flight a load sets right by itself (a remark, read back hidden; a scenario, played again from its
    // beginning; a delay, whose time left is saved) need not land first.
    static constexpr int kSaveInPlaceQuery = 16;
    // With it, the bit of the progress save's question (a step's save, not a win's): found items still
    // presented by their window need not land, since the window's saved list puts them in the bar at once
    // after a load.
    static constexpr int kProgressSaveQuery = 32;
    bool IsFinishingFlights() const { return m_FinishingFlights; }
    int GetFinishFlightsArgument() const { return m_FinishFlightsArgument; }
    static constexpr int kMaxFlightRounds = 10000;

    // Render callbacks.
    void AddRenderCallback(const std::shared_ptr<IRenderCallback>& callback);
    void RemoveRenderCallback(const std::shared_ptr<IRenderCallback>& callback);
    unsigned PurgeRenderCallbacks();
    std::shared_ptr<IRenderCallback> GetRenderCallback(unsigned index) const;

    // The render windows a 2D scene of this hierarchy draws into (none: the main window).
    void AddRenderWindow(const std::shared_ptr<CRenderWindow>& window) { m_RenderWindows.push_back(window); }
    unsigned GetRenderWindowCount() const { return unsigned(m_RenderWindows.size()); }
    std::shared_ptr<CRenderWindow> GetRenderWindow(unsigned index) const
    {
        return index < m_RenderWindows.size() ? m_RenderWindows[index].lock() : nullptr;
    }

    // The dialog stack (bottom first); the top dialog is what picking searches.
    void PushDialog(const HierarchyObjectPtr& dialog, float fadeTime);
    void RemoveDialog(const HierarchyObjectPtr& dialog);
    HierarchyObjectPtr GetTopDialog() const;
    void CloseTopDialogs(const HierarchyObjectPtr& stopAt, bool cancel, float fadeTime);
    // Closes every dialog of the stack at once, top first, as nobody's answer (the map left, the way to the
    // menu, the game's end): no "OnAccept" or "OnCancel" fires or runs, and each dialog goes home.
    void DismissDialogs();
    void CollectDialogsFrom(const std::string& className, bool exactClass,
                            std::vector<HierarchyObjectPtr>& out);
    unsigned GetDialogCount() const { return unsigned(m_Dialogs.size()); }
    // The dialog at that place of the stack (0: the bottom), or empty.
    HierarchyObjectPtr GetDialogAt(unsigned index) const
    {
        return index < m_Dialogs.size() ? m_Dialogs[index].lock() : nullptr;
    }
    // True when the object stands on the dialog stack.
    bool HasDialog(const HierarchyObjectPtr& dialog) const;

    // Delivers a key or character event to every widget of the map: the input layer passes the delivery.
    void BroadcastToWidgets(const std::function<void(const HierarchyObjectPtr&)>& deliver);

    // A copy of the project's template of that name for the content kind, under parent.
    HierarchyObjectPtr CreateFromTemplate(const std::string& newName, const std::string& templateName,
                                          const HierarchyObjectPtr& parent, int contentKind = 5);

    // Class queries over the whole tree.
    std::shared_ptr<CHierarchyObjectCollection>
    FindObjectsOfClass(const std::shared_ptr<CClassTypeInfo>& cls);
    std::shared_ptr<CHierarchyObjectCollection> FindObjectsOfClassOf(const HierarchyObjectPtr& object);
    std::shared_ptr<CHierarchyObjectCollection>
    CollectObjectsOfClass(const std::shared_ptr<CClassTypeInfo>& cls)
    {
        return FindObjectsOfClass(cls);
    }
    void CollectFontUsage(std::vector<FontUsageRecord>& records);

    // Map files: loading.
    void Load(const std::string& path, bool clearFirst);
    void LoadFile(const std::string& path, const HierarchyObjectPtr& parent);
    // source: the file the document was read from, named in the load's warnings.
    void LoadXmlDocument(const std::shared_ptr<IXMLNode>& document, bool clearFirst,
                         const std::string& source = std::string());
    void LoadXmlDoc(const std::shared_ptr<IXMLNode>& document, bool clearFirst)
    {
        LoadXmlDocument(document, clearFirst);
    }
    void LoadXml(const std::shared_ptr<IXMLNode>& document, const HierarchyObjectPtr& parent);
    bool LoadXmlTree(const std::shared_ptr<IXMLNode>& document, const HierarchyObjectPtr& parent,
                     SLoadContext& context);
    void LoadBinaryFile(const std::string& path, bool clearFirst);
    void LoadBinaryStream(const std::shared_ptr<IStreamReader>& stream, bool clearFirst);
    void LoadBinaryName(const std::string& path, const HierarchyObjectPtr& parent);
    void ReadBinaryObjects(CBlockReader& reader, const HierarchyObjectPtr& parent);
    void LoadRaw(const std::shared_ptr<IStreamReader>& stream, const HierarchyObjectPtr& parent);
    bool LoadRawObjects(const std::shared_ptr<IStreamReader>& stream, const HierarchyObjectPtr& parent,
                        SLoadContext& context);
    // Runs the two after-load hooks over every object (graphics loaded, then post-load).
    void RunLoadHooks();

    // Map files: saving.
    void SaveXml(const std::shared_ptr<IXMLNode>& node);
    void SaveObjectXml(const std::shared_ptr<IXMLNode>& node, const HierarchyObjectPtr& object,
                       bool withSubtree);
    void SaveXmlStream(const std::shared_ptr<IStreamWriter>& stream);
    void SaveXmlFile(const std::string& name, const std::string& folder);
    void SaveObjectXmlFile(const std::string& name, const std::string& folder,
                           const HierarchyObjectPtr& object, bool withSubtree);
    // The binary twin of the whole tree; false (logged) when the stream did not get a map that reads back as
    // written: no stream, a tree nested deeper than the container takes, or a short write.
    bool SaveBinary(const std::shared_ptr<IStreamWriter>& stream);
    bool SaveBinaryTo(const std::shared_ptr<IStreamWriter>& stream) { return SaveBinary(stream); }
    // The whole tree as an XML map document into folder + "/" + name.
    void Save(const std::string& name, const std::string& folder) { SaveXmlFile(name, folder); }
    uint32_t SaveObjectRaw(const std::shared_ptr<IStreamWriter>& stream, const HierarchyObjectPtr& object);
    static std::string GetBinaryMapName(const std::string& path);

    // Cloning and class change. A clone is what the source's XML form reads back as under the parent: the
    // copy takes the fields the form would carry, with the values its text gives back, fresh GUIDs (links
    // inside the copy point into the copy), the same names, events and connections, and the same creation,
    // post-load and copied-state calls in the same order; but the objects are copied from the source one by
    // one, without the form. CloneThroughXml writes the XML form and reads it back.
    HierarchyObjectPtr Clone(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent,
                             SLoadContext& context);
    HierarchyObjectPtr Clone(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent);
    HierarchyObjectPtr CloneThroughXml(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent,
                                       SLoadContext& context);
    HierarchyObjectPtr CloneThroughXml(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent);
    // One object of a direct clone's source, in a list that holds the subtree in preorder.
    struct SCopySource {
        HierarchyObjectPtr object;
        std::string name; // as the form's NAME attribute would give it back
        size_t end = 0;   // where the object's subtree ends in the list, which holds it in preorder
    };
    HierarchyObjectPtr CloneRaw(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent,
                                SLoadContext& context);
    HierarchyObjectPtr CloneRaw(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent);
    HierarchyObjectPtr ChangeClass(const HierarchyObjectPtr& object, std::string className);

    // Reports and clean-up.
    // True when a text field's value must be a key of the dictionary, so an unknown value is a missing
    // text. The edit box's "Valid Charset" is looked up as a key but, when none matches, stands as the
    // charset itself: it is never reported missing.
    static bool IsRequiredTextKeyField(const std::string& fieldName);
    void DumpMissingTexts(std::string& out);
    void CleanUp(const std::shared_ptr<IStreamWriter>& report);
    void CollectTextsAndSounds(std::vector<std::string>& sounds, std::vector<std::string>& texts,
                               std::vector<std::string>& missingLines);
    void CollectHOItems(std::vector<std::string>& names, std::vector<std::string>& textures);

    // While one lives, a new child of a parent with many children is checked against an index of that
    // parent's child names instead of a walk over all of them, as during a load. Any other change to the
    // children (a rename, a move in or out, a child taken out) has the index taken afresh when next asked.
    class CNamingScope {
    public:
        explicit CNamingScope(CHierarchy& hierarchy);
        ~CNamingScope();
        CNamingScope(const CNamingScope&) = delete;
        CNamingScope& operator=(const CNamingScope&) = delete;

    private:
        CHierarchy& m_Hierarchy;
    };

    // Shared internals of creation, linking and deletion.
    HierarchyObjectPtr CreateObjectInternal(const ZULL_GUID& guid, const std::string& name,
                                            const std::shared_ptr<CClassTypeInfo>& cls,
                                            const HierarchyObjectPtr& parent, bool loading);
    HierarchyObjectPtr CreateLoadedObject(const ZULL_GUID& guid, const std::string& name,
                                          const std::string& className, const HierarchyObjectPtr& parent,
                                          bool loading);
    // An object a load reads with the identifier its form gives (remapped): one that does not read, or that
    // an object already holds, takes a fresh one, with a warning naming the object.
    HierarchyObjectPtr CreateReadObject(ZULL_GUID guid, bool unreadable, const std::string& name,
                                        const std::string& className, const std::string& guidText,
                                        const HierarchyObjectPtr& parent);
    void Attach(const HierarchyObjectPtr& parent, const HierarchyObjectPtr& object);
    void DetachFromParent(const HierarchyObjectPtr& parent, const HierarchyObjectPtr& object);
    static std::string MakeUniqueName(const HierarchyObjectPtr& parent, const std::string& name);
    static bool HasChildNamed(const HierarchyObjectPtr& parent, const std::string& name);
    static void NotifyParentChanged(const HierarchyObjectPtr& moved, const HierarchyObjectPtr& node,
                                    int distance);
    static void CollectSubtree(const HierarchyObjectPtr& object, std::vector<HierarchyObjectPtr>& out);
    void DeleteObjectInternal(const HierarchyObjectPtr& object, bool unregister);

    // The name of the file the running load reads, for its messages ("the map" when it is not known).
    const char* LoadSourceName() const;
    // For a message about an object of the map in play: the file a running load reads, else the map by the
    // name of the file it was read from ("the map 'garden'"), else "the map".
    std::string SourceNameInPlay() const;
    // For a message about an object of the map in play as the pack tool gives it: the file a running load
    // reads, else the map file the map was loaded from (its XML form, the one the game maker edits, also
    // where its binary twin was read), else as SourceNameInPlay.
    std::string MapFileInPlay() const;
    // Whether the running load reads a file that it names (a map), not a copy made in memory.
    bool HasLoadSource() const { return !m_LoadSource.empty(); }
    // What a check run by the objects of the running load gathers once for all of them (the key names the
    // check), so that it costs one walk of the map, not one a object; dropped when the load ends. Outside
    // a load the slot is empty at every ask.
    std::shared_ptr<void>& LoadMemo(const void* key);

private:
    ZULL_GUID NewGuid() const;
    HierarchyObjectPtr CreateRoot();
    bool IsOwnerOf(const HierarchyObjectPtr& object) const;
    HierarchyObjectPtr FindByPath(const std::string& path, bool rootNoCase);
    // Map internals.
    HierarchyObjectPtr ReadXmlObject(const std::shared_ptr<IXMLNode>& element,
                                     const HierarchyObjectPtr& parent, const CGuidReplacer& replacer);
    void WriteXmlObject(const std::shared_ptr<IXMLNode>& element, const HierarchyObjectPtr& object,
                        bool withSubtree);
    // The direct clone's load: the source subtree, listed in preorder as its XML form would hold it, read
    // under the parent as LoadXmlTree reads the form.
    struct SCopyPlans;
    bool LoadCopy(const std::vector<SCopySource>& order, const HierarchyObjectPtr& parent,
                  SLoadContext& context);
    HierarchyObjectPtr ReadCopiedObject(const std::vector<SCopySource>& order, size_t& at,
                                        const HierarchyObjectPtr& parent, const CGuidReplacer& replacer);
    // The fields and events of the source that its XML form carries, read into the copy.
    void CopySchema(CHierarchyObject& source, CHierarchyObject& copy, const CGuidReplacer& replacer);
    // The identifiers a binary map lists, in the order its objects follow, each beside the one it was
    // given; a load reads its objects' identifiers from it while they come in that order.
    struct SGuidListing;
    HierarchyObjectPtr ReadBinaryObject(CBlockReader& reader, const HierarchyObjectPtr& parent,
                                        const CGuidReplacer& replacer, SGuidListing* listing = nullptr);
    void WriteBinaryObject(CBlockWriter& writer, const HierarchyObjectPtr& object, bool withSubtree);
    // Reads an object block's child count and its children under `parent`, and names a count that does
    // not match what follows it in the block. rootName: the stored root's name when the block is the
    // map's root frame, whose children come under `parent` (and into `loaded`); at: where the object's
    // block starts; damageBefore: the reader's damage count when it began.
    void ReadBinaryChildren(CBlockReader& reader, const HierarchyObjectPtr& parent,
                            const std::string* rootName, uint32_t at, unsigned damageBefore,
                            const CGuidReplacer& replacer, SGuidListing* listing,
                            std::vector<HierarchyObjectPtr>* loaded);
    HierarchyObjectPtr ReadRawObject(const std::shared_ptr<IStreamReader>& reader,
                                     const HierarchyObjectPtr& parent, const CGuidReplacer& replacer,
                                     int depth);
    uint32_t WriteRawObject(const std::shared_ptr<IStreamWriter>& writer, const HierarchyObjectPtr& object,
                            bool withSubtree);
    bool ReadRawChunk(const std::shared_ptr<IStreamReader>& stream, const HierarchyObjectPtr& parent,
                      bool allTopObjects, SLoadContext* context);
    // expected: how many objects the load listed, so that the pass's list is made once at its size.
    // fieldsRemapped: the load's reads replaced the identifiers of the fields they read, so only the
    // connections of the events are replaced here.
    void PostLoadPass(const std::vector<HierarchyObjectPtr>& loaded, const CGuidReplacer& replacer,
                      size_t expected = 0, bool fieldsRemapped = false);
    // Warns that an object of a class that does not exist is not loaded, nor what it holds.
    void WarnOfMissingClass(const std::string& className, const std::string& objectName);
    // Warns of every PROPERTY of an object's SCHEMA whose text is no value of its field's kind ("Width" abc).
    void WarnOfUnparsedValues(const IXMLNode& schema, CHierarchyObject& object);
    void WarnOfUnparsedValue(CHierarchyObject& object, const CClassField& field, const std::string& fullName,
                             const std::string& text);
    // Warns of each thing an object's SCHEMA held that its class does not take.
    void WarnOfUnread(const CHierarchyObject& object, const std::vector<std::string>& unread);
    // Warns of every connection of an object's SCHEMA that names a function no class has.
    void WarnOfUnboundConnections(const IXMLNode& schema, const CHierarchyObject& object);
    // Warns of references and connections that reach an object of a class that cannot take them, and (with
    // the game's objects given) of those that reach no object.
    void WarnOfBrokenLinks(const std::vector<HierarchyObjectPtr>& all);
    struct SLinkTarget {
        bool known = false;
        std::string name;
        const CClassTypeInfo* cls = nullptr;
    };
    SLinkTarget FindLinkTarget(const ZULL_GUID& key) const;
    // Warns that an object's identifier is another object's of the map, so that it takes a fresh one.
    void WarnOfRepeatedGuid(const std::string& name, const std::string& className,
                            const std::string& guidText);
    // Warns of every element of an object's SCHEMA that is neither a PROPERTY nor its TRIGGERS.
    void WarnOfUnreadSchemaElements(const IXMLNode& schema, const CHierarchyObject& object);
    // Warns of every loaded action or condition that no list of its parent holds (it would never run).
    void WarnOfStrayListMembers(const std::vector<HierarchyObjectPtr>& all);
    // Names the file a load reads for its messages, for the length of the scope (loads may nest).
    class CLoadSource {
    public:
        CLoadSource(CHierarchy& hierarchy, const std::string& name);
        ~CLoadSource();
        CLoadSource(const CLoadSource&) = delete;
        CLoadSource& operator=(const CLoadSource&) = delete;

    private:
        CHierarchy& m_Hierarchy;
        std::string m_Previous;
    };
    // Opens the block container of a binary map; false (logged) when it is none or has bytes after it.
    bool OpenMapContainer(CBlockReader& reader, const std::shared_ptr<IStreamReader>& stream,
                          const char* function);

    // While a map loads, the loader keeps the names of the children of each parent with many children, so
    // that finding a free name for each loaded object does not walk all its siblings. A load holds one
    // CLoadScope for its length (loads may nest); the names are dropped when the outermost one ends.
    struct SSiblingNames;
    class CLoadScope {
    public:
        explicit CLoadScope(CHierarchy& hierarchy);
        ~CLoadScope();
        CLoadScope(const CLoadScope&) = delete;
        CLoadScope& operator=(const CLoadScope&) = delete;

    private:
        CHierarchy& m_Hierarchy;
    };
    // With nameHash, the hash of the name is left there when the load's sibling index was asked, so that
    // NoteChildName of the same name need not take it again.
    bool ChildNameTaken(const HierarchyObjectPtr& parent, const std::string& name, bool loading,
                        size_t* nameHash = nullptr);
    std::string MakeUniqueChildName(const HierarchyObjectPtr& parent, const std::string& name, bool loading);
    // The load's index of the parent's child names, taken afresh when its children changed otherwise (its
    // child generation moved on); none when no load or naming scope runs, the parent has few children or
    // one of them answers a name not its own.
    struct SSiblingEntry;
    SSiblingEntry* SiblingIndexOf(const HierarchyObjectPtr& parent, bool loading);
    void NoteChildName(const HierarchyObjectPtr& parent, const CHierarchyObject& child,
                       const size_t* nameHash = nullptr);

    std::string m_Name;
    HierarchyObjectPtr m_Root;
    float m_Time = 0;
    float m_FrameTime = 0;
    bool m_EditorMode;
    bool m_LeaveOutEditorOnly = false;
    const SGameObjects* m_GameObjects = nullptr;
    bool m_GraphicsCreated = false;
    bool m_ForReading = false;
    std::weak_ptr<CProject> m_Project;
    bool m_FinishingFlights = false;
    bool m_ObjectsUnchanged = true;
    bool m_ShuttingDown = false;
    bool m_Active = false;
    bool m_Entered = false;
    std::weak_ptr<CHierarchy> m_Self;
    bool m_HasSelf = false;
    bool m_Modified = false;
    ZULL_GUID m_Guid;
    std::set<std::string> m_Names;
    bool m_Latch = false;
    uint8_t m_GuidScope = 0;
    int32_t m_FinishFlightsArgument = 0;
    std::weak_ptr<CHierarchyObject> m_HoveredObject;
    std::vector<std::weak_ptr<IRenderCallback>> m_RenderCallbacks;
    std::vector<std::weak_ptr<CRenderWindow>> m_RenderWindows;
    std::vector<std::weak_ptr<CHierarchyObject>> m_Dialogs;
    std::atomic<int> m_BackgroundJobs{0};
    int m_LoadDepth = 0;
    std::string m_LoadSource;
    // The map file Load read the map from ("maps/garden.zullmap"); empty for a map made otherwise.
    std::string m_MapFile;
    int m_NamingDepth = 0;
    std::shared_ptr<SSiblingNames> m_SiblingNames;
    // The hierarchy's own reference while a load runs, taken once for all the objects it makes.
    std::shared_ptr<CHierarchy> m_LoadSelf;
    std::unordered_map<const void*, std::shared_ptr<void>> m_LoadMemos;
    std::shared_ptr<void> m_NoLoadMemo;
    // For each class a direct clone met, where a read of each field's XML form would put it.
    std::shared_ptr<SCopyPlans> m_CopyPlans;
};

} // namespace Tovik
