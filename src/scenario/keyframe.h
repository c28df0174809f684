// The keyframes of scenario tracks: CActionKey (the base of keys and timed actions), CKey with its time
// and blend mode, and the typed keys (bool, float, angle, vec2, vec3, colour, quaternion, string,
// fire-action).
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "scenario/key_interpolation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CKey;
class IProperty;

using PropertyPtr = std::shared_ptr<IProperty>;
using KeyPtr = std::shared_ptr<CKey>;
// A track's keys in time order, as ApplyAt receives them.
using KeyList = std::vector<KeyPtr>;

// What a track holds: a key or a timed action, each asked for its time and duration.
class CActionKey : public CHierarchyObject {
    TOVIK_CLASS(CActionKey, CHierarchyObject)
public:
    CActionKey();
    ~CActionKey() override;

    virtual bool IsAction() const { return false; }
    virtual bool IsKey() const { return false; }
    virtual float GetDuration() const { return -1.0f; }
    virtual float GetTimeOffset() const { return -1.0f; }
    virtual void SetDuration(float) {}
    virtual void SetTimeOffset(float) {}
};

// A keyframe: its time within the scenario, the blend mode of the segment that starts here, and (in the
// typed keys) a value. The operations for another value type answer false, zero or a shared default.
class CKey : public CActionKey {
    TOVIK_CLASS(CKey, CActionKey)
public:
    CKey();
    ~CKey() override;

    bool IsKey() const override { return true; }
    float GetTimeOffset() const override { return m_TimeOffset; }
    // Stores a new time and announces "Time Offset", which re-sorts the parent track.
    void SetTimeOffset(float time) override;

    virtual void SetBlendMode(int32_t mode) { m_BlendMode = mode; }
    virtual int32_t GetBlendMode() const { return m_BlendMode; }
    // Takes the property's current value as the key's value.
    virtual void CaptureFromProperty(const PropertyPtr&) {}
    virtual bool TryGetString(std::string&) const { return false; }
    virtual bool TryGetVec3(vec3&) const { return false; }
    virtual bool TryGetVec2(vec2&) const { return false; }
    virtual bool TryGetColor(color&) const { return false; }
    virtual bool TryGetBool(bool&) const { return false; }
    virtual bool TryGetFloat(float&) const { return false; }
    // Writes the key's own value into the property.
    virtual void ApplyOwnValue(const PropertyPtr&) {}
    virtual float GetFloatValue() const { return 0.0f; }
    virtual bool GetBoolValue() const { return false; }
    virtual const color& GetColorValue() const;
    virtual const quaternion& GetQuaternionValue() const;
    virtual const std::string& GetStringValue() const;
    virtual const vec2& GetVec2Value() const;
    virtual const vec3& GetVec3Value() const;
    // Compares the own value with the other key's value read as this key's type.
    virtual bool ValueEquals(const KeyPtr&) const { return false; }

    // The shared defaults answered by the value getters of keys of another type.
    static const color& DefaultColor();
    static const quaternion& DefaultQuaternion();
    static const std::string& DefaultString();
    static const vec2& DefaultVec2();
    static const vec3& DefaultVec3();

    float m_TimeOffset = 0.0f;
    int32_t m_BlendMode = int32_t(KeyBlendMode::Linear);

private:
    // Moving a key in time ("Time Offset") keeps its track's key list in time order.
    void SortParentTrack();
};

class CKeyBool : public CKey {
    TOVIK_CLASS(CKeyBool, CKey)
public:
    CKeyBool();
    ~CKeyBool() override;

    void CaptureFromProperty(const PropertyPtr& property) override;
    bool TryGetBool(bool& out) const override;
    void ApplyOwnValue(const PropertyPtr& property) override;
    bool GetBoolValue() const override { return m_State; }
    bool ValueEquals(const KeyPtr& other) const override;

    // Fill a segment from this key: a bool key always writes its own state.
    virtual void ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t);
    virtual void Apply(const PropertyPtr& property, const KeyPtr& next, double t);
    // In the editor, marks the "Blend Mode" property for the editor.
    virtual void ConfigureEditorProperties();

    void OnCreated(bool loading) override;
    void PostLoad() override;

    bool m_State = false;
};

// The float of the float and angle keys; a plain CKeyBaseFloat saves only its time and blend mode.
class CKeyBaseFloat : public CKey {
    TOVIK_CLASS(CKeyBaseFloat, CKey)
public:
    CKeyBaseFloat();
    ~CKeyBaseFloat() override;

