/*
 * Checks when, on which thread and with which values the processor passes requests to its engine.
 * Most cases replace that engine with RecordingEngine, which computes nothing and writes each call
 * into a single EngineLog shared by the whole process; the fixture empties this log before each
 * case. Posted work arrives when a case calls runMessageLoop, so the moment of delivery is under
 * its control. The last cases use the real engine and judge by its printed lines.
 */
#include "CaseName.h"
#include "MessageLoop.h"
#include "ProcessorTestSupport.h"

#include "editions/mono3d/Mono3dEdition.h"
#include "engine/EditionProcessorImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

// The mono-input edition's own rules: one engine fed by the mono input, requests that print
// nothing, and a request after every state load, made on the message thread only.

namespace
{
/** What the engines of the recorded edition were asked, by whichever thread. */
struct EngineLog
{
    // Guards the list and the two counters, which the test thread and a host thread may both
    // touch.
    std::mutex lock;
    // Kept in order of arrival, so front is the first request and back the latest.
    std::vector<IrParameters> requests;
    int requestsOffTheMessageThread = 0;
    /** Times an engine was entered while a preparation or a request was inside one. */
    int overlaps = 0;
    // Atomic rather than guarded, so that entering the engine never waits for the lock; waiting
    // there would keep apart the very calls whose collision is to be seen.
    std::atomic<int> inside { 0 };

    // Written by process without the lock. The case that reads these calls processBlock on its own
    // thread, so the values are settled by then.
    juce::AudioBuffer<float> lastBlock;
    float directGain = 0.0f, reflectionsGain = 0.0f;

    // Leaves inside alone, because each InsideEngine takes back its own count.
    void reset()
    {
        const std::lock_guard<std::mutex> guard (lock);
        requests.clear();
        requestsOffTheMessageThread = 0;
        overlaps = 0;
    }

    std::size_t numRequests()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return requests.size();
    }
};

// A function-local static is built once, on first use, even when threads race for it. Tests can
// read the log without reaching the engine within the processor.
EngineLog& engineLog()
{
    static EngineLog log;
    return log;
}

/** Marks the time an engine is busy being prepared or asked, and counts collisions. */
struct InsideEngine
{
    InsideEngine()
    {
        // fetch_add returns the count before this entry: the first caller gets 0, and a second one
        // arriving meanwhile gets 1 and records an overlap.
        if (engineLog().inside.fetch_add (1) != 0)
        {
            const std::lock_guard<std::mutex> guard (engineLog().lock);
            ++engineLog().overlaps;
        }
    }
    ~InsideEngine() { --engineLog().inside; }
};

/** An engine that records what it is asked instead of computing anything. Its preparation and
    its requests take a little time, so that anything running beside them is seen. */
class RecordingEngine
{
public:
    using Request = IrParameters;
    static constexpr int numChannels = 2;

    void initialize() { const InsideEngine inside; }

    void prepare (const juce::dsp::ProcessSpec&)
    {
        // The object needs a name to live until the function returns; an unnamed temporary would
        // be gone before the sleep and mark no time at all.
        const InsideEngine inside;
        juce::Thread::sleep (2);
    }

    void calculate (const IrParameters& request)
    {
        const InsideEngine inside;
        {
            // The lock ends with the inner block, before the sleep, so that a thread entering
            // meanwhile can record its overlap at once.
            const std::lock_guard<std::mutex> guard (engineLog().lock);
            engineLog().requests.push_back (request);
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++engineLog().requestsOffTheMessageThread;
        }
        juce::Thread::sleep (1);
    }

    /** Keeps what it was given and renders the right channel at twice the left's level. */
    void process (juce::AudioBuffer<float>& block)
    {
        // The copy is taken before the gain is applied, so the log shows the block as the
        // processor handed it over.
        engineLog().lastBlock.makeCopyOf (block);
        engineLog().directGain = directGain;
        engineLog().reflectionsGain = reflectionsGain;
        block.applyGain (1, 0, block.getNumSamples(), 2.0f);
    }

    /** Its responses last a second. */
    static int longestResponseLength (const IrParameters& request) noexcept { return static_cast<int> (request.sampleRate); }

    // Every request is computed at once, so none is ever pending.
    bool isNewRequest (const IrParameters&) const { return true; }
    void completePendingResponses() {}
    bool hasPendingResponses() const { return false; }
    void awaitPendingResponses (double) {}
    void releaseRetiredResponses() {}
    bool isCalculating() const { return false; }
    float getProgress() const { return 1.0f; }
    bool isBoxIrLoaded() const { return true; }
    bool isFarPartReady (int) const { return true; }
    int getNumThreads() const { return 0; }

