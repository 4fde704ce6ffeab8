#include "show/Fonts.h"
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// A context menu opened from the control window on the display: it is drawn
// with the window's dark menu colours, not with JUCE's default look.

namespace
{
    using GM::Test::pumpMessages;

    /** The window of the menu now open: a component on the desktop other than the control window. */
    juce::Component* openMenu (const juce::Component& besides)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != &besides && c->isShowing() && c->getHeight() > 20)
                return c;
        return nullptr;
    }

    TEST (ContextMenuLook, AMenuOfTheWindowIsDarkWithTheProgramsText)
    {
        GM::Fonts::get().load();

        GM::Show show;
        show.songs.resize (1);
        GM::Test::FakeController controller;
        GM::ControlWindow window (show, controller);
        window.setBounds (0, 0, 1200, 800);
        window.addToDesktop (0);
        window.setVisible (true);
        pumpMessages (200);

        // A menu closes itself while no window of the program has the keyboard,
        // so the window takes it before the menu opens.
        window.setWantsKeyboardFocus (true);
        window.grabKeyboardFocus();
        ASSERT_TRUE (GM::Test::pumpUntil ([] { return juce::Process::isForegroundProcess(); }));

        window.songMenu (0);

        // The menu is drawn as it is found: it may close on its own later, as the pointer of the display wanders.
        juce::Component::SafePointer<juce::Component> menu;
        for (int waited = 0; waited < 3000 && menu == nullptr; waited += 20)
        {
            pumpMessages (20);
            menu = openMenu (window);
        }
        ASSERT_NE (menu, nullptr);

        const auto picture = menu->createComponentSnapshot (menu->getLocalBounds(), true, 1.0f);
        const auto folder = juce::File ("/tmp/renders/uifix");
        folder.createDirectory();
        const auto file = folder.getChildFile ("context-menu.png");
        file.deleteFile();
        {
            juce::FileOutputStream stream (file);
            juce::PNGImageFormat().writeImageToStream (picture, stream);
        }

        // Mostly the menu's background colour, with white text on it.
        int background = 0, light = 0;
        const int all = picture.getWidth() * picture.getHeight();
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto c = picture.getPixelAt (x, y);
                if (c == juce::Colour (0xff161618))
                    ++background;
                else if (c.getBrightness() > 0.9f && c.getSaturation() < 0.1f)
                    ++light;
            }
        EXPECT_GT (background, all / 2);
        EXPECT_GT (light, 40);
        if (menu != nullptr)
            EXPECT_EQ (&menu->getLookAndFeel(), &window.look);

        // Gone for good before the next test, which must find no menu holding the focus.
        juce::PopupMenu::dismissAllActiveMenus();
        for (int waited = 0; waited < 3000; waited += 20)
        {
            pumpMessages (20);
            if (openMenu (window) == nullptr && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
                break;
        }
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        window.removeFromDesktop();
        pumpMessages (200);
    }
}
