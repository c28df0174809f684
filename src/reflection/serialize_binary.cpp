// Binary forms of reflected objects: the block container (writer, reader, dictionary), the plain records
// of CRttiClass and the chunks of custom class data. Every size and count read is checked against the
// enclosing record or block before it is used.
#include "reflection/serialize_binary.h"

#include "core/stream.h"
#include "core/stream_memory.h"
#include "platform/log.h"
#include "reflection/class_field.h"
#include "reflection/function_def.h"
#include "reflection/rtti_class.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Tovik {

namespace {

// Dictionary sections are bounded so a damaged count or capacity cannot ask for much memory or time.
constexpr uint32_t kMaxDictionaryCapacity = 1u << 24;
// Any one of these flags makes the readers in this file drop a field, even when its name and type
// code match the stored ones.
constexpr uint32_t kStoredFieldMask = FIELD_NOT_BINARY | FIELD_NOT_SAVED_XML | FIELD_FLAG_BIT;

// The kind is tested before the static cast, so a null pointer or a type of another kind gives
// null instead of a bad cast.
std::shared_ptr<CClassTypeInfo> AsClass(const std::shared_ptr<CTypeInfo>& t)
{
    if (t && t->GetKind() == KIND_CLASS)
        return std::static_pointer_cast<CClassTypeInfo>(t);
    return nullptr;
}

} // namespace

// ---- CBlockBuffer ----

namespace {
// The buffer's first room, and how much of its reserved room it sizes at a time: sizing fills the room with
// zeros, so it goes a slice ahead of the writes rather than over all of the reserve at once.
constexpr size_t kBufferSlice = 16 * 1024;
} // namespace

// Takes over bytes that are already laid out. m_used counts the bytes that are content, while
// m_bytes.size() may run ahead of it as zeroed room, and m_base is the stream offset that the
// first byte of the buffer stands for.
void CBlockBuffer::Start(std::vector<unsigned char>&& bytes, uint32_t base)
{
    m_bytes = std::move(bytes);
    m_used = uint32_t(m_bytes.size());
    m_base = base;
}

// Hands the content over and leaves the buffer empty. The vector is first cut back to m_used,
// because otherwise the zeroed room that Grow sized ahead would be delivered as content.
std::vector<unsigned char> CBlockBuffer::Finish()
{
    m_bytes.resize(m_used);
    std::vector<unsigned char> bytes = std::move(m_bytes);
    m_bytes.clear();
    m_used = 0;
    m_base = 0;
    return bytes;
}

// Makes room for size more bytes without moving m_used. From an empty buffer a request for 12
// bytes reserves and sizes at least 16384.
void CBlockBuffer::Grow(uint32_t size)
{
    const size_t needed = size_t(m_used) + size;
    // Doubling the reserve keeps repeated small writes from copying the whole buffer each time; a
    // single write larger than the double gets what it needs.
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::max({needed, m_bytes.capacity() * 2, kBufferSlice}));
    // With 16380 bytes used of 16384, a request for 10 needs 16390: the reserve doubles to 32768
    // and the size goes up one slice, to 32768. The next doubling reserves 65536 but sizes 49152,
    // so that growth zeroes one slice and not the whole reserve.
    m_bytes.resize(std::min(m_bytes.capacity(), std::max(needed, m_bytes.size() + kBufferSlice)));
}

// Opens a gap at an absolute position and fills it. Offsets noted earlier for bytes behind the gap
// are stale afterwards, and data must not point into this buffer, since growing may move the
// bytes.
void CBlockBuffer::Insert(uint32_t position, const void* data, uint32_t size)
{
    // An empty insert does nothing and is not logged. A position equal to the end is allowed and
    // works as an append.
    if (size == 0 || position < m_base || position - m_base > m_used) {
        if (size != 0)
            RefuseWriteAt(size, position);
        return;
    }
    const uint32_t at = position - m_base;
    // The tail length is taken before Extend, which moves the end of the used bytes.
    const uint32_t after = m_used - at;
    Extend(size);
    // The source and target overlap when the tail is longer than the gap, so this must be memmove.
    // With 10 bytes used, an insert of 2 at 4 moves 6 bytes from 4 to 6.
    std::memmove(m_bytes.data() + at + size, m_bytes.data() + at, after);
    std::memcpy(m_bytes.data() + at, data, size);
}

