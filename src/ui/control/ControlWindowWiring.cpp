/*
 * Connects the callbacks of the top bar, running order, stage, side panel, music bar and screen
 * picker. Most lambdas forward straight to the controller; the others first decide from the
 * current show which slide, chapter or state is meant. They capture this and read the show when
 * called, so they see its state at the click and must not outlive the window. The screen picker
 * needs the most care, because web layers have to be hidden while it is open and brought back when
 * it closes.
 */
#include "ui/control/ControlWindow.h"

#include "app/ChapterMessages.h"
#include "show/ChapterLookup.h"
#include "ui/side/TitleWiring.h"

// The views report through their callbacks; here each callback is connected to
// a controller command or something the control window does.

namespace GM
{
    // Gives the slide the stage is showing: the selected one in preview mode, otherwise the one on
    // air. The on-air index is returned unchecked, so callers test it with validSlide.
    int ControlWindow::shownSlide() const
    {
        if (show.previewMode && validSlide (show.selected))
            return show.selected;

        return show.onAir;
    }

    void ControlWindow::togglePage (const juce::String& pageName)
    {
        // Asking for the page that is already open passes an empty name, which closes it; another
        // name switches straight over.
        side.openPage (side.page() == pageName ? juce::String() : pageName);
    }

    void ControlWindow::wireTopBar()
    {
        topBar.addPicturesPill.onClick = [this] { controller.addPictures(); };
        topBar.openPill.onClick = [this] { controller.openShow(); };
        topBar.savePill.onClick = [this] { controller.saveShow(); };
        topBar.logoPill.onClick = [this] { togglePage ("logo"); };
        topBar.templatesPill.onClick = [this] { controller.openTemplatesForPreview(); };
        topBar.screenPill.onClick = [this] { openScreenPicker(); };
        topBar.titlesPill.onClick = [this] { controller.toggleTitlesOn(); };
        topBar.blackoutPill.onClick = [this] { controller.toggleBlackout(); };
        topBar.livePill.onClick = [this] { controller.goLive(); };
    }

    void ControlWindow::openScreenPicker()
    {
        // The controller handles the screens before the picker is filled, and the picker is filled
        // before it is shown.
        controller.screensChanged();
        screenPicker.setChosen (show.tvScreen);
        screenPicker.refresh();
        screenPicker.setVisible (true);
        // False leaves the keyboard focus where it is, so a window that has it still gets Escape
        // and can close the picker through escapeChain.
        screenPicker.toFront (false);

        // Web layers draw above every component: hide them while the picker covers them.
        stage.setLayerHidden (true);
        stage.syncTemplate();

        side.hideLayers();
    }

    void ControlWindow::closeScreenPicker (bool ok)
    {
        screenPicker.setVisible (false);
        stage.setLayerHidden (false);

        // The screens are handled again only when the choice was confirmed; screenPickerClosed is
        // called either way.
        if (ok)
            controller.screensChanged();

        // The change message that follows refreshes the stage and the side
        // panel, which show their layers again; the title card comes back at once.
        controller.screenPickerClosed();
        side.syncCard();
    }

    void ControlWindow::wireRunningOrder()
    {
        pictureList.addPill.onClick = [this] { controller.addPictures(); };
        pictureList.chapterPill.onClick = [this] { addChapter(); };
        pictureList.onSelect = [this] (int i) { controller.select (i); };
        pictureList.onActivate = [this] (int i) { controller.goTo (i); };
        pictureList.onChapter = [this] (int id) { openChapter (id); };

        pictureList.onChapterSwitch = [this] (int id, int which)
        {
            // The chapter is looked up by id at the click, and a row whose chapter has gone does
            // nothing.
            auto* chapter = chapterById (show, id);

            if (chapter == nullptr)
                return;

            // Switch 0 is the one for all titles. It counts as on only when the chapter is on and
            // not set to by picture, so pressing it on a chapter that is on but by picture turns
            // all titles on. The other switch simply flips by picture.
            if (which == 0)
                controller.setAllTitles (id, ! (chapter->on && ! chapter->byPicture));
            else
                controller.setByPicture (id, ! chapter->byPicture);
        };

        pictureList.onSlideTitleSwitch = [this] (int i) { slideTitleSwitch (i); };
        pictureList.onMoveChapter = [this] (int id, int to) { controller.moveChapter (id, to); };
        pictureList.onPick = [this] (int i, const juce::ModifierKeys& mods) { pickWith (i, mods.isShiftDown()); };

        pictureList.onMoveSlides = [this] (int from, int to, int chapter) { controller.dropSlide (from, to, chapter); };

        pictureList.onRenameChapter = [this] (int id, const juce::String& name)
        {
            const auto* chapter = chapterById (show, id);

            // Ending a rename without changing the name sends no command.
            if (chapter != nullptr && chapter->name != name)
                controller.renameChapter (id, name);
        };

        pictureList.onSlideMenu = [this] (int i) { slideMenu (i); };
        pictureList.onChapterMenu = [this] (int id) { chapterMenu (id); };
    }

