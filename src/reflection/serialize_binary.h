// The block container of reflected objects: CBlockWriter writes nested tagged blocks and a dictionary that
// turns classes, event definitions, fields and functions into small numbers; CBlockReader reads it back.
// Also the chunk helpers for the custom data of classes.
#pragma once

#include "core/guid.h"
#include "core/stream.h"
#include "core/stream_memory.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tovik {

class CClassField;
class CClassTypeInfo;
class CFunctionDef;
class CRttiClass;
class CTriggerDef;
class CTypeInfo;

// Tags of records and blocks.
enum EBlockTag : uint8_t {
    TAG_FIELD = 1,
    TAG_OBJECT = 3,
    TAG_CONNECTION = 5,
    TAG_EVENT = 6,
};

constexpr uint32_t kBlockMagic = 0x12345678u;
constexpr int kMaxBlockDepth = 100;

// The bytes of an open block container, laid out in place: a map writes several small values for every
// object. Positions are those of the stream the container goes to, which starts at `base`.
class CBlockBuffer final : public IStreamWriter {
public:
    // Starts over `bytes` (the stream's bytes so far when it writes memory, else none), at `base`.
    void Start(std::vector<unsigned char>&& bytes, uint32_t base);
    // Hands back the bytes written (room trimmed) and leaves the buffer empty.
    std::vector<unsigned char> Finish();
    const unsigned char* GetData() const { return m_bytes.data(); }
    uint32_t GetUsed() const { return m_used; }

    void Reserve(uint32_t size) { m_bytes.reserve(size_t(m_used) + size); }
    // `size` more bytes at the end, to be filled before anything else is written.
    unsigned char* Extend(uint32_t size)
    {
        if (m_bytes.size() - m_used < size)
            Grow(size);
        unsigned char* bytes = m_bytes.data() + m_used;
        m_used += size;
        return bytes;
    }

    // Values are written as their bytes (the typed writes of the interface come here too).
    using IStreamWriter::Write;
    unsigned int Write(const void* data, unsigned int size) override;
    unsigned int Write(const std::string& value) override;
    unsigned int Tell() override { return Position(); }
    uint32_t Position() const { return m_base + m_used; }
    // Takes back the last `size` bytes written (no more than were written), as if they never were.
    void Unwrite(uint32_t size) { m_used -= size; }
    // Puts `size` bytes in at `position` (one of the bytes written, or the end): what follows moves on by
    // `size`, so a position taken after it is no longer where it was.
    void Insert(uint32_t position, const void* data, uint32_t size);
    // Overwrites a value written earlier at `position` (one the container's own writes keep, so it is not
    // checked).
    template <class V> void Patch(V value, uint32_t position)
    {
        std::memcpy(m_bytes.data() + (position - m_base), &value, sizeof(V));
    }
    // Overwrites bytes written earlier; a range outside them is refused (logged, 0).
    unsigned int WriteAt(const void* data, unsigned int size, unsigned int position) override
    {
        if (position < m_base || position - m_base > m_used || size > m_used - (position - m_base))
            return RefuseWriteAt(size, position);
        if (data == nullptr || size == 0)
            return 0;
        std::memcpy(m_bytes.data() + (position - m_base), data, size);
        return size;
    }

private:
    void Grow(uint32_t size);
    unsigned int RefuseWriteAt(unsigned int size, unsigned int position);

    std::vector<unsigned char> m_bytes; // its first m_used bytes are written, the rest is room
    uint32_t m_used = 0;
    uint32_t m_base = 0;
};

class CBlockWriter {
public:
    CBlockWriter();
    // A container still open gives the stream the bytes written so far.
    ~CBlockWriter();
    CBlockWriter(const CBlockWriter&) = delete;
    CBlockWriter& operator=(const CBlockWriter&) = delete;

