/*
 * Records the latest showing call and the last move after it, and turns them back into an ordered
 * list of scripts. Each new title or gallery drops the earlier move; TV mode outlives even
 * clear().
 */
#include "platform/TemplateScene.h"
#include "platform/TemplateScripts.h"

namespace GM::Platform
{
    void TemplateScene::play (const juce::String& script, double now)
    {
        shown = script;
        moved = {};
        playing = true;
        startedAt = now;
    }

    void TemplateScene::still (const juce::String& script)
    {
        shown = script;
        moved = {};
        playing = false;
    }

    void TemplateScene::move (const juce::String& script)
    {
        // With nothing shown there is nothing to move, so the call is dropped.
        if (shown.isNotEmpty())
            moved = script;
    }

    void TemplateScene::gallery (const juce::String& script)
    {
        shown = script;
        moved = {};
        playing = false;
    }

    void TemplateScene::clear()
    {
        shown = {};
        moved = {};
        playing = false;
    }

    juce::StringArray TemplateScene::replay (double now) const
    {
        juce::StringArray calls;
        if (tvMode)
            calls.add (TemplateScripts::tv());
        if (shown.isEmpty())
            return calls;

        // The title must exist before it is posed or moved. Begun at 10 and replayed at 12.5, it
        // gets H.at(2.5).
        calls.add (shown);
        // A playing title goes on from where it was, not from its entry.
        if (playing)
            calls.add (TemplateScripts::at (juce::jmax (0.0, now - startedAt)));
        if (moved.isNotEmpty())
            calls.add (moved);
        return calls;
    }
}
