// Data packs: check value, scramble, the pack writer in its stream and block forms, and the index reader,
// which checks the header, every count, name, offset and size, and that the files' data fills the pack
// without overlaps or gaps, before it registers anything.
#include "filesystem/package.h"

#include "core/porting_manager.h"
#include "core/stream_durable.h"
#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "filesystem/package_stream.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/thread.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Tovik {

namespace {

// The fixed values of the pack format: scramble key, check table, check start value and addend, and the
// two trailer words of mobile packs.
constexpr unsigned char kScrambleKey = 0xA7;
constexpr unsigned char kCheckTable[20] = {0x3B, 0xC1, 0x5E, 0x92, 0x07, 0xE4, 0x6D, 0x28, 0xB9, 0x4F,
                                           0x81, 0x1A, 0xD6, 0x73, 0xF0, 0x35, 0x9C, 0x62, 0xAB, 0x14};
constexpr uint32_t kCheckStart = 0x5A17C3E9u;
constexpr uint32_t kCheckAddend = 0x9E3779B9u;
constexpr uint32_t kMobileMarker1 = 0x5A554C21u;
constexpr uint32_t kMobileMarker2 = 0x4B434150u;

// Sources are copied into the pack through a buffer of this size, small enough to stay in the cache
// between the scramble, the check and the write; a pack's check is read back through one as large.
constexpr unsigned int kPackCopyChunk = 1u << 18;
// A file already in memory (a map a save has just serialised) goes out in pieces up to this size: one
// piece for any usual map, so that the pack and its backup get it in one write each, while a huge one
// does not double its memory while it is copied.
constexpr unsigned int kPackMemoryChunk = 1u << 22;

const char kPackTitle[] = "Paczka danych ZULL";

uint32_t Rotl(uint32_t value, uint32_t bits)
{
    bits &= 31;
    return (value << bits) | (value >> ((32 - bits) & 31));
}

uint32_t LoadU32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void StoreU32(unsigned char* p, uint32_t value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
    p[2] = static_cast<unsigned char>(value >> 16);
    p[3] = static_cast<unsigned char>(value >> 24);
}

std::string LeafName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// ---- records --------------------------------------------------------------------------------------------

uint32_t SPackageHeader::GetEntryCount() const
{
    return LoadU32(bytes + 8);
}

SPackageEntry::SPackageEntry()
{
    std::memset(bytes, 0, sizeof(bytes));
}

void SPackageEntry::SetPath(const std::string& path)
{
    std::memset(bytes, 0, kPackagePathSize);
    std::memcpy(bytes, path.data(), std::min<size_t>(path.size(), kPackagePathSize - 1));
}

bool SPackageEntry::GetPath(std::string& path) const
{
    const void* nul = std::memchr(bytes, 0, kPackagePathSize);
    if (!nul)
        return false;
    path.assign(reinterpret_cast<const char*>(bytes), static_cast<const unsigned char*>(nul) - bytes);
    return true;
}

uint32_t SPackageEntry::GetOffset() const
{
    return LoadU32(bytes + 256);
}
void SPackageEntry::SetOffset(uint32_t offset)
{
    StoreU32(bytes + 256, offset);
}
uint32_t SPackageEntry::GetSize() const
{
    return LoadU32(bytes + 260);
}
void SPackageEntry::SetSize(uint32_t size)
{
    StoreU32(bytes + 260, size);
}

// ---- check value and scramble ---------------------------------------------------------------------------

CheckValue::CheckValue() : m_startIndex(0), m_index(0), m_value(kCheckStart) {}

void CheckValue::Reset(uint32_t start)
{
    start = std::min<uint32_t>(start, 19);
    m_startIndex = start;
    m_index = start;
    m_value = kCheckStart;
}

namespace {

// One byte's step of the check, value = Rotl(Rotl(value, b % 32) ^ t, c), folds into value = Rotl(value, r) ^
// u with r and u depending only on the byte and the table index. So a run of steps folds as well: from any
// start value it ends at Rotl(value, R) ^ V, where R is the sum of the run's turns and V the run's result
// from zero. Separate parts of a buffer are folded side by side and joined in order: the same value as
// the byte-by-byte steps, without one long chain of dependent rotations.
// Row r holds the steps of table index r % 20, so the 20 steps of a round that starts at any index read
// the rows from that index on in order, without wrapping to row 0.
constexpr uint32_t kCheckRows = 39;

struct SCheckRow {
    uint32_t mix[256];
    uint8_t turn[256];
};

const SCheckRow* CheckRows()
{
    static const std::vector<SCheckRow> rows = [] {
        std::vector<SCheckRow> r(kCheckRows);
        for (uint32_t row = 0; row < kCheckRows; ++row)
            for (uint32_t b = 0; b < 256; ++b) {
                const uint32_t index = row % 20;
                const int32_t x = static_cast<int8_t>(b ^ kCheckTable[index]);
                const uint32_t c = static_cast<uint32_t>(x) % 32;
                const uint32_t t = Rotl(static_cast<uint32_t>(x) + kCheckAddend, 8 * (index % 4));
                r[row].mix[b] = Rotl(t, c);
                r[row].turn[b] = static_cast<uint8_t>((b % 32 + c) % 32);
            }
        return r;
    }();
    return rows.data();
}

// The smallest buffer worth folding in parts.
constexpr size_t kCheckSplitBytes = 1024;

} // namespace

void CheckValue::Update(const void* bytes, size_t count)
{
    const SCheckRow* const rows = CheckRows();
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    uint32_t value = m_value;
    uint32_t index = m_index;
    if (count >= kCheckSplitBytes) {
        // Every part is a whole number of 20-byte rounds, so all three see the same table indexes. Three
        // chains keep the table reads busy; more would not fit the registers.
        const size_t lane = count / 3 / 20 * 20;
        // The first part goes on from the running value; the others start from zero and count their turns.
        uint32_t v0 = value, v1 = 0, v2 = 0;
        uint32_t r1 = 0, r2 = 0;
        for (const unsigned char *q = p, *end = p + lane; q != end;) {
            const SCheckRow* row = rows + index;
            for (const SCheckRow* last = row + 20; row != last; ++row, ++q) {
                const unsigned char b0 = q[0], b1 = q[lane], b2 = q[2 * lane];
                const uint32_t t1 = row->turn[b1], t2 = row->turn[b2];
                v0 = Rotl(v0, row->turn[b0]) ^ row->mix[b0];
                v1 = Rotl(v1, t1) ^ row->mix[b1];
                v2 = Rotl(v2, t2) ^ row->mix[b2];
                r1 += t1;
                r2 += t2;
            }
        }
        value = Rotl(v0, r1) ^ v1;
        value = Rotl(value, r2) ^ v2;
        p += 3 * lane;
        count -= 3 * lane;
    }
    for (size_t i = 0; i < count; ++i) {
        const unsigned char b = p[i];
        value = Rotl(value, rows[index].turn[b]) ^ rows[index].mix[b];
        if (++index == 20)
            index = 0;
    }
    m_value = value;
    m_index = index;
}

void CheckValue::AddU32(uint32_t value)
{
    unsigned char bytes[4];
    StoreU32(bytes, value);
    Update(bytes, 4);
}

void CheckValue::AddString(const std::string& text)
{
    Update(text.data(), text.size());
}

void PackScramble(void* bytes, size_t count)
{
    if (IsMobilePlatform())
        return;
    unsigned char* p = static_cast<unsigned char*>(bytes);
    // Two 16-byte vectors at a time (about 2.5 times as fast as 8-byte words): every byte of a pack is
    // scrambled when written and unscrambled when read.
    using Vector = unsigned char __attribute__((vector_size(16)));
    const Vector key = Vector{} + kScrambleKey;
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        Vector a;
        Vector b;
        std::memcpy(&a, p + i, 16);
        std::memcpy(&b, p + i + 16, 16);
        a ^= key;
        b ^= key;
        std::memcpy(p + i, &a, 16);
        std::memcpy(p + i + 16, &b, 16);
    }
    for (; i < count; ++i)
        p[i] ^= kScrambleKey;
}

