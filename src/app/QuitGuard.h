#pragma once

#include "app/AppCore.h"

#include <functional>
#include <memory>

namespace GM
{
    /** The operator's answers when quitting would lose the show or end it on the TV. */
    enum class QuitAnswer { save, quitWithoutSaving, cancel };

    /** Quitting at the operator's request (the main window's close button,
        Show > Quit) without losing the show: a running save ends first, and
        a show that is live or changed since it was opened or saved asks
        Save / Quit Without Saving / Cancel. A quit from outside the program
        (a signal, the session ending) does not come here: it quits at once,
        and the controller's tear-down still waits for a running save. */
    class QuitGuard
    {
    public:
        QuitGuard (AppCore& core, std::function<void()> quit);
        ~QuitGuard();

        /** The operator asks to quit. */
        void request();

        /** The question seam: empty for an alert window. Gets the question's
            text and where the answer goes. */
        std::function<void (const juce::String& question, std::function<void (QuitAnswer)>)> ask;

        /** The question for a show that is live and/or changed. */
        static juce::String questionFor (bool live, bool changed, const juce::String& showName);

    private:
        void answered (QuitAnswer answer);
        void waitForSave();
        void afterSave (std::function<void()> saved);

        AppCore& core;
        std::function<void()> quit;
        bool asking = false;
        std::shared_ptr<int> alive = std::make_shared<int> (0);

        JUCE_DECLARE_NON_COPYABLE (QuitGuard)
    };
}
