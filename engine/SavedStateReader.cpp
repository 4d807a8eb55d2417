#include "SavedStateReader.h"

#include <algorithm>
#include <cmath>

namespace
{
// Deeper nesting than any saved state holds; JUCE's reader recurses once per level.
constexpr int maxDepth = 32;

enum Marker
{
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8
};

/** Walks the stream the way juce::ValueTree::readFromStream reads it, reading nothing it
    would not read, and refuses any count or size larger than the bytes left. */
class StreamWalk
{
public:
    StreamWalk (const void* data, int size) : bytes (static_cast<const juce::uint8*> (data)), end (size) {}

    enum class Tree
    {
        refused, ///< a count or size does not fit, or the nesting is too deep
        empty,   ///< an empty type, which JUCE reads as an invalid tree
        read
    };

    /** The whole tree, refused when any count or size read on the way was out of range. */
    Tree wholeTree()
    {
        const auto result = tree (0);
        return outOfRange ? Tree::refused : result;
    }

private:
    Tree tree (int depth)
    {
        if (depth > maxDepth)
            return Tree::refused;
        if (! nonEmptyString())
            return Tree::empty;

        const int numProperties = compressedInt();
        if (numProperties < 0)
            return Tree::read;
        if (numProperties > remaining())
            return Tree::refused;

        for (int i = 0; i < numProperties; ++i)
            if (nonEmptyString() && ! variant (depth))
                return Tree::refused;

        const int numChildren = compressedInt();
        if (numChildren > remaining())
            return Tree::refused;

        for (int i = 0; i < numChildren; ++i)
        {
            const auto child = tree (depth + 1);
            if (child == Tree::refused)
                return Tree::refused;
            if (child == Tree::empty)
                break; // JUCE stops reading children at the first invalid one
        }
        return Tree::read;
    }

    int remaining() const { return end - position; }

    int byte() { return position < end ? bytes[position++] : 0; }

    void skip (int count) { position += std::min (std::max (count, 0), remaining()); }

    /** Skips a zero-terminated string; true when it held any character. */
    bool nonEmptyString()
    {
        int length = 0;
        while (byte() != 0)
            ++length;
        return length > 0;
    }

    int compressedInt()
    {
        const int sizeByte = byte();
        const int numBytes = sizeByte & 0x7f;
        if (sizeByte == 0 || numBytes > 4 || numBytes > remaining())
        {
            skip (numBytes <= 4 ? numBytes : 0);
            return 0;
        }

        juce::uint32 value = 0;
        for (int i = 0; i < numBytes; ++i)
            value |= static_cast<juce::uint32> (byte()) << (8 * i);

        // JUCE negates this one, or takes one from it, past the range of an int.
        if (value == 0x80000000u)
        {
            outOfRange = true;
            return 0;
        }
        const auto number = static_cast<juce::int64> (static_cast<int> (value));
        return static_cast<int> ((sizeByte & 0x80) ? -number : number);
    }

    bool variant (int depth)
    {
        if (depth > maxDepth)
            return false;

        const int numBytes = compressedInt();
        if (numBytes <= 0)
            return true;
        if (numBytes - 1 > remaining())
            return false;

        switch (byte())
        {
            case intMarker: skip (4); return true;
            case int64Marker:
            case doubleMarker: skip (8); return true;
            case boolTrueMarker:
            case boolFalseMarker: return true;
            case arrayMarker:
            {
                const int numElements = compressedInt();
                if (numElements > remaining())
                    return false;
                for (int i = 0; i < numElements; ++i)
                    if (! variant (depth + 1))
                        return false;
                return true;
            }
            // JUCE compares an empty binary value through a null pointer.
            case binaryMarker:
                skip (numBytes - 1);
                return numBytes > 1;
            case stringMarker:
            default: skip (numBytes - 1); return true;
        }
    }

    const juce::uint8* bytes;
    bool outOfRange = false;
    int position = 0;
    int end;
};

/** Whether the text holds an exponent of more than nine digits, which JUCE's reading of a
    number from text accumulates in an int past its range. */
bool hasOversizedExponent (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c != 'e' && c != 'E')
            continue;
        if (*p == '+' || *p == '-')
            ++p;
        while (*p == '0')
            ++p;
        int digits = 0;
        for (; p.isDigit(); ++p)
            ++digits;
        if (digits > 9)
            return true;
    }
    return false;
}

/** Drops every property of an entry that reads as a number but not a finite one, or as text
    that JUCE cannot read as a number without undefined behaviour. A parameter would take such a
    "value" as it stands and pass it on to the engines; without it the parameter takes its
    default, as when the value is missing. JUCE turns every "id" into text, which a NaN cannot
    become without undefined behaviour; without it the entry names no parameter. */
void dropNonFiniteNumbers (juce::ValueTree& tree)
{
    for (auto child : tree)
        for (int i = child.getNumProperties(); --i >= 0;)
        {
            const auto name = child.getPropertyName (i);
            const auto& value = child.getProperty (name);
            if ((value.isString() && hasOversizedExponent (value.toString())) || ! std::isfinite (static_cast<double> (value)))
                child.removeProperty (name, nullptr);
        }
}
} // namespace

juce::ValueTree readStateTree (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || StreamWalk (data, sizeInBytes).wholeTree() != StreamWalk::Tree::read)
        return {};

    juce::MemoryInputStream stream (data, static_cast<size_t> (sizeInBytes), false);
    auto tree = juce::ValueTree::readFromStream (stream);
    dropNonFiniteNumbers (tree);
    return tree;
}