// ---- pack files by base name ----------------------------------------------------------------------------

std::string GetPackFileName(const std::string& baseName)
{
    return baseName + "." + "zul";
}

std::shared_ptr<IStreamReader> OpenPackFile(const std::string& baseName)
{
    auto stream = std::make_shared<CStreamReader>(GetPackFileName(baseName));
    if (!stream->Open())
        return nullptr;
    return stream;
}

bool VerifyPackFile(const std::string& baseName, bool& opened)
{
    auto stream = OpenPackFile(baseName);
    opened = stream != nullptr;
    return stream && CPackageLoader::VerifyTrailer(*stream);
}

// ---- writer ---------------------------------------------------------------------------------------------

CPackageFileInfo::CPackageFileInfo(const std::shared_ptr<IStreamReader>& stream, IStreamWriter& output)
    : source(stream)
{
    entry.SetPath(LeafName(stream->GetName()));
    entry.SetSize(stream->GetSize());
    entry.SetOffset(output.Tell() + kPackageEntrySize);
}

CPackageFileInfo::CPackageFileInfo(const std::string& path, const std::string& entryPath, uint32_t size)
    : sourcePath(path)
{
    entry.SetPath(LeafName(entryPath));
    entry.SetSize(size);
}

std::shared_ptr<IStreamReader> CPackageFileInfo::GetSource() const
{
    if (source)
        return source;
    auto stream = std::make_shared<CStreamReader>(sourcePath);
    if (!stream->Open())
        return nullptr;
    return stream;
}

