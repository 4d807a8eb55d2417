#include "CaseName.h"
#include "PluginHost.h"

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

/** Saves the screen area of a component, with whatever native windows the plug-in put inside it. */
bool saveScreenshot (const juce::Component& component, const juce::File& file)
{
    const auto area = component.getScreenBounds();
    juce::ChildProcess import;
    const auto geometry = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX())
                        + "+" + juce::String (area.getY());
    if (! import.start (juce::StringArray { "import", "-window", "root", "-crop", geometry, "+repage", file.getFullPathName() }))
        return false;
    import.waitForProcessToFinish (20000);
    return import.getExitCode() == 0 && file.existsAsFile();
}

class HostedEditor : public ::testing::TestWithParam<HostedEdition> {};

TEST_P (HostedEditor, OpensResizesAndClosesRepeatedly)
{
    const auto& edition = GetParam();
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display: run through tools/with-display.sh";

    auto plugin = loadPlugin (edition, PluginFormat::vst3, 48000.0, 512);
    ASSERT_NE (plugin.instance, nullptr);
    auto& instance = *plugin.instance;
    ASSERT_TRUE (instance.hasEditor());
    prepare (plugin, 48000.0, 512);

    for (int round = 0; round < 4; ++round)
    {
        auto window = std::make_unique<HostWindow>();
        auto* editor = instance.createEditorIfNeeded();
        ASSERT_NE (editor, nullptr) << "round " << round;
        window->setContentNonOwned (editor, true);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        pumpMessages (400);

        EXPECT_EQ (editor->getWidth(), edition.windowWidth) << "round " << round;
        EXPECT_EQ (editor->getHeight(), 480) << "round " << round;

        editor->setSize (820, 560);
        pumpMessages (300);
        EXPECT_EQ (editor->getWidth(), 820);
        EXPECT_EQ (editor->getHeight(), 560);

        editor->setSize (edition.windowWidth, 480);
        pumpMessages (600);
        EXPECT_EQ (editor->getWidth(), edition.windowWidth);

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
