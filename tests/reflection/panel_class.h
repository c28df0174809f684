// A panel-like reflected class for the tests of events, stored forms and properties: fields of every common
// kind, a flag, a reference and a vector of references, published functions and an "OnClick" event.
#pragma once

#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_class.h"

#include <string>
#include <vector>

namespace Tovik {

struct SEventCallInfo;

class CTestPanel : public CRttiClass {
    TOVIK_CLASS(CTestPanel, CRttiClass)
public:
    int m_count = 0;
    float m_speed = 1.0f;
    std::string m_caption;
    vec2 m_position;
    color m_tint{1, 1, 1, 1};
    reference_ptr<CTestPanel> m_target;
    std::vector<reference_ptr<CTestPanel>> m_links;
    std::string m_custom; // saved through the custom-data chunk, not as a field

    // What the published functions saw.
    int m_plays = 0;
    int m_shows = 0;
    int m_useCalls = 0;
    bool m_lastUse = false;
    CRttiClass* m_lastSender = nullptr;
    int m_changes = 0;
    int m_speedChanges = 0; // the reaction "Speed" names on its binding line
    uint32_t m_scope = 0;   // the scope this object reads keys with (the hierarchy's, in the engine)

    void Play() { ++m_plays; }
    void Show(const SEventCallInfo& info);
    void UseObject(bool on)
    {
        ++m_useCalls;
        m_lastUse = on;
    }
    bool IsReady() { return m_count > 0; }
    // Disconnects itself from the sender's "OnClick" while being called.
    void Detach(const SEventCallInfo& info);
    // Drops the sender's last owner while being called.
    void DropSender(const SEventCallInfo& info);

    uint32_t GetGuidScope() const override { return m_scope; }
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override
    {
        CRttiClass::OnPropertyChanged(field);
        ++m_changes;
    }
    void CountSpeedChange() { ++m_speedChanges; }
    bool WriteCustomData(const std::shared_ptr<IStreamWriter>& writer) override;
    bool ReadCustomData(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap& map) override;
};

// A second class with a function of the same name, for connections checked by class.
class CTestOther : public CRttiClass {
    TOVIK_CLASS(CTestOther, CRttiClass)
public:
    int m_plays = 0;
    void Play() { ++m_plays; }
};

// A subclass with a field of its own, for selections of objects of two classes.
class CTestPanelChild : public CTestPanel {
    TOVIK_CLASS(CTestPanelChild, CTestPanel)
public:
    int m_extra = 0;
    // Each reaction of "Extra" records how many changes the panel's own step had counted by then.
    std::vector<int> m_extraChanges;

    void NoteExtraChange() { m_extraChanges.push_back(m_changes); }
};

// An override that names the one field it reacts to ("Count"), beside a field with a reaction on its
// binding line ("Speed") and one nothing reacts to ("Caption"); each override counts the changes it is given.
class CTestNamedReactions : public CRttiClass {
    TOVIK_CLASS(CTestNamedReactions, CRttiClass)
public:
    int m_count = 0;
    float m_speed = 1.0f;
    std::string m_caption;
    int m_namedChanges = 0;
    int m_speedChanges = 0;

    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override
    {
        CRttiClass::OnPropertyChanged(field);
        ++m_namedChanges;
    }
    void CountSpeedChange() { ++m_speedChanges; }
};

// Below it: a class with no override of its own, and one whose override names no field.
class CTestQuietReactionsChild : public CTestNamedReactions {
    TOVIK_CLASS(CTestQuietReactionsChild, CTestNamedReactions)
};

class CTestEveryReactionChild : public CTestNamedReactions {
    TOVIK_CLASS(CTestEveryReactionChild, CTestNamedReactions)
public:
    int m_everyChanges = 0;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override
    {
        CTestNamedReactions::OnPropertyChanged(field);
        ++m_everyChanges;
    }
};

// A reflected class whose override lies in a class between it and its reflected base that is not reflected.
class CTestUnreflectedReactions : public CTestNamedReactions {
public:
    int m_everyChanges = 0;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override
    {
        CTestNamedReactions::OnPropertyChanged(field);
        ++m_everyChanges;
    }
};

class CTestBehindUnreflected : public CTestUnreflectedReactions {
    TOVIK_CLASS(CTestBehindUnreflected, CTestNamedReactions)
};

void RegisterPanelClasses();

// Objects that the tests' owners release while an event is firing.
extern std::shared_ptr<CRttiClass> g_panelKeepAlive;

} // namespace Tovik
