// Bodies of the boxed values and the list operations shared by vector fields and boxed vectors. Included
// only by the .cpp files that instantiate them.
#pragma once

#include "reflection/value.h"
#include "reflection/value_ops.h"

#include <algorithm>

namespace Tovik {

// Operations on a whole std::vector<T> and on its elements.
template <class T> struct VectorOps {
    // Governs lists only: a single quaternion box does not consult it and goes straight to
    // ValueOps.
    static constexpr bool kHasText = !ValueDetail::kIsShared<T> && !std::is_same_v<T, quaternion>;

    // With three elements, 0 to 2 pass while -1 and 3 fail.
    static bool InRange(const std::vector<T>& v, int index) { return index >= 0 && size_t(index) < v.size(); }

    // Elements joined by '|'; false (text untouched) for element types without a text form.
    static bool Join(const std::vector<T>& v, std::string& out)
    {
        if constexpr (!kHasText) {
            (void)v;
            (void)out;
            return false;
        } else {
            // The text is built apart and moved out at the end, so out is replaced, not appended
            // to.
            std::string text, piece;
            for (size_t i = 0; i < v.size(); ++i) {
                // The separator goes before every element but the first: 1, 2, 3 gives "1|2|3",
                // and an empty list gives empty text and still true.
                if (i)
                    text += '|';
                ValueOps<T>::ToText(v[i], piece);
                text += piece;
            }
            out = std::move(text);
            return true;
        }
    }

    // Replaces the list by the non-empty pieces of the text; references get the scope word (after the key
    // passed through the map when one is given) and no cached object.
    static bool Split(std::vector<T>& v, const std::string& text, uint32_t scope, const GuidRemapMap* map)
    {
        if constexpr (!kHasText) {
            (void)v;
            (void)text;
            (void)scope;
            (void)map;
            return false;
        } else {
            // The old list goes before any parsing, so text must not refer to a string inside v.
            // Empty text leaves an empty list and returns true.
            v.clear();
            size_t start = 0;
            // For "a||b", start runs 0, 2, 3: "a" is taken, the empty piece at 2 is skipped, "b"
            // is taken, and start becomes 5, past the size of 4, which ends the loop.
            while (start <= text.size()) {
                size_t end = text.find('|', start);
                if (end == std::string::npos)
                    end = text.size();
                if (end > start) {
                    // Starts from a value-initialised element because the parse result is not
                    // consulted: each non-empty piece adds one element.
                    T element{};
                    ValueOps<T>::FromText(text.substr(start, end - start), element);
                    if (map)
                        ValueOps<T>::Remap(element, *map);
                    ValueOps<T>::Stamp(element, scope);
                    v.push_back(std::move(element));
                }
                start = end + 1;
            }
            return true;
        }
    }

    static bool ParseOne(const std::string& text, T& element)
    {
        if constexpr (!kHasText) {
            (void)text;
            (void)element;
            return false;
        } else {
            return ValueOps<T>::FromText(text, element);
        }
    }

    // An index equal to the size appends: with two elements, 2 is accepted and 3 refused. The
    // element comes by value, so a source inside v is copied before the insertion shifts or
    // reallocates the list.
    static bool Insert(std::vector<T>& v, int index, T element)
    {
        if (index < 0 || size_t(index) > v.size())
            return false;
        v.insert(v.begin() + index, std::move(element));
        return true;
    }

    static bool MoveDown(std::vector<T>& v, int index)
    {
        // One is added to the index rather than taken from the size, which would wrap around for
        // an empty list. With three elements, 0 and 1 can move down and 2 cannot.
        if (index < 0 || size_t(index) + 1 >= v.size())
            return false;
        std::swap(v[index], v[index + 1]);
        return true;
    }

    static bool MoveUp(std::vector<T>& v, int index)
    {
        // The first element has nothing before it, so the valid range starts at 1 and includes the
        // last index.
        if (index < 1 || size_t(index) >= v.size())
            return false;
        std::swap(v[index - 1], v[index]);
        return true;
    }
};

// ---- CSimpleValue -----------------------------------------------------------------------------------

template <class T> bool CSimpleValue<T>::SetRaw(const void* source, uint32_t scope)
{
    if (!source)
        return false;
    m_value = *static_cast<const T*>(source);
    // Stamped after the assignment, so the given scope replaces whatever the source carried. For
    // other types the branch is dropped, and the void cast keeps the unused parameter quiet.
    if constexpr (ValueDetail::kIsRef<T>)
        m_value.SetScope(scope);
    (void)scope;
    return true;
}

template <class T> std::shared_ptr<IValue> CSimpleValue<T>::Clone() const
{
    return std::make_shared<CSimpleValue<T>>(m_value);
}

template <class T> void CSimpleValue<T>::RemapGuids(const GuidRemapMap& map)
{
    ValueOps<T>::Remap(m_value, map);
}

template <class T> bool CSimpleValue<T>::FromString(const std::string& text, uint32_t scope)
{
    // Parses straight into the held value, with no temporary to fall back on; a refused text
    // returns before the scope is stamped.
    if (!ValueOps<T>::FromText(text, m_value))
        return false;
    if constexpr (ValueDetail::kIsRef<T>)
        m_value.SetScope(scope);
    (void)scope;
    return true;
}

template <class T> bool CSimpleValue<T>::ToString(std::string& out) const
{
    return ValueOps<T>::ToText(m_value, out);
}

// ---- CVectorValue -----------------------------------------------------------------------------------

template <class T> bool CVectorValue<T>::SetRaw(const void* source, uint32_t scope)
{
    if (!source)
        return false;
    const auto& src = *static_cast<const std::vector<T>*>(source);
    // The source must not be this box's own list, as clearing would empty it before the copy.
    m_values.clear();
    m_values.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        m_values[i] = src[i];
        if constexpr (ValueDetail::kIsRef<T>)
            m_values[i].SetScope(scope);
    }
    (void)scope;
    return true;
}