CPackageCreator::CPackageCreator() = default;

CPackageCreator::CPackageCreator(const std::string& name, const std::string& folder)
{
    m_output = OpenOutput(name, folder);
    if (m_output && !WriteHeader(*m_output)) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageCreator::CPackageCreator", "cannot write the header of %s%s.zul",
                  folder.c_str(), name.c_str());
        m_output.reset();
    }
}

std::shared_ptr<CDurableStreamWriter> CPackageCreator::OpenOutput(const std::string& name,
                                                                  const std::string& folder)
{
    auto writer = std::make_shared<CDurableStreamWriter>(folder + GetPackFileName(name));
    const bool opened = writer->Open();
    if (!IsMobilePlatform())
        // The check's start is drawn apart from the game's generator: a pack written on the save's job
        // takes no number of the game's seeded sequence.
        m_check.Reset(static_cast<uint32_t>(RandomNumberApart() % 20));
    if (!opened)
        return nullptr;
    return writer;
}

bool CPackageCreator::AddFile(const std::shared_ptr<IStreamReader>& source)
{
    if (!m_output || !source)
        return false;
    CPackageFileInfo file(source, *m_output);
    if (file.entry.GetSize() == 0) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageCreator::AddFile", "'%s' is empty and cannot be packed",
                  source->GetName().c_str());
        return false;
    }
    m_filesAdded = true;
    if (!WriteEntry(*m_output, file.entry) || !WriteData(*m_output, file)) {
        // The pack now holds a broken entry; nothing more is written into it.
        TOVIK_LOG(this, LOG_ERROR, "CPackageCreator::AddFile", "writing '%s' failed; the pack is abandoned",
                  source->GetName().c_str());
        m_output.reset();
        return false;
    }
    return true;
}

bool CPackageCreator::AddCopy(const std::string& baseName)
{
    return m_output && !m_filesAdded && m_output->AddCopy(GetPackFileName(baseName));
}

bool CPackageCreator::Finish()
{
    if (!m_output)
        return false;
    const std::shared_ptr<CDurableStreamWriter> output = std::move(m_output);
    const bool committed = Commit(*output, WriteTrailer(*output));
    m_copyInPlace = committed && output->IsCopyInPlace();
    return committed;
}

