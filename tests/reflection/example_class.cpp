// Bindings of the example classes: one line per field, in registration order, with the display names.
#include "example_class.h"

#include "reflection/class_binder.h"
#include "reflection/reference_family.h"

namespace Tovik {

TOVIK_IMPLEMENT_CLASS(CExampleBase, 0)
{
    bind.Field("Count", &CExampleBase::m_count);
    // The class already holds the field when Step runs; 0.5 replaces the 0.1 that a float field
    // gets by default.
    bind.Field("Speed", &CExampleBase::m_speed).Step(0.5f).Description("Units per second");
    bind.Field("Texture Name", &CExampleBase::m_texture, FIELD_FILE_NAME).FileFilter("PNG (*.png)");
}

TOVIK_IMPLEMENT_CLASS(CExampleItem, 0)
{
    bind.Group("Logic");
    bind.Field("Mask", &CExampleItem::m_mask);
    bind.Field("Enabled", &CExampleItem::m_enabled);
    bind.Field("Position", &CExampleItem::m_position);
    bind.Field("Offset", &CExampleItem::m_offset);
    bind.Field("Color", &CExampleItem::m_tint).Group("|General|Graphics");
    bind.Field("Rotation", &CExampleItem::m_rotation);
    bind.Field("Target", &CExampleItem::m_target);
    bind.Field("Tags", &CExampleItem::m_tags, FIELD_FONT_NAME);
    bind.Field("Values", &CExampleItem::m_values);
    bind.Field("Colors", &CExampleItem::m_colors);
    bind.Field("Links", &CExampleItem::m_links);
    // While m_anchor is null the field has no address and refuses text, but it still writes and
    // reads 8 bytes so that the stream stays in step.
    bind.Indirect("Anchor", &CExampleItem::m_anchor, &SExampleAnchor::point);
    // Flags are bits of the object word, so masks must not overlap: from 0x180, clearing Looped
    // leaves 0x100 and Autostart stays on.
    bind.Flag("Looped", 0x80);
    bind.Flag("Autostart", 0x100);
    bind.EventSlot("Max moves reached");
}

TOVIK_IMPLEMENT_CLASS(CExampleLarge, 0) {}

TOVIK_IMPLEMENT_CLASS(CExampleFlagged, CLASS_NO_CREATE | CLASS_FLAG_FIELDS)
{
    bind.Field("Value", &CExampleFlagged::m_value);
}

TOVIK_REFERENCE_FAMILY(CExampleBase);

void RegisterExampleClasses()
{
    // The returned class is not needed; asking for it is what touches each class.
    CExampleBase::GetStaticClass();
    CExampleItem::GetStaticClass();
    CExampleLarge::GetStaticClass();
    CExampleFlagged::GetStaticClass();
}

} // namespace Tovik