    // The container is laid out in the writer's own buffer and reaches the stream when it closes.
    bool Open(const std::shared_ptr<IStreamWriter>& stream);
    // Opening a block deeper than the stack refuses it (logged); its EndBlock is then ignored too.
    bool BeginBlock(uint8_t tag, uint8_t version)
    {
        if (!m_stream || m_depth >= kMaxBlockDepth || m_refused)
            return RefuseBlock();
        m_starts[size_t(m_depth++)] = Tell();
        // Tag, version and the size placeholder: a map writes a header for every object and field.
        unsigned char* header = m_buffer.Extend(6);
        header[0] = tag;
        header[1] = version;
        std::memset(header + 2, 0, 4);
        return true;
    }
    void EndBlock()
    {
        if (m_refused) {
            --m_refused;
            return;
        }
        if (m_depth == 0 || !m_stream)
            return;
        const uint32_t start = m_starts[size_t(--m_depth)];
        m_buffer.Patch(Tell() - start, start + 2);
    }
    // A field block for each stored field of the object's class whose value is saved (not the default of
    // the class, or always saved); answers their count.
    uint16_t WriteFieldBlocks(const CClassTypeInfo& cls, const void* object);
    // The custom data of an object, which it writes straight into the container (so it sees the container's
    // positions): a presence byte, then the length and the bytes when it wrote any.
    void WriteCustomData(CRttiClass& object);
    void WriteU8(uint8_t v) { Put(&v, 1); }
    void WriteU16(uint16_t v) { Put(&v, 2); }
    void WriteU32(uint32_t v) { Put(&v, 4); }
    void WriteString(const std::string& s)
    {
        if (m_stream)
            m_buffer.Write(s);
    }
    void WriteBytes(const void* data, uint32_t size) { Put(data, size); }
    // The 16 GUID bytes of a key, without its scope word.
    void WriteGuid(const ZULL_GUID& key) { Put(&key, 16); }
    bool WriteU32At(uint32_t value, uint32_t position);
    bool WriteU16At(uint16_t value, uint32_t position);
    // Puts bytes in at a position written before, inside the open blocks: the blocks still open take them in
    // their sizes; a block closed after the position, or a position kept for a later patch, would not.
    void InsertAt(uint32_t position, const void* data, uint32_t size)
    {
        if (m_stream)
            m_buffer.Insert(position, data, size);
    }
    uint32_t Tell() const { return m_stream ? m_buffer.Position() : 0; }
    void WriteClassRef(const std::shared_ptr<CClassTypeInfo>& cls);
    // The head of an object block of a map in one step: the class reference, the name, the 16 identifier
    // bytes and the flag word, as WriteClassRef, WriteString, WriteGuid and WriteU16 write them.
    void WriteObjectHead(const std::shared_ptr<CClassTypeInfo>& cls, const std::string& name,
                         const ZULL_GUID& guid, uint16_t flags);
    void WriteTriggerDefRef(const std::shared_ptr<CTriggerDef>& def);
    void WriteFunctionRef(const std::shared_ptr<CFunctionDef>& def);
    void WriteFieldRef(const std::shared_ptr<CClassField>& field);
    // Takes room for about `bytes` more bytes at once, so a large container is not moved as it grows. Room
    // never written costs only address space.
    void Reserve(uint32_t bytes)
    {
        if (m_stream)
            m_buffer.Reserve(bytes);
    }
    // Writes the dictionary and hands the container to the stream. False when a block is still open, or
    // when the stream took fewer bytes than the container holds.
    bool Close();

    // While the container is open, the stream that values are written into (its positions are those of the
    // stream given to Open); empty otherwise. A block's size is where it stands when the block closes.
    const std::shared_ptr<IStreamWriter>& GetStream() const { return m_stream; }
    int GetDepth() const { return m_depth; }
    // Whether a block was refused past the depth limit since Open: the container then does not read back
    // as it was written (the refused blocks' bytes went into the enclosing ones).
    bool HasRefusedBlocks() const { return m_refusedAny; }
    // True when the current block lies inside the open block (for patching placeholders).
    uint32_t GetBlockStart() const { return m_depth == 0 ? 0 : m_starts[size_t(m_depth - 1)]; }

private:
    // A value at a position inside the open block (checked), as WriteU16At and WriteU32At write.
    template <class V> bool WriteAt(V value, uint32_t position);
    void Put(const void* data, uint32_t size)
    {
        if (m_stream)
            std::memcpy(m_buffer.Extend(size), data, size);
    }
    // Gives the stream the bytes laid out; false when it took fewer.
    bool Deliver();
    // A block past the depth limit (logged), or none open.
    bool RefuseBlock();
    template <class T>
    void Record(std::vector<std::shared_ptr<T>>& table, const std::shared_ptr<T>& item, int number);
    // Records a class in the dictionary; answers its number.
    uint16_t RecordClass(const std::shared_ptr<CClassTypeInfo>& cls);
    // Records a numbered definition and the class that owns it; answers the definition's number.
    template <class T>
    int RecordWithOwner(std::vector<std::shared_ptr<T>>& table, const std::shared_ptr<T>& item);
    template <class T>
    int RecordNew(std::vector<std::shared_ptr<T>>& table, const std::shared_ptr<T>& item, int number);
    // A whole field block: its header, the field's number and the value as the field writes it. The block
    // is never left open, so it takes no entry of the block stack.
    void WriteFieldBlock(const std::shared_ptr<CClassField>& field, const void* object);

