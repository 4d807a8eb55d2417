#include "CaseName.h"
#include "PluginHost.h"
#include "WindowImages.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

namespace
{
/** A host's window around a plug-in's editor. */
struct HostWindow : juce::DocumentWindow
{
    HostWindow() : juce::DocumentWindow ("Orvo host", juce::Colours::black, 0) { setUsingNativeTitleBar (true); }
};

juce::File artifactsFolder()
{
    return juce::File (ORVO_ARTIFACTS_DIR);
}

/** Checks that the plug-in's window on the screen is this edition's window in the settings the
    test gave it, against the same edition's window drawn at the same size by window_snapshot.
    The screen's copy goes to `screenshot`; a mismatch also leaves the drawn one beside it. */
void expectItsOwnWindow (const HostedEdition& edition, const juce::Component& hostSideEditor, const juce::File& screenshot)
{
    screenshot.getParentDirectory().createDirectory();
    ASSERT_TRUE (saveScreenshot (hostSideEditor, screenshot));
    const auto grabbed = juce::ImageFileFormat::loadFrom (screenshot);
    ASSERT_TRUE (grabbed.isValid());
    EXPECT_EQ (grabbed.getWidth(), edition.windowWidth);
    EXPECT_EQ (grabbed.getHeight(), 480);

    const juce::TemporaryFile drawnFile (".png");
    juce::StringArray command { ORVO_WINDOW_SNAPSHOT, edition.name, juce::String (edition.windowWidth), "480",
                                drawnFile.getFile().getFullPathName() };
    for (const auto& [id, value] : edition.savedSettings)
        command.add (juce::String (id) + "=" + juce::String (value));
    ASSERT_TRUE (runToItsEnd (command).has_value()) << command.joinIntoString (" ");
    const auto drawn = juce::ImageFileFormat::loadFrom (drawnFile.getFile());

    const bool same = WindowImages::showSameWindow (grabbed, drawn);
    EXPECT_TRUE (same) << screenshot.getFileName() << ": " << WindowImages::between (grabbed, drawn).differingShare * 100.0
                       << " % of the pixels differ from the edition's own window";
    const auto drawnCopy = screenshot.getSiblingFile ("drawn-" + screenshot.getFileName());
    drawnCopy.deleteFile();
    if (! same)
        drawnFile.getFile().copyFileTo (drawnCopy);
}

/** The plug-in in the settings its window is checked in, its room computed, and the pointer out
    of the way of any control it could light up. */
LoadedPlugin loadForItsWindow (const HostedEdition& edition, PluginFormat format)
{
    juce::Desktop::setMousePosition ({ 0, 0 });
    auto plugin = loadPlugin (edition, format, 48000.0, 512);
    if (plugin.instance == nullptr)
        return plugin;
    for (const auto& [id, value] : edition.savedSettings)
        setParameter (plugin, id, value);
    prepare (plugin, 48000.0, 512);
    EXPECT_TRUE (waitForResponses (plugin, 48000.0, 512));
    return plugin;
}

/** Resizes the host's window as a user dragging its border would; JUCE's VST3 hosting then
    asks the plug-in's view whether it can be resized, has it check the size and tells it the
    new size (IPlugView canResize, checkSizeConstraint and onSize), or, for a view that cannot
    be resized, keeps the plug-in's window at the view's own size. */
void resizeHostWindow (HostWindow& window, int width, int height)
{
    window.setContentComponentSize (width, height);
    pumpMessages (400);
}

/** Whether the plug-in's own window has the size, along with the host's area for it. */
void expectPluginWindowSize (juce::Component& hostSideEditor, int width, int height, const std::string& when)
{
    auto* area = pluginArea (hostSideEditor);
    ASSERT_NE (area, nullptr) << when;
    EXPECT_EQ (area->getWidth(), width) << when;
    EXPECT_EQ (area->getHeight(), height) << when;
    EXPECT_EQ (pluginWindowSize (*area).toString().toStdString(), juce::Point<int> (width, height).toString().toStdString()) << when;
}

/** The plug-in's window in a host's window near the screen's top left, while it lives; then
    closed as a host closes it. */
class ShownEditor
{
public:
    explicit ShownEditor (juce::AudioPluginInstance& instance) : editor (instance.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        window->setContentNonOwned (editor, true);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        pumpMessages (400);
    }

    ~ShownEditor()
    {
        window->clearContentComponent();
        delete editor;
        window.reset();
        pumpMessages (200);
    }

