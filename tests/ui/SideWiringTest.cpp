/*
 * Fires the side panel's callbacks by hand and checks what arrives at the controller and in the
 * show. Control runs from a tab, page or pill callback, through the handler the control window put
 * there, into the fake controller, which notes the call as a line of text; the edit itself is then
 * read from the shared Show. The call list grows during a test, so expected lists are cumulative
 * unless the test clears it. Change notices are counted separately, and tests that count them let
 * the counter settle before reading it.
 */
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "side/PageSupport.h"
#include "ui/Parts.h"

#include <gtest/gtest.h>

// The side panel's callbacks as the control window wires them, against the
// recording controller.

namespace
{
    using namespace GM;

    // Three slides with the middle one selected, so an edit that hits the wrong slide shows up as
    // a wrong index. The window is built before the slides are added, and therefore has to pick
    // them up from the show.
    struct SideWiring : ::testing::Test
    {
        SideWiring()
        {
            GM::Test::addSlides (show, 3);
            show.selected = 1;
            // Posted messages are delivered before the list is cleared; the other way round, calls
            // made during set-up could land in a test's expected list.
            GM::Test::deliverPosted();
            controller.calls.clear();
        }

        Show show;
        GM::Test::FakeController controller { show };
        ControlWindow window { show, controller };
        // Refers into window, so it must stay declared after it.
        Side& side = window.side;
    };

    TEST_F (SideWiring, SlideTimeAndSameTimeForAll)
    {
        // Callbacks here are std::function members. Calling one runs the window's handler at once
        // with the given value, without moving the slider, and an unset one would throw.
        side.scriptTab().timeSlider.onChange (7);
        EXPECT_EQ (show.slides[1].seconds, 7);
        EXPECT_EQ (controller.calls, juce::StringArray ({ "setSlideSeconds 1 7" }));

        side.scriptTab().sameTimePill.onClick();
        for (const auto& s : show.slides)
            EXPECT_EQ (s.seconds, 7);
        EXPECT_EQ (controller.calls, juce::StringArray ({ "setSlideSeconds 1 7", "sameTimeForAll 7" }));

        // Without a valid selected slide nothing happens.
        show.selected = 5;
        // Index 5 is past the three slides. The list is emptied first, so a single entry
        // afterwards means a handler skipped its range check.
        controller.calls.clear();
        side.scriptTab().timeSlider.onChange (3);
        side.scriptTab().sameTimePill.onClick();
        side.scriptTab().videoSoundPill.onClick();
        EXPECT_TRUE (controller.calls.isEmpty());
    }

    TEST_F (SideWiring, EditorsWriteTheSelectedSlide)
    {
        // Text is set silently and the handler then called once, so each edit leaves exactly one
        // entry in the list. Empty lines and lines of blanks are dropped: four lines become two
        // points.
        GM::Test::part<GM::LayoutTab> (side).pointsEditor.setText ("First\n\n   \nFourth", juce::dontSendNotification);
        side.pointsEditor().onTextChange();
        EXPECT_EQ (show.slides[1].points, juce::StringArray ({ "First", "Fourth" }));
        GM::Test::part<GM::LayoutTab> (side).titleEditor.setText ("Hello", juce::dontSendNotification);
        side.titleEditor().onTextChange();
        EXPECT_EQ (show.slides[1].title, "Hello");
        GM::Test::part<GM::ScriptTab> (side).notesEditor.setText ("Say hi", juce::dontSendNotification);
        side.notesEditor().onTextChange();
        EXPECT_EQ (show.slides[1].notes, "Say hi");
        EXPECT_EQ (controller.calls, juce::StringArray ({ "setSlidePoints 1 First|Fourth", "setSlideTitle 1 Hello",
                                                          "setSlideNotes 1 Say hi" }));
    }

