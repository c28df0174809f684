// The block container of reflected objects: CBlockWriter writes nested tagged blocks and a dictionary that
// turns classes, event definitions, fields and functions into small numbers; CBlockReader reads it back.
// Also the chunk helpers for the custom data of classes.
#pragma once

#include "core/guid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tovik {

class CClassField;
class CClassTypeInfo;
class CFunctionDef;
class CMemoryStreamReader;
class CTriggerDef;
class CTypeInfo;
class IStreamReader;
class IStreamWriter;

// Tags of records and blocks.
enum EBlockTag : uint8_t {
    TAG_FIELD = 1,
    TAG_OBJECT = 3,
    TAG_CONNECTION = 5,
    TAG_EVENT = 6,
};

constexpr uint32_t kBlockMagic = 0x12345678u;
constexpr int kMaxBlockDepth = 100;

class CBlockWriter {
public:
    CBlockWriter();
    ~CBlockWriter();
    CBlockWriter(const CBlockWriter&) = delete;
    CBlockWriter& operator=(const CBlockWriter&) = delete;

    bool Open(const std::shared_ptr<IStreamWriter>& stream);
    // Opening a block deeper than the stack refuses it (logged); its EndBlock is then ignored too.
    bool BeginBlock(uint8_t tag, uint8_t version);
    void EndBlock();
    void WriteU8(uint8_t v);
    void WriteU16(uint16_t v);
    void WriteU32(uint32_t v);
    void WriteString(const std::string& s);
    void WriteBytes(const void* data, uint32_t size);
    // The 16 GUID bytes of a key, without its scope word.
    void WriteGuid(const ZULL_GUID& key);
    bool WriteU32At(uint32_t value, uint32_t position);
    bool WriteU16At(uint16_t value, uint32_t position);
    uint32_t Tell() const;
    void WriteClassRef(const std::shared_ptr<CClassTypeInfo>& cls);
    void WriteTriggerDefRef(const std::shared_ptr<CTriggerDef>& def);
    void WriteFunctionRef(const std::shared_ptr<CFunctionDef>& def);
    void WriteFieldRef(const std::shared_ptr<CClassField>& field);
    // Counts bytes that something else wrote into the stream (a field value).
    void Count(uint32_t bytes);
    bool Close();

    const std::shared_ptr<IStreamWriter>& GetStream() const { return m_stream; }
    int GetDepth() const { return int(m_stack.size()); }
    // True when the current block lies inside the open block (for patching placeholders).
    uint32_t GetBlockStart() const { return m_stack.empty() ? 0 : m_stack.back().start; }

private:
    struct Block {
        uint8_t tag, version;
        uint32_t size, start;
    };
    template <class T>
    void Record(std::vector<std::shared_ptr<T>>& table, const std::shared_ptr<T>& item, int number);
    // Records a numbered definition and the class that owns it; answers the definition's number.
    template <class T>
    int RecordWithOwner(std::vector<std::shared_ptr<T>>& table, const std::shared_ptr<T>& item);

    std::shared_ptr<IStreamWriter> m_stream;
    uint32_t m_start = 0;
    uint32_t m_total = 0;
    std::vector<Block> m_stack;
    int m_refused = 0; // blocks refused past the depth limit, still to be closed
    std::vector<std::shared_ptr<CClassTypeInfo>> m_classes;
    std::vector<std::shared_ptr<CTriggerDef>> m_triggers;
    std::vector<std::shared_ptr<CClassField>> m_fields;
    std::vector<std::shared_ptr<CFunctionDef>> m_functions;
};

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
    bool ReadBlockHeader(uint8_t expectedTag, uint8_t& version);
    bool EndReadBlock();
    uint32_t ReadU8(uint8_t& v);
    uint32_t ReadU16(uint16_t& v);
    uint32_t ReadU32(uint32_t& v);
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
    // The class (type record) mapped to a dictionary number; empty when none.
    std::shared_ptr<CTypeInfo> GetClassByNumber(uint32_t number) const;

    const std::shared_ptr<IStreamReader>& GetStream() const { return m_stream; }
    int GetDepth() const { return int(m_stack.size()); }
    // Bytes left in the innermost open block (or before the dictionary).
    uint32_t Remaining() const;
    // The end of the innermost open block (or the start of the dictionary).
    uint32_t LimitEnd() const;

private:
    struct Block {
        uint8_t tag, version;
        uint32_t size, start;
    };
    bool ReadDictionary(uint32_t position);
    // The stream position, and raw and typed reads: straight from memory when the stream reads memory.
    uint32_t Position() const;
    uint32_t ReadRaw(void* data, uint32_t size);
    template <class T> uint32_t ReadValue(T& value);

    std::shared_ptr<IStreamReader> m_stream;
    CMemoryStreamReader* m_memory = nullptr; // the stream, when it reads memory
    uint32_t m_bodyEnd = 0;                  // the blocks end where the dictionary starts
    std::vector<Block> m_stack;
    std::unordered_map<uint32_t, std::shared_ptr<CTypeInfo>> m_classes;
    std::unordered_map<uint32_t, std::shared_ptr<CClassTypeInfo>> m_objectClasses; // the classes among them
    std::unordered_map<uint32_t, std::shared_ptr<CTriggerDef>> m_triggers;
    struct FieldEntry {
        std::shared_ptr<CClassField> field;
        std::shared_ptr<CClassTypeInfo> owner; // the class that declares the field
    };
    std::unordered_map<uint32_t, FieldEntry> m_fields;
    std::unordered_map<uint32_t, std::shared_ptr<CFunctionDef>> m_functions;
};

// Chunks of custom class data: u32 payload size, u32 id, the payload.
uint32_t BeginChunk(uint32_t id, IStreamWriter& writer);
bool EndChunk(uint32_t start, uint32_t payloadSize, IStreamWriter& writer);
// The payload size when the next chunk has the id; otherwise 0 and the reader stays where it was.
uint32_t ReadChunkHeader(uint32_t id, IStreamReader& reader);

} // namespace Tovik