bool CPackageCreator::Save(const std::string& name)
{
    auto output = OpenOutput(name, "");
    if (!output)
        return false;
    return Commit(*output, WriteAll(*output));
}

bool CPackageCreator::Commit(CDurableStreamWriter& output, bool written)
{
    // A pack takes the place of the old file only when every byte of it was written; otherwise the
    // partial pack is dropped and the old file, if any, stays.
    if (!written) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageCreator::Commit", "%s was not written completely; dropped",
                  output.GetPath().c_str());
        output.Abandon();
        return false;
    }
    std::string error;
    if (!output.Commit(&error)) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageCreator::Commit", "%s cannot be put in place: %s",
                  output.GetPath().c_str(), error.c_str());
        return false;
    }
    return true;
}

bool CPackageCreator::WriteAll(IStreamWriter& output)
{
    if (AssignOffsets() == 0) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageCreator::WriteAll",
                  "the files do not fit a pack's 32-bit offsets");
        return false;
    }
    if (!WriteHeader(output))
        return false;
    for (auto& file : m_files) {
        if (!WriteEntry(output, file->entry))
            return false;
    }
    for (auto& file : m_files) {
        if (!WriteData(output, *file))
            return false;
    }
    return WriteTrailer(output);
}

SPackageHeader CPackageCreator::FillHeader() const
{
    SPackageHeader header;
    std::memset(header.bytes, 0, sizeof(header.bytes));
    std::memcpy(header.bytes, "zul", 4);
    std::memcpy(header.bytes + 4, "1.0", 4);
    StoreU32(header.bytes + 8, static_cast<uint32_t>(m_files.size()));
    std::memcpy(header.bytes + 12, kPackTitle, sizeof(kPackTitle));
    return header;
}

uint32_t CPackageCreator::AssignOffsets()
{
    uint64_t running = kPackageHeaderSize + uint64_t(kPackageEntrySize) * m_files.size();
    for (auto& file : m_files) {
        if (running > 0xFFFFFFFFu)
            return 0;
        file->entry.SetOffset(static_cast<uint32_t>(running));
        running += file->entry.GetSize();
    }
    return running > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(running);
}

bool CPackageCreator::WriteBlock(IStreamWriter& output, const void* bytes, unsigned int count)
{
    if (count == 0)
        return false;
    std::vector<unsigned char> stored(static_cast<const unsigned char*>(bytes),
                                      static_cast<const unsigned char*>(bytes) + count);
    return WriteStored(output, stored.data(), count);
}

bool CPackageCreator::WriteStored(IStreamWriter& output, unsigned char* bytes, unsigned int count)
{
    // The bytes go out before their check value is folded, so that the disk may start on them meanwhile.
    PackScramble(bytes, count);
    const bool written = output.Write(bytes, count) == count;
    if (!IsMobilePlatform())
        m_check.Update(bytes, count);
    return written;
}

bool CPackageCreator::WriteHeader(IStreamWriter& output)
{
    const SPackageHeader header = FillHeader();
    return WriteBlock(output, header.bytes, kPackageHeaderSize);
}

bool CPackageCreator::WriteEntry(IStreamWriter& output, SPackageEntry& entry)
{
    return WriteBlock(output, entry.bytes, kPackageEntrySize);
}