unsigned int CBlockBuffer::Write(const void* data, unsigned int size)
{
    // Returning 0 here is not logged: an empty value adds no bytes and is no failure.
    if (data == nullptr || size == 0)
        return 0;
    unsigned char* to = Extend(size);
    const auto* from = static_cast<const unsigned char*>(data);
    // Field values are a few bytes: two fixed-size copies that may overlap cover 4 to 16 bytes.
    if (size >= 8 && size <= 16) {
        // For 11 bytes the first copy covers 0 to 7 and the second 3 to 10; the bytes in both are
        // written twice with the same value.
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        // For 6 bytes the copies cover 0 to 3 and 2 to 5.
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else {
        // What is left is 1 to 3 bytes, or more than 16.
        std::memcpy(to, from, size);
    }
    return size;
}

// A string is a 4-byte length and then its characters with no terminator, so "ab" takes 6 bytes
// and an empty string takes 4. CBlockReader::ReadString expects this form.
unsigned int CBlockBuffer::Write(const std::string& value)
{
    const auto count = uint32_t(value.size());
    unsigned char* bytes = Extend(4 + count);
    std::memcpy(bytes, &count, 4);
    if (count != 0)
        std::memcpy(bytes + 4, value.data(), count);
    return 4 + count;
}

unsigned int CBlockBuffer::RefuseWriteAt(unsigned int size, unsigned int position)
{
    // Patching is only for bytes already written; growing here would leave a hole of garbage.
    TOVIK_LOG(this, LOG_ERROR, "CBlockBuffer::WriteAt", "%u bytes at offset %u lie outside the bytes written",
              size, position);
    return 0;
}

// ---- CBlockWriter ----

CBlockWriter::CBlockWriter() = default;

// A container that was not closed, or that Close refused, is still delivered, so a memory stream
// gets back the bytes it lent. If Close did not get to patch the header, the dictionary position
// stays 0, which lies before the body, and CBlockReader::Open rejects it.
CBlockWriter::~CBlockWriter()
{
    if (m_stream)
        Deliver();
}

// Starts a container on the stream and collects it in m_buffer; the output sees nothing until
// Deliver. A writer that already has a container open refuses, as does a null stream.
bool CBlockWriter::Open(const std::shared_ptr<IStreamWriter>& stream)
{
    if (!stream || m_stream)
        return false;
    m_output = stream;
    // A stream that writes memory lends its bytes, and the container is laid out right after them.
    std::vector<unsigned char> bytes;
    auto* memory = dynamic_cast<CMemoryStreamWriter*>(stream.get());
    if (memory)
        memory->ExchangeData(bytes);
    // For a memory stream holding 100 bytes the container starts at 100 in the buffer.
    m_start = memory ? uint32_t(bytes.size()) : stream->Tell();
    // The base makes buffer offsets equal to the output's own positions: 0 when the buffer holds
    // the memory stream from its first byte, otherwise the place where the output stands now.
    m_buffer.Start(std::move(bytes), memory ? 0 : m_start);
    // This pointer has no owner behind it: it refers to the member buffer and keeps nothing alive.
    // Whoever receives it must not hold it beyond the life of this writer.
    m_stream = std::shared_ptr<IStreamWriter>(std::shared_ptr<IStreamWriter>(), &m_buffer);
    m_depth = 0;
    m_refused = 0;
    m_refusedAny = false;
    m_classes.clear();
    m_triggers.clear();
    m_fields.clear();
    m_functions.clear();
    // The magic, then the dictionary's position and the total size, patched when the container closes.
    const uint32_t header[3] = {kBlockMagic, 0, 0};
    Put(header, sizeof(header));
    return true;
}

// Ends the container and passes the collected bytes on. It is reached from Close and from the
// destructor, and closes the writer whether or not the output takes the bytes.
bool CBlockWriter::Deliver()
{
    // The members are emptied first, so m_stream is null from here on: the destructor does not
    // deliver a second time and Open can be called again.
    std::shared_ptr<IStreamWriter> output = std::move(m_output);
    m_output.reset();
    m_stream.reset();
    std::vector<unsigned char> bytes = m_buffer.Finish();
    if (auto* memory = dynamic_cast<CMemoryStreamWriter*>(output.get())) {
        // The memory stream gets the whole buffer, which begins with the bytes it lent in Open.
        memory->ExchangeData(bytes);
        return true;
    }
    // Only the container's own bytes go to another stream; the buffer held nothing before them.
    const auto size = uint32_t(bytes.size());
    if (size == 0)
        return true;
    if (output->Write(bytes.data(), size) == size)
        return true;
    TOVIK_LOG(nullptr, LOG_ERROR, "CBlockWriter::Close",
              "the stream took fewer than the %u bytes of the container", size);
    return false;
}

// Counts a block refused for its depth and returns false. While m_refused is not zero, Close
// refuses the container and WriteFieldBlock takes its slow path.
bool CBlockWriter::RefuseBlock()
{
    if (!m_stream)
        return false;
    // One line for the container: a tree too deep refuses every block below the limit, and each field.
    if (!m_refusedAny)
        TOVIK_LOG(nullptr, LOG_ERROR, "CBlockWriter::BeginBlock",
                  "blocks nested deeper than %d are refused; the container does not read back",
                  kMaxBlockDepth);
    m_refusedAny = true;
    ++m_refused;
    return false;
}

template <class V> bool CBlockWriter::WriteAt(V value, uint32_t position)
{
    // Patching is limited to the contents of the innermost open block. Its first 6 bytes are the
    // tag, the version and the size, so in a block that starts at 100 the lowest position accepted
    // is 106.
    if (!m_stream || m_depth == 0 || position < m_starts[size_t(m_depth - 1)] + 6)
        return false;
    // Inside the bytes written it is a plain copy; past them the buffer refuses it (logged).
    if (position <= Tell() && Tell() - position >= sizeof(V))
        m_buffer.Patch(value, position);
    else
        m_buffer.WriteAt(&value, sizeof(V), position);
    return true;
}

bool CBlockWriter::WriteU32At(uint32_t value, uint32_t position)
{
    return WriteAt(value, position);
}

bool CBlockWriter::WriteU16At(uint16_t value, uint32_t position)
{
    return WriteAt(value, position);
}

// Puts an item at the index of its number. Numbers that are not used leave null gaps, which Close
// skips, and a null item or a negative number is ignored.
template <class T>
void CBlockWriter::Record(std::vector<std::shared_ptr<T>>& table, const std::shared_ptr<T>& item, int number)
{
    if (!item || number < 0)
        return;
    if (size_t(number) >= table.size())
        table.resize(size_t(number) + 1);
    if (table[size_t(number)] != item)
        table[size_t(number)] = item;
}

// The common case of a record, and of a field block below, inlined where they are used (only in this file).
template <class T>
[[gnu::always_inline]] inline int CBlockWriter::RecordWithOwner(std::vector<std::shared_ptr<T>>& table,
                                                                const std::shared_ptr<T>& item)
{
    // A null reference is written as number 0, and nothing is recorded for it.
    const int number = item ? item->GetNumber() : 0;
    // Most references name a definition the container already holds, and its owner with it.
    if (item && number >= 0 && size_t(number) < table.size() && table[size_t(number)] == item)
        return number;
    return RecordNew(table, item, number);
}

// The slow path of RecordWithOwner, for an item the table does not hold under its number yet.
template <class T>
int CBlockWriter::RecordNew(std::vector<std::shared_ptr<T>>& table, const std::shared_ptr<T>& item,
                            int number)
{
    Record(table, item, number);
    if (item) {
        // The owner has to enter the class table as well: the dictionary entry names it by serial
        // number, and ReadDictionary drops a trigger, field or function whose owner it cannot
        // resolve.
        auto owner = item->GetOwnerClass();
        Record(m_classes, owner, owner ? owner->GetSerial() : 0);
    }
    return number;
}

// Writes one field as a block of its own: a 10-byte header and then the value. The header is laid
// out by hand here in the same form that BeginBlock and WriteFieldRef produce on the refused path.
[[gnu::always_inline]] inline void CBlockWriter::WriteFieldBlock(const std::shared_ptr<CClassField>& field,
                                                                 const void* object)
{
    if (!m_stream)
        return;
    if (m_refused || m_depth >= kMaxBlockDepth) {
        // Refused past the depth limit (logged): the field's bytes go into the enclosing block.
        BeginBlock(TAG_FIELD, 2);
        WriteFieldRef(field);
        field->WriteBinary(object, m_buffer);
        EndBlock();
        return;
    }
    const uint32_t start = Tell();
    // Tag, version, the size (patched below) and the number.
    unsigned char* header = m_buffer.Extend(10);
    const auto number = uint32_t(RecordWithOwner(m_fields, field));
    header[0] = TAG_FIELD;
    header[1] = 2;
    std::memcpy(header + 6, &number, 4);
    field->WriteBinaryTo(object, m_buffer);
    // The size counts the whole block with its header, so a 4-byte value gives 14. The reader
    // checks it against the same 6-byte minimum and the end of the enclosing block.
    m_buffer.Patch(Tell() - start, start + 2);
}

// Writes the stored fields that differ from their defaults, or that must be saved anyway, and
// returns how many. The caller patches that number into the object's block, so a skipped field
// must not be counted.
uint16_t CBlockWriter::WriteFieldBlocks(const CClassTypeInfo& cls, const void* object)
{
    uint16_t count = 0;
    const unsigned stored = cls.GetStoredFieldCount();
    for (unsigned i = 0; i < stored; ++i) {
        const auto& field = cls.GetStoredField(i);
        // As FieldIsWritten, with the class's own part of the default looked up by stored index.
        if (!(field->GetFlags() & FIELD_ALWAYS_SAVE) && !cls.IsStoredFieldSetHere(i) &&
            field->IsDefault(object))
            continue;
        WriteFieldBlock(field, object);
        ++count;
    }
    return count;
}

// Lets the object write its own data straight into the container, framed by a presence byte and a
// 4-byte length. ReadClassDataBlocks reads this frame.
void CBlockWriter::WriteCustomData(CRttiClass& object)
{
    if (!m_stream)
        return;
    const uint32_t start = Tell();
    // One byte for presence and four for the length. The length bytes hold no meaning until they
    // are patched below, and the pointer is not used after the object has written, since that may
    // move the buffer.
    unsigned char* head = m_buffer.Extend(5);
    head[0] = 1;
    object.WriteCustomData(m_stream);
    // The 5 bytes of the frame are not part of the length: if the end has moved 25 bytes from
    // start, the length is 20.
    const uint32_t length = Tell() - start - 5;
    if (length != 0) {
        m_buffer.Patch(length, start + 1);
        return;
    }
    // Nothing written: the presence byte says so, with no length.
    m_buffer.Unwrite(4);
    m_buffer.Patch(uint8_t(0), start);
}

// Notes the class for the dictionary and returns the number that stands for it in the container; a
// null class gives 0.
uint16_t CBlockWriter::RecordClass(const std::shared_ptr<CClassTypeInfo>& cls)
{
    const int number = cls ? cls->GetSerial() : 0;
    Record(m_classes, cls, number);
    return uint16_t(number);
}

void CBlockWriter::WriteClassRef(const std::shared_ptr<CClassTypeInfo>& cls)
{
    WriteU16(RecordClass(cls));
}

// Lays out an object's head with a single Extend: class number, name length, name, key and flags.
// For a name of 3 characters the key starts at 9, the flags at 25, and the head takes 27 bytes.
// The offsets below must change together with the size asked for.
void CBlockWriter::WriteObjectHead(const std::shared_ptr<CClassTypeInfo>& cls, const std::string& name,
                                   const ZULL_GUID& guid, uint16_t flags)
{
    if (!m_stream)
        return;
    const uint16_t number = RecordClass(cls);
    const auto size = uint32_t(name.size());
    unsigned char* head = m_buffer.Extend(2 + 4 + size + 16 + 2);
    std::memcpy(head, &number, 2);
    std::memcpy(head + 2, &size, 4);
    std::memcpy(head + 6, name.data(), size);
    std::memcpy(head + 6 + size, &guid, 16);
    std::memcpy(head + 22 + size, &flags, 2);
}

// Trigger, function and class references take 2 bytes, field references 4. The read functions
// further down rely on these widths.
void CBlockWriter::WriteTriggerDefRef(const std::shared_ptr<CTriggerDef>& def)
{
    WriteU16(uint16_t(RecordWithOwner(m_triggers, def)));
}

void CBlockWriter::WriteFunctionRef(const std::shared_ptr<CFunctionDef>& def)
{
    WriteU16(uint16_t(RecordWithOwner(m_functions, def)));
}

void CBlockWriter::WriteFieldRef(const std::shared_ptr<CClassField>& field)
{
    WriteU32(uint32_t(RecordWithOwner(m_fields, field)));
}

// Appends the dictionary, patches the header and delivers the container. It needs all blocks ended
// and none refused; when it returns false for that reason, the writer stays open with its tables
// intact.
bool CBlockWriter::Close()
{
    if (!m_stream || m_depth != 0 || m_refused)
        return false;
    const uint32_t dictionary = Tell();
    // The patches here go to the buffer directly, because WriteU32At refuses when no block is
    // open. The position stored is absolute, and the reader seeks to it as it stands.
    m_buffer.WriteAt(&dictionary, 4, m_start + 4);
    // Writes one table as an entry count, a capacity and the entries that are present, each led by
    // its number. A table with just index 2 filled gives count 1, capacity 3 and one entry
    // numbered 2.
    auto section = [&](auto& table, auto writeEntry) {
        const uint32_t countAt = Tell();
        WriteU32(0);
        // An empty table is given capacity 1, so the capacity written is not 0.
        WriteU32(uint32_t(table.size() + (table.empty() ? 1 : 0)));
        uint32_t entries = 0;
        for (size_t i = 0; i < table.size(); ++i) {
            if (!table[i])
                continue;
            WriteU32(uint32_t(i));
            writeEntry(*table[i]);
            ++entries;
        }
        // The count is known only after the gaps have been skipped, so it is patched over the 0
        // written first.
        m_buffer.WriteAt(&entries, 4, countAt);
    };
    auto ownerNumber = [](const std::shared_ptr<CClassTypeInfo>& owner) {
        return uint32_t(owner ? owner->GetSerial() : 0);
    };
    // ReadDictionary expects this order of sections. Classes come first because the entries of the
    // other three name their owner by class number.
    section(m_classes, [&](CClassTypeInfo& c) { WriteString(c.GetName()); });
    section(m_triggers, [&](CTriggerDef& d) {
        WriteU32(ownerNumber(d.GetOwnerClass()));
        WriteString(d.GetName());
    });
    section(m_fields, [&](CClassField& f) {
        WriteU32(ownerNumber(f.GetOwnerClass()));
        WriteString(f.GetFullName());
        // The type code lets the reader drop a field whose type has changed since, instead of
        // reading its values as the wrong type.
        WriteU16(uint16_t(f.GetTypeCode()));
    });
    section(m_functions, [&](CFunctionDef& d) {
        WriteU32(ownerNumber(d.GetOwnerClass()));
        WriteString(d.GetName());
    });
    // The total runs from the container's first byte to the end of the dictionary, so it can be
    // taken only after the last section.
    const uint32_t total = Tell() - m_start;
    m_buffer.WriteAt(&total, 4, m_start + 8);
    m_classes.clear();
    m_triggers.clear();
    m_fields.clear();
    m_functions.clear();
    return Deliver();
}

// ---- CBlockReader ----

template <class T> const T& CBlockReader::CNumbered<T>::GetLarge(uint32_t number) const
{
    // Lookups return references, so a miss needs an object that outlives the call; this shared
    // empty value serves all misses.
    static const T none{};
    if (number < kTableNumbers || m_large.empty())
        return none;
    auto it = m_large.find(number);
    return it == m_large.end() ? none : it->second;
}

// Small numbers index a plain table and larger ones go to a map, so one very large number in the
// data does not force a table of that size.
template <class T> void CBlockReader::CNumbered<T>::Set(uint32_t number, const T& value)
{
    if (number >= kTableNumbers) {
        m_large[number] = value;
        return;
    }
    if (number >= m_table.size())
        m_table.resize(size_t(number) + 1);
    m_table[number] = value;
}

template <class T> void CBlockReader::CNumbered<T>::Clear()
{
    m_table.clear();
    m_large.clear();
}

CBlockReader::CBlockReader() = default;
CBlockReader::~CBlockReader() = default;

// Drops all that the open container gave, definitions included, so that Open accepts a stream
// again. Raw pointers and references handed out by the lookups should not be used after this.
void CBlockReader::Reset()
{
    m_stream.reset();
    m_memory = nullptr;
    m_stack.clear();
    m_classes.Clear();
    m_objectClasses.Clear();
    m_missingClasses.clear();
    m_containerEnd = 0;
    m_damageCount = 0;
    m_triggers.Clear();
    m_fields.Clear();
    m_functions.Clear();
}

// Checks the 12-byte header, loads the dictionary from the end of the container and comes back to
// the first block. The definitions must be resolved before any block is read, since blocks name
// them by number alone.
bool CBlockReader::Open(const std::shared_ptr<IStreamReader>& stream)
{
    if (!stream || m_stream)
        return false;
    IStreamReader& r = *stream;
    uint32_t start = r.Tell();
    uint32_t magic = 0, dictionary = 0, total = 0;
    if (r.Read(magic) != 4 || magic != kBlockMagic || r.Read(dictionary) != 4 || r.Read(total) != 4) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CBlockReader::Open", "%s: not a block container", r.GetName().c_str());
        return false;
    }
    // The stream is set before the dictionary is checked because ReadDictionary reads through it;
    // a failure after this point has to go through Reset.
    m_stream = stream;
    // Null for a stream that is not in memory; ReadString then copies through Fetch instead of
    // taking the bytes in place.
    m_memory = dynamic_cast<CMemoryStreamReader*>(stream.get());
    m_stack.clear();
    m_stack.reserve(size_t(kMaxBlockDepth));
    uint32_t body = r.Tell();
    // The position must lie behind the header just read and inside the stream. The tests run in
    // this order so that ReadDictionary never seeks to a bad position.
    if (dictionary < body || dictionary > r.GetSize() || !ReadDictionary(dictionary)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CBlockReader::Open", "%s: damaged dictionary at %u (container at %u)",
                  r.GetName().c_str(), dictionary, start);
        Reset();
        return false;
    }
    // Every block lies before the dictionary, which lies inside the data.
    m_containerEnd = uint32_t(std::min<uint64_t>(uint64_t(start) + total, 0xFFFFFFFFu));
    m_bodyEnd = dictionary;
    // With no block open, reading is bounded by the dictionary.
    m_limit = dictionary;
    r.Seek(body);
    return true;
}

