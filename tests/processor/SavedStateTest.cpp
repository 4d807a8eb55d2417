/*
 * Checks how the processor writes its parameters to a state block and what it does with blocks it
 * reads back. Good states must restore values, entries with a bad value or ID must fall out
 * singly, and data that cannot be read as a tree must change nothing. Many tests call
 * moveEverything before loading, so that a value at its default afterwards shows a reset and a
 * moved value shows a refused load. States are built as a juce::ValueTree where JUCE can write
 * them, and byte by byte with Crafted where it would not.
 */
#include "CaseName.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST (SavedState, RoundTripRestoresEveryValue)
{
    ReverbAudioProcessor source;
    moveEverything (source);
    const auto state = stateOf (source);

    ReverbAudioProcessor restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (allValues (restored), allValues (source));
    ReverbAudioProcessor fresh;
    // Without this, a moveEverything that moved nothing and a load that did nothing would pass the
    // comparison above.
    EXPECT_NE (allValues (restored), allValues (fresh)) << "the round trip moved every value";
}

TEST (SavedState, IsTheParameterTreeInJucesBinaryFormat)
{
    ReverbAudioProcessor processor;
    const auto state = stateOf (processor);
    // The block is read as a bare ValueTree, with no header or XML wrapping around it.
    const auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "Parameters");
    EXPECT_EQ (tree.getNumChildren(), 20);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "PARAM");
    // Values are stored in the parameter's own units: 4.7 could not be a normalised value from 0
    // to 1.
    EXPECT_FLOAT_EQ (static_cast<float> (tree.getChildWithProperty ("id", "Room Size Y").getProperty ("value")), 4.7f);
}

TEST (SavedState, AppendsToWhatTheHostsBlockHolds)
{
    ReverbAudioProcessor processor;
    const auto alone = stateOf (processor);

    juce::MemoryBlock block ("HOST", 4);
    processor.getStateInformation (block);
    // An ASSERT, because the comparisons below read that many bytes and would run past a shorter
    // block.
    ASSERT_EQ (block.getSize(), 4 + alone.getSize());
    EXPECT_EQ (std::memcmp (block.getData(), "HOST", 4), 0);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (block.getData()) + 4, alone.getData(), alone.getSize()), 0);
}

TEST (SavedState, UnreadableDataChangesNothing)
{
    ReverbAudioProcessor processor;
    moveEverything (processor);
    const auto before = allValues (processor);

    // A written tree starts with its type name, ended by a zero byte, so a leading 0 is an empty
    // name and gives no valid tree.
    const std::vector<std::vector<juce::uint8>> unreadable {
        {},                     // no bytes
        { 0 },                  // an empty type
        { 0, 1, 2, 3 },         // an empty type followed by noise
    };
    for (const auto& bytes : unreadable)
    {
        processor.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
        EXPECT_EQ (allValues (processor), before);
    }
    // The data pointer of an empty vector need not be null, so the null case is tried by itself.
    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (allValues (processor), before);
}

TEST (SavedState, AValidTreeOfAnotherTypeReplacesTheStateAndMissingValuesReturnToDefaults)
{
    ReverbAudioProcessor processor;
    moveEverything (processor);

    juce::ValueTree other ("SomethingElse");
    juce::ValueTree damping ("PARAM");
    damping.setProperty ("id", "Damping", nullptr).setProperty ("value", 0.5f, nullptr);
    other.appendChild (damping, nullptr);

    juce::MemoryOutputStream stream;
    other.writeToStream (stream);
    processor.setStateInformation (stream.getData(), static_cast<int> (stream.getDataSize()));

    EXPECT_FLOAT_EQ (parameterValue (processor, "Damping"), 0.5f);
    // The loaded tree has no entry for this parameter. It was moved before, so 4.7 shows that the
    // load put it back to its default and did not leave it alone.
    EXPECT_FLOAT_EQ (parameterValue (processor, "Room Size Y"), 4.7f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Reverb type"), 1.0f);
    // The root's type is not checked on loading but taken over with the tree.
    EXPECT_EQ (processor.apvts.state.getType().toString(), "SomethingElse");
}

TEST (SavedState, AValueThatIsNotAFiniteNumberLeavesItsParameterAtItsDefault)
{
    // Bad values come as doubles and as text, since a stored value can be either. The last two are
    // good and share the state with the bad ones, to show that one bad entry does not spoil its
    // neighbours.
    const std::vector<std::pair<const char*, juce::var>> values {
        { "Damping", std::numeric_limits<double>::quiet_NaN() },
        { "Room Size X", std::numeric_limits<double>::infinity() },
        { "HF Damping", -std::numeric_limits<double>::infinity() },
        { "Reverb type", "nan" },
        // JUCE would read this exponent into an int past its range.
        { "Stereo Width", "1e30000000000" },
        { "Room Size Y", 6.0 },
        { "Room Size Z", " +4.5" },
    };
    juce::ValueTree state ("Parameters");
    for (const auto& [id, value] : values)
        state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", id, nullptr).setProperty ("value", value, nullptr), nullptr);
    juce::MemoryOutputStream stream;
    state.writeToStream (stream);

    ReverbAudioProcessor processor;
    // Moved first, so that the defaults expected below can only come from the load.
    moveEverything (processor);
    processor.setStateInformation (stream.getData(), static_cast<int> (stream.getDataSize()));

    EXPECT_FLOAT_EQ (parameterValue (processor, "Damping"), 0.25f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Room Size X"), 3.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "HF Damping"), 0.05f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Reverb type"), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Stereo Width"), 0.5f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Room Size Y"), 6.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Room Size Z"), 4.5f) << "a number given as text is read";
}

