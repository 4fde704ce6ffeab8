/*
 * Builds a popup menu from a list of entries and runs the chosen one's action. The list position
 * links the two halves: buildPopupMenu turns it into an id and runMenuResult turns the id back.
 */
#include "ui/control/ContextMenu.h"

namespace GM
{
    juce::PopupMenu buildPopupMenu (const std::vector<MenuItem>& items, juce::LookAndFeel* look)
    {
        juce::PopupMenu menu;
        menu.setLookAndFeel (look);

        for (size_t i = 0; i < items.size(); ++i)
        {
            // A separator uses up its position too: text, separator, text gives the ids 1 and 3.
            if (items[i].text.isEmpty())
                menu.addSeparator();
            else
                menu.addItem ((int) i + 1, items[i].text, items[i].enabled, false);
        }

        return menu;
    }

    void runMenuResult (const std::vector<MenuItem>& items, int result)
    {
        if (result < 1 || result > (int) items.size())
            return;

        const auto& item = items[(size_t) result - 1];

        if (item.enabled && item.action)
            item.action();
    }

    void popupMenu (const std::vector<MenuItem>& items, juce::LookAndFeel* look)
    {
        // The entries are captured by copy, as the caller's list may be gone when the result
        // arrives.
        buildPopupMenu (items, look).showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                                              [items] (int result) { runMenuResult (items, result); });
    }
}
