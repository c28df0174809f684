// The curve manager: the singleton, pack loading from "engine.curves" and the "CurvePacks" setting with
// every count checked against the bytes that remain, lookups by name and index, and pack writing.
#include "scenario/curve_manager.h"

#include "core/stream.h"
#include "core/value_text.h"
#include "filesystem/lookup.h"
#include "platform/log.h"
#include "scenario/curve.h"

namespace Tovik {

namespace {

// The smallest record: its type and size (a record of another type may have no body).
constexpr unsigned kMinRecordBytes = 8;

// Every run of characters other than the path and wildcard characters that ends in ".curves".
const char* const kPackNamePattern = "[^\\\\/:*?\"<>|]+[.]curves";

// Only Curve comes with a filled pointer. After Skipped the stream stands at the next record, so
// reading can go on; after Damaged its position means nothing and the caller must stop.
enum class ERecord { Curve, Skipped, Damaged };

// A position at or past the end gives 0 instead of letting the unsigned subtraction wrap: size 100
// and position 104 give 0, not about four billion.
unsigned CurvePackRemaining(IStreamReader& stream)
{
    const unsigned size = stream.GetSize();
    const unsigned position = stream.Tell();
    return position < size ? size - position : 0;
}

ERecord ReadRecord(IStreamReader& stream, const std::string& packName, std::shared_ptr<ICurve>& out)
{
    // Cleared first, so that a skipped or damaged record can't hand back a curve left over from an
    // earlier call.
    out.reset();
    const unsigned start = stream.Tell();
    uint32_t type = 0;
    uint32_t size = 0;
    if (stream.Read(type) != sizeof(type) || stream.Read(size) != sizeof(size)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CCurveManager::ReadCurve",
                  "'%s': curve record header at offset %u is cut short", stream.GetName().c_str(), start);
        return ERecord::Damaged;
    }
    // The spline reads its own body from just past the eight header bytes; a failed read makes the
    // whole record Damaged.
    if (type == static_cast<uint32_t>(CCatmulRomSpline::kType)) {
        auto curve = std::make_shared<CCatmulRomSpline>(packName, std::string());
        if (!curve->ReadBinary(stream))
            return ERecord::Damaged;
        out = curve;
        return ERecord::Curve;
    }
    if (size > CurvePackRemaining(stream)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CCurveManager::ReadCurve",
                  "'%s': curve record at offset %u of type %u claims %u bytes, only %u remain",
                  stream.GetName().c_str(), start, type, size, CurvePackRemaining(stream));
        return ERecord::Damaged;
    }
    // The size counts only the bytes after the header, so this lands on the next record, and a
    // size of 0 moves nothing. The check above keeps the target inside the stream.
    stream.SeekRelative(static_cast<int>(size));
    return ERecord::Skipped;
}

} // namespace

CCurveManager::CCurveManager() = default;
CCurveManager::~CCurveManager() = default;

std::shared_ptr<CCurveManager> CCurveManager::GetInstance()
{
    // The static reference doesn't keep the manager alive. Until the caller stores the result, the
    // local pointer is the only owner of a new manager, and dropping it loses the packs.
    static std::weak_ptr<CCurveManager> s_instance;
    std::shared_ptr<CCurveManager> instance = s_instance.lock();
    if (!instance) {
        instance = std::make_shared<CCurveManager>();
        s_instance = instance;
    }
    return instance;
}

unsigned CCurveManager::FindOrAddPack(const std::string& name)
{
    for (size_t i = 0; i < m_Packs.size(); ++i) {
        if (m_Packs[i].name == name)
            return static_cast<unsigned>(i);
    }
    m_Packs.push_back(SPack{name, {}});
    return static_cast<unsigned>(m_Packs.size() - 1);
}

std::shared_ptr<ICurve> CCurveManager::CreateCurve(const std::string& packName, const std::string& curveName,
                                                   int type)
{
    // Tested before the pack lookup, so an unsupported type doesn't leave an empty pack behind.
    if (type != CCatmulRomSpline::kType)
        return nullptr;
    const unsigned pack = FindOrAddPack(packName);
    auto curve = std::make_shared<CCatmulRomSpline>(packName, curveName);
    // The pack and the caller share the curve. Appending here moves the GetCurve index of every
    // curve in later packs up by one.
    m_Packs[pack].curves.push_back(curve);
    return curve;
}

void CCurveManager::LoadAll()
{
    // Loaded first, so on a fresh manager its curves come before those of the configured packs and
    // win in FindCurve when names repeat.
    LoadPack("engine.curves");
    std::string packs;
    if (!m_Services.getConfigString || !m_Services.getConfigString("CurvePacks", packs) || packs.empty())
        return;
    // The characters the pattern excludes act as separators: "a.curves|b.curves" holds two names,
    // while a comma or a space would become part of a name.
    for (const std::string& name : RegexSearch(kPackNamePattern, packs))
        LoadPack(name);
}

