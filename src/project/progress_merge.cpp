// The union of two progress files of one player: the earlier one's earned achievements, greater save stamp
// and recorded story end carried into the later one's document.
#include "project/progress_merge.h"

#include "core/xml.h"
#include "profiles/profile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace Tovik {

uint32_t ReadProgressSaveStamp(const IXMLNode& document)
{
    const char* stamp = document.GetAttribute(kProgressSaveStampAttribute);
    return stamp ? uint32_t(std::strtoul(stamp, nullptr, 10)) : 0u;
}

namespace {

// The names of an achievement's fields in its progress file that say what the player earned.
constexpr const char* kProgressField = "Progress";
constexpr const char* kPostedField = "WasPosted";

// The SCHEMA property of that name of a progress file's object; empty when it has none.
std::shared_ptr<IXMLNode> FindAchievementField(const IXMLNode& object, const char* name)
{
    std::shared_ptr<IXMLNode> schema = object.FindChild("SCHEMA");
    for (unsigned i = 0; schema && i < schema->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> property = schema->GetChild(i);
        const char* named = property ? property->GetAttribute("NAME") : nullptr;
        // (A field of a group is named after its group: "Group.Name".)
        const size_t length = named ? std::strlen(named) : 0, wanted = std::strlen(name);
        if (property && property->NameIs("PROPERTY") && length >= wanted &&
            std::strcmp(named + length - wanted, name) == 0 &&
            (length == wanted || named[length - wanted - 1] == '.'))
            return property;
    }
    return nullptr;
}

// Sets the object's property, added to its SCHEMA (made when it has none) when it is missing.
void SetAchievementField(IXMLNode& object, const char* name, const std::string& value)
{
    std::shared_ptr<IXMLNode> property = FindAchievementField(object, name);
    if (!property) {
        std::shared_ptr<IXMLNode> schema = object.FindChild("SCHEMA");
        if (!schema) {
            schema = object.AddChild();
            schema->SetName("SCHEMA");
        }
        property = schema->AddChild();
        property->SetName("PROPERTY");
        property->SetAttribute("NAME", name);
    }
    property->SetValue(value);
}

float ReadAchievementFloat(const IXMLNode& object, const char* name)
{
    std::shared_ptr<IXMLNode> property = FindAchievementField(object, name);
    return property ? std::strtof(property->GetValue(), nullptr) : 0.0f;
}

long ReadAchievementLong(const IXMLNode& object, const char* name)
{
    std::shared_ptr<IXMLNode> property = FindAchievementField(object, name);
    return property ? std::strtol(property->GetValue(), nullptr, 10) : 0L;
}

// Every object of a progress document, by its key, walked with a stack of its own.
std::map<std::string, std::shared_ptr<IXMLNode>>
AchievementObjectsByGuid(const std::shared_ptr<IXMLNode>& document)
{
    std::map<std::string, std::shared_ptr<IXMLNode>> objects;
    std::vector<std::shared_ptr<IXMLNode>> pending{document};
    while (!pending.empty()) {
        std::shared_ptr<IXMLNode> node = pending.back();
        pending.pop_back();
        for (unsigned i = 0; i < node->GetChildCount(); ++i) {
            std::shared_ptr<IXMLNode> child = node->GetChild(i);
            if (!child || !child->NameIs("OBJECT"))
                continue;
            if (const char* guid = child->GetAttribute("GUID"))
                objects.emplace(guid, child);
            pending.push_back(child);
        }
    }
    return objects;
}

} // namespace

std::string UniteProgress(const std::string& earlier, const std::string& later)
{
    if (earlier == later)
        return later;
    std::shared_ptr<IXMLNode> old = ParseXmlBytes(earlier, "the earlier progress file");
    std::shared_ptr<IXMLNode> now = ParseXmlBytes(later, "the later progress file");
    if (!old || !now)
        return later;
    bool changed = false;
    const std::map<std::string, std::shared_ptr<IXMLNode>> laterObjects = AchievementObjectsByGuid(now);
    for (const auto& [guid, object] : AchievementObjectsByGuid(old)) {
        auto it = laterObjects.find(guid);
        if (it == laterObjects.end() || !FindAchievementField(*object, kProgressField))
            continue;
        // Only an earned achievement is carried: a damaged value (not a number, infinite) earned nothing.
        const float progress = ReadAchievementFloat(*object, kProgressField);
        if (!std::isfinite(progress) || progress < 1.0f ||
            ReadAchievementFloat(*it->second, kProgressField) >= 1.0f)
            continue;
        const long bits =
            ReadAchievementLong(*object, kPostedField) | ReadAchievementLong(*it->second, kPostedField);
        SetAchievementField(*it->second, kProgressField,
                            FindAchievementField(*object, kProgressField)->GetValue());
        if (bits != 0)
            SetAchievementField(*it->second, kPostedField, std::to_string(bits));
        changed = true;
    }
    if (ReadProgressSaveStamp(*old) > ReadProgressSaveStamp(*now)) {
        now->SetAttribute(kProgressSaveStampAttribute, std::to_string(ReadProgressSaveStamp(*old)));
        changed = true;
    }
    if (old->HasAttribute(kProgressStoryEndSavesAttribute) &&
        !now->HasAttribute(kProgressStoryEndSavesAttribute)) {
        const char* stamp = old->GetAttribute(kProgressStoryEndStampAttribute);
        now->SetAttribute(kProgressStoryEndStampAttribute, stamp && *stamp ? stamp : "0");
        now->SetAttribute(kProgressStoryEndSavesAttribute,
                          old->GetAttribute(kProgressStoryEndSavesAttribute));
        changed = true;
    }
    return changed ? XmlFileBytes(now) : later;
}

} // namespace Tovik
