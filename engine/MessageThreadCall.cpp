/*
 * Runs the stored function directly on the message thread, or from elsewhere through JUCE's
 * AsyncUpdater, which merges repeated triggers.
 */
#include "MessageThreadCall.h"

MessageThreadCall::MessageThreadCall (std::function<void()> callToMake) : call (std::move (callToMake))
{
}

void MessageThreadCall::request()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        call();
    else
        triggerAsyncUpdate();
}

void MessageThreadCall::cancel() noexcept
{
    cancelPendingUpdate();
}

void MessageThreadCall::handleAsyncUpdate()
{
    call();
}
