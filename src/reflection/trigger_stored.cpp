// Stored forms of event instances and their connections: the block form, the plain binary form and XML,
// and the text of a function's full signature that names a connection's function in XML.
#include "core/stream.h"
#include "core/xml.h"
#include "platform/log.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_class.h"
#include "reflection/serialize_binary.h"
#include "reflection/trigger.h"

#include <cstdlib>

namespace Tovik {

namespace {

// The function of a bound connection, or null for an empty one.
std::shared_ptr<CFunctionDef> BoundFunction(IFunction* connection, CallerBase*& caller)
{
    // The caller is handed back as a plain pointer that the connection owns, so it must not be
    // used after the connection is reset or removed.
    caller = connection ? connection->GetCaller(false) : nullptr;
    return caller ? caller->GetFunctionDef() : nullptr;
}

// The class searched for a stored signature: the live target's class, else the named scope class.
std::shared_ptr<CClassTypeInfo> ClassForSignature(const ZULL_GUID& key, const std::string& scopeName)
{
    // The live object is preferred because its actual class may be derived from the stored one.
    // When the target does not exist yet, the stored class name still lets the function be found.
    reference_ptr<CRttiClass> target(key);
    if (auto object = target.Lock())
        return object->GetClass();
    return scopeName.empty() ? nullptr : FindClassByName(scopeName);
}

// A function that could not be found leaves the connection empty. The readers ignore the result,
// so the slot stays in the list and later connections keep their index.
bool BindStored(const std::shared_ptr<CFunctionDef>& function, IFunction* connection, const ZULL_GUID& key)
{
    return function && connection && function->Bind(*connection, key);
}

// Minimum bytes of a plain connection record (an empty one).
constexpr uint32_t kEmptyConnectionBytes = 7;

// Reads one record into the connection and leaves the stream at the record's end. The caller must
// ensure that the stream stands before end, since end - start is unsigned. The size counts the 6
// header bytes, hence the lower limit.
uint32_t ReadConnectionRaw(IFunction* connection, IStreamReader& r, uint32_t scope, uint32_t end)
{
    connection->Reset();
    uint32_t start = r.Tell();
    uint8_t tag = 0, version = 0;
    uint32_t size = 0;
    if (r.Read(tag) != 1 || r.Read(version) != 1 || r.Read(size) != 4 || size < 6 || size > end - start) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CTrigger::ReadBinaryRaw", "%s: damaged connection record at %u",
                  r.GetName().c_str(), start);
        // Without a usable size the next record cannot be located, so the stream goes to the end
        // of the event, which also stops the loop in ReadBinaryRaw.
        r.Seek(end);
        return 0;
    }
    uint32_t recordEnd = start + size;
    // Version 1 names the function by a full signature text that includes the class; version 2
    // stores a signature and the class name separately. Records with another tag or version leave
    // the connection empty and are passed over by their size.
    if (tag == TAG_CONNECTION && (version == 1 || version == 2)) {
        // Starts as empty, so a failed read of the flag is taken as an empty connection.
        uint8_t empty = 1;
        r.Read(empty);
        if (empty == 0) {
            std::string signature, scopeName;
            ZULL_GUID key;
            r.Read(signature);
            if (version == 2)
                r.Read(scopeName);
            // Nothing is bound unless the whole key was read and lies inside this record;
            // otherwise bytes of the next record could be taken for a key.
            bool whole = r.Read(&key, 20) == 20 && r.Tell() <= recordEnd;
            if (whole) {
                // Keys read into a hierarchy take its scope, as the objects loaded with them do.
                key.scope = scope;
                std::shared_ptr<CFunctionDef> function;
                if (version == 2) {
                    if (auto cls = ClassForSignature(key, scopeName))
                        function = cls->FindFunctionBySignature(signature);
                } else {
                    std::string className, functionName;
                    auto type = ParseFunctionSignature(signature, className, functionName);
                    auto cls = type ? FindClassByName(className) : nullptr;
                    if (cls)
                        function = cls->FindFunction(functionName, type);
                }
                BindStored(function, connection, key);
            }
        }
    }
    if (r.Tell() > recordEnd) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CTrigger::ReadBinaryRaw",
                  "%s: connection record at %u overruns its size", r.GetName().c_str(), start);
        connection->Reset();
    }
    // Going to the stated end, not to where reading stopped, keeps the following record aligned
    // even when part of this one was not read.
    r.Seek(recordEnd);
    return size;
}

