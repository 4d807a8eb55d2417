#include "SavedStateReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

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
            if (nonEmptyString() && ! variant())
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

    bool variant()
    {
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
            // No saved state holds an array. JUCE compares arrays element by element across
            // types, turning numbers and text into each other on the way, which a NaN or text
            // that is not UTF-8 cannot survive without undefined behaviour.
            case arrayMarker: return false;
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

/** What a "value" given as text reads as; not a number when the text starts with none. It is
    read from the stored bytes here, not by JUCE: JUCE's reading of text runs into undefined
    behaviour on long exponents, and its copies of text overrun on bytes that are not UTF-8. */
double numberFromText (const juce::String& text)
{
    const char* first = text.toRawUTF8();
    const char* last = first + std::strlen (first);
    while (first != last && std::strchr (" \t\n\r\v\f", *first) != nullptr)
        ++first;
    if (first != last && *first == '+')
        ++first;
    double number = std::numeric_limits<double>::quiet_NaN();
    std::from_chars (first, last, number);
    return number;
}

/** A parameter takes its entry's "value" as it stands and passes it on to the engines; one that
    is not a finite number is dropped, so that the parameter takes its default, as when the value
    is missing, and one given as text is replaced by the number it reads as. JUCE turns every
    "id" into text, which a NaN cannot become without undefined behaviour: any property that is
    a number but not a finite one is dropped, and without its "id" the entry names no parameter. */
void dropNonFiniteNumbers (juce::ValueTree& tree)
{
    static const juce::Identifier valueId ("value");
    for (auto child : tree)
        for (int i = child.getNumProperties(); --i >= 0;)
        {
            const auto name = child.getPropertyName (i);
            const auto& property = child.getProperty (name);
            if (property.isString())
            {
                if (name != valueId)
                    continue;
                if (const double number = numberFromText (property.toString()); std::isfinite (number))
                    child.setProperty (name, number, nullptr);
                else
                    child.removeProperty (name, nullptr);
            }
            else if (! std::isfinite (static_cast<double> (property)))
            {
                child.removeProperty (name, nullptr);
            }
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
