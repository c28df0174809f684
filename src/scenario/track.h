// CTrack: a scenario's track that animates one property of one object through keyframes (or key store)
// or runs timed actions; CFireActionsTrack: a track whose keys run their "OnFire" action lists.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CAction;
class CKey;
class CTrackData;
class IProperty;
class IStreamReader;

class CTrack : public CHierarchyObject {
    TOVIK_CLASS(CTrack, CHierarchyObject)
public:
    CTrack();
    ~CTrack() override;

    // Hierarchy hooks.
    void RemoveChildAt(unsigned index) override;
    void Update(float dt) override;
    void PrepareRender() override {}
    bool WriteCustomData(const std::shared_ptr<IStreamWriter>& writer) override;
    bool ReadCustomData(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap& map) override;
    void DetachAll() override;
    void PostLoad() override;
    // A copy made through the XML form names key objects only: the keys a packed store holds are copied.
    void TakeCopiedState(CHierarchyObject& source) override;
    void AddChild(const HierarchyObjectPtr& child) override;
    HierarchyObjectPtr GetObjectAt(const vec2& point, bool force, bool& found) override;

    // Track operations.
    virtual unsigned GetActionCount() const { return unsigned(m_Actions.size()); }
    virtual std::shared_ptr<CAction> GetAction(unsigned index) const;
    virtual HierarchyObjectPtr GetTarget() const;
    virtual unsigned GetKeyCount() const;
    virtual std::shared_ptr<CKey> GetKey(unsigned index);
    virtual std::shared_ptr<IProperty> GetTargetProperty() const;
    virtual void SetTargetGuid(const ZULL_GUID& guid);
    virtual void SetAnimatedProperty(const std::string& name, const std::string& prefix);
    virtual void Start(float time, bool forward);
    virtual void SetForward(bool forward) { m_Forward = forward; }
    virtual std::shared_ptr<CAction> GetLastAction() const;
    virtual int FindKeyIndex(float t);
    virtual int FindActionIndex(float t);
    virtual void SortKeys();
    virtual void PreviewAtTime(float t);
    virtual std::shared_ptr<CKey> GetNearestKey(float t);
    virtual void SuspendKeySorting() { m_AutoSort = false; }
    virtual void ResumeKeySorting();
    virtual void SetPaused(bool paused);
    virtual float GetDuration();
    virtual void ResetActions();
    virtual void Finish(float end, int mode);
    virtual void StopAt(float t);
    virtual void SetTime(float t);

    // Typed key access by index: through the key store when there is one, else the key objects.
    virtual bool GetKeyString(unsigned index, std::string& out);
    virtual bool GetKeyVec3(unsigned index, vec3& out);
    virtual bool GetKeyVec2(unsigned index, vec2& out);
    virtual bool GetKeyColor(unsigned index, color& out);
    virtual bool GetKeyBool(unsigned index, bool& out);
    virtual bool GetKeyFloat(unsigned index, float& out);
    virtual bool SetKeyString(unsigned index, const std::string& value);
    virtual bool SetKeyVec3(unsigned index, const vec3& value);
    virtual bool SetKeyVec2(unsigned index, const vec2& value);
    virtual bool SetKeyColor(unsigned index, const color& value);
    virtual bool SetKeyBool(unsigned index, bool value);
    virtual bool SetKeyFloat(unsigned index, float value);
    virtual bool GetKeyBlendMode(unsigned index, int& out);
    virtual bool GetKeyTime(unsigned index, float& out);
    virtual bool SetKeyTime(unsigned index, float time);
    virtual bool KeysEqual(unsigned a, unsigned b);
    // True when the parent is a scenario that allows its tracks' keys to be packed into key stores.
    virtual bool CanPackKeys() const;

    // Values at a time.
    bool ApplyAtTime(float t);
    bool ApplyKey(int index, float fraction);
    bool ApplyFirstKey();
    bool ApplyLastKey();
    void RefreshPropertyList();
    // The property kind shared by every key (3, 5, 6, 8, 9, 10, 11), or 0 for none or mixed kinds.
    int KeysKindCode();
    // Drops keys equal to both neighbours; true when the track holds neither keys nor actions.
    bool RemoveRedundantKeys();
    bool PruneKeys() { return RemoveRedundantKeys(); }
    static std::shared_ptr<CTrackData> CreateKeyStore(int kind,
                                                      const std::vector<std::shared_ptr<CKey>>& keys);
    static std::shared_ptr<CTrackData> CreateKeyStoreFromStream(IStreamReader& reader);

    // State, for the scenario and for tests.
    float GetTime() const { return m_Time; }
    int GetKeyIndex() const { return m_KeyIndex; }
    bool IsForward() const { return m_Forward; }
    bool IsRunning() const { return m_Running; }
    bool HasKeyStore() const { return m_KeyStore != nullptr; }
    const std::shared_ptr<CTrackData>& GetKeyStore() const { return m_KeyStore; }
    const std::vector<std::shared_ptr<CKey>>& GetKeys() const { return m_Keys; }

    // Fields.
    reference_ptr<CHierarchyObject> m_Object;
    std::string m_PropertyName;

protected:
    std::vector<std::shared_ptr<CAction>> m_Actions;
    std::vector<std::shared_ptr<CKey>> m_Keys;
    float m_Time = 0;
    int m_KeyIndex = -1;
    bool m_AutoSort = true;
    bool m_Forward = true;
    bool m_NeedsSort = true;
    bool m_Running = false;
    std::shared_ptr<CTrackData> m_KeyStore;
};

// A track that writes no property: passing one of its fire keys runs the key's "OnFire" action list.
class CFireActionsTrack : public CTrack {
    TOVIK_CLASS(CFireActionsTrack, CTrack)
public:
    CFireActionsTrack();
    ~CFireActionsTrack() override;

    void Update(float dt) override;
    void PostLoad() override {}
    void Start(float time, bool forward) override;
    void SortKeys() override;
    void SetPaused(bool paused) override;
    float GetDuration() override;
    void Finish(float end, int mode) override;
    void StopAt(float t) override;
    void SetTime(float t) override;
    bool CanPackKeys() const override { return false; }

private:
    void FireKey(int index);
};

// The track classes, touched for registration (before InitializeReflection).
void RegisterTrackClasses();

} // namespace Tovik