    ShownEditor (const ShownEditor&) = delete;
    ShownEditor& operator= (const ShownEditor&) = delete;

    std::unique_ptr<HostWindow> window = std::make_unique<HostWindow>();
    juce::AudioProcessorEditor* const editor;
};

/** Lets the progress bars finish, then checks the window against the edition's own. */
void expectItsOwnWindowOnceItIsIdle (const HostedEdition& edition, juce::AudioPluginInstance& instance,
                                     const juce::Component& hostSideEditor, const juce::String& screenshot)
{
    renderImpulse (instance, 0.0f, 0.0f, 48000, 512);
    pumpMessages (1500);
    expectItsOwnWindow (edition, hostSideEditor, artifactsFolder().getChildFile (screenshot));
}

/** A test of one edition's window, holding the display while it lives. */
class HostedWindowTest : public ::testing::TestWithParam<HostedEdition>
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs a display: run through tools/with-display.sh";
        display = std::make_unique<DisplayLock>();
    }

    /** Loads the plug-in for its window; whether it has one. */
    bool load (PluginFormat format)
    {
        plugin = loadForItsWindow (GetParam(), format);
        return plugin.instance != nullptr && plugin.instance->hasEditor();
    }

    /** Whether the window opened at the edition's size. */
    ::testing::AssertionResult opensAtItsSize (const ShownEditor& shown) const
    {
        if (shown.editor == nullptr)
            return ::testing::AssertionFailure() << "no window";
        if (shown.editor->getWidth() != GetParam().windowWidth || shown.editor->getHeight() != 480)
            return ::testing::AssertionFailure() << "opened at " << shown.editor->getBounds().toString();
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<DisplayLock> display;
    LoadedPlugin plugin;
};

class HostedEditor : public HostedWindowTest {};

TEST_P (HostedEditor, OpensResizesAndClosesRepeatedly)
{
    const auto& edition = GetParam();
    ASSERT_TRUE (load (PluginFormat::vst3));
    auto& instance = *plugin.instance;

    for (int round = 0; round < 4; ++round)
    {
        const auto when = [round] (const char* what) { return std::string (what) + " in round " + std::to_string (round); };
        const ShownEditor shown (instance);
        ASSERT_TRUE (opensAtItsSize (shown)) << "round " << round;
        auto* editor = shown.editor;
        expectPluginWindowSize (*editor, edition.windowWidth, 480, when ("opened"));

        resizeHostWindow (*shown.window, 820, 560);
        EXPECT_EQ (editor->getWidth(), 820);
        EXPECT_EQ (editor->getHeight(), 560);
        expectPluginWindowSize (*editor, 820, 560, when ("enlarged"));

        resizeHostWindow (*shown.window, 420, 320);
        expectPluginWindowSize (*editor, 420, 320, when ("shrunk"));

        resizeHostWindow (*shown.window, edition.windowWidth, 480);
        pumpMessages (200);
        expectPluginWindowSize (*editor, edition.windowWidth, 480, when ("restored"));

        if (round == 3)
            expectItsOwnWindowOnceItIsIdle (edition, instance, *editor, edition.screenshot);
    }

    EXPECT_EQ (instance.getActiveEditor(), nullptr);
    instance.releaseResources();
}

/** JUCE's VST2 hosting does not resize a plug-in's window: it opens and closes it at its size. */
class HostedVst2Editor : public HostedWindowTest {};

TEST_P (HostedVst2Editor, OpensAtItsSizeShowingItsOwnEditionsWindow)
{
    const auto& edition = GetParam();
    ASSERT_TRUE (load (PluginFormat::vst2));
    auto& instance = *plugin.instance;

    for (int round = 0; round < 2; ++round)
    {
        const ShownEditor shown (instance);
        ASSERT_TRUE (opensAtItsSize (shown)) << "round " << round;

        if (round == 1)
            expectItsOwnWindowOnceItIsIdle (edition, instance, *shown.editor,
                                            juce::String (edition.screenshot).upToLastOccurrenceOf (".png", false, false) + "-vst2.png");
    }

    EXPECT_EQ (instance.getActiveEditor(), nullptr);
    instance.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Editions, HostedEditor, ::testing::ValuesIn (hostedEditions()), CaseName());
INSTANTIATE_TEST_SUITE_P (Editions, HostedVst2Editor, ::testing::ValuesIn (hostedEditions()), CaseName());
} // namespace