// Resolves the names in the four sections to the definitions of this program. False means the
// section structure itself is damaged. A name that no longer resolves just leaves its number
// empty, and the readers then pass over what refers to it.
bool CBlockReader::ReadDictionary(uint32_t position)
{
    IStreamReader& r = *m_stream;
    r.Seek(position);
    // The smallest entry of each section: number and string length make 8 bytes, the owner adds 4,
    // and a field's type code adds 2.
    const uint32_t minEntry[4] = {8, 12, 14, 12};
    for (int section = 0; section < 4; ++section) {
        uint32_t count = 0, capacity = 0;
        if (r.Read(count) != 4 || r.Read(capacity) != 4)
            return false;
        uint32_t left = r.GetSize() - r.Tell();
        // Dividing the bytes left bounds the loop before it starts, without a product that could
        // overflow: with 100 bytes left, a field section may claim at most 7 entries.
        if (capacity > kMaxDictionaryCapacity || count > left / minEntry[section])
            return false;
        std::string name;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t number = 0, owner = 0;
            uint16_t typeCode = 0;
            if (r.Read(number) != 4)
                return false;
            if (section > 0 && r.Read(owner) != 4)
                return false;
            uint32_t before = r.Tell();
            // A string cut short by the end of the stream moves the reader by less than its length
            // word says, which the second test catches.
            if (r.Read(name) < 4 || r.Tell() - before < 4 + name.size())
                return false;
            if (section == 2 && r.Read(typeCode) != 2)
                return false;
            // The entry has been read in full by now, so skipping it leaves the reader at the next
            // one.
            if (number >= capacity) {
                TOVIK_LOG(nullptr, LOG_WARNING, "CBlockReader::Open",
                          "%s: dictionary entry %u outside its "
                          "table of %u",
                          r.GetName().c_str(), number, capacity);
                continue;
            }
            if (section == 0) {
                // Classes renamed since the container was written are found through the alias table.
                std::shared_ptr<CTypeInfo> type = FindTypeByName(name);
                if (!type)
                    type = FindClassByName(name);
                // A class that is not found keeps its name in a side list, from which
                // GetObjectClassName can tell the caller what was missing.
                if (type)
                    m_classes.Set(number, type);
                else if (m_missingClasses.size() < kMaxDictionaryCapacity)
                    m_missingClasses.emplace_back(number, name);
                // Object classes have a table of their own, so that the cast is made once here and
                // not for each object read.
                if (auto cls = std::dynamic_pointer_cast<CClassTypeInfo>(type))
                    m_objectClasses.Set(number, cls);
                continue;
            }
            // Owners resolve through the class section read before. Without the owner's class its
            // triggers, fields and functions cannot be looked up, so the entry stays empty.
            auto cls = AsClass(m_classes.Get(owner));
            if (!cls)
                continue;
            if (section == 1) {
                if (auto def = cls->FindTriggerDef(name))
                    m_triggers.Set(number, def);
                else
                    TOVIK_LOG(
                        nullptr, LOG_WARNING, "CBlockReader::Open",
                        "%s: the event \"%s\" of %s that the dictionary names is no event of the class; "
                        "its connections are not read",
                        r.GetName().c_str(), name.c_str(), cls->GetName().c_str());
            } else if (section == 2) {
                auto field = cls->FindField(name);
                // There are three outcomes: a matching field is entered, a field that carries one
                // of the excluded flags is dropped without a message, and a missing or retyped
                // field is dropped with a warning.
                if (field && !(field->GetFlags() & kStoredFieldMask) && field->GetTypeCode() == int(typeCode))
                    m_fields.Set(number, FieldEntry{field, field->GetOwnerClass()});
                else if (!field || field->GetTypeCode() != int(typeCode))
                    TOVIK_LOG(nullptr, LOG_WARNING, "CBlockReader::Open",
                              "%s: the field \"%s\" of %s that the dictionary names is %s; its values are "
                              "not read",
                              r.GetName().c_str(), name.c_str(), cls->GetName().c_str(),
                              field ? "of another kind in this program" : "no field of the class");
            } else {
                if (auto def = cls->FindFunction(name))
                    m_functions.Set(number, def);
                else
                    TOVIK_LOG(nullptr, LOG_WARNING, "CBlockReader::Open",
                              "%s: the function \"%s\" of %s that the dictionary names is no function of the "
                              "class; the connections to it are not made",
                              r.GetName().c_str(), name.c_str(), cls->GetName().c_str());
            }
        }
    }
    return true;
}