bool CPackageCreator::WriteData(IStreamWriter& output, const CPackageFileInfo& file)
{
    const uint32_t size = file.entry.GetSize();
    auto source = file.GetSource();
    if (!source) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageCreator::WriteData", "cannot open '%s'", file.sourcePath.c_str());
        return false;
    }
    const bool inMemory = dynamic_cast<CMemoryStreamReader*>(source.get()) != nullptr;
    if (inMemory)
        source->Seek(0);
    const uint32_t chunk = inMemory ? kPackMemoryChunk : kPackCopyChunk;
    if (size == 0 || source->GetSize() != size) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageCreator::WriteData", "'%s' holds %u bytes, expected %u",
                  source->GetName().c_str(), source->GetSize(), size);
        return false;
    }
    // The chunk is read, scrambled in place and written: one copy of each byte before the file's own.
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(std::min(size, chunk));
    uint32_t done = 0;
    while (done < size) {
        const unsigned int want = std::min<uint32_t>(size - done, chunk);
        const unsigned int got = source->Read(buffer.get(), want);
        if (got != want) {
            TOVIK_LOG(this, LOG_ERROR, "CPackageCreator::WriteData", "'%s' ended after %u of %u bytes",
                      source->GetName().c_str(), done + got, size);
            return false;
        }
        if (!WriteStored(output, buffer.get(), got))
            return false;
        done += got;
    }
    return true;
}

bool CPackageCreator::WriteTrailer(IStreamWriter& output)
{
    uint32_t first = kMobileMarker1;
    uint32_t second = kMobileMarker2;
    if (!IsMobilePlatform()) {
        first = m_check.GetValue();
        second = m_check.GetStartIndex();
    }
    const bool a = output.Write(first) == 4;
    const bool b = output.Write(second) == 4;
    return a && b;
}

// ---- loader ---------------------------------------------------------------------------------------------

namespace {

// Whether the trailer's two words match the pack body that `fold` feeds into a check value (fold answers
// false when the body cannot be read whole). Mobile packs carry two fixed words instead of a check.
template <class Fold> bool TrailerMatches(uint32_t storedValue, uint32_t storedStart, Fold fold)
{
    if (IsMobilePlatform())
        return storedValue == kMobileMarker1 && storedStart == kMobileMarker2;
    CheckValue check;
    check.Reset(storedStart);
    return fold(check) && check.GetValue() == storedValue;
}

// Whether the unscrambled header is a pack header: magic "zul", version "1.0" and the pack title, each with
// its NUL. Another file, or a pack scrambled with another key, fails here before its index is trusted.
bool HeaderIsPack(const SPackageHeader& header, std::string& why)
{
    if (std::memcmp(header.bytes, "zul", 4) != 0) {
        why = "not a data pack (its magic is not \"zul\")";
        return false;
    }
    if (std::memcmp(header.bytes + 4, "1.0", 4) != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "pack version 0x%08X is not 1.0", LoadU32(header.bytes + 4));
        why = text;
        return false;
    }
    if (std::memcmp(header.bytes + 12, kPackTitle, sizeof(kPackTitle)) != 0) {
        why = "the header does not hold the pack title";
        return false;
    }
    return true;
}

// Why a stored path cannot name a file of a pack, or empty when it can. Packs hold bare file names: an
// empty name, one with a folder part or a folder step would be served under a name no writer gave it.
std::string PathFault(const std::string& path)
{
    if (path.empty())
        return "its path is empty";
    if (path.find_first_of("/\\") != std::string::npos)
        return "its path '" + path + "' holds a folder";
    if (path == "." || path == "..")
        return "its path '" + path + "' names a folder";
    return std::string();
}

} // namespace

CPackageLoader::CPackageLoader(const std::string& basePath) : m_basePath(basePath) {}

bool CPackageLoader::VerifyTrailer(IStreamReader& stream)
{
    const uint32_t size = stream.GetSize();
    if (size < kPackageTrailerSize)
        return false;
    const uint32_t n = size - kPackageTrailerSize;
    stream.Seek(n);
    uint32_t storedValue = 0;
    uint32_t storedStart = 0;
    if (stream.Read(storedValue) != 4 || stream.Read(storedStart) != 4) {
        stream.Seek(0);
        return false;
    }
    stream.Seek(0);
    const bool matches = TrailerMatches(storedValue, storedStart, [&](CheckValue& check) {
        // Read in chunks as large as the pack writer's: a pack is checked in a few reads.
        const uint32_t chunk = std::min(n, kPackCopyChunk);
        const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(chunk);
        uint32_t done = 0;
        while (done < n) {
            const unsigned int got = stream.Read(buffer.get(), std::min(chunk, n - done));
            if (got == 0)
                break;
            check.Update(buffer.get(), got);
            done += got;
        }
        return done == n;
    });
    stream.Seek(0);
    return matches;
}

