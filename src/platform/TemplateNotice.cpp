/*
 * Passes each distinct problem line to one listener, once until the record is cleared. Lines that
 * come before a listener is set go to the standard error and wait in a list, which
 * setTemplateNotice empties into the new listener.
 */
#include "platform/TemplateNotice.h"
#include "platform/StandardErrorLine.h"


namespace GM::Platform
{
    namespace
    {
        struct Notice
        {
            std::function<void (const juce::String&)> say;
            juce::StringArray said, unheard;
        };

        Notice& notice()
        {
            static Notice n;
            return n;
        }
    }

    void setTemplateNotice (std::function<void (const juce::String&)> say)
    {
        auto& n = notice();
        n.say = std::move (say);
        auto lines = std::move (n.unheard);
        n.unheard.clear();
        if (n.say != nullptr)
            for (auto& line : lines)
                n.say (line);
    }

    void sayTemplateProblem (const juce::String& line)
    {
        auto& n = notice();
        if (n.said.contains (line))
            return;
        // Noted before it is said, so a listener that reports the same line again returns at once.
        n.said.add (line);

        if (n.say != nullptr)
            return n.say (line);

        // Nobody listens yet: the terminal hears it now, the status line later.
        sayOnStandardError (line);
        n.unheard.add (line);
    }

    void forgetTemplateProblems()
    {
        notice().said.clear();
        notice().unheard.clear();
    }
}