// The size is compared with what is left of the innermost block first, so a read cannot run on
// into the data that follows it.
bool CBlockReader::FetchFromStream(void* data, uint32_t size)
{
    if (!m_stream || Remaining() < size)
        return false;
    return m_stream->Read(data, size) == size;
}

// Reads a block's header and enters the block. On true the caller must end the block; on false no
// block was entered, EndReadBlock must not be called, and for an open stream the reader already
// stands where reading can go on.
bool CBlockReader::ReadBlockHeaderChecked(uint8_t expectedTag, uint8_t& version)
{
    if (!m_stream)
        return false;
    const uint32_t start = Position();
    // Until Push, the limit is still the end of the enclosing block.
    const uint32_t end = m_limit;
    // Tag, version and size in one read: a map reads a header for every object and every field.
    uint8_t header[6];
    if (!Fetch(header, 6)) {
        // Too little is left for a header, so the rest of the enclosing block is given up.
        SeekTo(end);
        return false;
    }
    const uint8_t tag = header[0];
    version = header[1];
    uint32_t size = 0;
    std::memcpy(&size, header + 2, 4);
    // The header came whole from inside the enclosing block, so start lies before its end.
    if (size < 6 || size > end - start) {
        ReportDamage(start, BlockKindName(expectedTag) + " block at byte " + std::to_string(start) +
                                " has the size " + std::to_string(size) + ", outside 6.." +
                                std::to_string(end - start) +
                                "; the rest of the block around it is passed over");
        SeekTo(end);
        return false;
    }
    if (tag != expectedTag) {
        // Every read names the block it expects, so another tag is damage: the block and what it holds
        // are lost, and the reader goes on after it.
        ReportDamage(start, "the block at byte " + std::to_string(start) + " has the tag " +
                                std::to_string(unsigned(tag)) + " where " + BlockKindName(expectedTag) +
                                " block is read; it is passed over, with what it holds");
        SeekTo(start + size);
        return false;
    }
    // The depth limit matches the writer's. The size has been checked by now, so stepping over the
    // block is possible.
    if (m_stack.size() >= size_t(kMaxBlockDepth)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CBlockReader::ReadBlockHeader",
                  "%s: block at %u nested deeper than %d", m_stream->GetName().c_str(), start,
                  kMaxBlockDepth);
        SeekTo(start + size);
        return false;
    }
    Push(Block{tag, version, size, start});
    return true;
}

