#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** A call that runs on the message thread only. Asked for there, it runs at once; asked for on
    another thread, it is posted to the message thread and runs there once, however many times
    it was asked for before it could. A posted call that has not run yet can be cancelled. */
class MessageThreadCall : private juce::AsyncUpdater
{
public:
    explicit MessageThreadCall (std::function<void()> callToMake);

    void request();
    /** Drops a posted call that has not run yet. */
    void cancel() noexcept;

private:
    void handleAsyncUpdate() override;

    std::function<void()> call;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadCall)
};
