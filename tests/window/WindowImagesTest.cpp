#include "EditionTable.h"
#include "WindowImages.h"

#include <gtest/gtest.h>

// The host tests check a window on the screen against the same edition's window drawn here: the
// comparison must tell every edition's window from every other's, from an empty one and from
// the same window in another state, and pass the same window drawn twice.

namespace
{
/** An edition's window at the base edition's size, drawn the way the host tests draw it. */
juce::Image drawWindow (const EditionCase& edition, const std::vector<std::pair<const char*, float>>& settings = {})
{
    auto processor = edition.make();
    for (const auto& [id, value] : settings)
    {
        auto* parameter = processor->parameters().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->processor().createEditor());
    editor->setSize (650, 480);
    return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
}

TEST (WindowImages, TellEveryEditionsWindowFromEveryOther)
{
    std::vector<juce::Image> windows;
    for (const auto& edition : editionTable())
        windows.push_back (drawWindow (edition));

    for (size_t i = 0; i < windows.size(); ++i)
    {
        EXPECT_TRUE (WindowImages::showSameWindow (windows[i], drawWindow (editionTable()[i]))) << editionTable()[i].name;
        for (size_t j = 0; j < windows.size(); ++j)
        {
            if (j != i)
            {
                EXPECT_FALSE (WindowImages::showSameWindow (windows[i], windows[j]))
                    << editionTable()[i].name << " against " << editionTable()[j].name << ": "
                    << WindowImages::between (windows[i], windows[j]).differingShare;
            }
        }
    }
}

TEST (WindowImages, TellAWindowFromAnEmptyOneAndFromItselfInAnotherState)
{
    for (const auto& edition : editionTable())
    {
        const auto window = drawWindow (edition);
        juce::Image empty (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        empty.clear (empty.getBounds(), window.getPixelAt (2, 2));
        EXPECT_FALSE (WindowImages::showSameWindow (window, empty)) << edition.name;

        // A larger room's knob and the listener moved across the pad.
        const auto changed = drawWindow (edition, { { "Room Size X", 7.5f }, { "ListenerX", 0.2f } });
        EXPECT_FALSE (WindowImages::showSameWindow (window, changed))
            << edition.name << ": " << WindowImages::between (window, changed).differingShare;

        juce::Image smaller (juce::Image::ARGB, 550, 480, true);
        EXPECT_FALSE (WindowImages::showSameWindow (window, smaller)) << edition.name;
    }
}
} // namespace