// Returns the full record size, header included. An empty connection takes 1 + 1 + 4 + 1 = 7
// bytes, which is the kEmptyConnectionBytes the reader checks its count against.
uint32_t WriteConnectionRaw(IFunction* connection, IStreamWriter& w)
{
    uint32_t bytes = w.Write(uint8_t(TAG_CONNECTION));
    bytes += w.Write(uint8_t(2));
    uint32_t sizeAt = w.Tell();
    bytes += w.Write(uint32_t(0));
    CallerBase* caller = nullptr;
    auto function = BoundFunction(connection, caller);
    if (!function) {
        bytes += w.Write(uint8_t(1));
    } else {
        bytes += w.Write(uint8_t(0));
        bytes += w.Write(function->GetSignatureText());
        auto owner = function->GetOwnerClass();
        bytes += w.Write(owner ? owner->GetName() : EmptyString());
        bytes += w.Write(&caller->GetTargetKey(), 20);
    }
    // The size is known only now, so it replaces the zero written at sizeAt.
    w.WriteAt(&bytes, 4, sizeAt);
    return bytes;
}

} // namespace

// ---- block form ----

bool CTrigger::WriteBinary(CBlockWriter& writer)
{
    writer.BeginBlock(TAG_EVENT, 1);
    unsigned count = GetConnectionCount();
    writer.WriteU16(uint16_t(count));
    for (unsigned i = 0; i < count && i < 0xFFFF; ++i) {
        // Empty connections get a block too, so the order and indexes survive a round trip.
        writer.BeginBlock(TAG_CONNECTION, 2);
        CallerBase* caller = nullptr;
        auto function = BoundFunction(GetConnection(i), caller);
        if (!function) {
            writer.WriteU8(1);
        } else {
            writer.WriteU8(0);
            // The key comes before the function reference, and ReadBinary takes them in that same
            // order.
            writer.WriteGuid(caller->GetTargetKey());
            writer.WriteFunctionRef(function);
        }
        writer.EndBlock();
    }
    writer.EndBlock();
    return true;
}

bool CTrigger::ReadBinary(CBlockReader& reader, uint32_t scope)
{
    // The list is emptied before anything is checked, so a failed read leaves it empty and does
    // not restore the old connections.
    Clear();
    uint8_t version = 0;
    if (!reader.ReadBlockHeader(TAG_EVENT, version))
        return false;
    if (version != 1) {
        reader.PassOverVersion(1, "the event '" + GetName() + "'");
        return false;
    }
    uint16_t count = 0;
    reader.ReadU16(count);
    // Each connection block takes at least its 6-byte header and the empty byte.
    if (uint32_t(count) * 7u > reader.Remaining()) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CTrigger::ReadBinary", "connection count %u is larger than the data",
                  unsigned(count));
        reader.EndReadBlock();
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        // The slot is added before the block is checked, so an unreadable block still takes up its
        // index. The pointer leads into the connection vector and may dangle after the next
        // append, so it must not be kept beyond this pass.
        IFunction* connection = AddEmptyConnection();
        uint8_t v = 0;
        if (!reader.ReadBlockHeader(TAG_CONNECTION, v))
            continue;
        if (v != 2) {
            reader.PassOverVersion(2, "a connection of the event '" + GetName() + "'");
            continue;
        }
        uint8_t empty = 1;
        if (reader.ReadU8(empty) == 1 && empty == 0) {
            ZULL_GUID key;
            reader.ReadGuid(key);
            // The scope must be set before binding, because the connection finds its target by the
            // complete key.
            key.scope = scope;
            auto function = reader.ReadFunctionRef();
            BindStored(function, connection, key);
        }
        reader.EndReadBlock();
    }
    reader.EndReadBlock();
    return true;
}

// ---- plain form ----

bool CTrigger::WriteBinaryRaw(const std::shared_ptr<IStreamWriter>& writer, uint32_t& bytes)
{
    bytes = 0;
    if (!writer)
        return false;
    IStreamWriter& w = *writer;
    bytes += w.Write(uint8_t(TAG_EVENT));
    bytes += w.Write(uint8_t(1));
    uint32_t sizeAt = w.Tell();
    bytes += w.Write(uint32_t(0));
    unsigned count = GetConnectionCount();
    bytes += w.Write(uint32_t(count));
    for (unsigned i = 0; i < count; ++i)
        bytes += WriteConnectionRaw(GetConnection(i), w);
    // The size covers the header, the count and the connections: with two empty ones it is 6 + 4 +
    // 2 * 7 = 24.
    w.WriteAt(&bytes, 4, sizeAt);
    return true;
}