// The names carry their article and are followed by the word "block" in the messages, as in "a
// connection block" or "a tag 9 block".
std::string CBlockReader::BlockKindName(uint8_t tag)
{
    switch (tag) {
    case TAG_FIELD:
        return "a field";
    case 2:
        return "an object";
    case TAG_OBJECT:
        return "an object's data";
    case TAG_CONNECTION:
        return "a connection";
    case TAG_EVENT:
        return "an event";
    case 7:
        return "a map";
    default:
        return "a tag " + std::to_string(unsigned(tag));
    }
}

void CBlockReader::ReportDamage(uint32_t at, const std::string& what)
{
    // One damaged byte may throw many reads after it off: the first few are named, then one line says
    // that more follow.
    constexpr unsigned kNamed = 8;
    // The count goes on after the messages stop, because ReadBinaryBlocks compares it before and
    // after an object to learn whether damage was already reported inside. The ninth report gives
    // the closing line, and later ones are counted silently.
    ++m_damageCount;
    if (m_damageCount == 1)
        m_firstDamage = at;
    if (m_damageCount <= kNamed)
        TOVIK_LOG(nullptr, LOG_ERROR, "CBlockReader::ReadBlockHeader", "%s: %s; the map is damaged",
                  m_stream->GetName().c_str(), what.c_str());
    else if (m_damageCount == kNamed + 1)
        TOVIK_LOG(nullptr, LOG_ERROR, "CBlockReader::ReadBlockHeader",
                  "%s: more damage after byte %u is not named one by one", m_stream->GetName().c_str(),
                  m_firstDamage);
}

std::string DescribeObject(const CRttiClass& object)
{
    return "object '" + object.GetName() + "' (" + object.GetClassName() + ")";
}

// Meant for a block that ReadBlockHeader has just entered. It logs the version and also ends the
// block, so the caller must not end it again.
void CBlockReader::PassOverVersion(uint8_t read, const std::string& what)
{
    if (m_stack.empty())
        return;
    const Block& block = m_stack.back();
    TOVIK_LOG(nullptr, LOG_WARNING, "CBlockReader::PassOverVersion",
              "%s: %s at byte %u has version %u where version %u is read; it is not loaded",
              m_stream->GetName().c_str(), what.c_str(), block.start, unsigned(block.version),
              unsigned(read));
    EndReadBlock();
}

// Leaves the innermost block and puts the reader at its end, whatever was read of it. Values that
// were not read are skipped that way, and a read that went too far is taken back.
bool CBlockReader::EndReadBlockChecked()
{
    if (!m_stream || m_stack.empty())
        return false;
    const uint32_t start = m_stack.back().start;
    // The end is taken before Pop, because after it the limit belongs to the enclosing block.
    const uint32_t end = m_limit;
    Pop();
    const uint32_t at = Position();
    if (at > end)
        TOVIK_LOG(nullptr, LOG_ERROR, "CBlockReader::EndReadBlock",
                  "%s: a value read past the end of the block "
                  "at %u",
                  m_stream->GetName().c_str(), start);
    if (at != end)
        SeekTo(end);
    return true;
}

// Returns the bytes accounted for: 0 when even the length could not be read, in which case s is
// left as it was, 4 when the characters are lost and s is emptied, and 4 plus the length on
// success.
uint32_t CBlockReader::ReadString(std::string& s)
{
    uint32_t n = 0;
    if (!Fetch(&n, 4))
        return 0;
    const uint32_t left = Remaining();
    // This test comes before the string is sized, so a damaged length cannot ask for more memory
    // than the block has bytes. The reader then goes to the end of the block, as the values behind
    // the string can no longer be found.
    if (n > left) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CBlockReader::ReadString",
                  "%s: string of %u bytes in a block with %u left", m_stream->GetName().c_str(), n, left);
        s.clear();
        SeekTo(m_limit);
        return 4;
    }
    // Read in place, the characters go straight into the string.
    if (m_memory) {
        const unsigned char* bytes = m_memory->Take(n, m_limit);
        if (!bytes) {
            s.clear();
            return 4;
        }
        s.assign(reinterpret_cast<const char*>(bytes), n);
        return 4 + n;
    }
    s.resize(n);
    if (n && !Fetch(s.data(), n)) {
        s.clear();
        return 4;
    }
    return 4 + n;
}

// The key is set to null before reading, so a failed read does not leave the caller with an old
// value.
uint32_t CBlockReader::ReadGuid(ZULL_GUID& key)
{
    key = GetNullGuid();
    if (!Fetch(&key, 16))
        return 0;
    // A stored key carries the scope it had when it was written, which means nothing in the
    // hierarchy being read, so it is cleared.
    key.scope = 0;
    return 16;
}

std::shared_ptr<CTypeInfo> CBlockReader::GetClassByNumber(uint32_t number) const
{
    return m_classes.Get(number);
}

// Null stands both for a reference that could not be read and for a number the dictionary did not
// resolve; the reference functions below do the same.
std::shared_ptr<CTypeInfo> CBlockReader::ReadClassRef()
{
    uint16_t n = 0;
    return ReadU16(n) == 2 ? GetClassByNumber(n) : nullptr;
}

// Searches the list of classes that were not found. An empty result means that the number belongs
// to a known class or does not occur in the dictionary.
std::string CBlockReader::GetObjectClassName(uint16_t number) const
{
    for (const auto& [n, name] : m_missingClasses)
        if (n == number)
            return name;
    return std::string();
}

// Returns a reference into the table, which spares a reference count for each object; it holds
// until the reader is reset.
const std::shared_ptr<CClassTypeInfo>& CBlockReader::ReadObjectClassRef()
{
    static const std::shared_ptr<CClassTypeInfo> none;
    uint16_t n = 0;
    return ReadU16(n) == 2 ? m_objectClasses.Get(n) : none;
}

std::shared_ptr<CTriggerDef> CBlockReader::ReadTriggerDefRef()
{
    uint16_t n = 0;
    return ReadU16(n) == 2 ? m_triggers.Get(n) : nullptr;
}

std::shared_ptr<CFunctionDef> CBlockReader::ReadFunctionRef()
{
    uint16_t n = 0;
    return ReadU16(n) == 2 ? m_functions.Get(n) : nullptr;
}

std::shared_ptr<CClassField> CBlockReader::ReadFieldRef()
{
    uint32_t n = 0;
    return ReadU32(n) == 4 ? m_fields.Get(n).field : nullptr;
}

// The variant without reference counts, for the loop over an object's fields. Both pointers are
// owned by the table and end with Reset, and the owner is null whenever the field could not be
// read.
CClassField* CBlockReader::ReadFieldRef(CClassTypeInfo*& owner)
{
    owner = nullptr;
    uint32_t n = 0;
    if (ReadU32(n) != 4)
        return nullptr;
    return GetFieldByNumber(n, owner);
}

CClassField* CBlockReader::GetFieldByNumber(uint32_t number, CClassTypeInfo*& owner) const
{
    const FieldEntry& entry = m_fields.Get(number);
    owner = entry.owner.get();
    return entry.field.get();
}

// ---- chunks ----

