// Bindings of the panel-like test classes.
#include "panel_class.h"

#include "core/stream.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/reference_family.h"
#include "reflection/serialize_binary.h"
#include "reflection/trigger.h"

namespace Tovik {

// Binds members of the panel test classes to names, so that tests reach them as properties,
// functions and events, and gives the panel its event handlers and a custom-data chunk. Handlers
// leave their trace in plain counters and a sender pointer, which the tests read back. This shared
// pointer can hold a sender's last owner, which DropSender releases in the middle of the call.
std::shared_ptr<CRttiClass> g_panelKeepAlive;

namespace {
constexpr uint32_t kPanelChunk = 0x4C4E4150; // "PANL"
}

void CTestPanel::Show(const SEventCallInfo& info)
{
    ++m_shows;
    // A bare pointer that does not own the sender: compare it, but don't follow it once the sender
    // may be gone.
    m_lastSender = info.sender.get();
}

void CTestPanel::Detach(const SEventCallInfo& info)
{
    ++m_plays;
    // Both names must match the bindings below. The call is counted even when there is no sender.
    if (info.sender)
        info.sender->DisconnectTrigger("OnClick", GetSelf(), "Detach");
}

void CTestPanel::DropSender(const SEventCallInfo&)
{
    // Counted before the reset, since releasing the owner may destroy objects and no member is
    // touched afterwards.
    ++m_plays;
    g_panelKeepAlive.reset();
}

bool CTestPanel::WriteCustomData(const std::shared_ptr<IStreamWriter>& writer)
{
    if (m_custom.empty())
        return true;
    uint32_t start = BeginChunk(kPanelChunk, *writer);
    uint32_t n = writer->Write(m_custom);
    return EndChunk(start, n, *writer);
}

bool CTestPanel::ReadCustomData(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap&)
{
    // The writer skips the chunk for empty text, so a missing header counts as success and leaves
    // m_custom as it was.
    if (ReadChunkHeader(kPanelChunk, *reader))
        reader->Read(m_custom);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CTestPanel, 0)
{
    bind.Field("Count", &CTestPanel::m_count);
    bind.Field("Speed", &CTestPanel::m_speed).OnChange(&CTestPanel::CountSpeedChange);
    bind.Field("Caption", &CTestPanel::m_caption, FIELD_TEXT);
    bind.Group("Layout");
    bind.Field("Position", &CTestPanel::m_position);
    bind.Field("Tint", &CTestPanel::m_tint);
    // Backed by a bit of the object word, not by a member.
    bind.Flag("Looped", 0x80);
    bind.Field("Target", &CTestPanel::m_target);
    bind.Field("Links", &CTestPanel::m_links);
    bind.Function(MakeFunctionDef("Play", &CTestPanel::Play));
    bind.Function(MakeFunctionDef("Show", &CTestPanel::Show));
    bind.Function(MakeFunctionDef("UseObject", &CTestPanel::UseObject));
    bind.Function(MakeFunctionDef("IsReady", &CTestPanel::IsReady));
    bind.Function(MakeFunctionDef("Detach", &CTestPanel::Detach));
    bind.Function(MakeFunctionDef("DropSender", &CTestPanel::DropSender));
    bind.Event(MakeTriggerDef<void(vec2)>("OnClick"));
    bind.Event(MakeTriggerDef<void(bool)>("OnCheckboxToggled"));
    bind.Event(MakeTriggerDef<void()>("OnHide"));
}

TOVIK_IMPLEMENT_CLASS(CTestOther, 0)
{
    bind.Function(MakeFunctionDef("Play", &CTestOther::Play));
}

TOVIK_IMPLEMENT_CLASS(CTestPanelChild, 0)
{
    // The reaction runs before the panel's override counts the change: a Speed write followed by
    // Extra = 1 and Extra = 2 records 1 and 2, while m_changes ends at 3.
    bind.Field("Extra", &CTestPanelChild::m_extra).OnChange(&CTestPanelChild::NoteExtraChange);
}

TOVIK_IMPLEMENT_CLASS(CTestNamedReactions, 0)
{
    // Limits the override to Count. A Speed write still reaches it because of that field's own
    // reaction, but a Caption write does not.
    bind.ReactsTo({"Count"});
    bind.Field("Count", &CTestNamedReactions::m_count);
    bind.Field("Speed", &CTestNamedReactions::m_speed).OnChange(&CTestNamedReactions::CountSpeedChange);
    bind.Field("Caption", &CTestNamedReactions::m_caption, FIELD_TEXT);
}

TOVIK_IMPLEMENT_CLASS(CTestQuietReactionsChild, 0) {}

// With no ReactsTo, this class's override takes every change, so even a Caption write raises both
// its counter and the inherited one.
TOVIK_IMPLEMENT_CLASS(CTestEveryReactionChild, 0) {}

TOVIK_IMPLEMENT_CLASS(CTestBehindUnreflected, 0) {}

TOVIK_REFERENCE_FAMILY(CTestPanel);
TOVIK_REFERENCE_VECTOR_FAMILY(CTestPanel);

void RegisterPanelClasses()
{
    CTestPanel::GetStaticClass();
    CTestOther::GetStaticClass();
    CTestPanelChild::GetStaticClass();
    CTestNamedReactions::GetStaticClass();
    CTestQuietReactionsChild::GetStaticClass();
    CTestEveryReactionChild::GetStaticClass();
    CTestBehindUnreflected::GetStaticClass();
}

} // namespace Tovik