    CBlockBuffer m_buffer;
    std::shared_ptr<IStreamWriter> m_stream; // the buffer, while the container is open
    std::shared_ptr<IStreamWriter> m_output; // the stream given to Open
    uint32_t m_start = 0;
    std::array<uint32_t, kMaxBlockDepth> m_starts; // where each open block starts, for the first m_depth
    int m_depth = 0;
    int m_refused = 0; // blocks refused past the depth limit, still to be closed
    bool m_refusedAny = false;
    std::vector<std::shared_ptr<CClassTypeInfo>> m_classes;
    std::vector<std::shared_ptr<CTriggerDef>> m_triggers;
    std::vector<std::shared_ptr<CClassField>> m_fields;
    std::vector<std::shared_ptr<CFunctionDef>> m_functions;
};

// "object 'Door' (CSwitchAction)": how the readers' messages name the object a block belongs to.
std::string DescribeObject(const CRttiClass& object);

class CBlockReader {
public:
    CBlockReader();
    ~CBlockReader();
    CBlockReader(const CBlockReader&) = delete;
    CBlockReader& operator=(const CBlockReader&) = delete;

    bool Open(const std::shared_ptr<IStreamReader>& stream);
    // Reads a block header. Another tag: the block is skipped, false. A damaged size (below the header,
    // beyond the enclosing block or the data) or a block deeper than the stack: logged, the reader moves
    // to the end of the enclosing block, false.
    bool ReadBlockHeader(uint8_t expectedTag, uint8_t& version)
    {
        // The common case read in place: a whole header of the expected tag, inside the enclosing block.
        if (m_memory && m_stack.size() < size_t(kMaxBlockDepth)) {
            const uint32_t start = m_memory->Tell();
            if (const unsigned char* header = m_memory->Take(6, m_limit)) {
                uint32_t size = 0;
                std::memcpy(&size, header + 2, 4);
                if (header[0] == expectedTag && size >= 6 && size <= m_limit - start) {
                    version = header[1];
                    Push(Block{header[0], header[1], size, start});
                    return true;
                }
                m_memory->Seek(start);
            }
        }
        return ReadBlockHeaderChecked(expectedTag, version);
    }
    bool EndReadBlock()
    {
        // The common case: the block read up to its end.
        if (m_memory && !m_stack.empty() && m_memory->Tell() == m_limit) {
            Pop();
            return true;
        }
        return EndReadBlockChecked();
    }
    // For a block just opened whose version is not the one read: logs it (the file, what the block holds,
    // where it starts, both versions) and passes over it to its end. what: "an object block", "the data of
    // object 'Door' (CSwitchAction)" and the like.
    void PassOverVersion(uint8_t read, const std::string& what);
    // Logs damage found at byte `at` (what: "the block at byte 310 has the tag 0 where ..."), naming the
    // file; after the first few, one line says that more follow.
    void ReportDamage(uint32_t at, const std::string& what);
    unsigned GetDamageCount() const { return m_damageCount; }
    // The typed reads take nothing when fewer bytes than the value's remain in the innermost block.
    uint32_t ReadU8(uint8_t& v) { return Fetch(&v, 1) ? 1 : 0; }
    uint32_t ReadU16(uint16_t& v) { return Fetch(&v, 2) ? 2 : 0; }
    uint32_t ReadU32(uint32_t& v) { return Fetch(&v, 4) ? 4 : 0; }
    uint32_t ReadString(std::string& s);
    uint32_t ReadGuid(ZULL_GUID& key);
    std::shared_ptr<CTypeInfo> ReadClassRef();
    // The same read for an object's class: the class record the number names, kept by the reader (empty
    // when the number names no class).
    const std::shared_ptr<CClassTypeInfo>& ReadObjectClassRef();
    std::shared_ptr<CTriggerDef> ReadTriggerDefRef();
    std::shared_ptr<CFunctionDef> ReadFunctionRef();
    std::shared_ptr<CClassField> ReadFieldRef();
    // The same read for the per-field loop of an object: the field without taking a reference, and the class
    // that declares it (both null when the number names no field). Both live as long as the reader.
    CClassField* ReadFieldRef(CClassTypeInfo*& owner);
    // Reads the rest of the innermost block in place when the stream reads memory: its bytes, and size set
    // to their count; null, and nothing read, otherwise. PutBack undoes the read when the bytes go unused.
    const unsigned char* TakeRest(uint32_t& size)
    {
        if (!m_memory)
            return nullptr;
        const uint32_t at = m_memory->Tell();
        if (at > m_limit)
            return nullptr;
        size = m_limit - at;
        return m_memory->Take(size, m_limit);
    }
    void PutBack(uint32_t size) { m_memory->Seek(m_memory->Tell() - size); }

