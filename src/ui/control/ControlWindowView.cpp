/*
 * Passes the controller's calls on to the stage, the running order, the music bar and the side
 * panel. The window stores nothing here: video frames, positions and the playing flag live in the
 * stage, and the getters read them back from it.
 */
#include "ui/control/ControlWindow.h"

// The window's side of the controller's ControlView: each call reaches the one
// view it concerns.

namespace GM
{
    // Takes the same way as a key pressed in this window, so the key table and the text editor
    // rule hold for the TV window too.
    bool ControlWindow::keyFromTv (const juce::KeyPress& key) { return keyPressed (key); }

    void ControlWindow::takeFocus() { grabKeyboardFocus(); }

    void ControlWindow::scrollToSlide (int slide) { pictureList.scrollToShow (slide); }

    void ControlWindow::showOnAir (const juce::Image& picture)
    {
        stage.setOnAirImage (picture);
        stage.repaint();
    }

    void ControlWindow::repaintStage() { stage.repaint(); }

    void ControlWindow::tvVideoGone()
    {
        // An empty image and a position of -1 stand for no video on the TV.
        stage.setTvFrame ({});
        stage.setTvVideoPos (-1);
    }

    void ControlWindow::tvVideoFrame (const juce::Image& frame)
    {
        // JUCE compares images by their shared pixel data, not pixel by pixel, so this is a cheap
        // test that skips setting the same image again.
        if (frame != stage.tvFrame())
            stage.setTvFrame (frame);
    }

    void ControlWindow::tvVideoAt (double seconds)
    {
        stage.setTvVideoPos (seconds);
        stage.repaint();
    }

    void ControlWindow::previewVideoGone()
    {
        stage.setPreviewPlaying (false);
        stage.setPreviewFrame ({});
        stage.setPreviewVideoPos (0);
    }

    void ControlWindow::previewVideoFrame (const juce::Image& frame)
    {
        // An invalid frame is dropped and the last good one stays; previewVideoGone is what clears
        // it.
        if (frame.isValid())
            stage.setPreviewFrame (frame);
    }

    void ControlWindow::previewVideoAt (double seconds) { stage.setPreviewVideoPos (seconds); }

    double ControlWindow::previewVideoPosition() const { return stage.previewVideoPos(); }

    bool ControlWindow::previewPlaying() const { return stage.previewPlaying(); }

    void ControlWindow::setPreviewPlaying (bool playing) { stage.setPreviewPlaying (playing); }

    void ControlWindow::stageFollowsOrder (const OrderChange& change) { stage.followOrder (change); }

    void ControlWindow::repaintMusic() { musicBar.repaint(); }

    juce::String ControlWindow::sidePage() const { return side.page(); }

    void ControlWindow::openSidePage (const juce::String& page) { side.openPage (page); }

    void ControlWindow::repaintSide() { side.repaint(); }

    void ControlWindow::showGallery (const juce::String& wordsJson) { side.showGallery (wordsJson); }
}
