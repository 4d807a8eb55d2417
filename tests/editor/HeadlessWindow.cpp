/*
 * Feeds synthetic mouse input into JUCE's own event handling through a window peer that has no
 * native window behind it. Adding the window to the desktop makes JUCE call createNewPeer, and the
 * constructor keeps a pointer to the resulting Peer. The mouse methods then go through that peer
 * with a button state, a position and a made-up clock that only moves forward, which decides what
 * JUCE takes for a double click. Repaint requests and unclaimed wheel events are merely counted.
 */
#include "HeadlessWindow.h"

// Answers what JUCE asks of a native window from a stored rectangle, and otherwise does nothing.
class HeadlessWindow::Peer : public juce::ComponentPeer
{
public:
    explicit Peer (juce::Component& window)
        : ComponentPeer (window, 0), bounds (window.getBounds())
    {
    }

    int repaintRequests = 0;

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }

    using ComponentPeer::globalToLocal;
    using ComponentPeer::localToGlobal;
    // The window has no frame, so local and global positions differ only by its top-left corner:
    // in a window at (50, 20), local (10, 10) is global (60, 30).
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }

    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    // The point is local to the window, hence the rectangle moved to the origin before the test.
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    // Counts the request and paints nothing, so a test sees how often a repaint was asked for, not
    // a result on screen.
    void repaint (const juce::Rectangle<int>&) override { ++repaintRequests; }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {}; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
};

HeadlessWindow::HeadlessWindow (juce::Rectangle<int> bounds)
{
    // Must come before addToDesktop, because the peer copies the window's bounds when it is
    // constructed.
    setBounds (bounds);
    setVisible (true);
    addToDesktop (0);
    peer = dynamic_cast<Peer*> (getPeer());
    jassert (peer != nullptr);
}

HeadlessWindow::~HeadlessWindow()
{
    // Leaves JUCE's shared mouse source without a held button for the next test.
    if (buttonDown)
        release();

    // Deletes the peer, so the release above has to be sent first.
    removeFromDesktop();
}

juce::ComponentPeer* HeadlessWindow::createNewPeer (int, void*)
{
    // JUCE owns the peer from here on; the member pointer only borrows it.
    return new Peer (*this);
}

void HeadlessWindow::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    ++wheelEventsReceived;
}

void HeadlessWindow::send (juce::Point<float> position, juce::ModifierKeys buttons)
{
    // Remembered so that release() can let go of the button where the mouse last was.
    mousePosition = position;
    eventTime += 20;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            eventTime);
}

void HeadlessWindow::moveMouse (juce::Point<float> position)
{
    send (position, {});
}

void HeadlessWindow::press (juce::Point<float> position)
{
    // Arrives with no button held first, so that the component under the mouse is entered before
    // it is pressed.
    moveMouse (position);
    buttonDown = true;
    send (position, juce::ModifierKeys::leftButtonModifier);
}

void HeadlessWindow::dragTo (juce::Point<float> position)
{
    send (position, juce::ModifierKeys::leftButtonModifier);
}

void HeadlessWindow::release()
{
    buttonDown = false;
    send (mousePosition, {});
    // Keeps the next press from counting as a second click of this one.
    eventTime += 5000;
}

void HeadlessWindow::doubleClick (juce::Point<float> position)
{
    press (position);
    // Sends the button-up directly, as release() would add 5000 ms. This way the second press
    // comes 60 ms after the first: up, move and down at 20 ms each.
    buttonDown = false;
    send (position, {});
    press (position);
    release();
}

void HeadlessWindow::turnWheel (juce::Point<float> position)
{
    moveMouse (position);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    eventTime += 20;
    peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, eventTime, wheel);
}

juce::Point<float> HeadlessWindow::centreOf (const juce::Component& component) const
{
    // The integer centre rounds down: a component 15 pixels high gives 7, not 7.5.
    return getLocalPoint (&component, component.getLocalBounds().getCentre()).toFloat();
}

int HeadlessWindow::repaintRequests() const
{
    return peer->repaintRequests;
}
