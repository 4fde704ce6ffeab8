#include "show/Fonts.h"
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// A context menu opened from the control window on the display: it is drawn
// with the window's dark menu colours, not with JUCE's default look, and a
// right-click where the window offers one opens it through the window's wiring.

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

    /** The menu that opens, or null. */
    juce::Component* menuOpening (const juce::Component& besides)
    {
        juce::Component* menu = nullptr;
        GM::Test::pumpUntil ([&] { return (menu = openMenu (besides)) != nullptr; });
        return menu;
    }

    /** Closes every menu and waits until none is left holding the focus for the next test. */
    void closeMenus (const juce::Component& besides)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        GM::Test::pumpUntil ([&] { return openMenu (besides) == nullptr
                                          && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }

    /** The first entry of an open menu that can be chosen, as the screen reader sees it. */
    juce::AccessibilityHandler* firstEntry (juce::Component& menu)
    {
        for (auto* child : menu.getChildren())
        {
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem
                    && handler->getActions().contains (juce::AccessibilityActionType::press))
                return handler;
            if (auto* inner = firstEntry (*child))
                return inner;
        }
        return nullptr;
    }

    /** A menu closes itself while no window of the program has the keyboard,
        so the window takes it before a menu opens. */
    void takeTheKeyboard (GM::ControlWindow& window)
    {
        window.setWantsKeyboardFocus (true);
        window.grabKeyboardFocus();
        ASSERT_TRUE (GM::Test::pumpUntil ([] { return juce::Process::isForegroundProcess(); }));
    }

    TEST (ContextMenuLook, AMenuOfTheWindowIsDarkWithTheProgramsText)
    {
        GM::Fonts::get().load();

        GM::Show show;
        show.songs.resize (1);
        GM::Test::FakeController controller { show };
        GM::ControlWindow window (show, controller);
        window.setBounds (0, 0, 1200, 800);
        window.addToDesktop (0);
        window.setVisible (true);
        pumpMessages (200);

        ASSERT_NO_FATAL_FAILURE (takeTheKeyboard (window));

        window.songMenu (0);

        // The menu is drawn as it is found: it may close on its own later, as the pointer of the display wanders.
        juce::Component::SafePointer<juce::Component> menu (menuOpening (window));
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
            EXPECT_EQ (&menu->getLookAndFeel(), &window.windowLook());

        // Gone for good before the next test, which must find no menu holding the focus.
        closeMenus (window);
        window.removeFromDesktop();
        pumpMessages (200);
    }

    TEST (ContextMenuLook, ARightClickOnASongOfThePlaylistOpensTheSongMenu)
    {
        GM::Fonts::get().load();

        GM::Show show;
        show.songs.resize (3);
        for (int i = 0; i < 3; ++i)
        {
            show.songs[(size_t) i].name = "Song " + juce::String (i + 1);
            show.songs[(size_t) i].length = 60;
        }
        GM::Test::FakeController controller { show };
        GM::ControlWindow window (show, controller);
        window.addToDesktop (0);
        window.setVisible (true);
        window.side.openPage ("music");
        window.changeListenerCallback (nullptr);
        pumpMessages (200);
        ASSERT_NO_FATAL_FAILURE (takeTheKeyboard (window));

        // The middle of the second song's row.
        auto& page = window.side.playlistPage();
        int first = -1, last = -1;
        for (int y = 0; y < page.getHeight(); ++y)
            if (page.rowAt ((float) y) == 1)
                last = (first < 0 ? (first = y) : y);
        ASSERT_GE (first, 0);
        const auto at = window.getLocalPoint (&page, juce::Point<int> (page.getWidth() / 2, (first + last) / 2)).toFloat();

        // A right-click as the display delivers it, through the window's peer.
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        const auto t = juce::Time::getMillisecondCounter();
        peer->handleMouseEvent (mouse, at, {}, 0, 0, t);
        peer->handleMouseEvent (mouse, at, juce::ModifierKeys::rightButtonModifier, 0.5f, 0, t + 1);
        peer->handleMouseEvent (mouse, at, {}, 0, 0, t + 60);

        juce::Component::SafePointer<juce::Component> menu (menuOpening (window));
        ASSERT_NE (menu, nullptr) << "no menu opened";
        EXPECT_EQ (show.selectedSong, 1);

        // Its first entry plays the song that was clicked. The pointer rests
        // on the menu's corner, so the entry takes the highlight as the
        // keyboard gives it, whatever the pointer's hover did first.
        auto* entry = firstEntry (*menu);
        ASSERT_NE (entry, nullptr);
        entry->getActions().invoke (juce::AccessibilityActionType::focus);
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return controller.calls.contains ("playSong 1"); }))
            << controller.calls.joinIntoString (", ");

        closeMenus (window);
        window.removeFromDesktop();
        pumpMessages (200);
    }
}
