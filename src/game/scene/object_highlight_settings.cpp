// The highlight settings' singleton slot and binding block (each field carries its group as a prefix).
#include "game/scene/object_highlight_settings.h"

#include "game/loaded_list.h"
#include "game/scene/scene_binding.h"

namespace Tovik {

namespace {
// Published once a map with the settings has read their fields, possibly on the loader thread.
CPublishedSlot<CObjectHighlightSettings>& PublishedHighlightSettings()
{
    // A local static is built on the first call, and the language makes that safe when two threads
    // arrive together.
    static CPublishedSlot<CObjectHighlightSettings> slot;
    return slot;
}

// Binds one group's members as fields of the owning class, so the same four names serve every
// group under different prefixes.
template <class T>
void BindHighlightGroup(ClassBinder<T>& bind, const char* prefix,
                        SHighlightGroup CObjectHighlightSettings::*group, bool withTimes)
{
    // A field's place is the group's offset in the class plus the member's offset in the group: a
    // group at byte 200 with a member 4 bytes in gives 204.
    const int at = BindDetail::MemberOffset<T>(group);
    auto add = [&](const char* name, auto SHighlightGroup::*member) {
        using M = std::remove_reference_t<decltype(std::declval<SHighlightGroup>().*member)>;
        // The null pointer only carries the member's type M, bool or float, to the overload or
        // template that builds the field.
        bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), prefix, name,
                                 at + BindDetail::RecordOffset(member), 0));
    };
    add("Enabled", &SHighlightGroup::enabled);
    add("Intensity", &SHighlightGroup::intensity);
    if (withTimes) {
        add("FadeIn Time", &SHighlightGroup::fadeInTime);
        add("FadeOut Time", &SHighlightGroup::fadeOutTime);
    }
}
} // namespace

CObjectHighlightSettings::CObjectHighlightSettings() = default;
CObjectHighlightSettings::~CObjectHighlightSettings() = default;

void CObjectHighlightSettings::OnCreated(bool loading)
{
    CHierarchyObject::OnCreated(loading);
    // While loading, the fields still hold their defaults, so publishing waits for PostLoad.
    if (!loading)
        PublishedHighlightSettings().Publish(std::static_pointer_cast<CObjectHighlightSettings>(GetSelf()));
}

void CObjectHighlightSettings::PostLoad()
{
    // The base finishes its own loading step before other threads can get this object from the
    // slot.
    CHierarchyObject::PostLoad();
    PublishedHighlightSettings().Publish(std::static_pointer_cast<CObjectHighlightSettings>(GetSelf()));
}

void CObjectHighlightSettings::DetachAll()
{
    CHierarchyObject::DetachAll();
    PublishedHighlightSettings().Clear();
}

std::shared_ptr<CObjectHighlightSettings> CObjectHighlightSettings::GetInstance()
{
    // The caller gets shared ownership, so settings already fetched outlive a Clear made during
    // their use.
    return PublishedHighlightSettings().Get();
}

TOVIK_IMPLEMENT_CLASS(CObjectHighlightSettings, 2)
{
    BindHighlightGroup(bind, "ActiveElement", &CObjectHighlightSettings::m_ActiveElement, true);
    BindHighlightGroup(bind, "PasiveElement", &CObjectHighlightSettings::m_PasiveElement, true);
    BindHighlightGroup(bind, "ZoomSwitcher", &CObjectHighlightSettings::m_ZoomSwitcher, true);
    // Without times, only "Enabled" and "Intensity" are bound for this group.
    BindHighlightGroup(bind, "MinigameObject", &CObjectHighlightSettings::m_MinigameObject, false);
}

} // namespace Tovik