bool CPackageLoader::VerifyTrailer(const unsigned char* bytes, uint32_t size)
{
    if (!bytes || size < kPackageTrailerSize)
        return false;
    const uint32_t n = size - kPackageTrailerSize;
    return TrailerMatches(LoadU32(bytes + n), LoadU32(bytes + n + 4), [&](CheckValue& check) {
        check.Update(bytes, n);
        return true;
    });
}

std::shared_ptr<unsigned char[]> CPackageLoader::ReadVerified()
{
    const uint32_t size = m_stream->GetSize();
    auto bytes = std::make_shared_for_overwrite<unsigned char[]>(size);
    m_stream->Seek(0);
    const bool whole = m_stream->Read(bytes.get(), size) == size;
    m_stream->Seek(0);
    if (!whole || !VerifyTrailer(bytes.get(), size))
        return nullptr;
    return bytes;
}

std::shared_ptr<const unsigned char[]> CPackageLoader::GetKeptBytes() const
{
    CScopedLock lock(GetPackReadLock());
    return m_kept;
}

void CPackageLoader::ReleaseKeptBytes()
{
    CScopedLock lock(GetPackReadLock());
    if (!m_inMemory)
        m_kept.reset();
}

bool CPackageLoader::ReadIndexFromFiles(FileIndex& index, const std::vector<SPackFileBytes>& files)
{
    uint64_t total = 0;
    for (const SPackFileBytes& file : files) {
        const std::string fault =
            file.name.size() >= kPackagePathSize ? "it is too long" : PathFault(file.name);
        if (file.name.empty() || !fault.empty()) {
            TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexFromFiles", "%s: the file '%s': %s",
                      m_basePath.c_str(), file.name.c_str(),
                      fault.empty() ? "it has no name" : fault.c_str());
            return false;
        }
        total += file.bytes.size();
    }
    if (total > UINT32_MAX)
        return false;
    auto bytes = std::make_shared_for_overwrite<unsigned char[]>(size_t(total) + 1);
    std::vector<SFileEntry> entries;
    uint32_t offset = 0;
    for (const SPackFileBytes& file : files) {
        if (!file.bytes.empty())
            std::memcpy(bytes.get() + offset, file.bytes.data(), file.bytes.size());
        SFileEntry entry;
        entry.name = file.name;
        entry.offset = offset;
        entry.size = uint32_t(file.bytes.size());
        entries.push_back(std::move(entry));
        offset += uint32_t(file.bytes.size());
    }
    {
        CScopedLock lock(GetPackReadLock());
        m_kept = std::move(bytes);
        m_inMemory = true;
    }
    const auto self = shared_from_this();
    for (SFileEntry& entry : entries) {
        entry.pack = self;
        index[entry.name] = entry;
    }
    return true;
}

