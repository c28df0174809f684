// The animated-image parser: attributes read as C-locale stream extractions with their defaults,
// sources collected once each, frame sizes and offsets relative to the document's reference size.
#include "renderer/animated_image.h"

#include "core/stream.h"
#include "core/xml.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace Tovik {

namespace {

// Reads the attribute's text as a T the way a formatted stream extraction does; false when it fails.
template <typename T> bool ReadAttribute(const IXMLNode& node, const char* name, T& value)
{
    const char* text = node.GetAttribute(name);
    if (!text)
        return false;
    // Extraction rules decide what counts as valid. A string ends at the first white space, a bool
    // accepts 0 or 1 but not the word "true", and text after a number is ignored, so "12px" read
    // as an int gives 12.
    std::istringstream stream{std::string(text)};
    // Keeps the point as the decimal mark even if the program has set another global locale.
    stream.imbue(std::locale::classic());
    // A failed extraction can store zero in its target, so it works on a local. The caller's value
    // then keeps its default, which Parse relies on.
    T read{};
    if (!(stream >> read))
        return false;
    value = read;
    return true;
}

// Folds only A to Z and compares other bytes exactly, so the result does not depend on the locale.
bool EqualsNoCaseAscii(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    // The loop stops at the end of the shorter text, and only when both end together are they
    // equal.
    return *a == *b;
}

} // namespace

CZullImageParser::CZullImageParser(FileOpener opener) : m_opener(std::move(opener)) {}

bool CZullImageParser::Parse(const std::string& fileName)
{
    // The lists are emptied before anything can fail, but the rate and the reference size are
    // reset only once the root is accepted. A bad frame also leaves the earlier ones in the list,
    // so use the getters only after a true result.
    m_sources.clear();
    m_frames.clear();
    m_blendFrames = false;
    m_randomStart = false;

    std::shared_ptr<IStreamReader> stream = m_opener ? m_opener(fileName) : nullptr;
    if (!stream)
        return false;
    std::shared_ptr<IXMLNode> document = LoadXml(stream);
    if (!document)
        return false;
    // The document node holds the root element as its first child, unless it is the root itself.
    std::shared_ptr<IXMLNode> root = document;
    if (!root->GetName() || !EqualsNoCaseAscii(root->GetName(), "animatedimage")) {
        root = nullptr;
        for (unsigned i = 0; i < document->GetChildCount(); ++i) {
            std::shared_ptr<IXMLNode> child = document->GetChild(i);
            // Settles on the first child that has a name. If that child is not the expected root,
            // the document is refused; later children are not tried.
            if (child && child->GetName() && child->GetName()[0] != '\0') {
                root = child;
                break;
            }
        }
    }
    // A root without children is refused, so success means at least one frame.
    if (!root || !root->GetName() || !EqualsNoCaseAscii(root->GetName(), "animatedimage") ||
        root->GetChildCount() == 0)
        return false;

    m_fps = 1.0f;
    m_width = 0;
    m_height = 0;
    ReadAttribute(*root, "fps", m_fps);
    ReadAttribute(*root, "blendframes", m_blendFrames);
    ReadAttribute(*root, "randomstart", m_randomStart);
    ReadAttribute(*root, "width", m_width);
    ReadAttribute(*root, "height", m_height);

    for (unsigned i = 0; i < root->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = root->GetChild(i);
        std::string source;
        // The child's element name is not looked at: having a source is what makes it a frame. One
        // child without a source fails the whole document.
        if (!child || !ReadAttribute(*child, "source", source))
            return false;
        SAnimatedImageFrame frame;
        const auto found = std::find(m_sources.begin(), m_sources.end(), source);
        // The index is taken before push_back, which may invalidate the iterator. For a new source
        // it equals the old list size, the slot the source is about to fill. Sources a, b, a give
        // 0, 1, 0.
        frame.sourceIndex = static_cast<int>(found - m_sources.begin());
        if (found == m_sources.end())
            m_sources.push_back(source);
        // Starting from the reference size makes a frame with no width or height of its own come
        // out at 1.0.
        float width = static_cast<float>(m_width);
        float height = static_cast<float>(m_height);
        ReadAttribute(*child, "top", frame.top);
        ReadAttribute(*child, "bottom", frame.bottom);
        ReadAttribute(*child, "left", frame.left);
        ReadAttribute(*child, "right", frame.right);
        ReadAttribute(*child, "dx", frame.dx);
        ReadAttribute(*child, "dy", frame.dy);
        ReadAttribute(*child, "width", width);
        ReadAttribute(*child, "height", height);
        // Sizes and offsets become fractions of the reference: with a width of 200, a frame width
        // of 50 gives 0.25 and a dx of 20 gives 0.1. A reference of 0 cannot be divided by, so the
        // frame gets full size and no offset. The four edges stay as read.
        if (m_width != 0) {
            frame.width = width / static_cast<float>(m_width);
            frame.dx /= static_cast<float>(m_width);
        } else {
            frame.width = 1.0f;
            frame.dx = 0.0f;
        }
        if (m_height != 0) {
            frame.height = height / static_cast<float>(m_height);
            frame.dy /= static_cast<float>(m_height);
        } else {
            frame.height = 1.0f;
            frame.dy = 0.0f;
        }
        m_frames.push_back(frame);
    }
    // Frames have no timing of their own, so they share one duration: 25 frames a second gives
    // 0.04.
    const float duration = 1.0f / m_fps;
    for (SAnimatedImageFrame& frame : m_frames)
        frame.duration = duration;
    return true;
}

} // namespace Tovik
