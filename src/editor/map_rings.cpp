// The check of the rings boards' tolerances: each board's rings found in the map's XML, the narrowest one's
// finest turn by a drag against the tolerance's width.
#include "editor/map_rings.h"

#include "core/guid.h"
#include "core/mistake_text.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "editor/map_ways.h"
#include "platform/log.h"
#include "reflection/type_info.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace Tovik {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// What a board that names no tolerance takes.
constexpr double kDefaultTolerance = 10.0;

// Index fills byGuid and boards in one walk of the document, then Rings runs for each board. The
// stored pointers own nothing and rely on the document keeping its elements, so a walk must not
// outlive the document it has indexed.
struct SRingsWalk {
    std::shared_ptr<CClassTypeInfo> board = FindClassByName("CRingsMinigame");
    std::shared_ptr<CClassTypeInfo> piece = FindClassByName("CMinigameObject");
    std::map<std::string, const IXMLNode*> byGuid;
    std::vector<const IXMLNode*> boards;

    // False for an element without a CLASSNAME, for a class name that is not found and for a null
    // base; a class derived from base counts too.
    bool IsKind(const IXMLNode& object, const std::shared_ptr<CClassTypeInfo>& base) const
    {
        const char* name = object.GetAttribute("CLASSNAME");
        std::shared_ptr<CClassTypeInfo> cls = name ? FindClassByName(name) : nullptr;
        return cls && base && cls->IsKindOf(base.get());
    }

    // Parsing the text and writing it anew gives two spellings of one GUID the same key. The null
    // GUID gives an empty key, which Index does not store, so looking it up finds nothing.
    static std::string Key(const std::string& text)
    {
        const ZULL_GUID guid = ParseGuidText(text.c_str());
        return guid == GetNullGuid() ? std::string() : FormatGuidText(guid);
    }

    // Descends through OBJECT elements only. The whole document has to be indexed before a board
    // is judged, because a board's "Rings Parent" may stand after it; when two objects carry one
    // GUID, the one visited last is kept.
    void Index(const IXMLNode& element)
    {
        for (unsigned i = 0; i < element.GetChildCount(); ++i) {
            std::shared_ptr<IXMLNode> child = element.GetChild(i);
            if (!child || !child->NameIs("OBJECT"))
                continue;
            if (std::string key = Key(child->GetAttribute("GUID")); !key.empty())
                byGuid[key] = child.get();
            if (IsKind(*child, board))
                boards.push_back(child.get());
            Index(*child);
        }
    }

    // The rings below element with a width: their names and widths.
    void Rings(const IXMLNode& element, std::vector<std::pair<std::string, double>>& rings) const
    {
        for (unsigned i = 0; i < element.GetChildCount(); ++i) {
            std::shared_ptr<IXMLNode> child = element.GetChild(i);
            if (!child || !child->NameIs("OBJECT"))
                continue;
            if (IsKind(*child, piece)) {
                const auto values = PropertiesOf(*child);
                auto width = values.find("Width");
                // atof gives 0 for text that does not start with a number, so one test drops
                // missing, unreadable, zero and negative widths. It also keeps the radius the
                // caller divides by above zero.
                const double w = width == values.end() ? 0.0 : std::atof(width->second.c_str());
                if (w > 0.0)
                    rings.emplace_back(child->GetAttribute("NAME"), w);
            }
            Rings(*child, rings);
        }
    }
};

} // namespace

int WarnOfRingTolerancesNoDragReaches(const IXMLNode& document, const std::string& path)
{
    SRingsWalk walk;
    if (!walk.board || !walk.piece)
        return 0;
    walk.Index(document);
    int warnings = 0;
    for (const IXMLNode* board : walk.boards) {
        const auto values = PropertiesOf(*board);
        auto field = values.find("Ring Angle Tolerance");
        const double tolerance =
            field == values.end() ? kDefaultTolerance : double(CStringToFloat(field->second.c_str()));
        // The board itself stays the holder when "Rings Parent" is left out, names no GUID or
        // names an object that is not in this document.
        const IXMLNode* holder = board;
        if (auto parent = values.find("Rings Parent"); parent != values.end())
            if (auto found = walk.byGuid.find(SRingsWalk::Key(parent->second)); found != walk.byGuid.end())
                holder = found->second;
        std::vector<std::pair<std::string, double>> rings;
        walk.Rings(*holder, rings);
        // Points into rings, which must not change from here on. Of several rings of the same
        // smallest width the first in document order is named.
        const std::pair<std::string, double>* narrowest = nullptr;
        for (const auto& ring : rings)
            if (!narrowest || ring.second < narrowest->second)
                narrowest = &ring;
        if (!narrowest)
            continue;
        // The smaller the radius, the larger the angle of a one-pixel step, so the narrowest ring
        // decides for the whole board. A width of 100 gives a radius of 50 and a finest turn of
        // atan(1/50), about 1.15 degrees: a tolerance of 0.5 spans 1 degree and is warned of, the
        // default 10 spans 20 and passes.
        const double radius = narrowest->second / 2.0;
        const double finest = std::atan(1.0 / radius) * kDegreesPerRadian;
        // A span exactly as wide as the finest turn still passes. NaN has to fall through to the
        // warning, and so does a negative tolerance, whose span is below any turn.
        if (!std::isnan(tolerance) && 2.0 * tolerance >= finest)
            continue;
        ++warnings;
        TOVIK_LOG(
            nullptr, LOG_WARNING, "WarnOfRingTolerancesNoDragReaches", "%s",
            FormatMistake(
                {path, board->GetAttribute("NAME"), board->GetAttribute("CLASSNAME"), "Ring Angle Tolerance"},
                StringPrintf("%g degrees is a tolerance no drag can reach: a step of one pixel "
                             "along the edge of the ring '%s' (%g pixels from its centre), "
                             "the finest turn a drag gives it, turns it by %.2f degrees, more "
                             "than the %g degrees the tolerance allows on both sides of its "
                             "desired angle together, so only the skip solves the board; 4 is "
                             "a fair value",
                             tolerance, narrowest->first.c_str(), radius, finest, 2.0 * tolerance),
                GuideSection::kRingsBoard)
                .c_str());
    }
    return warnings;
}

} // namespace Tovik
