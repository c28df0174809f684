// The particle-system file: the hierarchy's XML document preceded by its byte length, then, in curve mode,
// one block of curve lists for each particle and emitter of the system, in walk order. Curves are carried
// as the records the curves write themselves (a 32-bit type, a 32-bit body size, the body), so this layer
// reads and writes the file without knowing the curve types.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tovik {

class IStreamReader;
class IStreamWriter;
class IXMLNode;

// The "Particle effect mode" in which curve blocks are stored; also the mode of a root without it.
constexpr int kParticleCurveMode = 1;
// The curve type the curve manager reads (Catmull-Rom spline).
constexpr int32_t kParticleCurveTypeCatmullRom = 1;

struct SParticleCurveRecord {
    int32_t type = 0;
    std::vector<uint8_t> body;

    bool operator==(const SParticleCurveRecord&) const = default;
};

// One stored parameter of an object: its name and its curve slots; an empty slot has no record.
struct SParticleCurveParam {
    std::string name;
    std::vector<std::optional<SParticleCurveRecord>> curves;

    bool operator==(const SParticleCurveParam&) const = default;
};

using ParticleCurveBlock = std::vector<SParticleCurveParam>;

enum class EParticleObjectKind {
    // Not listed (but its children are walked).
    None,
    Emitter,
    Particle,
};

// "CParticleSystem" itself is not listed; a class name containing "CEmitter" is an emitter; any other
// containing "CParticle" is a particle.
EParticleObjectKind GetParticleObjectKind(const std::string& className);

// The listed objects below and including object, depth first, an object before its children.
// className(o) gives an object's class name, childCount(o) its number of children, child(o, i) a child.
template <typename Object, typename ClassName, typename ChildCount, typename Child>
void CollectParticleObjects(const Object& object, const ClassName& className, const ChildCount& childCount,
                            const Child& child, std::vector<Object>& out)
{
    if (!object)
        return;
    if (GetParticleObjectKind(className(object)) != EParticleObjectKind::None)
        out.push_back(object);
    const auto count = childCount(object);
    for (decltype(childCount(object)) i = 0; i < count; ++i)
        CollectParticleObjects(child(object, i), className, childCount, child, out);
}

// Writes a 32-bit length placeholder, the document, then patches the length with the document's size.
// Nothing is written when the writer or the document is missing.
void WriteParticleSystemDocument(const std::shared_ptr<IStreamWriter>& writer, IXMLNode* document);

// Reads the length and the document that follows it (a length of 0: the rest of the stream) into a new
// node. Empty when the stream is missing or the length is negative or runs past the end of the stream.
std::shared_ptr<IXMLNode> ReadParticleSystemDocument(const std::shared_ptr<IStreamReader>& reader);

// One object's curve block: the parameter count, then each parameter's name, curve count and slots.
void WriteParticleCurveBlock(IStreamWriter& writer, const ParticleCurveBlock& block);

// Reads one object's curve block. At the end of the stream the count reads as 0, so a file without curve
// blocks reads as having none. Outside curve mode only the count is read. False, with a logged error and
// an empty block, when a count, a name or a curve record runs past the end of the stream.
bool ReadParticleCurveBlock(IStreamReader& reader, int mode, ParticleCurveBlock& block);

} // namespace Tovik
