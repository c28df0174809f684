// The editor's map reports and clean-up: missing text keys, used texts and sound scripts, hidden-object
// items, and the clean-up pass with its HTML statistics. Names written into HTML are escaped.
#include "hierarchy/hierarchy.h"

#include "core/stream.h"
#include "filesystem/file_system.h"
#include "filesystem/spreadsheet.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_services.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "reflection/property.h"
#include "reflection/type_info.h"

#include <cstdio>

namespace Tovik {

namespace {

// Walks the object tree to report on it or to thin it out. The report methods only read: they
// visit the objects from the root, pick out the fields that hold text keys or file names, and
// append what they find to the caller's strings and vectors without clearing them. CleanUp changes
// the map in ordered passes over one list of weak pointers taken at the start, then counts the
// survivors. Its two running totals live here for the whole process, so they add up over
// successive maps. Helpers reach texts, audio, scenario and scene through services that may be
// absent.
int s_removedTotal = 0;
int s_seenTotal = 0;

// HTML wants the same four entities as XML text.
std::string EscapeHtml(const std::string& text)
{
    std::string out;
    EncodeXmlEntities(text, out);
    return out;
}

// False for an empty key and also when no texts service is installed; in the latter case the
// reports list every required non-empty key as missing.
bool HasKey(const std::string& key)
{
    IHierarchyTexts* texts = HierarchyTexts();
    return texts && !key.empty() && texts->HasTextKey(key);
}

// Matches the class itself, not classes derived from it; IsKind accepts those too. An unknown
// class name matches nothing.
bool IsExactly(const HierarchyObjectPtr& o, const char* className)
{
    auto cls = FindClassByName(className);
    return cls && o->IsClass(cls);
}

bool IsKind(const HierarchyObjectPtr& o, const char* className)
{
    auto cls = FindClassByName(className);
    return cls && o->IsKindOf(cls);
}

// True when the object's properties include a list field of that name.
bool HasListField(const HierarchyObjectPtr& owner, const std::string& name)
{
    for (unsigned i = 0; i < owner->GetPropertyCount(); ++i) {
        auto p = owner->GetProperty(i);
        // This name match ties a hidden CGroup to its parent: the folder belongs to the list
        // property that bears the folder's own name.
        if (p && p->GetKind() == PROP_EVENT && p->GetName() == name)
            return true;
    }
    return false;
}

// Whether the field holds text keys: a text field or a list of them, or a plain string the engine reads as a
// key (CClassField::IsReadAsTextKey).
bool HoldsTextKeys(const CClassField* field)
{
    // A null field becomes PROP_NONE, so the second test never dereferences it. The vector bit is
    // masked off for texts only: a list of plain strings does not count, whatever IsReadAsTextKey
    // says.
    const int kind = field ? field->GetPropertyKind() : PROP_NONE;
    return (kind & ~PROP_VECTOR) == PROP_TEXT || (kind == PROP_STRING && field->IsReadAsTextKey());
}

// Each text key of a property of such a field: its value, or each entry of a list.
template <class F> void ForEachTextKey(const IProperty& p, F&& take)
{
    if ((p.GetKind() & PROP_VECTOR) == 0) {
        take(p.AsString());
        return;
    }
    // One string is reused for all entries, so a callback that keeps a key must copy it. Entries
    // whose text cannot be read are skipped.
    std::string key;
    for (int i = 0; i < p.GetElementCount(); ++i)
        if (p.GetElementText(i, key))
            take(key);
}

// Appends the script's sample files first and the script itself last; a path that does not exist
// adds nothing. Without the audio service the script is still listed. Duplicates are kept, so a
// script used twice appears twice.
void AddSoundScript(const std::string& path, std::vector<std::string>& sounds)
{
    const auto& s = GetHierarchyServices();
    if (!s.fileSystem || !s.fileSystem->FileExists(path))
        return;
    if (IHierarchyAudio* audio = HierarchyAudio())
        audio->CollectSoundScriptFiles(path, sounds);
    sounds.push_back(path);
}

} // namespace

// Shared by both text reports, so the exempt field is left out of the missing keys in each of
// them.
bool CHierarchy::IsRequiredTextKeyField(const std::string& fieldName)
{
    return fieldName != kPropValidCharset;
}

void CHierarchy::DumpMissingTexts(std::string& out)
{
    CHierarchyIterator it(GetRoot());
    for (auto o = it.Current(); o; it.Next(), o = it.Current()) {
        for (unsigned i = 0; i < o->GetPropertyCount(); ++i) {
            auto p = o->GetProperty(i);
            if (!p || !HoldsTextKeys(p->GetField().get()) || !IsRequiredTextKeyField(p->GetName()))
                continue;
            ForEachTextKey(*p, [&](const std::string& value) {
                // One line per missing key, in three parts: object, property and key, separated by
                // a semicolon and a tab.
                if (!value.empty() && !HasKey(value))
                    out += o->GetFullName() + ";\t" + p->GetFullName() + ";\t" + value + "\n";
            });
        }
    }
    out += "\n\n";
}

void CHierarchy::CollectTextsAndSounds(std::vector<std::string>& sounds, std::vector<std::string>& texts,
                                       std::vector<std::string>& missingLines)
{
    CHierarchyIterator it(GetRoot());
    for (auto o = it.Current(); o; it.Next(), o = it.Current()) {
        // Only text keys and file names are read: a property view is made for those fields alone.
        const auto& cls = o->GetClass();
        // The class is tested in the loop condition, so an object without one simply contributes
        // no fields.
        for (unsigned i = 0; cls && i < cls->GetFieldCount(); ++i) {
            const auto& field = cls->GetField(i);
            const bool keys = HoldsTextKeys(field.get());
            if (!keys && (!field || field->GetPropertyKind() != PROP_FILENAME))
                continue;
            auto p = MakeFieldProperty(o.get(), field);
            if (!p)
                continue;
            if (keys) {
                ForEachTextKey(*p, [&](const std::string& key) {
                    if (!key.empty() && !HasKey(key) && IsRequiredTextKeyField(p->GetName()))
                        missingLines.push_back("<b>" + EscapeHtml(key) + "</b> (" +
                                               EscapeHtml(o->GetFullName()) + ")</br>");
                    // Each key goes into the used texts, whether known, missing, empty or
                    // repeated; only the missing lines are filtered.
                    texts.push_back(key);
                    // A text may have a voice script named after its key: "intro_01" looks for
                    // "intro_01.snd", which is added only if that file exists.
                    AddSoundScript(key + ".snd", sounds);
                });
            } else {
                std::string value = p->AsString();
                if (value.rfind(".snd") != std::string::npos)
                    AddSoundScript(value, sounds);
            }
        }
    }
}

// Fills two parallel vectors: names[i] and textures[i] describe the same item. An item lacking
// either value is left out of both, which keeps the indices in step.
void CHierarchy::CollectHOItems(std::vector<std::string>& names, std::vector<std::string>& textures)
{
    auto items = FindObjectsOfClass(FindClassByName("CHOItem"));
    for (uint32_t i = 0; i < items->Count(); ++i) {
        const auto& item = items->GetObjectAt(i);
        auto name = item->FindProperty("HO Item name", "");
        auto texture = item->FindProperty("Texture Name", "");
        if (!name || !texture)
            continue;
        std::string n = name->AsString(), t = texture->AsString();
        if (!n.empty() && !t.empty()) {
            names.push_back(n);
            textures.push_back(t);
        }
    }
}

void CHierarchy::CleanUp(const std::shared_ptr<IStreamWriter>& report)
{
    IHierarchyScenario* scenario = HierarchyScenario();
    IHierarchyScene* scene = HierarchyScene();
    // The tree is listed before anything changes, so no iterator is live during deletions. Weak
    // pointers let deleted objects expire; later passes also require an owner, since an object
    // held elsewhere can still be locked.
    std::vector<std::weak_ptr<CHierarchyObject>> list;
    {
        CHierarchyIterator it(GetRoot());
        for (auto o = it.Current(); o; it.Next(), o = it.Current())
            list.push_back(o);
    }
    const int seen = int(list.size());
    auto del = [this](const HierarchyObjectPtr& o) { DeleteObjectByGuid(o->GetGuid()); };

    // Orphaned list folders.
    for (auto& w : list) {
        auto o = w.lock();
        if (!o || !o->IsHidden() || !IsExactly(o, "CGroup"))
            continue;
        if (o->GetChildCount() == 0) {
            del(o);
            continue;
        }
        // A folder with children goes only if its parent has no list field of its name; a folder
        // without a parent stays.
        if (auto parent = o->GetParentObject())
            if (!HasListField(parent, o->GetName()))
                del(o);
    }
    // Empty actions.
    for (auto& w : list) {
        auto o = w.lock();
        if (o && o->GetOwner() && o->GetChildCount() == 0 &&
            (IsExactly(o, "CDelayAction") || IsExactly(o, "CGroupAction")))
            del(o);
    }
    // Flatten list folders.
    for (auto& w : list) {
        auto o = w.lock();
        if (!o || !o->GetOwner() || !o->IsHidden() || !IsExactly(o, "CGroup"))
            continue;
        auto parent = o->GetParentObject();
        if (!parent || !HasListField(parent, o->GetName()))
            continue;
        // With the folder "OnClick", a child "Play" becomes "OnClick_Play" under the parent, so
        // the name still tells which list it came from.
        const std::string prefix = o->GetName() + "_";
        // Takes the first child each time, as a successful Reparent moves the next one to the
        // front. A child that cannot be moved is deleted; if it is still first after that, the
        // loop stops rather than run forever.
        while (o->GetChildCount() > 0) {
            HierarchyObjectPtr child = o->GetChildObject(0);
            child->SetName(prefix + child->GetName());
            if (!child->Reparent(parent, false)) {
                del(child);
                if (o->GetChildCount() > 0 && o->GetChildObject(0) == child)
                    break;
            }
        }
        // Also reached with no children at all, so list folders emptied by the previous pass
        // disappear here.
        del(o);
    }
    // Tracks.
    for (auto& w : list) {
        auto o = w.lock();
        // PruneTrack changes the track, so it stands last in the condition and runs only for
        // tracks still in the map.
        if (o && o->GetOwner() && IsKind(o, "CTrack") && scenario && scenario->PruneTrack(o))
            del(o);
    }
    // Lip-sync comments.
    for (auto& w : list) {
        auto o = w.lock();
        if (o && o->GetOwner() && scene &&
            (IsKind(o, "CInvokeLipsyncMajorCommentAction") || IsKind(o, "CInvokeLipsyncCommentAction")))
            scene->PrepareLipsync(o);
    }
    // Count.
    int alive = 0, panels = 0, emptyPanels = 0, panelKinds = 0, actions = 0, conditions = 0, keys = 0;
    for (auto& w : list) {
        auto o = w.lock();
        if (!o || !o->GetOwner())
            continue;
        ++alive;
        // Plain panels are counted by exact class, while panelKinds below also counts derived
        // ones. With 12 panel kinds and 9 plain panels the report shows 3 derived.
        if (IsExactly(o, "CPanel")) {
            ++panels;
            auto texture = o->FindProperty("Texture Name", "");
            if (!texture || texture->AsString().empty())
                ++emptyPanels;
        } else if (IsKind(o, "CActionLogic")) {
            ++actions;
        } else if (IsKind(o, "CCondition")) {
            ++conditions;
        } else if (IsKind(o, "CKey")) {
            ++keys;
        }
        if (IsKind(o, "CPanel"))
            ++panelKinds;
    }
    const int removed = seen - alive;
    // The totals grow even when no report is wanted. After runs removing 30 of 200 and 10 of 100
    // objects, the percentage is 40 * 100 / 300, which integer division makes 13.
    s_removedTotal += removed;
    s_seenTotal += seen;
    const int percent = s_seenTotal > 0 ? s_removedTotal * 100 / s_seenTotal : 0;
    char line[160];
    std::snprintf(line, sizeof(line), " Removed objects: %d form %d, [TOTAL: %d from %d, %d%%]", removed,
                  alive, s_removedTotal, s_seenTotal, percent);
    if (!report)
        return;
    report->WriteText("<font size=\"4\">Objects: " + std::to_string(alive) + line + "</font>");
    report->WriteText("<ul><li>Panels: " + std::to_string(panels) +
                      "( empty: " + std::to_string(emptyPanels) + ")</li>");
    report->WriteText("<li>Derived from panel: " + std::to_string(panelKinds - panels) + "</li>");
    report->WriteText("<li>Actions: " + std::to_string(actions) + "</li>");
    report->WriteText("<li>Conditions: " + std::to_string(conditions) + "</li>");
    report->WriteText("<li>Keys: " + std::to_string(keys) + "</li></ul></br>");
}

} // namespace Tovik
