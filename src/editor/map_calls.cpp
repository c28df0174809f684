// The check of the calls by name: the class of every object of the game's XML files by GUID, then each
// CCallFunctionAction's function asked of its object's class.
#include "editor/map_calls.h"

#include "core/mistake_text.h"
#include "core/xml.h"
#include "platform/log.h"
#include "reflection/function_def.h"
#include "reflection/type_info.h"

#include <map>
#include <memory>
#include <string>

namespace Tovik {

namespace {

struct SCallObject {
    std::string name;
    std::string className;
};

struct SCallFacts {
    std::shared_ptr<CClassTypeInfo> callClass = FindClassByName("CCallFunctionAction");
    std::map<std::string, SCallObject> objects; // GUID key: the object
    struct SCall {
        std::string file, name, object, function;
    };
    std::vector<SCall> calls;
};

void ReadCallObjects(const IXMLNode& element, const std::string& file, SCallFacts& facts)
{
    for (unsigned i = 0; i < element.GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = element.GetChild(i);
        if (!child || !child->NameIs("OBJECT"))
            continue;
        const std::string className = child->GetAttribute("CLASSNAME");
        const std::string name = child->GetAttribute("NAME");
        if (const std::string key = GuidKeyOf(child->GetAttribute("GUID")); !key.empty())
            facts.objects[key] = {name, className};
        std::shared_ptr<CClassTypeInfo> cls = FindClassByName(className);
        if (cls && cls->IsKindOf(facts.callClass.get()) && !child->HasAttribute("EDITORONLY")) {
            const std::map<std::string, std::string> values = PropertiesOf(*child);
            const std::string object = GuidKeyOf(PropertyValue(values, "Object"));
            const std::string function = PropertyValue(values, "Function");
            if (!object.empty() && !function.empty())
                facts.calls.push_back({file, name, object, function});
        }
        ReadCallObjects(*child, file, facts);
    }
}

} // namespace

int WarnOfCallsToNoFunction(const std::vector<SGameFileDocument>& files)
{
    SCallFacts facts;
    if (!facts.callClass)
        return 0;
    for (const SGameFileDocument& file : files)
        if (file.document)
            ReadCallObjects(*file.document, file.path, facts);
    int warnings = 0;
    for (const SCallFacts::SCall& call : facts.calls) {
        auto object = facts.objects.find(call.object);
        std::shared_ptr<CClassTypeInfo> cls =
            object == facts.objects.end() ? nullptr : FindClassByName(object->second.className);
        // An object of no file, or of a class the engine does not have, is told of by the other checks.
        if (!cls || FindCallableFunction(*cls, call.function))
            continue;
        TOVIK_LOG(nullptr, LOG_WARNING, "WarnOfCallsToNoFunction", "%s",
                  FormatMistake({call.file, call.name, facts.callClass->GetName(), "Function"},
                                DescribeCallToNoFunction(*cls, object->second.name, call.function),
                                GuideSection::kCalls)
                      .c_str());
        ++warnings;
    }
    return warnings;
}

} // namespace Tovik
