#include "CaseName.h"
#include "PluginHost.h"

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

class HostedEditor : public ::testing::TestWithParam<HostedEdition> {};

TEST_P (HostedEditor, OpensResizesAndClosesRepeatedly)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display: run through tools/with-display.sh";

    const auto& edition = GetParam();
    auto plugin = loadPlugin (edition, PluginFormat::vst3, 48000.0, 512);
    ASSERT_NE (plugin.instance, nullptr);
    auto& instance = *plugin.instance;
    ASSERT_TRUE (instance.hasEditor());
    prepare (plugin, 48000.0, 512);

    for (int round = 0; round < 4; ++round)
    {
        const auto when = [round] (const char* what) { return std::string (what) + " in round " + std::to_string (round); };
        auto window = std::make_unique<HostWindow>();
        auto* editor = instance.createEditorIfNeeded();
        ASSERT_NE (editor, nullptr) << "round " << round;
        window->setContentNonOwned (editor, true);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        pumpMessages (400);

        EXPECT_EQ (editor->getWidth(), edition.windowWidth) << "round " << round;
        EXPECT_EQ (editor->getHeight(), 480) << "round " << round;
        expectPluginWindowSize (*editor, edition.windowWidth, 480, when ("opened"));

        resizeHostWindow (*window, 820, 560);
        EXPECT_EQ (editor->getWidth(), 820);
        EXPECT_EQ (editor->getHeight(), 560);
        expectPluginWindowSize (*editor, 820, 560, when ("enlarged"));

        resizeHostWindow (*window, 420, 320);
        expectPluginWindowSize (*editor, 420, 320, when ("shrunk"));

        resizeHostWindow (*window, edition.windowWidth, 480);
        pumpMessages (200);
        expectPluginWindowSize (*editor, edition.windowWidth, 480, when ("restored"));

        if (round == 3)
        {
            renderImpulse (instance, 0.0f, 0.0f, 48000, 512); // lets the progress bars finish
            pumpMessages (1500);
            const auto file = artifactsFolder().getChildFile (edition.screenshot);
            artifactsFolder().createDirectory();
            ASSERT_TRUE (saveScreenshot (*editor, file));
            const auto image = juce::ImageFileFormat::loadFrom (file);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), edition.windowWidth);
            EXPECT_EQ (image.getHeight(), 480);
            // The plug-in drew its own window: the pad's black and the background's blue.
            EXPECT_NE (image.getPixelAt (100, 300).getBrightness(), image.getPixelAt (5, 5).getBrightness());
        }

        window->clearContentComponent();
        delete editor;
        window.reset();
        pumpMessages (200);
    }

    EXPECT_EQ (instance.getActiveEditor(), nullptr);
    instance.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Editions, HostedEditor, ::testing::ValuesIn (hostedEditions()), CaseName());
} // namespace