// Reports in bytes how much of the stream was passed, on failure as well, so the caller can keep
// its own count in step.
bool CTrigger::ReadBinaryRaw(const std::shared_ptr<IStreamReader>& reader, uint32_t scope, uint32_t& bytes)
{
    Clear();
    bytes = 0;
    if (!reader)
        return false;
    IStreamReader& r = *reader;
    uint32_t start = r.Tell();
    uint32_t streamEnd = r.GetSize();
    uint8_t tag = 0, version = 0;
    uint32_t size = 0;
    // The start is tested against the end of the stream before the subtraction, which would wrap
    // to a huge value otherwise.
    if (r.Read(tag) != 1 || r.Read(version) != 1 || r.Read(size) != 4 || size < 6 || start > streamEnd ||
        size > streamEnd - start) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CTrigger::ReadBinaryRaw", "%s: damaged event record at %u",
                  r.GetName().c_str(), start);
        r.Seek(streamEnd);
        bytes = streamEnd > start ? streamEnd - start : 0;
        return false;
    }
    uint32_t end = start + size;
    bytes = size;
    // The size is valid here although the record is of another kind, so it is passed over whole
    // and the stream stays usable.
    if (tag != TAG_EVENT || version != 1) {
        r.Seek(end);
        return false;
    }
    uint32_t count = 0;
    // The product is taken in 64 bits: a count of 613566757 times 7 would wrap to 3 in 32 bits and
    // pass as small.
    if (r.Read(count) != 4 || uint64_t(count) * kEmptyConnectionBytes > end - r.Tell()) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CTrigger::ReadBinaryRaw",
                  "%s: connection count %u at %u is larger than "
                  "the record",
                  r.GetName().c_str(), count, start);
        r.Seek(end);
        return false;
    }
    // Running out of record ends the loop early without failing; the list then holds fewer
    // connections than the count.
    for (uint32_t i = 0; i < count && r.Tell() < end; ++i)
        ReadConnectionRaw(AddEmptyConnection(), r, scope, end);
    r.Seek(end);
    return true;
}

// The record is passed over whatever its tag, and the result tells whether it was an event. With a
// damaged header, everything up to end is consumed and reported in bytes.
bool SkipUnknownEventBlock(IStreamReader& reader, uint32_t end, uint32_t& bytes)
{
    uint32_t start = reader.Tell();
    uint8_t tag = 0, version = 0;
    uint32_t size = 0;
    if (reader.Read(tag) != 1 || reader.Read(version) != 1 || reader.Read(size) != 4 || size < 6 ||
        start > end || size > end - start) {
        reader.Seek(end);
        bytes = end > start ? end - start : 0;
        return false;
    }
    reader.Seek(start + size);
    bytes = size;
    return tag == TAG_EVENT;
}

// ---- XML ----

bool CTrigger::SaveXml(const std::shared_ptr<IXMLNode>& node)
{
    if (!node)
        return false;
    node->SetName("TRIGGER");
    node->SetAttribute("name", GetName());
    unsigned count = GetConnectionCount();
    node->SetAttribute("connections", std::to_string(count));
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        auto child = node->AddChild();
        child->SetName("FUNCTION");
        CallerBase* caller = nullptr;
        auto function = BoundFunction(GetConnection(i), caller);
        if (!function) {
            child->SetAttribute("empty", "1");
            continue;
        }
        child->SetAttribute("empty", "0");
        // The text is overwritten on each call, so one string serves the whole loop.
        BuildFullSignature(*function, text);
        child->SetAttribute("FunID", text);
        child->SetAttribute("GUID", FormatGuidText(caller->GetTargetKey()));
    }
    return true;
}

bool CTrigger::ReadNameXml(const std::shared_ptr<IXMLNode>& node, std::string& name)
{
    if (!node || !node->NameIs("TRIGGER"))
        return false;
    name = node->GetAttribute("name");
    return true;
}

