#include "ui/side/Side.h"

#include "show/Tables.h"

#include <utility>

// The side panel's part of the TITLES tab: sizing the title panel inside its
// scroll view, and the card layer that shows the edited template title over
// the tab's template card.

namespace GM
{
    void Side::layoutTitles()
    {
        if (! titlesView.isVisible())
            return;

        // Sizing the panel moves the viewport's view; the card is placed once
        // the panel is laid out, not from the half-done layout in between.
        const auto onScroll = std::exchange (titlesView.onScroll, nullptr);

        const int width = std::max (titlesView.getWidth(), 108) - 8;
        titles.setSize (width, std::max (titles.getHeight(), 400));
        titles.refresh();
        titles.setSize (width, std::max (titles.contentHeight(), titlesView.getHeight()));
        titles.resized();

        titlesView.onScroll = onScroll;
    }

    void Side::syncCard()
    {
        if (cardTemplates == nullptr)
            return;

        const auto hide = [this]
        {
            cardTemplates->setVisible (false);

            if (cardKey.isNotEmpty())
                cardTemplates->clear();

            cardKey.clear();
        };

        const TextLook* look = titlesView.isVisible() ? editedLook (show) : nullptr;
        const int slide = previewSlide (show);

        if (look == nullptr || ! look->isTemplate || slide < 0 || slide >= (int) show.slides.size())
            return hide();

        const auto view = titlesView.getViewPosition();
        const auto frame = titlesView.getBounds();
        const int x = frame.getX() - view.x + 20;
        const int y = frame.getY() + titles.previewTop() - view.y;
        const int w = titles.getWidth() - 40;
        const int h = 9 * w / 16;

        // The layer lies above everything: a card partly out of view is not shown.
        if (x < frame.getX() || y < frame.getY() || x + w > frame.getRight() || y + h > frame.getBottom())
            return hide();

        cardTemplates->setBounds (x, y, w, h);
        cardTemplates->setVisible (true);

        const auto json = wordsJson (tplWords (show, slide, *look));
        const auto key = titleCardKey (look->templateId, json, look->size, look->offX, look->offY);

        if (key != cardKey)
            if (const auto* row = tplById (look->templateId))
                cardTemplates->still (look->templateId, json, row->stillAt, look->size, look->offX, look->offY);

        cardKey = key;
    }
}