uint32_t BeginChunk(uint32_t id, IStreamWriter& writer)
{
    uint32_t start = writer.Tell();
    // The size comes before the id and stays 0 until EndChunk patches it at the position returned
    // here.
    writer.Write(uint32_t(0));
    writer.Write(id);
    return start;
}

// The payload size does not include the 8 bytes of size and id, because ReadChunkHeader compares
// it with what is left behind them.
bool EndChunk(uint32_t start, uint32_t payloadSize, IStreamWriter& writer)
{
    return writer.WriteAt(&payloadSize, 4, start) == 4;
}

// Returns the payload size with the reader at the payload, or 0 with the reader back at the start,
// so that the caller can try another id there. An empty chunk returns 0 as well, but leaves the
// reader behind the header.
uint32_t ReadChunkHeader(uint32_t id, IStreamReader& reader)
{
    uint32_t start = reader.Tell();
    uint32_t header[2] = {0, 0};
    if (reader.Read(header, 8) == 8 && header[1] == id) {
        uint32_t left = reader.GetSize() - reader.Tell();
        if (header[0] <= left)
            return header[0];
        TOVIK_LOG(nullptr, LOG_ERROR, "ReadChunkHeader", "%s: chunk of %u bytes with %u left",
                  reader.GetName().c_str(), header[0], left);
    }
    reader.Seek(start);
    return 0;
}

// ---- the plain form of an object ----

namespace {

bool FieldIsWritten(const CClassTypeInfo& cls, const CClassField& field, const void* obj)
{
    return (field.GetFlags() & FIELD_ALWAYS_SAVE) || !cls.IsFieldDefault(field, obj);
}

// Old numbering of property kinds in version-1 field records.
constexpr std::array<int, 16> kLegacyKinds = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 14, 15, 1};

} // namespace

// By default a class has no data of its own. The block form then stores a single presence byte of
// 0, and the raw form a length of 0.
bool CRttiClass::WriteCustomData(const std::shared_ptr<IStreamWriter>&)
{
    return true;
}

bool CRttiClass::ReadCustomData(const std::shared_ptr<IStreamReader>&, const GuidRemapMap&)
{
    return true;
}

bool CRttiClass::WriteClassDataRaw(IStreamWriter& w, uint32_t& bytes)
{
    // The length precedes the data and is not known beforehand, so the data goes through a memory
    // stream first.
    auto memory = std::make_shared<CMemoryStreamWriter>();
    WriteCustomData(memory);
    const auto& data = memory->GetData();
    bytes += w.Write(uint32_t(data.size()));
    if (!data.empty())
        bytes += w.Write(data.data(), uint32_t(data.size()));
    return true;
}

// Writes the object as one record that names fields and events in full and so needs no dictionary.
// bytes is the size of the whole record, header included; each part adds to it, and it is patched
// in at the end.
bool CRttiClass::WriteBinaryRaw(const std::shared_ptr<IStreamWriter>& writer, uint32_t& bytes)
{
    bytes = 0;
    if (!writer)
        return false;
    IStreamWriter& w = *writer;
    auto cls = GetClass();
    bytes += w.Write(uint8_t(TAG_OBJECT));
    bytes += w.Write(uint8_t(2));
    uint32_t sizeAt = w.Tell();
    bytes += w.Write(uint32_t(0));
    bytes += w.Write(uint16_t(0));
    bytes += w.Write(uint16_t(0));
    // This word is stored only when it is not 0, and the top bit of the second count tells the
    // reader that it is there.
    if (m_objectWord)
        bytes += w.Write(m_objectWord);
    uint16_t fields = 0;
    for (unsigned i = 0; i < cls->GetStoredFieldCount(); ++i) {
        const CClassField& f = *cls->GetStoredField(i);
        if (!FieldIsWritten(*cls, f, this))
            continue;
        // The record's own size is summed from what each write returns and counts the tag, the
        // version and the size word too.
        uint32_t record = w.Write(uint8_t(TAG_FIELD));
        record += w.Write(uint8_t(2));
        uint32_t recordAt = w.Tell();
        record += w.Write(uint32_t(0));
        record += w.Write(f.GetFullNameHash());
        record += w.Write(f.GetFullName());
        record += w.Write(uint8_t(f.GetTypeCode()));
        record += uint32_t(f.WriteBinary(this, w));
        w.WriteAt(&record, 4, recordAt);
        bytes += record;
        ++fields;
    }
    uint16_t events = 0;
    for (CTrigger* t = m_triggers.get(); t; t = t->GetNext().get()) {
        // An event with no connections carries nothing to restore, so it is left out and not
        // counted.
        if (t->GetConnectionCount() == 0)
            continue;
        bytes += w.Write(t->GetName());
        uint32_t n = 0;
        t->WriteBinaryRaw(writer, n);
        bytes += n;
        ++events;
    }
    WriteClassDataRaw(w, bytes);
    // The low 15 bits count the events and the top bit announces the object word: 3 events with
    // the word give 0x8003.
    uint16_t second = uint16_t((events & 0x7FFF) | (m_objectWord ? 0x8000 : 0));
    w.WriteAt(&bytes, 4, sizeAt);
    // The field count lies right behind the 4-byte size, and the second count 2 bytes further on.
    w.WriteAt(&fields, 2, sizeAt + 4);
    w.WriteAt(&second, 2, sizeAt + 6);
    return true;
}

// Reads one field record of either version. False is returned when the frame is damaged, which
// ends the object; a field that is unknown or does not match is passed over and gives true, since
// its size says where the next one starts.
bool CRttiClass::ReadFieldRecordRaw(IStreamReader& r, uint32_t end, uint32_t scope, const GuidRemapMap& map)
{
    uint32_t start = r.Tell();
    uint8_t tag = 0, version = 0;
    uint32_t size = 0;
    // The frame must fit before end, which is the end of the object's record. The distance is
    // tested first so that no header byte is taken from beyond it.
    if (end - start < 6 || r.Read(tag) != 1 || r.Read(version) != 1 || r.Read(size) != 4 || size < 6 ||
        size > end - start) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CRttiClass::ReadBinaryRaw", "%s: damaged field record at %u (size %u)",
                  r.GetName().c_str(), start, size);
        return false;
    }
    uint32_t recordEnd = start + size;
    auto cls = GetClass();
    std::shared_ptr<CClassField> field;
    bool element = false;
    if (tag == TAG_FIELD && version == 2) {
        uint32_t hash = 0;
        std::string name;
        uint8_t typeCode = 0;
        // The hash is read to step over it; the lookup below goes by the full name.
        r.Read(hash);
        r.Read(name);
        r.Read(typeCode);
        // The reads above are not bounded by the record, so if they ran past its end the name is
        // not used.
        field = r.Tell() <= recordEnd ? cls->FindField(name) : nullptr;
        if (field && ((field->GetFlags() & kStoredFieldMask) || field->GetTypeCode() != int(typeCode)))
            field.reset();
    } else if (tag == TAG_FIELD && version == 1) {
        std::string name, group, ignored;
        uint8_t kind = 0, flags = 0;
        r.Read(name);
        r.Read(group);
        r.Read(ignored);
        r.Read(kind);
        r.Read(flags);
        if (!(flags & 4) && r.Tell() <= recordEnd) {
            // The low four bits index the table of 16 and the top bit is carried over: a stored
            // 0x83 takes entry 3, which is 5, and becomes 0x85.
            int translated = kLegacyKinds[kind & 15] | (kind & 0x80);
            field = cls->FindFieldByName(name, group);
            if (field && (field->GetFlags() & kStoredFieldMask))
                field.reset();
            if (field && translated != field->GetPropertyKind()) {
                // A field that is now a vector can still take a record of its element kind: a
                // field of kind 0x85 accepts a stored 0x05 and reads it as one element.
                if (field->IsVector() && translated == (field->GetPropertyKind() & ~0x80))
                    element = true;
                else
                    field.reset();
            }
        }
    }
    if (field) {
        if (element)
            field->ReadElementBinary(this, r);
        else
            field->ReadBinary(this, r);
        // Keys stored by the writer carry its scope: they take the scope of the hierarchy read into.
        field->ApplyKeyScope(this, scope, &map);
        if (r.Tell() > recordEnd)
            TOVIK_LOG(nullptr, LOG_ERROR, "CRttiClass::ReadBinaryRaw",
                      "%s: field '%s' at %u read past its record", r.GetName().c_str(),
                      field->GetFullName().c_str(), start);
    }
    // Moving to the recorded end covers the fields passed over as well as a value reader that
    // consumed too little or too much.
    r.Seek(recordEnd);
    return true;
}

