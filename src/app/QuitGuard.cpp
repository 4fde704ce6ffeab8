/*
 * Turns a request to quit into one of three paths: wait for a running save, quit at once, or ask
 * the operator. An answer of save starts a save and quits when it succeeds. The paths that wait
 * come back through callbacks, which hold a weak token so that they do nothing once the guard is
 * gone. After a save the state is checked afresh, so one request can lead to a second question.
 */
#include "app/QuitGuard.h"
#include "app/ShowFileMessages.h"

namespace GM
{
    namespace
    {
        void askInAlertWindow (const juce::String& question, std::function<void (QuitAnswer)> done)
        {
            // No delete is needed: the last argument of enterModalState makes JUCE delete the
            // window once it is dismissed.
            auto* window = new juce::AlertWindow ("Quit GLIMMERLY?", question, juce::MessageBoxIconType::QuestionIcon);
            window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
            window->addButton ("Quit Without Saving", 2, juce::KeyPress ('d', juce::ModifierKeys::commandModifier, 0));
            window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
            window->enterModalState (true, juce::ModalCallbackFunction::create ([done] (int result)
            {
                // Any result other than 1 or 2 counts as cancel, so a window closed some other way
                // never quits.
                done (result == 1 ? QuitAnswer::save : result == 2 ? QuitAnswer::quitWithoutSaving : QuitAnswer::cancel);
            }), true);
        }
    }

    QuitGuard::QuitGuard (AppCore& c, std::function<void()> q) : core (c), quit (std::move (q)) {}

    QuitGuard::~QuitGuard()
    {
        core.setWhenSaveEnds (nullptr);
    }

    juce::String QuitGuard::questionFor (bool live, bool changed, const juce::String& showName)
    {
        // An empty name gives "this new show" without quotes.
        const auto name = showName.isNotEmpty() ? juce::String (showName).quoted() : juce::String ("this new show");
        if (live && changed)
            return "The show is on the TV, and the changes to " + name + " are not saved.";
        if (live)
            return "The show is on the TV. Quitting takes it off.";
        return "The changes to " + name + " are not saved.";
    }

    void QuitGuard::request()
    {
        // A second request while the question is open is ignored. The flag clears only in
        // answered, so whatever is set as ask must deliver an answer, cancel included.
        if (asking)
            return;

        // Checked before the changes are, because the running save may settle whether there are
        // any.
        if (core.isSaving())
        {
            waitForSave();
            return;
        }

        const bool live = core.currentShow().live;
        const bool changed = core.changedSinceSaved();
        if (! live && ! changed)
        {
            quit();
            return;
        }

        asking = true;
        auto done = [this, token = std::weak_ptr<int> (alive)] (QuitAnswer answer)
        {
            if (! token.expired())
                answered (answer);
        };
        const auto question = questionFor (live, changed, core.currentShow().showName);
        if (ask)
            ask (question, done);
        else
            askInAlertWindow (question, done);
    }

    void QuitGuard::answered (QuitAnswer answer)
    {
        // Cleared first, since the save path may call request again and must be able to ask.
        asking = false;

        if (answer == QuitAnswer::quitWithoutSaving)
        {
            quit();
            return;
        }
        if (answer == QuitAnswer::cancel)
            return;

        // Edits made while it was saving are asked about again.
        afterSave ([this] { core.changedSinceSaved() ? request() : quit(); });
        // Started after the callback is set, so that even a save ending at once finds it.
        core.saveShow();
    }

    void QuitGuard::waitForSave()
    {
        core.say (quitAfterSaveMessage (core.fileBeingSaved().getFileNameWithoutExtension()));

        afterSave ([this] { request(); });
    }

    void QuitGuard::afterSave (std::function<void()> saved)
    {
        // A failed save keeps the program open; a cancelled one says nothing more.
        core.setWhenSaveEnds ([this, token = std::weak_ptr<int> (alive), saved] (AppCore::SaveEnd end)
        {
            if (token.expired())
                return;
            if (end == AppCore::SaveEnd::failed)
                core.say (notSavedStayingOpenMessage());
            else if (end == AppCore::SaveEnd::saved)
                saved();
        });
    }
}