    // Switches the title of a slide, or of the pick it belongs to. A chapter that is not by
    // picture decides for all its slides, so the click is then answered with a message and changes
    // nothing.
    void ControlWindow::slideTitleSwitch (int i)
    {
        if (! validSlide (i))
            return;

        auto* chapter = chapterById (show, show.slides[(size_t) i].chapter);

        if (chapter != nullptr && ! chapter->byPicture)
        {
            say (byPictureFirstMessage (show.chapterLabel (chapter->id)));
            return;
        }

        std::vector<int> slides;
        // The selected slide counts as part of the pick even when show.picked does not list it.
        const bool inPick = i == show.selected
                         || std::find (show.picked.begin(), show.picked.end(), i) != show.picked.end();

        // While a chapter is open the pick is left out and only the clicked slide changes.
        if (inPick && show.openChapter < 0)
        {
            for (int s : show.pickedSlides())
            {
                auto* c = chapterById (show, show.slides[(size_t) s].chapter);

                // Slides whose chapter decides their titles are skipped. With 2, 5 and 7 picked
                // and 5 in such a chapter, a click on 2 changes 2 and 7.
                if (c == nullptr || c->byPicture)
                    slides.push_back (s);
            }
        }

        if (slides.empty())
            slides = { i };

        // All the slides get one state, the opposite of the clicked slide's, so a mixed pick
        // becomes uniform.
        controller.setTitleShown (slides, show.slides[(size_t) i].titleVis != 1);

        // The choice is stored even with titles off for the whole show; the message explains why
        // nothing appears yet.
        if (! show.titlesOn)
            say (titlesOffOnTopBarMessage());
    }

    void ControlWindow::wireStage()
    {
        stage.onBack = [this] { controller.back(); };
        stage.onNext = [this] { controller.next(); };

        stage.onPlay = [this]
        {
            const int s = shownSlide();

            // A shown video plays as a preview unless it is on the TV right now. With slide 3 live
            // and video 5 selected in preview mode, the button plays 5 in the preview; with video
            // 3 itself shown while live, it goes to playPause.
            if (validSlide (s) && show.slides[(size_t) s].video && ! (show.live && s == show.onAir))
                controller.previewVideoPlay();
            else
                controller.playPause();
        };

        stage.onPreviewMode = [this] { controller.setPreviewMode (! show.previewMode); };

        stage.onPutOn = [this]
        {
            if (validSlide (show.selected))
                controller.goTo (show.selected);
        };

        stage.onFit = [this] (const juce::String& id)
        {
            const int s = shownSlide();

            // Any id other than "fill" switches filling off.
            if (validSlide (s))
                controller.setSlideFill (s, id == "fill");
        };

        stage.onAddPictures = [this] { controller.addPictures(); };
        stage.onRemember = [this] { controller.remember(); };
        stage.onEdited = [this] (bool tv) { controller.edited (tv); };
        stage.onSay = [this] (const juce::String& text) { say (text); };
        stage.onTemplateDropped = [this] (int id) { controller.templateDropped (id); };
        stage.onVideoSeek = [this] (double t) { controller.videoSeek (t); };
        stage.onItemMenu = [this] (const juce::String& item) { stageMenu (item); };
        stage.onTitlePlaced = [this] (int s, float x, float y, float size) { controller.placeTitle (s, x, y, size); };
        stage.onTitleWordTyped = [this] (int s, const juce::String& key, const juce::String& text) { controller.typeTitleWord (s, key, text); };
        stage.onTitleWordsOpened = [this] (int s, const juce::StringArray& keys) { controller.tidyTitleWords (s, keys); };
        stage.onLayoutWordTyped = [this] (int s, const juce::String& key, const juce::String& text) { controller.typeLayoutWord (s, key, text); };
        stage.onLogoPlaced = [this] (const juce::String& pos, float x, float y, float size) { controller.placeLogo (pos, x, y, size); };
    }

    void ControlWindow::wireSide()
    {
        side.onPageChanged = [this] { lightTemplatesPill(); };

        Side::WindowHooks hooks;
        hooks.say = [this] (const juce::String& text) { say (text); };
        // Notes are drawn in the running order and on the stage, so typing repaints both.
        hooks.notesTyped = [this]
        {
            pictureList.repaint();
            stage.repaint();
        };
        hooks.songMenu = [this] (int song) { songMenu (song); };
        hooks.deleteChapter = [this] { deleteChapter(); };
        hooks.openChapter = [this] (int chapterId) { openChapter (chapterId); };
        hooks.removeTemplate = [this]
        {
            // The target is worked out at the click; a null look means there is no template to
            // remove.
            const auto target = templateToRemove (show);
            if (target.look != nullptr)
                removeTemplate (target.chapterId, target.slide);
        };
        // Comes last, so that connect receives the hooks with all of them set.
        side.connect (controller, hooks);
    }

    void ControlWindow::wireMusicBar()
    {
        musicBar.folderPill.onClick = [this] { controller.addSongs(); };
        musicBar.prevPill.onClick = [this] { controller.songPrev(); };
        musicBar.playPill.onClick = [this] { controller.songPlayPause(); };
        musicBar.nextPill.onClick = [this] { controller.songNext(); };
        musicBar.loopPill.onClick = [this] { controller.songLoopNext(); };
        musicBar.playlistPill.onClick = [this] { togglePage ("music"); };
        // The slider counts in percent and the controller in fractions: 50 becomes 0.5.
        musicBar.volumeSlider.onChange = [this] (double v) { controller.songVolume ((float) (v / 100.0)); };
        musicBar.onSeek = [this] (double t) { controller.songSeek (t); };

        screenPicker.onChosen = [this] (int screen) { controller.setTvScreen (screen); };
        screenPicker.onDone = [this] (bool ok) { closeScreenPicker (ok); };
    }
}
