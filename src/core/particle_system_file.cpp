// Reading and writing the particle-system file. Every count and size read from the file is checked
// against the bytes that remain before anything is allocated.
#include "core/particle_system_file.h"

#include "core/stream.h"
#include "core/xml.h"
#include "platform/log.h"

namespace Tovik {

namespace {

// Stores a particle system as a length-prefixed XML document followed by curve blocks, and reads
// the same layout back. The functions share no state but the stream's position: the document is
// handled first and leaves the stream at the first block, then each call handles one block. A
// block doesn't say which object it belongs to, so blocks have to be read in the order in which
// they were written. Sizes taken from the stream are compared with what Remaining reports before
// they size a container, and a failed block read ends in Fail.
unsigned int Remaining(IStreamReader& reader)
{
    const unsigned int size = reader.GetSize();
    const unsigned int position = reader.Tell();
    // A position past the end gives 0; a plain subtraction would wrap, so that size 10 and
    // position 12 gave 4294967294.
    return position < size ? size - position : 0;
}

// A 32-bit signed count; 0 at the end of the stream.
bool ReadCount(IStreamReader& reader, int32_t& value)
{
    value = 0;
    int raw = 0;
    const unsigned int got = reader.Read(raw);
    // Only a read of no bytes at all counts as the end of the stream. One to three bytes are a
    // cut-off count and fail below.
    if (got == 0)
        return true;
    if (got != sizeof(raw))
        return false;
    value = raw;
    return true;
}

// Always returns false, so a reader can log, drop the parameters it has already gathered and leave
// in one statement. The logged offset is where the stream stands after the failed read, not where
// the bad field began.
bool Fail(IStreamReader& reader, ParticleCurveBlock& block, const char* what)
{
    TOVIK_LOG(nullptr, LOG_ERROR, "CZull::LoadParticleSystem", "'%s': %s at offset %u",
              reader.GetName().c_str(), what, reader.Tell());
    block.clear();
    return false;
}

} // namespace

EParticleObjectKind GetParticleObjectKind(const std::string& className)
{
    // The exact name has to be ruled out first, because it also contains "CParticle". A longer
    // name such as "CParticleSystem2" passes this test and is listed as a particle.
    if (className == "CParticleSystem")
        return EParticleObjectKind::None;
    if (className.find("CEmitter") != std::string::npos)
        return EParticleObjectKind::Emitter;
    if (className.find("CParticle") != std::string::npos)
        return EParticleObjectKind::Particle;
    return EParticleObjectKind::None;
}

void WriteParticleSystemDocument(const std::shared_ptr<IStreamWriter>& writer, IXMLNode* document)
{
    if (!writer || !document)
        return;
    // The length's own position is kept, so the document may start anywhere in the stream.
    const unsigned int start = writer->Tell();
    writer->Write(0);
    document->Save(writer);
    // The 4 is the placeholder itself, which the length leaves out: with start 0 and a 100-byte
    // document, Tell gives 104 and the stored length is 100.
    const int32_t length = static_cast<int32_t>(writer->Tell() - start - 4);
    writer->WriteAt(&length, sizeof(length), start);
}

std::shared_ptr<IXMLNode> ReadParticleSystemDocument(const std::shared_ptr<IStreamReader>& reader)
{
    if (!reader)
        return nullptr;
    int32_t length = 0;
    // The order of the tests matters: a negative length is refused before the cast would turn it
    // into a huge unsigned value, and Remaining is asked after the length has been consumed, so it
    // counts document bytes only.
    if (!ReadCount(*reader, length) || length < 0 || static_cast<uint32_t>(length) > Remaining(*reader)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CZull::LoadParticleSystem",
                  "'%s': document length %d is beyond the %u bytes that remain at offset 0",
                  reader->GetName().c_str(), static_cast<int>(length), Remaining(*reader));
        return nullptr;
    }
    std::shared_ptr<IXMLNode> document = CreateXmlNode();
    if (!document)
        return nullptr;
    // An empty stream also arrives here, since ReadCount gives 0 for it. There is no known end to
    // seek to in this case.
    if (length == 0) {
        document->Load(reader, 0);
        return document;
    }
    // Taken before Load, which moves the stream's position.
    const unsigned int end = reader->Tell() + static_cast<unsigned int>(length);
    document->Load(reader, static_cast<unsigned int>(length));
    // The curve blocks start right after the document, whatever the XML reader consumed.
    reader->Seek(end);
    return document;
}