    TEST_F (SideWiring, EditorsKeepTextsTooLongForJuceWhole)
    {
        // JUCE's editor counts a word's characters in 16 bits and lays a long
        // word out again for each of its lines: these texts come whole back
        // from the editors, with what is typed at their end.
        const auto word = juce::String::repeatedString ("w", 70000);
        // The word's 70000 characters exceed the 65535 that 16 bits can hold; a wrapped count
        // would read 70000 - 65536 = 4464.
        const auto dels = juce::String::repeatedString (juce::String::charToString (0x7f), 4000000);

        struct Case
        {
            const char* name;
            // A pointer to member lets one loop write, read and clear either text of the slide.
            juce::String Slide::* field;
            // The lambdas below spell out their reference return type; a deduced one would try to
            // return a copy of the editor.
            std::function<ShowTextEditor& (Side&)> editor;
            juce::String text;
            bool editable;      // else shown cut, to be read only
        };
        const Case cases[] = {
            { "notes, a long word", &Slide::notes, [] (Side& s) -> ShowTextEditor& { return GM::Test::part<ScriptTab> (s).notesEditor; },
              "Notes with " + word + " in them", true },
            { "notes, millions of DEL characters", &Slide::notes, [] (Side& s) -> ShowTextEditor& { return GM::Test::part<ScriptTab> (s).notesEditor; },
              dels, false },
            { "title, a long word", &Slide::title, [] (Side& s) -> ShowTextEditor& { return GM::Test::part<LayoutTab> (s).titleEditor; },
              word.substring (0, 9000), true },
            { "title, too long for a line", &Slide::title, [] (Side& s) -> ShowTextEditor& { return GM::Test::part<LayoutTab> (s).titleEditor; },
              word, false },
        };

        show.slides[1].layout = "title";
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            show.slides[1].*c.field = c.text;
            // The tab that holds the editor is opened and refreshed before the editor is looked
            // at, so the long text set above has reached it.
            side.setTab (c.field == &Slide::notes ? "script" : "template");
            side.refresh();
            auto& editor = c.editor (side);

            // showText() has to give the whole text even for the read-only cases, where the editor
            // displays a cut one. The count below compares JUCE's own two figures for what it
            // holds, cut or not.
            EXPECT_EQ (editor.showText(), c.text);
            EXPECT_EQ (editor.getTotalNumChars(), editor.getText().length()) << "JUCE keeps count of every character";
            EXPECT_EQ (editor.isReadOnly(), ! c.editable);

            if (c.editable)
            {
                // JUCE posts its text change message for later, so the handler is called directly.
                // Typing at the end also proves that the tail survived: a cut text would be
                // written back short.
                editor.moveCaretToEnd();
                editor.insertTextAtCaret ("!");
                editor.onTextChange();
                EXPECT_EQ (show.slides[1].*c.field, c.text + "!");
            }
            // Emptied so that the next case on the same field starts from a different text.
            show.slides[1].*c.field = {};
        }
    }

    TEST_F (SideWiring, ColourControls)
    {
        side.saturationSlider().onChange (-35);
        side.colourTab().warmthSlider.onChange (20);
        // The slider works in percent and the grade in fractions: 25 is stored as 0.25.
        side.colourTab().intensitySlider.onChange (25);
        EXPECT_EQ (show.grade.saturation, -35);
        EXPECT_EQ (show.grade.warmth, 20);
        EXPECT_FLOAT_EQ (show.grade.lutAmount, 0.25f);

        // Written straight into the show, which records no call. The four setGrade entries below
        // are therefore three sliders and one reset.
        show.grade.look = "sepia";
        show.grade.lut = 4;
        side.colourTab().resetColourPill.onClick();
        EXPECT_EQ (show.grade.look, "none");
        EXPECT_EQ (show.grade.saturation, 0);
        EXPECT_EQ (show.grade.warmth, 0);
        EXPECT_EQ (show.grade.lut, -1);
        EXPECT_EQ (show.grade.lutAmount, 1);
        EXPECT_EQ (controller.calls, juce::StringArray ({ "setGrade", "setGrade", "setGrade", "setGrade" }));

        side.onLayout (1, "quote");
        EXPECT_EQ (controller.last(), "setSlideLayout 1 quote");
        EXPECT_EQ (show.slides[1].layout, "quote");

        GM::Grade golden;
        golden.look = "golden";
        side.onGrade (golden);
        EXPECT_EQ (controller.last(), "setGrade");
        EXPECT_EQ (show.grade.look, "golden");
    }

    TEST_F (SideWiring, HoldAsksOnceOnPressAndOnceOnRelease)
    {
        GM::Test::ChangeCounter counter (show);

        // The window reacts to a change between held and not held, not to each button state.
        // Hovering makes no call, going down makes one, and leaving the down state makes one; the
        // later step from over to normal adds nothing. settle() returns a running total, hence 0,
        // 1, 2, 2.
        GM::Test::part<GM::ColourTab> (side).holdPill.setState (juce::Button::buttonOver);      // hovering
        EXPECT_TRUE (controller.calls.isEmpty());
        EXPECT_EQ (counter.settle(), 0);

        GM::Test::part<GM::ColourTab> (side).holdPill.setState (juce::Button::buttonDown);
        EXPECT_TRUE (show.holdOriginal);
        EXPECT_EQ (counter.settle(), 1);

        GM::Test::part<GM::ColourTab> (side).holdPill.setState (juce::Button::buttonOver);      // released over the pill
        EXPECT_FALSE (show.holdOriginal);
        EXPECT_EQ (counter.settle(), 2);

        GM::Test::part<GM::ColourTab> (side).holdPill.setState (juce::Button::buttonNormal);
        EXPECT_EQ (counter.settle(), 2);
        EXPECT_EQ (controller.calls, juce::StringArray ({ "setHoldOriginal true", "setHoldOriginal false" }));
    }

    TEST_F (SideWiring, TransitionChoiceAndLength)
    {
        GM::Test::ChangeCounter counter (show);
        side.transitionTab().lengthSlider.onChange (1.5);
        EXPECT_EQ (show.transitionSeconds, 1.5);
        // The new length is stored without a change notice, unlike the transition and the loop
        // switch, which add one each.
        EXPECT_EQ (counter.settle(), 0);

        side.transitionTab().chips.onChange ("flash");
        EXPECT_EQ (show.transition, "flash");
        EXPECT_EQ (counter.settle(), 1);

        side.scriptTab().loopPill.onClick();
        EXPECT_FALSE (show.loopShow);
        EXPECT_EQ (counter.settle(), 2);
        EXPECT_EQ (controller.calls, juce::StringArray ({ "setTransitionSeconds 1.5", "setTransition flash", "toggleLoopShow" }));
    }

    TEST_F (SideWiring, PagesReachTheController)
    {
        auto& playlist = GM::Test::part<GM::PlaylistPage> (side);
        // The seek position is taken from the page, so it has to be set before onSeek is called.
        playlist.setSeekTime (12.5);
        playlist.onSeek (7);                // the index is not used
        playlist.onMoveSong (0, 2);
        playlist.onRemoveSong (1);
        // The recorded line keeps just the song's index; the other three arguments are not checked
        // here.
        playlist.onTrimSong (1, 2, 30, 28);
        playlist.onPlaySong (2);
        playlist.onAddSongs();
        playlist.onLoopMode ("off");
        playlist.onCrossfade (4);
        playlist.onSelectSong (0);
        side.logoPage().onPickLogo();
        side.logoPage().onRemoveLogo();
        side.logoPage().onLogoOn (false);
        side.logoPage().onLogoHidden (2, true);
        side.logoPage().onLogoLook ("tl", 0.5f, 0.25f);
        side.onPickSlot (2);
        EXPECT_EQ (controller.calls, juce::StringArray ({ "songSeek 12.5", "moveSong 0 2", "removeSong 1", "trimSong 1",
                                                          "playSong 2", "addSongs", "setLoopMode off", "setCrossfade 4",
                                                          "selectSong 0", "pickLogo", "removeLogo", "setLogoOn false",
                                                          "setLogoHidden 2 true", "setLogoLook tl 0.5 0.25", "pickSlot 2" }));
    }

    TEST_F (SideWiring, DoneClosesThePageAndTheTemplatesPillFollowsTheGallery)
    {
        side.openPage ("gallery");
        EXPECT_TRUE (window.topBar.templatesPill.on);

        side.galleryPage().onDone();
        EXPECT_TRUE (side.page().isEmpty());
        EXPECT_FALSE (window.topBar.templatesPill.on);

        // Both handlers are tried with the music page open, so the logo page's handler must close
        // whatever page is showing. Their addresses are taken before openPage(), which requires
        // the page objects to survive a change of page.
        for (auto* done : { &side.playlistPage().onDone, &side.logoPage().onDone })
        {
            side.openPage ("music");
            (*done)();
            EXPECT_TRUE (side.page().isEmpty());
        }
    }
}