template <class T> std::shared_ptr<IValue> CVectorValue<T>::Clone() const
{
    auto copy = std::make_shared<CVectorValue<T>>();
    copy->m_values = m_values;
    return copy;
}

template <class T> void CVectorValue<T>::RemapGuids(const GuidRemapMap& map)
{
    for (auto& e : m_values)
        ValueOps<T>::Remap(e, map);
}

template <class T> bool CVectorValue<T>::FromString(const std::string& text, uint32_t scope)
{
    // Passes no map, so keys stay as the text gives them; RemapGuids can translate them
    // afterwards.
    return VectorOps<T>::Split(m_values, text, scope, nullptr);
}

template <class T> bool CVectorValue<T>::ToString(std::string& out) const
{
    return VectorOps<T>::Join(m_values, out);
}

template <class T> bool CVectorValue<T>::ElementToString(int index, std::string& out) const
{
    // Unlike the choice in Join, this is an ordinary run-time test, so the ToText call below is
    // compiled for every instantiated T, even those refused here.
    if (!VectorOps<T>::kHasText || !VectorOps<T>::InRange(m_values, index))
        return false;
    return ValueOps<T>::ToText(m_values[index], out);
}

template <class T> bool CVectorValue<T>::PushBackText(const std::string& text)
{
    // Parsed into a local first, so a refused text leaves the list unchanged. No scope is passed
    // on this path, so none is stamped on the element.
    T element{};
    if (!VectorOps<T>::ParseOne(text, element))
        return false;
    m_values.push_back(std::move(element));
    return true;
}

template <class T> bool CVectorValue<T>::PopBack()
{
    // pop_back on an empty vector is undefined, hence the test; popping an empty list still counts
    // as success.
    if (!m_values.empty())
        m_values.pop_back();
    return true;
}

template <class T> bool CVectorValue<T>::InsertDefaultAt(int index)
{
    return VectorOps<T>::Insert(m_values, index, T{});
}

template <class T> bool CVectorValue<T>::InsertTextAt(int index, const std::string& text)
{
    T element{};
    if (!VectorOps<T>::ParseOne(text, element))
        return false;
    return VectorOps<T>::Insert(m_values, index, std::move(element));
}

template <class T> bool CVectorValue<T>::SetTextAt(int index, const std::string& text)
{
    T element{};
    // The index is checked before parsing, and the old element is replaced only when both checks
    // pass.
    if (!VectorOps<T>::InRange(m_values, index) || !VectorOps<T>::ParseOne(text, element))
        return false;
    m_values[index] = std::move(element);
    return true;
}

template <class T> bool CVectorValue<T>::Resize(unsigned count)
{
    // Growing appends value-initialised elements, such as zeros for int; shrinking drops elements
    // from the end.
    m_values.resize(count);
    return true;
}

template <class T> bool CVectorValue<T>::EraseAt(int index)
{
    if (!VectorOps<T>::InRange(m_values, index))
        return false;
    // Later elements move down by one, so indices held past this one must be adjusted.
    m_values.erase(m_values.begin() + index);
    return true;
}

template <class T> bool CVectorValue<T>::MoveDown(int index)
{
    return VectorOps<T>::MoveDown(m_values, index);
}

template <class T> bool CVectorValue<T>::MoveUp(int index)
{
    return VectorOps<T>::MoveUp(m_values, index);
}

template <class T> bool CVectorValue<T>::GetAt(int index, void* out) const
{
    if (!out || !VectorOps<T>::InRange(m_values, index))
        return false;
    *static_cast<T*>(out) = m_values[index];
    return true;
}

template <class T> bool CVectorValue<T>::PushBack(const void* element)
{
    if (!element)
        return false;
    m_values.push_back(*static_cast<const T*>(element));
    return true;
}

template <class T> bool CVectorValue<T>::InsertAt(int index, const void* element)
{
    if (!element)
        return false;
    // Passing the dereferenced element copies it into Insert's parameter, which then does the
    // range check.
    return VectorOps<T>::Insert(m_values, index, *static_cast<const T*>(element));
}

template <class T> bool CVectorValue<T>::SetAt(int index, const void* element)
{
    if (!element || !VectorOps<T>::InRange(m_values, index))
        return false;
    m_values[index] = *static_cast<const T*>(element);
    return true;
}

} // namespace Tovik