// Field order and widths must match ReadParticleCurveBlock. An empty block still writes its count
// of 0, which keeps the object's place in the sequence of blocks.
void WriteParticleCurveBlock(IStreamWriter& writer, const ParticleCurveBlock& block)
{
    writer.Write(static_cast<int>(block.size()));
    for (const SParticleCurveParam& param : block) {
        writer.Write(param.name);
        writer.Write(static_cast<int>(param.curves.size()));
        for (const auto& slot : param.curves) {
            // An empty slot is written as a lone flag of 0 instead of being left out, so the
            // curves after it keep their index.
            if (!slot) {
                writer.Write(0);
                continue;
            }
            writer.Write(1);
            writer.Write(static_cast<int>(slot->type));
            writer.Write(static_cast<int>(slot->body.size()));
            if (!slot->body.empty())
                writer.Write(slot->body.data(), static_cast<unsigned int>(slot->body.size()));
        }
    }
}

bool ReadParticleCurveBlock(IStreamReader& reader, int mode, ParticleCurveBlock& block)
{
    block.clear();
    int32_t paramCount = 0;
    if (!ReadCount(reader, paramCount))
        return Fail(reader, block, "the parameter count is cut short");
    // In another mode the stream is left right after the count, even when the count isn't 0.
    if (mode != kParticleCurveMode || paramCount == 0)
        return true;
    // Each parameter takes at least its name's length and its curve count.
    if (paramCount < 0 || static_cast<uint32_t>(paramCount) > Remaining(reader) / 8)
        return Fail(reader, block, "the parameter count is beyond the bytes that remain");
    // The check above bounds this allocation by the stream's size: with 80 bytes left, at most 10
    // parameters are accepted.
    block.reserve(static_cast<std::size_t>(paramCount));
    for (int32_t p = 0; p < paramCount; ++p) {
        uint32_t nameLength = 0;
        // The length is compared before the string is resized to it. A length of 0 is valid and
        // gives an empty name.
        if (reader.Read(nameLength) != sizeof(nameLength) || nameLength > Remaining(reader))
            return Fail(reader, block, "a parameter name is beyond the bytes that remain");
        SParticleCurveParam param;
        param.name.resize(nameLength);
        if (nameLength && reader.Read(param.name.data(), nameLength) != nameLength)
            return Fail(reader, block, "a parameter name is cut short");
        int32_t curveCount = 0;
        if (reader.Read(curveCount) != sizeof(curveCount))
            return Fail(reader, block, "a curve count is cut short");
        // Each slot takes at least its 32-bit flag.
        if (curveCount < 0 || static_cast<uint32_t>(curveCount) > Remaining(reader) / 4)
            return Fail(reader, block, "the curve count is beyond the bytes that remain");
        // Bounded in the same way: 40 bytes left allow at most 10 slots.
        param.curves.reserve(static_cast<std::size_t>(curveCount));
        for (int32_t c = 0; c < curveCount; ++c) {
            int32_t flag = 0;
            if (reader.Read(flag) != sizeof(flag))
                return Fail(reader, block, "a curve slot is cut short");
            // Any flag other than 0 announces a record, although the writer only uses 1.
            if (flag == 0) {
                param.curves.emplace_back();
                continue;
            }
            SParticleCurveRecord record;
            int32_t type = 0;
            int32_t size = 0;
            if (reader.Read(type) != sizeof(type) || reader.Read(size) != sizeof(size))
                return Fail(reader, block, "a curve record header is cut short");
            if (size < 0 || static_cast<uint32_t>(size) > Remaining(reader))
                return Fail(reader, block, "a curve record is beyond the bytes that remain");
            // The type is kept as read, without a check, so records of unknown types survive a
            // read and a write.
            record.type = type;
            record.body.resize(static_cast<std::size_t>(size));
            if (size && reader.Read(record.body.data(), static_cast<unsigned int>(size)) !=
                            static_cast<unsigned int>(size))
                return Fail(reader, block, "a curve record is cut short");
            param.curves.emplace_back(std::move(record));
        }
        // A parameter joins the block only once all its slots have been read.
        block.push_back(std::move(param));
    }
    return true;
}

} // namespace Tovik