bool CTrigger::LoadXml(const std::shared_ptr<IXMLNode>& node, uint32_t scope)
{
    Clear();
    std::string name;
    // An element for another event is refused, but the list has already been cleared by then.
    if (!ReadNameXml(node, name) || name != GetName())
        return false;
    // Text that is not a number gives 0 and loads nothing. The loop takes the smaller of this
    // count and the number of children, so a count of 5 with 3 children reads 3.
    int n = std::atoi(node->GetAttribute("connections"));
    unsigned children = node->GetChildCount();
    for (int i = 0; i < n && unsigned(i) < children; ++i) {
        auto child = node->GetChild(unsigned(i));
        if (!child)
            continue;
        IFunction* connection = AddEmptyConnection();
        // An element of another name, or one marked empty, still keeps the empty slot just added;
        // a null child above adds none.
        if (!child->NameIs("FUNCTION") || std::atoi(child->GetAttribute("empty")) == 1)
            continue;
        ZULL_GUID key = ParseGuidText(child->GetAttribute("GUID"));
        // Keys read into a hierarchy take its scope, whichever attribute names the function.
        key.scope = scope;
        std::shared_ptr<CFunctionDef> function;
        std::string id = child->GetAttribute("ID");
        // A signature in ID is looked up in the live target's class or the one named by Scope.
        // Without it, FunID is parsed, the full text that SaveXml writes, which carries its own
        // class name.
        if (!id.empty()) {
            if (auto cls = ClassForSignature(key, child->GetAttribute("Scope")))
                function = cls->FindFunctionBySignature(id);
        } else {
            std::string className, functionName;
            auto type = ParseFunctionSignature(child->GetAttribute("FunID"), className, functionName);
            auto cls = type ? FindClassByName(className) : nullptr;
            if (cls)
                function = cls->FindFunction(functionName, type);
        }
        BindStored(function, connection, key);
    }
    return true;
}

// ---- signature texts ----

std::string TypeRefToText(const TypeRef& ref)
{
    std::string out;
    auto t = ref.type.lock();
    if (ref.modifiers & 1)
        out += "const ";
    if (t)
        out += t->GetName();
    if (ref.modifiers & MOD_POINTER)
        out += '*';
    return out;
}

void BuildFullSignature(const CFunctionDef& def, std::string& out)
{
    out = TypeRefToText(def.GetReturnType());
    out += ' ';
    if (auto owner = def.GetOwnerClass()) {
        out += owner->GetName();
        out += "::";
    }
    out += def.GetName();
    out += '(';
    for (int i = 0; i < def.GetParameterCount(); ++i) {
        out += TypeRefToText(*def.GetArgumentType(i));
        // Every argument is followed by a comma, the last one too, and the parser insists on it. A
        // function Open of class CDoor returning void and taking a bool gives "void
        // CDoor::Open(bool,)".
        out += ',';
    }
    out += ')';
    if (def.IsConst())
        out += "const";
}

// Fills ref only on success. An unknown type name gives null, so one unknown type makes the whole
// signature fail.
const char* ParseTypeRef(const char* text, TypeRef& ref)
{
    if (!text)
        return nullptr;
    uint32_t modifiers = 0;
    if (std::string_view(text).substr(0, 6) == "const ") {
        modifiers |= 1;
        text += 6;
    }
    const char* p = text;
    while (*p && *p != ' ' && *p != ',' && *p != '*')
        ++p;
    std::string_view name(text, size_t(p - text));
    if (*p == '*') {
        modifiers |= MOD_POINTER;
        ++p;
    }
    // One space after the type is taken as well, which places the caller directly on the function
    // name after a return type.
    if (*p == ' ')
        ++p;
    auto type = FindTypeByName(name);
    if (!type)
        return nullptr;
    ref.modifiers = modifiers;
    ref.type = type;
    return p;
}

// For "void CDoor::Open(bool,)" the return type is read first, the class name runs to the first
// colon, the function name to the bracket, and then one argument is read. A failure may leave
// className or functionName filled, so callers must go by the returned type.
std::shared_ptr<CFunctionType> ParseFunctionSignature(const std::string& text, std::string& className,
                                                      std::string& functionName)
{
    TypeRef ret;
    const char* p = ParseTypeRef(text.c_str(), ret);
    if (!p)
        return nullptr;
    className.clear();
    functionName.clear();
    const char* s = p;
    // Without a colon the text up to the bracket is the function name and className stays empty.
    while (*p && *p != '(' && *p != ':')
        ++p;
    if (*p == ':') {
        className.assign(s, size_t(p - s));
        if (p[1] != ':')
            return nullptr;
        p += 2;
        s = p;
        while (*p && *p != '(')
            ++p;
    }
    functionName.assign(s, size_t(p - s));
    if (*p != '(' || functionName.empty())
        return nullptr;
    ++p;
    TypeRef args[kMaxFunctionArguments];
    int count = 0;
    // The limit protects the args array. A signature with more arguments stops here short of the
    // closing bracket and is rejected below, not cut down.
    while (*p && *p != ')' && count < kMaxFunctionArguments) {
        p = ParseTypeRef(p, args[count]);
        if (!p || *p != ',')
            return nullptr;
        ++p;
        ++count;
    }
    if (*p != ')')
        return nullptr;
    // Text after the closing bracket is not looked at, so a trailing "const" makes no difference
    // to the type.
    return GetFunctionType(ret, args, count);
}

} // namespace Tovik