bool CPackageLoader::ReadIndex(FileIndex& index, bool verify)
{
    ReleaseKeptBytes();
    m_stream = OpenPackFile(m_basePath);
    if (!m_stream)
        return false;
    const std::string file = GetPackFileName(m_basePath);
    const uint32_t fileSize = m_stream->GetSize();
    std::shared_ptr<unsigned char[]> kept;
    bool verified = true;
    if (verify && fileSize <= kKeptPackBytes) {
        // A small pack is read once: its index and entries come from the bytes that were checked.
        kept = ReadVerified();
        verified = kept != nullptr;
    } else if (verify) {
        verified = VerifyTrailer(*m_stream);
    }
    if (!verified) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndex", "%s: the check trailer does not match",
                  file.c_str());
        m_stream.reset();
        return false;
    }
    CMemoryStreamReader keptStream(nullptr, kept.get(), fileSize, file.c_str());
    IStreamReader& source = kept ? static_cast<IStreamReader&>(keptStream) : *m_stream;
    SPackageHeader header;
    if (fileSize < kPackageHeaderSize ||
        source.Read(header.bytes, kPackageHeaderSize) != kPackageHeaderSize) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndex", "%s: %u bytes hold no pack header",
                  file.c_str(), fileSize);
        m_stream.reset();
        return false;
    }
    PackScramble(header.bytes, kPackageHeaderSize);
    std::string why;
    if (!HeaderIsPack(header, why)) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndex", "%s: %s", file.c_str(), why.c_str());
        m_stream.reset();
        return false;
    }
    std::vector<SFileEntry> entries;
    const uint32_t count = header.GetEntryCount();
    const bool ok = count > 0 ? ReadIndexBlock(source, entries, count, fileSize)
                              : ReadIndexStream(source, entries, fileSize);
    if (!ok) {
        m_stream.reset();
        return false;
    }
    if (kept) {
        // Unscrambled once, here, rather than by each read; the trailer is stored plain.
        PackScramble(kept.get(), fileSize - kPackageTrailerSize);
        CScopedLock lock(GetPackReadLock());
        m_kept = std::move(kept);
    }
    const auto self = shared_from_this();
    for (SFileEntry& entry : entries) {
        entry.pack = self;
        index[entry.name] = entry;
    }
    return true;
}

bool CPackageLoader::ReadIndexBlock(IStreamReader& stream, std::vector<SFileEntry>& entries, uint32_t count,
                                    uint32_t fileSize)
{
    const std::string file = GetPackFileName(m_basePath);
    const uint64_t indexBytes = uint64_t(count) * kPackageEntrySize;
    if (kPackageHeaderSize + indexBytes + kPackageTrailerSize > fileSize) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexBlock",
                  "%s: %u entries at offset %u run past the end of the file (%u bytes)", file.c_str(), count,
                  kPackageHeaderSize, fileSize);
        return false;
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(indexBytes), 0);
    if (stream.Read(buffer.data(), static_cast<unsigned int>(indexBytes)) != indexBytes) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexBlock", "%s: the index read came back short",
                  file.c_str());
        return false;
    }
    entries.reserve(count);
    // File data lies between the index and the trailer; an entry reaching into either is damaged.
    const uint32_t dataStart = static_cast<uint32_t>(kPackageHeaderSize + indexBytes);
    const uint32_t dataEnd = fileSize - kPackageTrailerSize;
    for (uint32_t i = 0; i < count; ++i) {
        SPackageEntry entry;
        std::memcpy(entry.bytes, buffer.data() + size_t(i) * kPackageEntrySize, kPackageEntrySize);
        const std::string why = AddEntry(entries, entry, dataStart, fileSize);
        if (!why.empty()) {
            TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexBlock", "%s: entry %u at offset %u: %s",
                      file.c_str(), i, kPackageHeaderSize + i * kPackageEntrySize, why.c_str());
            return false;
        }
    }
    // The files' data fills the area between the index and the trailer, each byte belonging to one file.
    // Data shared by two entries would serve one file's bytes as another's; bytes that belong to no entry
    // mean the count misses entries of the index (the first file's data then starts past the index's end)
    // or the pack holds more than its index tells.
    std::vector<uint32_t> order;
    order.reserve(entries.size());
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].size != 0)
            order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return entries[a].offset < entries[b].offset; });
    uint32_t covered = dataStart;
    const SFileEntry* previous = nullptr;
    for (uint32_t i : order) {
        const SFileEntry& entry = entries[i];
        if (entry.offset < covered) {
            TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexBlock",
                      "%s: the data of '%s' at offset %u overlaps the data of '%s' (offset %u, %u bytes)",
                      file.c_str(), entry.name.c_str(), entry.offset, previous->name.c_str(),
                      previous->offset, previous->size);
            return false;
        }
        if (entry.offset > covered && covered == dataStart) {
            TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexBlock",
                      "%s: the index of %u entries ends at %u but the files' data starts at %u: the entry "
                      "count is short of the index",
                      file.c_str(), count, dataStart, entry.offset);
            return false;
        }
        if (entry.offset > covered) {
            TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexBlock",
                      "%s: %u bytes at offset %u belong to no entry (entry count %u)", file.c_str(),
                      entry.offset - covered, covered, count);
            return false;
        }
        covered = entry.offset + entry.size;
        previous = &entry;
    }
    if (covered != dataEnd) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexBlock",
                  "%s: %u bytes at offset %u before the trailer belong to no entry (entry count %u)",
                  file.c_str(), dataEnd - covered, covered, count);
        return false;
    }
    return true;
}

