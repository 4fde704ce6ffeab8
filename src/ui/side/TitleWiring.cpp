/*
 * Connects the tab to the controller: each callback passes its arguments straight on, and only the
 * same-title action adds a check and a status line. Separately, it works out which look a template
 * removal applies to, following the open chapter first and the selected slide second.
 */
#include "ui/side/TitleWiring.h"

namespace GM
{
    juce::String sameTitleMessage (const Show& show)
    {
        return juce::String ("SAME TITLE ON EVERY ") + (show.scenes ? "SCENE" : "CHAPTER");
    }

    // The returned pointer refers into the show itself, so use it before chapters or slides are
    // added or removed.
    TemplateTarget templateToRemove (const Show& show)
    {
        if (show.openChapter >= 0)
        {
            auto* chapter = chapterById (show, show.openChapter);
            return chapter != nullptr ? TemplateTarget { &chapter->title, chapter->id, -1 } : TemplateTarget {};
        }

        if (show.selected < 0 || show.selected >= (int) show.slides.size())
            return {};

        const auto& slide = show.slides[(size_t) show.selected];

        // Mode 1 means the slide has its own title. Every other mode falls through to the title of
        // the slide's chapter, if it has one.
        if (slide.titleMode == 1)
            return { &slide.ownTitle, -1, show.selected };

        auto* chapter = chapterById (show, slide.chapter);
        return chapter != nullptr ? TemplateTarget { &chapter->title, chapter->id, -1 } : TemplateTarget {};
    }

    void wireTitlePanel (TitlePanel& panel, const Show& show, Controller& controller,
                         std::function<void (const juce::String&)> say)
    {
        // The callbacks hold references to the controller and the show, so both must outlive the
        // panel's use of them. The function say is copied instead.
        panel.onTitleSource = [&controller] (int slide, const juce::String& id) { controller.setTitleSource (slide, id); };
        panel.onLook = [&controller] (const TextLook& look) { controller.setTitleLook (look); };
        panel.onChapterName = [&controller] (int id, const juce::String& name) { controller.setChapterName (id, name); };
        panel.onScenes = [&controller] (bool scenes) { controller.setScenes (scenes); };
        panel.onOpenTemplates = [&controller] { controller.openTemplates(); };
        panel.onSetAllTitles = [&controller] (int id, bool on) { controller.setAllTitles (id, on); };

        panel.onSameTitleForAll = [&show, &controller, say]
        {
            // Without an open chapter there is no title to copy from, so neither the change nor
            // the message happens.
            if (chapterById (show, show.openChapter) == nullptr)
                return;

            controller.sameTitleForAll();

            // Calling an empty std::function throws, so a caller without a status line may pass
            // none.
            if (say)
                say (sameTitleMessage (show));
        };
    }
}