// Reads an event's name and then its record, and hands the record to the trigger of that name.
bool CRttiClass::ReadEventRecordRaw(IStreamReader& r, uint32_t end, uint32_t scope)
{
    uint32_t start = r.Tell();
    std::string name;
    uint32_t left = end - start;
    uint32_t length = 0;
    // The length is checked against the object's record before the string is sized by it.
    if (left < 4 || r.Read(length) != 4 || length > left - 4) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CRttiClass::ReadBinaryRaw", "%s: damaged event name at %u",
                  r.GetName().c_str(), start);
        return false;
    }
    name.resize(length);
    if (length && r.Read(name.data(), length) != length)
        return false;
    uint32_t bytes = 0;
    std::shared_ptr<CTrigger> trigger = AcquireTrigger(std::string_view(name));
    // An event the class does not know has its block skipped. If the skip reports failure, the
    // object still goes on as long as the reader has not left its record.
    if (!trigger)
        return SkipUnknownEventBlock(r, end, bytes) || r.Tell() <= end;
    // The event record must lie inside the object's record.
    uint32_t recordStart = r.Tell();
    // The header is looked at in advance to check the size, and the reader then goes back, since
    // the trigger reads the header itself.
    uint8_t header[6] = {};
    if (end - recordStart < 6 || r.Read(header, 6) != 6)
        return false;
    // The size is put together from its bytes, lowest first: 0x10, 0x01, 0, 0 give 272.
    uint32_t size = uint32_t(header[2]) | uint32_t(header[3]) << 8 | uint32_t(header[4]) << 16 |
                    uint32_t(header[5]) << 24;
    r.Seek(recordStart);
    if (size < 6 || size > end - recordStart) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CRttiClass::ReadBinaryRaw",
                  "%s: event record '%s' at %u has size %u "
                  "beyond its object",
                  r.GetName().c_str(), name.c_str(), recordStart, size);
        return false;
    }
    // A pointer without ownership around the caller's stream; the trigger must not keep it after
    // the call.
    std::shared_ptr<IStreamReader> view(std::shared_ptr<IStreamReader>(), &r);
    trigger->ReadBinaryRaw(view, scope, bytes);
    r.Seek(recordStart + size);
    return true;
}

bool CRttiClass::ReadClassDataRaw(IStreamReader& r, const GuidRemapMap& map, uint32_t end)
{
    uint32_t at = r.Tell();
    uint32_t length = 0;
    // The position is tested against end before the subtractions, which would otherwise wrap
    // around to large unsigned values.
    if (at >= end || end - at < 4 || r.Read(length) != 4 || length > end - at - 4) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CRttiClass::ReadBinaryRaw", "%s: damaged class data at %u",
                  r.GetName().c_str(), at);
        return false;
    }
    if (length) {
        // The class gets a stream made for just this length, and is not called at all when there
        // is no data.
        auto memory = std::make_shared<CMemoryStreamReader>(r, length);
        ReadCustomData(memory, map);
    }
    return true;
}

// Reads a record written by WriteBinaryRaw, or one of version 1. bytes tells the caller how far
// the record reaches and is set even when its contents turn out to be damaged.
bool CRttiClass::ReadBinaryRaw(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap& map,
                               uint32_t& bytes)
{
    bytes = 0;
    m_objectWord = 0;
    if (!reader)
        return false;
    IStreamReader& r = *reader;
    uint32_t start = r.Tell();
    uint32_t streamEnd = r.GetSize();
    uint8_t tag = 0, version = 0;
    uint32_t size = 0;
    if (start > streamEnd || streamEnd - start < 6 || r.Read(tag) != 1 || r.Read(version) != 1 ||
        r.Read(size) != 4 || size < 6 || size > streamEnd - start) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CRttiClass::ReadBinaryRaw",
                  "%s: damaged object record at %u (size %u)", r.GetName().c_str(), start, size);
        // Without a usable size the end of the record is unknown, so the rest of the stream is
        // given up.
        r.Seek(streamEnd);
        bytes = streamEnd > start ? streamEnd - start : 0;
        return false;
    }
    uint32_t end = start + size;
    bytes = size;
    // A record of another kind or version has a usable frame, so it is stepped over and the call
    // still returns true.
    if (tag != TAG_OBJECT || (version != 1 && version != 2)) {
        if (tag == TAG_OBJECT)
            TOVIK_LOG(nullptr, LOG_WARNING, "CRttiClass::ReadBinaryRaw",
                      "%s: the data of %s at byte %u has version %u where versions 1 and 2 are read; it is "
                      "not loaded",
                      r.GetName().c_str(), DescribeObject(*this).c_str(), start, unsigned(version));
        r.Seek(end);
        return true;
    }
    uint32_t scope = GetGuidScope();
    bool ok = true;
    uint16_t fieldCount = 0, second = 0;
    if (end - r.Tell() < 2 || r.Read(fieldCount) != 2)
        ok = false;
    // Version 2 has its second count here, with the object word behind it if the top bit is set.
    // Version 1 has neither: its event count follows the fields, and it ends without class data.
    if (ok && version == 2) {
        if (end - r.Tell() < 2 || r.Read(second) != 2)
            ok = false;
        if (ok && (second & 0x8000) && (end - r.Tell() < 4 || r.Read(m_objectWord) != 4))
            ok = false;
    }
    // The first damaged field record stops the loop and, through ok, the events and the class data
    // after it.
    for (unsigned i = 0; ok && i < fieldCount; ++i)
        ok = ReadFieldRecordRaw(r, end, scope, map);
    unsigned eventCount = second & 0x7FFF;
    if (ok && version == 1) {
        uint16_t n = 0;
        ok = end - r.Tell() >= 2 && r.Read(n) == 2;
        eventCount = n;
    }
    for (unsigned i = 0; ok && i < eventCount; ++i)
        ok = ReadEventRecordRaw(r, end, scope);
    if (ok && version == 2)
        ok = ReadClassDataRaw(r, map, end);
    if (!ok)
        TOVIK_LOG(nullptr, LOG_ERROR, "CRttiClass::ReadBinaryRaw",
                  "%s: object record at %u is damaged; the rest "
                  "of it is skipped",
                  r.GetName().c_str(), start);
    // The next record starts where this one ends, whatever its readers consumed.
    r.Seek(end);
    return ok;
}

// ---- the block form of an object ----