bool CPackageLoader::ReadIndexStream(IStreamReader& stream, std::vector<SFileEntry>& entries,
                                     uint32_t fileSize)
{
    const std::string file = GetPackFileName(m_basePath);
    // The records run from the header to the trailer: each one is an entry followed by its data, and the
    // last one ends exactly where the trailer begins.
    if (fileSize < kPackageHeaderSize + kPackageTrailerSize) {
        TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexStream", "%s: %u bytes hold no trailer",
                  file.c_str(), fileSize);
        return false;
    }
    const uint32_t limit = fileSize - kPackageTrailerSize;
    for (;;) {
        const uint32_t position = stream.Tell();
        if (position == limit)
            return true;
        SPackageEntry entry;
        if (uint64_t(position) + kPackageEntrySize > limit ||
            stream.Read(entry.bytes, kPackageEntrySize) != kPackageEntrySize) {
            TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexStream",
                      "%s: the record at offset %u runs into the trailer", file.c_str(), position);
            return false;
        }
        const uint32_t dataStart = position + kPackageEntrySize;
        std::string why = AddEntry(entries, entry, dataStart, fileSize);
        if (why.empty() && entries.back().offset != dataStart)
            why = "its data is not the bytes after it (offset " + std::to_string(entries.back().offset) + ")";
        if (!why.empty()) {
            TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexStream", "%s: the entry at offset %u: %s",
                      file.c_str(), position, why.c_str());
            return false;
        }
        const uint64_t next = uint64_t(position) + kPackageEntrySize + entries.back().size;
        if (next > limit) {
            TOVIK_LOG(this, LOG_ERROR, "CPackageLoader::ReadIndexStream",
                      "%s: the data of the entry at offset %u runs into the trailer", file.c_str(), position);
            return false;
        }
        stream.Seek(static_cast<uint32_t>(next));
    }
}

std::string CPackageLoader::AddEntry(std::vector<SFileEntry>& entries, SPackageEntry& entry,
                                     uint32_t dataStart, uint32_t fileSize)
{
    PackScramble(entry.bytes, kPackageEntrySize);
    SFileEntry file;
    if (!entry.GetPath(file.name))
        return "its path has no end within its 256 bytes";
    std::string fault = PathFault(file.name);
    if (!fault.empty())
        return fault;
    file.offset = entry.GetOffset();
    file.size = entry.GetSize();
    // Every pack ends in its 8-byte trailer, which is never file data.
    if (file.offset < dataStart || fileSize < kPackageTrailerSize ||
        uint64_t(file.offset) + file.size > fileSize - kPackageTrailerSize) {
        const uint32_t dataEnd = fileSize < kPackageTrailerSize ? 0 : fileSize - kPackageTrailerSize;
        return "the data of '" + file.name + "' (offset " + std::to_string(file.offset) + ", " +
               std::to_string(file.size) + " bytes) lies outside the data area " + std::to_string(dataStart) +
               ".." + std::to_string(dataEnd);
    }
    entries.push_back(std::move(file));
    return std::string();
}

} // namespace Tovik
