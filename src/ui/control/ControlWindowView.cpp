#include "ui/control/ControlWindow.h"

// The window's side of the controller's ControlView: each call reaches the one
// view it concerns.

namespace GM
{
    bool ControlWindow::keyFromTv (const juce::KeyPress& key) { return keyPressed (key); }

    void ControlWindow::takeFocus() { grabKeyboardFocus(); }

    void ControlWindow::scrollToSlide (int slide) { pictureList.scrollToShow (slide); }

    void ControlWindow::showOnAir (const juce::Image& picture)
    {
        stage.onAirImage = picture;
        stage.repaint();
    }

    void ControlWindow::repaintStage() { stage.repaint(); }

    void ControlWindow::tvVideoGone()
    {
        stage.tvFrame = {};
        stage.tvVideoPos = -1;
    }

    void ControlWindow::tvVideoFrame (const juce::Image& frame)
    {
        if (frame != stage.tvFrame)
            stage.tvFrame = frame;
    }

    void ControlWindow::tvVideoAt (double seconds)
    {
        stage.tvVideoPos = seconds;
        stage.repaint();
    }

    void ControlWindow::previewVideoGone()
    {
        stage.previewPlaying = false;
        stage.previewFrame = {};
        stage.previewVideoPos = 0;
    }

    void ControlWindow::previewVideoFrame (const juce::Image& frame)
    {
        if (frame.isValid())
            stage.previewFrame = frame;
    }

    void ControlWindow::previewVideoAt (double seconds) { stage.previewVideoPos = seconds; }

    double ControlWindow::previewVideoPosition() const { return stage.previewVideoPos; }

    bool ControlWindow::previewPlaying() const { return stage.previewPlaying; }

    void ControlWindow::setPreviewPlaying (bool playing) { stage.previewPlaying = playing; }

    int& ControlWindow::stageShownSlide() { return stage.lastShown; }

    void ControlWindow::repaintMusic() { musicBar.repaint(); }

    juce::String ControlWindow::sidePage() const { return side.page(); }

    void ControlWindow::openSidePage (const juce::String& page) { side.openPage (page); }

    void ControlWindow::repaintSide() { side.repaint(); }

    Platform::TemplateLayer* ControlWindow::galleryLayer() { return side.galleryLayer(); }
}
