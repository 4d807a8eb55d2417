#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A top-level window on a stand-in peer, so that components inside it receive real mouse
    input through JUCE's own event handling without a display. The mouse methods take
    positions in the window's coordinates; each event comes 20 ms after the previous one.
    Without a display JUCE reads the live pointer position as the screen's origin, which
    matters only to juce::Component::isMouseOver. */
class HeadlessWindow : public juce::Component
{
public:
    explicit HeadlessWindow (juce::Rectangle<int> bounds);
    ~HeadlessWindow() override;

    juce::ComponentPeer* createNewPeer (int styleFlags, void* nativeWindow) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    void moveMouse (juce::Point<float> position);
    void press (juce::Point<float> position);
    void dragTo (juce::Point<float> position);
    void release();
    /** Two presses and releases in quick succession at one position. */
    void doubleClick (juce::Point<float> position);
    void turnWheel (juce::Point<float> position);

    /** The centre of a component inside the window, in whole pixels of the window, as a real
        mouse would report it. */
    juce::Point<float> centreOf (const juce::Component& component) const;

    /** How often anything inside the window has asked to be repainted. */
    int repaintRequests() const;
    /** How many wheel events reached the window itself. */
    int wheelEventsReceived = 0;

private:
    class Peer;

    void send (juce::Point<float> position, juce::ModifierKeys buttons);

    Peer* peer = nullptr;
    juce::Point<float> mousePosition;
    bool buttonDown = false;
    juce::int64 eventTime = 1000000;
};
