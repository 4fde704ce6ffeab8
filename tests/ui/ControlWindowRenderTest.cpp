/*
 * A show is filled, painted through a real window and kept as a PNG, with one pixel check to prove
 * that the status box is in it. The show must be complete and its change sent before the snapshot,
 * since the picture holds only what the window knows by then.
 */
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "ViewSupport.h"
#include "ui/RunningOrderSupport.h"

#include <gtest/gtest.h>

// The whole control window with a status message over a show with chapters,
// written to captures/control-window-status.png beside the test program for
// looking at.

namespace
{
    using namespace GM::Test;

    struct ControlWindowRender : PaintedView
    {
        GM::Show show;
        FakeController controller { show };
        GM::ControlWindow window { show, controller };
    };

    TEST_F (ControlWindowRender, AStatusMessageOverAShowWithChapters)
    {
        buildShow (show, 2, { { 1, 3 }, { 2, 0 } });

        for (size_t i = 0; i < show.slides.size(); ++i)
            show.slides[i].picture = gradientPicture (juce::Colour::fromHSV ((float) i / 6.0f, 0.7f, 0.9f, 1.0f),
                                                      juce::Colours::black);

        show.chapters[0].on = true;
        show.selected = show.onAir = 2;
        // Sent synchronously because no message loop runs between here and the snapshot; a posted
        // change would come too late to be painted.
        show.sendSynchronousChangeMessage();
        window.say ("3 PICTURES ADDED");

        const auto image = snapshot (window);
        const auto box = window.statusBox().toNearestInt();
        EXPECT_TRUE (near (image.getPixelAt (box.getX() + 12, box.getCentreY()), GM::white));

        const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                              .getSiblingFile ("captures").getChildFile ("control-window-status.png");
        file.getParentDirectory().createDirectory();
        // JUCE opens an existing file for appending, so an old capture left in place would keep
        // its bytes ahead of the new PNG.
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out)) << file.getFullPathName();
    }
}