    // A field block of the current layout, read whole in place by the per-field loop of an object.
    struct SFieldBlock {
        uint32_t start = 0;  // where the block starts
        uint32_t number = 0; // the dictionary number of its field
        const unsigned char* value = nullptr;
        uint32_t size = 0; // the bytes of the value: the rest of the block
    };
    // When the stream reads memory and the next block is a field block of version 2 whose header, field
    // number and value lie inside the innermost block (and it is not nested too deep), fills `block` and
    // moves past the block without opening it: true. Otherwise nothing is read, false, and the block is
    // read the general way (ReadBlockHeader), which also reports damage. Rewind(block.start) goes back to
    // it.
    bool TakeFieldBlock(SFieldBlock& block)
    {
        if (!m_memory || m_stack.size() >= size_t(kMaxBlockDepth))
            return false;
        const uint32_t start = m_memory->Tell();
        const unsigned char* header = m_memory->Take(10, m_limit);
        if (!header)
            return false;
        uint32_t size = 0;
        std::memcpy(&size, header + 2, 4);
        if (header[0] != TAG_FIELD || header[1] != 2 || size < 10 || size > m_limit - start) {
            m_memory->Seek(start);
            return false;
        }
        block.start = start;
        std::memcpy(&block.number, header + 6, 4);
        // Every open block lies inside the body, which lies inside the stream's bytes.
        block.value = header + 10;
        block.size = size - 10;
        m_memory->Seek(start + size);
        return true;
    }
    void Rewind(uint32_t position) { SeekTo(position); }

    // The head of an object block of a map (its class number, name, identifier and flag word), read in
    // place as the per-object loop reads it.
    struct SObjectHead {
        uint16_t classNumber = 0;
        const char* name = nullptr;
        uint32_t nameSize = 0;
        const unsigned char* guid = nullptr; // the 16 bytes of the identifier, without a scope word
        uint16_t flags = 0;
    };
    // When the stream reads memory and the whole head lies inside the innermost block, fills `head` and
    // moves past it: true. Otherwise nothing is read, false, and the caller takes the values one by one
    // (ReadObjectClassRef, ReadString, ReadGuid, ReadU16), which also report damage.
    bool TakeObjectHead(SObjectHead& head)
    {
        if (!m_memory)
            return false;
        const uint32_t start = m_memory->Tell();
        const unsigned char* fixed = m_memory->Take(6, m_limit);
        if (!fixed)
            return false;
        uint32_t nameSize = 0;
        std::memcpy(&nameSize, fixed + 2, 4);
        const unsigned char* rest =
            nameSize <= kMaxObjectName ? m_memory->Take(nameSize + 18, m_limit) : nullptr;
        if (!rest) {
            m_memory->Seek(start);
            return false;
        }
        std::memcpy(&head.classNumber, fixed, 2);
        head.name = reinterpret_cast<const char*>(rest);
        head.nameSize = nameSize;
        head.guid = rest + nameSize;
        std::memcpy(&head.flags, rest + nameSize + 16, 2);
        return true;
    }
    // The name the dictionary gives a class number that names no class of this program ("" otherwise).
    std::string GetObjectClassName(uint16_t number) const;
    // Where the container ends, from its header: its first byte's position plus its stored size.
    uint32_t GetContainerEnd() const { return m_containerEnd; }
    // The class record an object class number names, kept by the reader (empty when none).
    const std::shared_ptr<CClassTypeInfo>& GetObjectClassByNumber(uint16_t number) const
    {
        return m_objectClasses.Get(number);
    }
    // The field a dictionary number names and the class that declares it; both null when it names none.
    CClassField* GetFieldByNumber(uint32_t number, CClassTypeInfo*& owner) const;
    // The class (type record) mapped to a dictionary number; empty when none.
    std::shared_ptr<CTypeInfo> GetClassByNumber(uint32_t number) const;

