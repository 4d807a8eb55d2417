#include "CaseName.h"
#include "PluginHost.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

#include <optional>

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

/** Runs a command to its end; its output, or nothing if it failed. */
std::optional<juce::String> run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return std::nullopt;
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (20000);
    if (process.getExitCode() != 0)
        return std::nullopt;
    return output;
}

/** Saves the screen area of a component, with whatever native windows the plug-in put inside it. */
bool saveScreenshot (const juce::Component& component, const juce::File& file)
{
    const auto area = component.getScreenBounds();
    const auto geometry = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX())
                        + "+" + juce::String (area.getY());
    return run ({ "import", "-window", "root", "-crop", geometry, "+repage", file.getFullPathName() }).has_value() && file.existsAsFile();
}

/** The area that the host's window keeps for the plug-in's own window: JUCE's VST3 hosting
    embeds the plug-in's native window in a component of the window it hands the host. */
juce::XEmbedComponent* pluginArea (juce::Component& hostSideEditor)
{
    for (auto* child : hostSideEditor.getChildren())
        if (auto* area = dynamic_cast<juce::XEmbedComponent*> (child))
            return area;
    return nullptr;
}

/** The size of the plug-in's own native window, as the X server has it: the one child of the
    host's embedding window. */
juce::Point<int> pluginWindowSize (juce::XEmbedComponent& area)
{
    const auto tree = run ({ "xwininfo", "-children", "-id", juce::String (area.getHostWindowID()) }).value_or ("");
    for (const auto& line : juce::StringArray::fromLines (tree))
    {
        // A child's line: "     0x1a00007 "name": ("class" "class")  820x560+0+0  +40+62"
        if (! line.trimStart().startsWith ("0x"))
            continue;
        for (const auto& token : juce::StringArray::fromTokens (line, " ", "\""))
            if (token.containsChar ('x') && token.containsChar ('+') && ! token.startsWith ("0x"))
                return { token.upToFirstOccurrenceOf ("x", false, false).getIntValue(),
                         token.fromFirstOccurrenceOf ("x", false, false).upToFirstOccurrenceOf ("+", false, false).getIntValue() };
    }
    ADD_FAILURE() << "no plug-in window inside the host's embedding window:\n" << tree;
    return {};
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