    // The processor sets these, and process copies them into the log, where a case can read which
    // gains applied to that block.
    float directGain = 1.0f;
    float reflectionsGain = 1.0f;
    bool offline = false;
    double farPartWaitUntilMs = 0.0;
};

/** The mono edition with the recording engine in place of its own. */
struct RecordedMono3d : Mono3dEdition
{
    using Engine = RecordingEngine;
};
} // namespace

// Generates the processor's members for the recorded edition from the implementation header. An
// explicit instantiation has to stand in a namespace that encloses its template, which is why the
// unnamed namespace is closed before it and opened again after it.
template class EditionProcessor<RecordedMono3d>;

namespace
{
using MonoProcessor = EditionProcessor<Mono3dEdition>;
using RecordedProcessor = EditionProcessor<RecordedMono3d>;

// Saves from a processor with the real engine, so preparing a state leaves no trace in the log.
// Parameters that are not listed keep their defaults, and a load sets those too.
juce::MemoryBlock stateWith (const std::vector<std::pair<const char*, float>>& values)
{
    MonoProcessor source;
    for (const auto& [id, value] : values)
        setParameter (source, id, value);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

void load (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

struct RecordedMono : ::testing::Test
{
    // Runs after the processor member has been built, so anything logged during construction is
    // cleared as well.
    void SetUp() override { engineLog().reset(); }

    /** Every request made so far equals one built from the parameters as they stand. */
    void expectEveryRequestCurrent()
    {
        const std::lock_guard<std::mutex> guard (engineLog().lock);
        for (const auto& request : engineLog().requests)
            EXPECT_TRUE (sameRequest (request, processor->makeRequest (0)));
    }

    // Held by pointer so that a case can destroy the processor before its own end.
    std::unique_ptr<RecordedProcessor> processor = std::make_unique<RecordedProcessor>();
};

TEST_F (RecordedMono, FirstRequestPlacesTheSourceAtItsDefaults)
{
    // Calls the tick directly; no message loop runs here, so the timer cannot add a second one.
    processor->timerCallback();
    ASSERT_EQ (engineLog().numRequests(), 1u);
    const auto request = engineLog().requests.front();
    // The default fraction times the default room size: 0.5 * 3 = 1.5, 0.75 * 4.7 = 3.525 and 0.7
    // * 2.5 = 1.75.
    EXPECT_FLOAT_EQ (request.sourceX, 0.5f * 3.0f);
    EXPECT_FLOAT_EQ (request.sourceY, 0.75f * 4.7f);
    EXPECT_FLOAT_EQ (request.sourceZ, 0.7f * 2.5f);
    EXPECT_FLOAT_EQ (request.listenerX, 0.5f * 3.0f);
    EXPECT_FLOAT_EQ (request.listenerY, 0.25f * 4.7f);
    EXPECT_FLOAT_EQ (request.listenerZ, 0.7f * 2.5f);
    EXPECT_EQ (request.reverbType, 1);
    EXPECT_FLOAT_EQ (request.stereoWidth, 0.5f);
    // The processor was never prepared, so the rate is still 0, and the request is handed on all
    // the same.
    EXPECT_EQ (request.sampleRate, 0.0);
}

TEST_F (RecordedMono, RequestsFollowTheSourceParameters)
{
    setParameter (*processor, "Room Size X", 8.0f);
    setParameter (*processor, "Room Size Z", 4.0f);
    setParameter (*processor, "SourceX", 0.1f);
    setParameter (*processor, "SourceZ", 0.25f);
    // Preparing makes no request of its own: the single one counted below comes from the tick.
    processor->prepareToPlay (44100.0, 256);
    processor->timerCallback();
    ASSERT_EQ (engineLog().numRequests(), 1u);
    const auto request = engineLog().requests.front();
    EXPECT_FLOAT_EQ (request.sourceX, 0.1f * 8.0f);
    EXPECT_FLOAT_EQ (request.sourceZ, 0.25f * 4.0f);
    EXPECT_EQ (request.sampleRate, 44100.0);
}

TEST_F (RecordedMono, TheMonoInputStandsOnBothChannelsAndIsRenderedInPlace)
{
    setParameter (*processor, "Direct Level", -6.0f);
    setParameter (*processor, "Reflections Level", -90.0f);
    processor->prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> block (2, 64);
    // A ramp gives each sample its own value, so a shifted or partial copy would show.
    for (int i = 0; i < 64; ++i)
    {
        block.setSample (0, i, 0.01f * static_cast<float> (i));
        block.setSample (1, i, -7.0f); // whatever the host left in the output channel
    }
    juce::MidiBuffer midi;
    processor->processBlock (block, midi);

    const auto& seen = engineLog().lastBlock;
    ASSERT_EQ (seen.getNumChannels(), 2);
    ASSERT_EQ (seen.getNumSamples(), 64);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (seen.getSample (0, i), 0.01f * static_cast<float> (i));
        EXPECT_EQ (seen.getSample (1, i), 0.01f * static_cast<float> (i)) << "the input's copy at " << i;
        // Holds if the engine worked in the host's own block; rendering into a separate buffer
        // would leave the right channel without the doubling.
        EXPECT_EQ (block.getSample (1, i), 2.0f * block.getSample (0, i)) << "the engine's rendering at " << i;
    }
    EXPECT_FLOAT_EQ (engineLog().directGain, juce::Decibels::decibelsToGain (-6.0f));
    // -90 dB is 10 to the power -4.5, about 0.00003162: the lowest setting is very quiet but not
    // zero.
    EXPECT_NEAR (engineLog().reflectionsGain, 3.162e-5f, 1e-8f);
}

struct LoadCase
{
    // The label under which the case is listed and printed.
    const char* name;
    /** Bytes a host hands over; empty and noise hold no tree. */
    std::function<juce::MemoryBlock()> bytes;
    // The state of the flag before the load, which has to be the same after it.
    bool updateEnabled;
    /** "Damping" after the load. */
    float damping;
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would dump the bytes
// of the structure.
void PrintTo (const LoadCase& c, std::ostream* out)
{
    *out << c.name;
}

// RecordedMono is already a test fixture, so the parameter comes in through the interface class
// and not through a second fixture base.
class StateLoad : public RecordedMono, public ::testing::WithParamInterface<LoadCase> {};

TEST_P (StateLoad, HandsTheEngineTheCurrentValuesOnceWhateverTheFlagHolds)
{
    const auto& c = GetParam();
    // Differs from both the default and the saved 0.5, so the damping in the request tells whether
    // the bytes were read.
    setParameter (*processor, "Damping", 0.4f);
    processor->updateEnabled = c.updateEnabled;

    load (*processor, c.bytes());
    // The load runs on the message thread and reaches the engine before it returns; no message
    // loop has run yet.
    ASSERT_EQ (engineLog().numRequests(), 1u);
    EXPECT_FLOAT_EQ (engineLog().requests.front().damping, c.damping);
    expectEveryRequestCurrent();
    EXPECT_EQ (engineLog().requestsOffTheMessageThread, 0);
    EXPECT_EQ (processor->updateEnabled, c.updateEnabled) << "the load leaves the flag alone";

    // Nothing else was posted; with the flag off the timer adds nothing either.
    processor->updateEnabled = false;
    // Longer than the timer's 200 ms interval, so a tick falls within it and has the chance to add
    // a request.
    runMessageLoop (300);
    EXPECT_EQ (engineLog().numRequests(), 1u);
}

// The state also carries "Update" switched off, so the row with updates on shows that loading it
// does not clear updateEnabled.
const auto savedState = [] { return stateWith ({ { "Damping", 0.5f }, { "Update", 0.0f } }); };
const auto noBytes = [] { return juce::MemoryBlock(); };
// The length is given because the first byte is zero, which would end an ordinary string at once.
const auto noise = [] { return juce::MemoryBlock ("\x00\x01\x02\x03", 4); }; // an empty type, then noise

// Unreadable bytes still count as one request, holding the unchanged 0.4, because the recording
// engine calls every request new.
INSTANTIATE_TEST_SUITE_P (Cases, StateLoad,
                          ::testing::Values (LoadCase { "saved state, updates held", savedState, false, 0.5f },
                                             LoadCase { "saved state, updates on", savedState, true, 0.5f },
                                             LoadCase { "no bytes, updates held", noBytes, false, 0.4f },
                                             LoadCase { "noise, updates held", noise, false, 0.4f },
                                             LoadCase { "noise, updates on", noise, true, 0.4f }),
                          CaseName());

TEST_F (RecordedMono, ALoadOnAnotherThreadReachesTheEngineOnTheMessageThread)
{
    processor->updateEnabled = false;
    const auto state = stateWith ({ { "SourceY", 0.2f } });

    // The join makes sure that the load has finished, so the count of zero below does not merely
    // catch it early.
    std::thread host ([&] { load (*processor, state); });
    host.join();
    EXPECT_EQ (engineLog().numRequests(), 0u) << "nothing reaches the engine off the message thread";

    // With updates held, the timer contributes nothing, so the one request that arrives is the one
    // posted by the load.
    runMessageLoop (100);
    ASSERT_EQ (engineLog().numRequests(), 1u);
    EXPECT_EQ (engineLog().requestsOffTheMessageThread, 0);
    EXPECT_FLOAT_EQ (engineLog().requests.front().sourceY, 0.2f * 4.7f);
}

TEST_F (RecordedMono, LoadsOnAnotherThreadNeverMeetATimerTickInsideTheEngine)
{
    std::vector<juce::MemoryBlock> states;
    // The damping runs from 0.10 to 0.49 in forty steps, so the final value identifies the last
    // load.
    for (int i = 0; i < 40; ++i)
        states.push_back (stateWith ({ { "Damping", 0.1f + 0.01f * static_cast<float> (i) } }));

    std::atomic<bool> done { false };
    std::thread host ([&] {
        for (const auto& state : states)
        {
            load (*processor, state);
            // Forty pauses of 5 ms stretch the loads over at least 200 ms, a full timer interval,
            // so that ticks and loads have a chance to meet.
            juce::Thread::sleep (5);
        }
        done = true;
    });
    // This thread is the message thread: it has to keep dispatching while the host loads, in short
    // slices so that it soon notices the end.
    while (! done)
        runMessageLoop (20);
    host.join();
    // Delivers what the last loads posted; without it the final damping might not have reached the
    // engine yet.
    runMessageLoop (300);

    EXPECT_GT (engineLog().numRequests(), 1u);
    EXPECT_EQ (engineLog().requestsOffTheMessageThread, 0);
    EXPECT_EQ (engineLog().overlaps, 0);
    EXPECT_FLOAT_EQ (engineLog().requests.back().damping, 0.49f) << "the last load reached the engine";
}

TEST_F (RecordedMono, LoadsNeverMeetAPreparationOnAnotherThread)
{
    processor->updateEnabled = false;
    // Made before the host starts, so that loads and preparations overlap from the start.
    const auto state = stateWith ({ { "Damping", 0.3f } });
    std::atomic<bool> done { false };
    std::thread host ([&] {
        // The rate alternates, so each preparation differs from the one before it.
        for (int i = 0; i < 30; ++i)
            processor->prepareToPlay (i % 2 == 0 ? 44100.0 : 48000.0, 256);
        done = true;
    });
    // The loads run on the message thread and call the engine directly, while the host thread
    // prepares that same engine.
    while (! done)
        load (*processor, state);
    host.join();

    // Without a single request, the absence of overlaps would prove nothing.
    EXPECT_GT (engineLog().numRequests(), 0u);
    EXPECT_EQ (engineLog().overlaps, 0);
}

TEST_F (RecordedMono, DestructionDropsAPostedRequest)
{
    processor->updateEnabled = false;
    const auto state = stateWith ({ { "Damping", 0.6f } });
    std::thread host ([&] { load (*processor, state); });
    host.join();

    // Destroys the processor while its request is still waiting in the message queue; running the
    // loop afterwards must not deliver it.
    processor.reset();
    runMessageLoop (100);
    EXPECT_EQ (engineLog().numRequests(), 0u);
}

TEST (MonoProcessor, RequestsPrintNothing)
{
    MonoProcessor processor;
    EXPECT_TRUE (captureLines ([&] { processor.timerCallback(); }).empty());
    const auto state = stateWith ({ { "Damping", 0.5f } });
    EXPECT_TRUE (captureLines ([&] { load (processor, state); }).empty());
}

// The engine prints this line when it starts a calculation, so its presence tells a restart from a
// request that changed nothing.
bool restarts (const std::vector<std::string>& lines)
{
    return std::find (lines.begin(), lines.end(), "Start direct path thread") != lines.end();
}

TEST (MonoProcessor, ALoadedStateRestartsTheEngineWhileUnreadableBytesChangeNothing)
{
    MonoProcessor processor;
    prepareQuietly (processor, 48000.0, 512);
    // Gives the engine a completed request to compare with; without one, the unreadable load would
    // itself start a calculation.
    ASSERT_TRUE (tickAndWaitForResponses (processor));
    processor.updateEnabled = false;

    const auto unreadable = juce::MemoryBlock ("\x00\x01\x02\x03", 4);
    EXPECT_FALSE (restarts (captureLines ([&] { load (processor, unreadable); }))) << "the values equal the engine's last request";

    const auto state = stateWith ({ { "SourceX", 0.3f } });
    EXPECT_TRUE (restarts (captureLines ([&] { load (processor, state); })));
    // setParameters reports whether a request is new to the engine, so false means that the load
    // has already delivered these values.
    EXPECT_FALSE (processor.roomIR.setParameters (processor.makeRequest (0))) << "the engine holds the loaded values";
}
} // namespace