    const std::shared_ptr<IStreamReader>& GetStream() const { return m_stream; }
    int GetDepth() const { return int(m_stack.size()); }
    // Bytes left in the innermost open block (or before the dictionary).
    uint32_t Remaining() const
    {
        if (!m_stream)
            return 0;
        const uint32_t at = Position();
        return m_limit > at ? m_limit - at : 0;
    }
    // The end of the innermost open block (or the start of the dictionary).
    uint32_t LimitEnd() const { return m_stream ? m_limit : 0; }

private:
    // Longer names of an object's head take the general read (no block of a map comes near it).
    static constexpr uint32_t kMaxObjectName = 1u << 20;
    struct Block {
        uint8_t tag, version;
        uint32_t size, start;
    };
    // Dictionary entries by number: a table indexed by the number for the numbers a 16-bit reference
    // can name, a map for larger ones, so a damaged number cannot ask for a huge table.
    template <class T> class CNumbered {
    public:
        const T& Get(uint32_t number) const
        {
            return number < m_table.size() ? m_table[number] : GetLarge(number);
        }
        void Set(uint32_t number, const T& value);
        void Clear();

    private:
        // Numbers below this many are kept in the table: every reference but a field's is 16 bits wide, and
        // the numbers of a running program's fields stay far below it.
        static constexpr uint32_t kTableNumbers = 1u << 16;
        const T& GetLarge(uint32_t number) const;
        std::vector<T> m_table;
        std::unordered_map<uint32_t, T> m_large;
    };
    struct FieldEntry {
        std::shared_ptr<CClassField> field;
        std::shared_ptr<CClassTypeInfo> owner; // the class that declares the field
    };

    bool ReadDictionary(uint32_t position);
    void Reset();
    // The stream position, and moving it.
    uint32_t Position() const { return m_memory ? m_memory->Tell() : m_stream->Tell(); }
    void SeekTo(uint32_t position)
    {
        if (m_memory)
            m_memory->Seek(position);
        else
            m_stream->Seek(position);
    }
    // Copies the next `size` bytes when that many remain in the innermost block (straight from memory when
    // the stream reads memory); false, and nothing is read, when fewer remain. Always inlined, so the
    // copies of fixed-size values are plain moves.
    [[gnu::always_inline]] bool Fetch(void* data, uint32_t size)
    {
        if (m_memory) {
            const unsigned char* bytes = m_memory->Take(size, m_limit);
            if (!bytes)
                return false;
            std::memcpy(data, bytes, size);
            return true;
        }
        return FetchFromStream(data, size);
    }
    bool FetchFromStream(void* data, uint32_t size);
    bool ReadBlockHeaderChecked(uint8_t expectedTag, uint8_t& version);
    // "a field", "an object" and the like, for a message about a block of that tag.
    static std::string BlockKindName(uint8_t tag);
    bool EndReadBlockChecked();
    void Push(const Block& block)
    {
        m_stack.push_back(block);
        m_limit = block.start + block.size;
    }
    void Pop()
    {
        m_stack.pop_back();
        m_limit = m_stack.empty() ? m_bodyEnd : m_stack.back().start + m_stack.back().size;
    }

    std::shared_ptr<IStreamReader> m_stream;
    CMemoryStreamReader* m_memory = nullptr; // the stream, when it reads memory
    uint32_t m_bodyEnd = 0;                  // the blocks end where the dictionary starts
    uint32_t m_limit = 0;                    // the end of the innermost open block, else m_bodyEnd
    std::vector<Block> m_stack;              // room for the deepest taken at Open
    CNumbered<std::shared_ptr<CTypeInfo>> m_classes;
    CNumbered<std::shared_ptr<CClassTypeInfo>> m_objectClasses;     // the classes among them
    std::vector<std::pair<uint32_t, std::string>> m_missingClasses; // the names that name no class
    uint32_t m_containerEnd = 0;
    unsigned m_damageCount = 0; // damaged blocks met so far
    uint32_t m_firstDamage = 0; // where the first of them starts
    CNumbered<std::shared_ptr<CTriggerDef>> m_triggers;
    CNumbered<FieldEntry> m_fields;
    CNumbered<std::shared_ptr<CFunctionDef>> m_functions;
};

// Chunks of custom class data: u32 payload size, u32 id, the payload.
uint32_t BeginChunk(uint32_t id, IStreamWriter& writer);
bool EndChunk(uint32_t start, uint32_t payloadSize, IStreamWriter& writer);
// The payload size when the next chunk has the id; otherwise 0 and the reader stays where it was.
uint32_t ReadChunkHeader(uint32_t id, IStreamReader& reader);

} // namespace Tovik