void CCurveManager::LoadPack(const std::string& fileName)
{
    if (!m_Services.openFile)
        return;
    std::shared_ptr<IStreamReader> stream = m_Services.openFile(fileName);
    if (!stream)
        return;
    int32_t count = 0;
    if (stream->Read(count) != sizeof(count)) {
        TOVIK_LOG(this, LOG_ERROR, "CCurveManager::LoadPack", "'%s': the curve count is cut short",
                  fileName.c_str());
        return;
    }
    // An empty pack file is no error: nothing is logged and no pack is added.
    if (count <= 0)
        return;
    // The count is positive here, so the cast keeps its value. Dividing avoids an overflow:
    // 536870912 records times 8 would wrap to 0 in 32 bits. With 20 bytes left, 20 / 8 allows 2
    // records and a count of 3 is refused.
    if (static_cast<uint32_t>(count) > CurvePackRemaining(*stream) / kMinRecordBytes) {
        TOVIK_LOG(this, LOG_ERROR, "CCurveManager::LoadPack",
                  "'%s': %d curves claimed at offset 0, only %u bytes remain", fileName.c_str(), count,
                  CurvePackRemaining(*stream));
        return;
    }
    // The curves are collected first, so a damaged file adds nothing.
    std::vector<std::shared_ptr<ICurve>> curves;
    for (int32_t i = 0; i < count; ++i) {
        std::shared_ptr<ICurve> curve;
        if (ReadRecord(*stream, fileName, curve) == ERecord::Damaged) {
            TOVIK_LOG(this, LOG_ERROR, "CCurveManager::LoadPack",
                      "'%s': record %d is damaged; no curve loaded", fileName.c_str(), i);
            return;
        }
        // Records of other types leave the pointer empty, so a pack may end up with fewer curves
        // than its count says.
        if (curve)
            curves.push_back(std::move(curve));
    }
    std::string packName = fileName;
    ToLowerAscii(packName);
    // The lower-case name makes differently cased spellings of one file share a pack. Curves are
    // appended, not replaced, so loading a file twice holds them twice. The reference stays valid
    // because no pack is added before the insert.
    SPack& pack = m_Packs[FindOrAddPack(packName)];
    pack.curves.insert(pack.curves.end(), curves.begin(), curves.end());
}

// The curve goes to the caller alone and joins no pack. The record's outcome is dropped, so
// skipped and damaged look the same here.
std::shared_ptr<ICurve> CCurveManager::ReadCurve(IStreamReader& stream, const std::string& packName)
{
    std::shared_ptr<ICurve> curve;
    ReadRecord(stream, packName, curve);
    return curve;
}

void CCurveManager::SavePack(const std::string& packName)
{
    const SPack& pack = m_Packs[FindOrAddPack(packName)];
    if (!m_Services.openForWrite)
        return;
    std::shared_ptr<IStreamWriter> writer = m_Services.openForWrite(packName, "../Data/");
    if (!writer || pack.curves.empty())
        return;
    // The four-byte count and then the records in pack order, the layout LoadPack reads.
    writer->Write(static_cast<uint32_t>(pack.curves.size()));
    for (const auto& curve : pack.curves)
        curve->WriteBinary(*writer);
}

void CCurveManager::SaveAll()
{
    // By index: names are copied, since SavePack may append a pack.
    for (size_t i = 0; i < m_Packs.size(); ++i) {
        const std::string name = m_Packs[i].name;
        SavePack(name);
    }
}

// Treats the packs as one list laid end to end. With packs of 3 and 2 curves, index 4 becomes 1 in
// the second pack, and index 5 runs out and gives null. The subtraction can't wrap, since the
// index is at least the pack's size there.
std::shared_ptr<ICurve> CCurveManager::GetCurve(unsigned index)
{
    for (const SPack& pack : m_Packs) {
        if (index < pack.curves.size())
            return pack.curves[index];
        index -= static_cast<unsigned>(pack.curves.size());
    }
    return nullptr;
}

std::shared_ptr<ICurve> CCurveManager::FindCurve(const std::string& name)
{
    for (const SPack& pack : m_Packs) {
        for (const auto& curve : pack.curves) {
            if (EqualsNoCase(curve->GetName(), name.c_str()))
                return curve;
        }
    }
    return nullptr;
}

unsigned CCurveManager::GetCurveCount()
{
    size_t count = 0;
    for (const SPack& pack : m_Packs)
        count += pack.curves.size();
    return static_cast<unsigned>(count);
}

// Removes the curve FindCurve would return and leaves later ones of the same name. The return must
// follow the erase, which invalidates the iterator. An emptied pack stays in the list, and other
// holders keep the curve alive.
void CCurveManager::RemoveCurve(const std::string& name)
{
    for (SPack& pack : m_Packs) {
        for (auto it = pack.curves.begin(); it != pack.curves.end(); ++it) {
            if (EqualsNoCase((*it)->GetName(), name.c_str())) {
                pack.curves.erase(it);
                return;
            }
        }
    }
}

} // namespace Tovik