TEST (SavedState, AnEntryWhoseIdIsNotAFiniteNumberLosesItAndIsIgnored)
{
    // JUCE turns every entry's "id" into text, which a NaN cannot become without undefined
    // behaviour.
    juce::ValueTree state ("Parameters");
    // The bad entry comes first, so reading has to get past it to reach "Damping".
    for (const auto& id : { juce::var (std::numeric_limits<double>::quiet_NaN()), juce::var ("Damping") })
        state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", id, nullptr).setProperty ("value", 0.5, nullptr), nullptr);
    juce::MemoryOutputStream stream;
    state.writeToStream (stream);

    ReverbAudioProcessor processor;
    processor.setStateInformation (stream.getData(), static_cast<int> (stream.getDataSize()));
    // The entry itself stays in the tree as child 0; only its "id" is gone, so it matches no
    // parameter.
    EXPECT_FALSE (processor.apvts.state.getChild (0).hasProperty ("id"));
    EXPECT_FLOAT_EQ (parameterValue (processor, "Damping"), 0.5f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Room Size X"), 3.0f);
}

TEST (SavedState, LoadingLeavesTheUpdateFlagAlone)
{
    ReverbAudioProcessor source;
    setParameter (source, "Update", 0.0f);
    const auto state = stateOf (source);

    ReverbAudioProcessor processor;
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // The "Update" parameter and the updateEnabled member are separate: the saved 0 reaches the
    // parameter, while the member keeps its value of true.
    EXPECT_EQ (parameterValue (processor, "Update"), 0.0f);
    EXPECT_TRUE (processor.updateEnabled);
}

/** Bytes written the way JUCE writes trees, with counts and sizes a reader must not trust. */
struct Crafted
{
    // Each method appends to this stream and returns the object, so calls chain in the order of
    // the bytes. A tree is its type name, the count of its properties, each as name and value,
    // then the count of its children and the children themselves. A value is its size, a marker
    // byte for its kind and its data, the marker being counted in the size.
    juce::MemoryOutputStream out;

    Crafted& string (const char* text)
    {
        out.writeString (text);
        return *this;
    }
    Crafted& count (int n)
    {
        // Takes one byte for the number of bytes that follow and then those, lowest first; 0 is a
        // single zero byte. Two billion therefore costs five bytes, however much it promises.
        out.writeCompressedInt (n);
        return *this;
    }
    Crafted& byte (int b)
    {
        // For markers and for counts spelled out by hand: 0x84 announces four bytes of a negative
        // number, and 0, 0, 0, 0x80 after it make two to the 31st.
        out.writeByte (static_cast<char> (b));
        return *this;
    }
    Crafted& real (double value)
    {
        out.writeDouble (value);
        return *this;
    }
};

struct CraftedCase
{
    const char* name;
    // Writes the bytes of the case into an empty Crafted.
    std::function<void (Crafted&)> build;
};

class CraftedState : public ::testing::TestWithParam<CraftedCase> {};

TEST_P (CraftedState, IsRefusedWithoutHugeWorkOrAllocation)
{
    Crafted crafted;
    GetParam().build (crafted);

    ReverbAudioProcessor processor;
    // With every parameter moved, a load that reset them to defaults would show up as clearly as
    // one that set new values.
    moveEverything (processor);
    const auto before = allValues (processor);
    const auto start = juce::Time::getMillisecondCounter();
    processor.setStateInformation (crafted.out.getData(), static_cast<int> (crafted.out.getDataSize()));
    // The unsigned difference stays right even if the millisecond counter wraps in between.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 2000u) << GetParam().name;
    EXPECT_EQ (allValues (processor), before) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P (
    Attacks, CraftedState,
    ::testing::Values (
        CraftedCase { "two billion properties", [] (Crafted& c) { c.string ("Parameters").count (2000000000); } },
        CraftedCase { "two billion children", [] (Crafted& c) { c.string ("Parameters").count (0).count (2000000000); } },
        CraftedCase { "a two-gigabyte binary value",
                      [] (Crafted& c) { c.string ("Parameters").count (1).string ("v").count (2000000000).byte (8); } },
        CraftedCase { "a two-gigabyte string value",
                      [] (Crafted& c) { c.string ("Parameters").count (1).string ("v").count (2000000000).byte (5); } },
        CraftedCase { "an array of two billion values",
                      [] (Crafted& c) { c.string ("Parameters").count (1).string ("v").count (10).byte (7).count (2000000000); } },
        // JUCE's reader runs into undefined behaviour on these two.
        CraftedCase { "a size of minus two to the 31st",
                      [] (Crafted& c) { c.string ("Parameters").count (1).string ("v").byte (0x84).byte (0).byte (0).byte (0).byte (0x80).byte (9); } },
        CraftedCase { "two empty binary values of one name", [] (Crafted& c) {
                          // Size 1 is the marker alone, so both values hold no data. The closing 0
                          // is the count of children.
                          c.string ("Parameters").count (2).string ("v").count (1).byte (8).string ("v").count (1).byte (8).count (0);
                      } },
        CraftedCase { "two arrays of one name, holding a NaN and a text", [] (Crafted& c) {
                          c.string ("Parameters").count (2);
                          // The element's size of 9 is its marker and the eight bytes of the
                          // double.
                          c.string ("v").count (11).byte (7).count (1).count (9).byte (4).real (std::numeric_limits<double>::quiet_NaN());
                          // The element's size of 2 is the text marker and a closing zero, an
                          // empty text.
                          c.string ("v").count (6).byte (7).count (1).count (2).byte (5).byte (0).count (0);
                      } },
        CraftedCase { "nesting ten thousand levels deep", [] (Crafted& c) {
                          // Each level is a "PARAM" without properties that announces one child,
                          // nine bytes in all, and the innermost child never comes. A reader that
                          // calls itself for each child needs a stack frame per level.
                          for (int i = 0; i < 10000; ++i)
                              c.string ("PARAM").count (0).count (1);
                      } }),
    CaseName());

TEST (SavedState, AValueOfBytesThatAreNotUtf8LeavesItsParameterAtItsDefault)
{
    // The lead byte of a three-byte character with nothing following it: JUCE's copies of such
    // text read past its end.
    Crafted crafted;
    // The root has no properties and one child, the entry for "Damping".
    crafted.string ("Parameters").count (0).count (1);
    // Two properties follow. The size of 9 is the text marker, the seven letters of "Damping" and
    // the closing zero.
    crafted.string ("PARAM").count (2).string ("id").count (9).byte (5).string ("Damping");
    // The size of 3 is right: marker, lead byte and closing zero. Only the text is malformed, so
    // the tree around it can still be read.
    crafted.string ("value").count (3).byte (5).byte (0xe9).byte (0);
    crafted.count (0);

    ReverbAudioProcessor processor;
    moveEverything (processor);
    processor.setStateInformation (crafted.out.getData(), static_cast<int> (crafted.out.getDataSize()));
    EXPECT_FLOAT_EQ (parameterValue (processor, "Damping"), 0.25f);
    // Had the whole state been refused, this parameter would still be where moveEverything put it.
    // It has no entry, so loading returns it to its default.
    EXPECT_FLOAT_EQ (parameterValue (processor, "Room Size X"), 3.0f) << "the rest of the state was loaded";
}

TEST (SavedState, RandomAndTruncatedBytesNeverCrash)
{
    ReverbAudioProcessor source;
    moveEverything (source);
    const auto valid = stateOf (source);

    ReverbAudioProcessor processor;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    juce::Random random (42);
    for (int i = 0; i < 3000; ++i)
    {
        juce::MemoryBlock bytes;
        // The rounds take turns: pure noise, a valid state with bytes overwritten, a valid state
        // cut short. One processor takes them all, so each load meets whatever the one before
        // left.
        if (i % 3 == 0)
        {
            // From 0 to 63 bytes, so empty blocks occur too.
            bytes.setSize (static_cast<size_t> (random.nextInt (64)));
            random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        }
        else
        {
            // Valid data with a few bytes flipped, or cut short.
            bytes = valid;
            // Four bytes at random places get random values; a place can be hit twice or get the
            // value it had. The other branch keeps from none to all but one of the bytes.
            if (i % 3 == 1)
                for (int flips = 0; flips < 4; ++flips)
                    static_cast<juce::uint8*> (bytes.getData())[random.nextInt (static_cast<int> (bytes.getSize()))] =
                        static_cast<juce::uint8> (random.nextInt (256));
            else
                bytes.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (bytes.getSize()))));
        }
        // Nothing is expected of the values here, since a changed byte may still leave a readable
        // state; getting through the call is the check.
        processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
    }

    // Whatever those loads did, a valid state still restores every value.
    processor.setStateInformation (valid.getData(), static_cast<int> (valid.getSize()));
    EXPECT_EQ (allValues (processor), allValues (source));
}
} // namespace