bool CRttiClass::WriteBinaryBlocks(CBlockWriter& writer)
{
    if (!writer.GetStream())
        return false;
    const CClassTypeInfo& cls = *GetClass();
    // A refused block returns false but writing goes on into the enclosing block. The flag keeps
    // the counts from being patched there, and EndBlock is still called to pair with BeginBlock.
    bool open = writer.BeginBlock(TAG_OBJECT, 2);
    const uint32_t fieldsAt = writer.Tell();
    writer.WriteU32(0); // the field count and the event count, patched at the end
    if (m_objectWord)
        writer.WriteU32(m_objectWord);
    const uint16_t fields = writer.WriteFieldBlocks(cls, this);
    uint16_t events = 0;
    for (CTrigger* t = m_triggers.get(); t; t = t->GetNext().get()) {
        if (t->GetConnectionCount() == 0)
            continue;
        writer.WriteTriggerDefRef(t->GetDefinition());
        t->WriteBinary(writer);
        ++events;
    }
    writer.WriteCustomData(*this);
    if (open) {
        // The two counts lie side by side.
        const uint16_t second = uint16_t((events & 0x7FFF) | (m_objectWord ? 0x8000 : 0));
        // The field count takes the low half, which the reader reads first: 5 fields and 2 events
        // with an object word give 0x80020005.
        writer.WriteU32At(uint32_t(fields) | uint32_t(second) << 16, fieldsAt);
    }
    writer.EndBlock();
    return true;
}

// Reads what CBlockWriter::WriteCustomData framed. A missing or zero presence byte means no data
// and is not an error here; the caller notes a missing byte by itself.
bool CRttiClass::ReadClassDataBlocks(CBlockReader& reader, const GuidRemapMap& map)
{
    uint8_t present = 0;
    if (reader.ReadU8(present) != 1 || present != 1)
        return true;
    uint32_t length = 0;
    if (reader.ReadU32(length) != 4)
        return false;
    if (length > reader.Remaining()) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CRttiClass::ReadBinaryBlocks", "class data of %u bytes with %u left",
                  length, reader.Remaining());
        return false;
    }
    auto memory = std::make_shared<CMemoryStreamReader>(*reader.GetStream(), length);
    ReadCustomData(memory, map);
    return true;
}

bool CRttiClass::ReadBinaryBlocks(CBlockReader& reader, const GuidRemapMap& map)
{
    return ReadBinaryBlocks(reader, map, GetGuidScope());
}

// Reads the object's block into this object. Definitions come from the dictionary by number, and
// what cannot be matched is passed over. False is returned when the block could not be entered or
// has another version; damage inside it is reported and still gives true.
bool CRttiClass::ReadBinaryBlocks(CBlockReader& reader, const GuidRemapMap& map, uint32_t scope)
{
    uint8_t version = 0;
    const uint32_t at = reader.GetStream()->Tell();
    // Kept so that the check at the end can tell whether damage inside this object was already
    // named.
    const unsigned damageBefore = reader.GetDamageCount();
    if (!reader.ReadBlockHeader(TAG_OBJECT, version))
        return false;
    if (version != 2) {
        reader.PassOverVersion(2, "the data of " + DescribeObject(*this));
        return false;
    }
    m_objectWord = 0;
    // Class records live as long as the program: no reference is taken for the read.
    const CClassTypeInfo* cls = GetClass().get();
    uint16_t fieldCount = 0, second = 0;
    bool cut = reader.ReadU16(fieldCount) != 2 || reader.ReadU16(second) != 2;
    // The read stands on the left so that it happens even when cut is already true.
    if (second & 0x8000)
        cut = reader.ReadU32(m_objectWord) != 4 || cut;
    IStreamReader& r = *reader.GetStream();
    unsigned fieldsRead = 0;
    // Six bytes are the smallest block, so the loop also ends when a damaged count claims more
    // fields than the block holds.
    for (; fieldsRead < fieldCount && reader.Remaining() >= 6; ++fieldsRead) {
        // The usual block, read whole in place: a plain value of a field of this class. A field of another
        // class is passed over as the general read passes it; a value of another kind goes back to the
        // block and takes the general read.
        CBlockReader::SFieldBlock block;
        const bool whole = reader.TakeFieldBlock(block);
        if (whole) {
            CClassTypeInfo* owner = nullptr;
            CClassField* field = reader.GetFieldByNumber(block.number, owner);
            // The block has been taken whole, so the reader already stands behind it and the loop
            // can simply go on.
            if (!field || !owner || !cls->IsKindOfClass(owner))
                continue;
            if (field->ReadBinaryInPlace(this, block.value, block.size)) {
                field->ApplyKeyScope(this, scope, &map);
                continue;
            }
            // Back to the start of the block, so that the general read below can enter it by its
            // header.
            reader.Rewind(block.start);
        }
        uint8_t v = 0;
        if (!reader.ReadBlockHeader(TAG_FIELD, v))
            continue;
        if (v != 2) {
            reader.PassOverVersion(2, "a field of " + DescribeObject(*this));
            continue;
        }
        CClassTypeInfo* owner = nullptr;
        CClassField* field = reader.ReadFieldRef(owner);
        // The dictionary names a field of some class; only a field of this object's class (or of one
        // of its bases) lies inside this object.
        if (field && owner && cls->IsKindOfClass(owner)) {
            // A whole value of a plain kind is read straight from the block's bytes (unless the
            // block read whole above already found it of another kind); anything else (another kind,
            // a value cut short or overlong, a stream not in memory) reads from the stream.
            uint32_t size = 0;
            const unsigned char* bytes = whole ? nullptr : reader.TakeRest(size);
            if (!bytes || !field->ReadBinaryInPlace(this, bytes, size)) {
                // The stream read needs the value's bytes again, so they are given back first.
                if (bytes)
                    reader.PutBack(size);
                field->ReadBinary(this, r);
            }
            field->ApplyKeyScope(this, scope, &map);
        }
        reader.EndReadBlock();
    }
    unsigned eventCount = second & 0x7FFF;
    unsigned eventsRead = 0;
    // The smallest event takes 8 bytes: 2 for the trigger's number and 6 for its block header.
    for (; eventsRead < eventCount && reader.Remaining() >= 8; ++eventsRead) {
        auto def = reader.ReadTriggerDefRef();
        std::shared_ptr<CTrigger> trigger = def ? AcquireTrigger(def) : nullptr;
        if (trigger) {
            trigger->ReadBinary(reader, scope);
        } else {
            // An event without a trigger still has its block in the stream. It is entered and
            // ended unread, so that the next event starts at the right place.
            uint8_t v = 0;
            if (reader.ReadBlockHeader(TAG_EVENT, v))
                reader.EndReadBlock();
        }
    }
    // Every data block ends with the byte that says whether class data follows.
    cut = cut || fieldsRead < fieldCount || eventsRead < eventCount || reader.Remaining() == 0;
    ReadClassDataBlocks(reader, map);
    // A size that cuts the values short, or leaves bytes after them, is damage the block reader cannot
    // see by itself: named here, unless damage named inside the block already explains it.
    if (reader.GetDamageCount() == damageBefore && (cut || reader.Remaining() > 0)) {
        const std::string where = "the data of " + DescribeObject(*this) + " at byte " + std::to_string(at);
        reader.ReportDamage(at, cut ? where + " ends before its values do; the values it lacks are not loaded"
                                    : where + " holds " + std::to_string(reader.Remaining()) +
                                          " bytes after its values, which are passed over");
    }
    reader.EndReadBlock();
    return true;
}

} // namespace Tovik