    void CaptureFromProperty(const PropertyPtr& property) override;
    bool TryGetFloat(float& out) const override;
    void ApplyOwnValue(const PropertyPtr& property) override;
    float GetFloatValue() const override { return m_Value; }
    bool ValueEquals(const KeyPtr& other) const override;

    virtual void ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t);
    virtual void Apply(const PropertyPtr& property, const KeyPtr& next, double t);

    float m_Value = 0.0f;
};

class CKeyFloat : public CKeyBaseFloat {
    TOVIK_CLASS(CKeyFloat, CKeyBaseFloat)
public:
    CKeyFloat();
    ~CKeyFloat() override;

    void CaptureFromProperty(const PropertyPtr& property) override;
};

// An angle in degrees, interpolated as a plain float (no wrap-around).
class CKeyAngle : public CKeyBaseFloat {
    TOVIK_CLASS(CKeyAngle, CKeyBaseFloat)
public:
    CKeyAngle();
    ~CKeyAngle() override;

    void CaptureFromProperty(const PropertyPtr& property) override;
};

class CKeyVec2 : public CKey {
    TOVIK_CLASS(CKeyVec2, CKey)
public:
    CKeyVec2();
    ~CKeyVec2() override;

    void CaptureFromProperty(const PropertyPtr& property) override;
    bool TryGetVec2(vec2& out) const override;
    void ApplyOwnValue(const PropertyPtr& property) override;
    const vec2& GetVec2Value() const override { return m_Position; }
    bool ValueEquals(const KeyPtr& other) const override;

    virtual const vec2& GetPosition() const { return m_Position; }
    // Stores the position and announces "Position" when it changes.
    virtual void SetPosition(const vec2& position);
    virtual void ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t);
    virtual void Apply(const PropertyPtr& property, const KeyPtr& next, double t);

    vec2 m_Position;
};

class CKeyVec3 : public CKey {
    TOVIK_CLASS(CKeyVec3, CKey)
public:
    CKeyVec3();
    ~CKeyVec3() override;

    void CaptureFromProperty(const PropertyPtr& property) override;
    bool TryGetVec3(vec3& out) const override;
    void ApplyOwnValue(const PropertyPtr& property) override;
    const vec3& GetVec3Value() const override { return m_Position; }
    bool ValueEquals(const KeyPtr& other) const override;

    virtual void ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t);
    virtual void Apply(const PropertyPtr& property, const KeyPtr& next, double t);

    vec3 m_Position;
};

class CKeyColor : public CKey {
    TOVIK_CLASS(CKeyColor, CKey)
public:
    CKeyColor();
    ~CKeyColor() override;

    void CaptureFromProperty(const PropertyPtr& property) override;
    bool TryGetColor(color& out) const override;
    void ApplyOwnValue(const PropertyPtr& property) override;
    const color& GetColorValue() const override { return m_Color; }
    bool ValueEquals(const KeyPtr& other) const override;

    virtual void ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t);
    virtual void Apply(const PropertyPtr& property, const KeyPtr& next, double t);

    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};

class CKeyQuaternion : public CKey {
    TOVIK_CLASS(CKeyQuaternion, CKey)
public:
    CKeyQuaternion();
    ~CKeyQuaternion() override;

    void CaptureFromProperty(const PropertyPtr& property) override;
    void ApplyOwnValue(const PropertyPtr& property) override;
    const quaternion& GetQuaternionValue() const override { return m_Rotation; }
    bool ValueEquals(const KeyPtr& other) const override;

    virtual void ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t);
    virtual void Apply(const PropertyPtr& property, const KeyPtr& next, double t);

    quaternion m_Rotation{0.0f, 0.0f, 0.0f, 1.0f};
};

class CKeyString : public CKey {
    TOVIK_CLASS(CKeyString, CKey)
public:
    CKeyString();
    ~CKeyString() override;

    void CaptureFromProperty(const PropertyPtr& property) override;
    bool TryGetString(std::string& out) const override;
    void ApplyOwnValue(const PropertyPtr& property) override;
    const std::string& GetStringValue() const override { return m_State; }
    bool ValueEquals(const KeyPtr& other) const override;

    virtual void ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t);
    virtual void Apply(const PropertyPtr& property, const KeyPtr& next, double t);

    void OnCreated(bool loading) override;

    std::string m_State;
};

// A key without a value: the fire-action track runs the actions filed under "OnFire" when it passes it.
class CKeyFireAction : public CKey {
    TOVIK_CLASS(CKeyFireAction, CKey)
public:
    CKeyFireAction();
    ~CKeyFireAction() override;
};

} // namespace Tovik
