/*
 * Turns the title look of the slide on air into one call on the TV's template layer, with all
 * checks made first, so that false means the layer was not called.
 */
#include "app/TemplateStart.h"
#include "app/ChapterEdits.h"
#include "show/Tables.h"

namespace GM
{
    bool startTemplate (Platform::TemplateLayer& layer, const Show& show, bool alwaysPlay)
    {
        const auto* look = show.titlesOn ? shownLook (show, show.onAir) : nullptr;

        if (look == nullptr || ! look->isTemplate || show.blackout)
            return false;

        const auto* info = tplById (look->templateId);

        if (info == nullptr)
            return false;

        const auto words = wordsJson (tplWords (show, show.onAir, *look));

        // With alwaysPlay, a "still" look also goes to play, which then receives "still" as its
        // motion.
        if (look->motion == "still" && ! alwaysPlay)
            layer.still (look->templateId, words, info->stillAt, look->size, look->offX, look->offY);
        else
            layer.play (look->templateId, words, info->stillAt, look->size, look->offX, look->offY,
                        look->motion, info->length);
        return true;
    }
}
