#pragma once

#include "platform/Platform.h"
#include "show/NewestJob.h"
#include "show/Show.h"
#include "show/SlideIndexes.h"
#include "ui/control/PictureSlide.h"
#include "ui/control/QuickWords.h"
#include "ui/control/StageLayout.h"
#include "ui/widgets/Chips.h"
#include "ui/widgets/Pill.h"
#include "ui/widgets/ThumbCache.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace GM
{
    /** The centre of the control window: the shown slide large with its built-in
        title, its logo and its template title (in the template layer), the
        status and counter lines, the progress or video bar, the transport pills,
        the fit or fill chips, the preview pills and the monitor card (what comes
        next, or in preview mode what is on the TV). An empty show makes it a
        drop card with ADD PICTURES.

        The title and the logo are edited here with the mouse and the words
        typed in the words panel; the stage never writes the show: it hands each
        change to its callbacks, which the control window wires to the
        controller, and repaints itself. The controller writes the media fields
        and repaints it.
        Message thread only. */
    class Stage : public juce::Component,
                  public juce::TextDragAndDropTarget
    {
    public:
        /** The layer may be null: the stage then works without template titles. */
        explicit Stage (const Show& s, std::unique_ptr<Platform::TemplateLayer> templateLayer = Platform::makeTemplateLayer());
        ~Stage() override = default;

        /** Updates the stage from the show; called for each change message. */
        void refresh();

        /** The title look the shown slide shows (its own or its chapter's), or null
            when there is no valid slide, titles are off or its title is hidden. */
        const TextLook* look() const;

        /** "logo", "title" or empty for a point on the stage. */
        juce::String itemAt (juce::Point<float> p) const;

        /** The line at the top right: the counter, or the editing hint while the
            title or the logo is marked; empty without a valid shown slide. */
        juce::String counterText() const;

        /** Works out where the title and the logo are drawn (titleArea, logoArea). */
        void measure();

        /** measure() again 1.4 s later, while the stage exists. */
        void measureLater();

        /** Plays, moves or clears the template title in the layer to match the shown slide. */
        void syncTemplate();

        /** The words panel for the shown slide's title, or for its layout's texts. */
        void openTitleWords();
        void openLayoutWords();

        /** Whether a picture asked for by a refresh is still being graded. */
        bool picturesPending() const { return pictureJob.busy() || nextJob.busy() || decodeJob.busy(); }

        void paint (juce::Graphics&) override;
        void resized() override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;

        bool isInterestedInTextDrag (const juce::String& text) override;
        void textDragEnter (const juce::String&, int, int) override;
        void textDragExit (const juce::String&) override;
        void textDropped (const juce::String& text, int, int) override;

        /** Closes the words panel when it is open and reports the edit. */
        void closeWords();

        /** Marks "title", "logo" or nothing, as a click on it does, and repaints. */
        void selectItem (const juce::String& item);

        //==============================================================================
        // The children, for reading; their presses reach the callbacks below.
        const Pill& backPill() const { return backButton; }
        const Pill& playPill() const { return playButton; }
        const Pill& nextPill() const { return nextButton; }
        const Pill& previewPill() const { return previewButton; }
        const Pill& putOnPill() const { return putOnButton; }
        const Pill& addPill() const { return addButton; }
        const Chips& fitChips() const { return fitChooser; }
        const QuickWords& words() const { return wordsPanel; }

        // The pills' and the fit chips' presses, which the control window wires.
        std::function<void()> onBack;
        std::function<void()> onPlay;
        std::function<void()> onNext;
        std::function<void()> onPreviewMode;
        std::function<void()> onPutOn;
        std::function<void()> onAddPictures;
        std::function<void (const juce::String&)> onFit;     // "fit" or "fill"

        //==============================================================================
        // The pictures and the video state the controller hands in. None of the
        // setters repaints: the controller repaints the stage when it is done.

        /** 520 x 292: what the TV shows. */
        const juce::Image& onAirImage() const { return onAirCopy; }
        void setOnAirImage (const juce::Image& picture) { onAirCopy = picture; }

        /** The TV video's latest frame, and its position in seconds (-1 without a TV video). */
        const juce::Image& tvFrame() const { return tvFrameNow; }
        void setTvFrame (const juce::Image& frame) { tvFrameNow = frame; }
        double tvVideoPos() const { return tvSeconds; }
        void setTvVideoPos (double seconds) { tvSeconds = seconds; }

        /** The stage's own video: its latest frame, its position in seconds and whether it plays. */
        const juce::Image& previewFrame() const { return previewFrameNow; }
        void setPreviewFrame (const juce::Image& frame) { previewFrameNow = frame; }
        double previewVideoPos() const { return previewSeconds; }
        void setPreviewVideoPos (double seconds) { previewSeconds = seconds; }
        bool previewPlaying() const { return previewRuns; }
        void setPreviewPlaying (bool playing) { previewRuns = playing; }

        /** The shown slide at the last refresh. */
        int lastShownSlide() const { return lastShown; }

        /** The running order changed: the slide shown at the last refresh
            keeps its own place in it, so the change alone resets nothing. */
        void followOrder (const OrderChange& change) { lastShown = change.slideAfter (lastShown); }

        /** Hides and clears the template layer while something (the screen
            picker) lies over the window; syncTemplate applies the change. */
        void setLayerHidden (bool hidden) { hideLayer = hidden; }
        bool layerHidden() const { return hideLayer; }

        //==============================================================================
        // What the stage shows, as its last refresh, measure and mouse left it.

        /** Whether the show has no slides. */
        bool showIsEmpty() const { return empty; }

        /** The shown slide at twice the picture's size, once it has landed. */
        const juce::Image& shownPicture() const { return shownImage; }

        /** The same scaled to the picture's pixels on screen, drawn 1:1. */
        const juce::Image& sizedPicture() const { return sizedImage; }

        /** The title's and the logo's boxes on the stage; empty for one not drawn. */
        juce::Rectangle<float> titleArea() const { return titleRect; }
        juce::Rectangle<float> logoArea() const { return logoRect; }

        /** The item under the mouse and the marked one: "title", "logo" or empty. */
        const juce::String& hoverItem() const { return hover; }
        const juce::String& selection() const { return selectedItem; }

        /** Which texts the words panel edits: none (0), the title's (1) or the layout's (2). */
        int wordsMode() const { return wordsKind; }

        /** Whether the words panel is open. */
        bool wordsOpen() const { return wordsPanel.isVisible(); }

        //==============================================================================
        // What the stage reports; the control window wires each to the controller.
        std::function<void()> onRemember;                   // take an undo snapshot
        std::function<void (bool)> onEdited;                // an edit happened (true: the TV too)
        std::function<void (const juce::String&)> onSay;    // a status message
        std::function<void (int)> onTemplateDropped;        // a template id dropped on the stage
        std::function<void (double)> onVideoSeek;           // seek the shown video, seconds
        std::function<void (const juce::String&)> onItemMenu; // "title", "logo" or "" (the picture)

        // The edits of the stage's mouse and words panel; none of them asks for
        // a message: the stage repaints itself and reports onEdited at the end.
        std::function<void (int slide, float offX, float offY, float size)> onTitlePlaced;
        std::function<void (int slide, const juce::String& key, const juce::String& text)> onTitleWordTyped;
        std::function<void (int slide, const juce::StringArray& keys)> onTitleWordsOpened;   // empty words dropped, typed ones last
        std::function<void (int slide, const juce::String& key, const juce::String& text)> onLayoutWordTyped;
        std::function<void (const juce::String& pos, float x, float y, float size)> onLogoPlaced;

        /** The next slide's picture at 520 x 292, once it has landed. */
        const juce::Image& nextPicture() const { return nextImage; }

        /** The template title's box on the picture, as fractions of it, as the layer last measured it. */
        juce::Rectangle<float> templateArea() const { return templateBox; }

        /** The word codes the words panel edits, one per editor. */
        const juce::StringArray& wordCodes() const { return wordKeys; }

        /** What the layer plays; empty when clear. */
        const juce::String& layerKey() const { return playKey; }

        /** Whether a dragged text (a template) is over the stage. */
        bool textDragOver() const { return dragOver; }

        /** The drag of the marked title or logo: 0 none, 1 move, 2 size. */
        int dragKind() const { return dragMode; }

    private:
        const Show& show;
        Pill backButton { "BACK", Pill::prev };
        Pill playButton { {}, Pill::play };
        Pill nextButton { "NEXT", Pill::next };
        Pill previewButton { "PREVIEW MODE" };
        Pill putOnButton { "PUT ON THE TV  -  RETURN" };
        Chips fitChooser;
        // Both pictures are made from what helper threads fetch and grade, and
        // land a little after the refresh that asked for them (pictureJob,
        // nextJob; a next card with words is drawn here from the pictures its
        // job fetched, StageNext.cpp); an older grade never replaces a newer one.
        juce::Image shownImage;         // the shown slide at twice the picture's size
        juce::Image sizedImage;         // the same scaled to the picture's pixels on screen, drawn 1:1
        juce::Image onAirCopy;          // 520 x 292: what the TV shows
        bool empty = true;
        Pill addButton { "ADD PICTURES", Pill::plus };
        std::unique_ptr<Platform::TemplateLayer> layer;
        juce::Image tvFrameNow;         // the TV video's latest frame
        double tvSeconds = -1;          // seconds; -1 without a TV video
        juce::Image previewFrameNow;    // the stage's own video's latest frame
        double previewSeconds = 0;
        bool previewRuns = false;
        QuickWords wordsPanel;

        int lastShown = -1;
        bool hideLayer = false;         // the screen picker covers the window
        juce::Rectangle<float> titleRect;
        juce::Rectangle<float> logoRect;
        juce::String hover;             // "title", "logo" or empty
        juce::String selectedItem;      // "title", "logo" or empty
        int wordsKind = 0;              // which texts the words panel edits: none, title (1) or layout (2)

        juce::Image nextImage;
        juce::Rectangle<float> templateBox { 0.25f, 0.3f, 0.5f, 0.4f };
        juce::StringArray wordKeys;
        juce::String playKey;
        juce::String moveKey;           // the size and offsets the layer was last given
        bool dragOver = false;

        // The drag of the marked title or logo, from where it started.
        int dragMode = 0;
        juce::Point<float> dragStart;
        float startOffX = 0, startOffY = 0, startSize = 1;
        juce::Rectangle<float> startRect;
        Logo startLogo;
        bool titleRemembered = false;   // the current title drag has taken its snapshot

        bool scrubbing = false;         // the press began on the video bar
        bool menuClick = false;         // a menu press: its release is swallowed

        StageGeometry geometry() const { return stageGeometry (getWidth()); }
        int shown() const;
        bool shownValid() const;
        void renderShown();
        void renderNext();
        void pictureLanded (NewestJob::Pictures, std::uint64_t job);
        void nextLanded (NewestJob::Pictures, std::uint64_t job);
        void pictureDecoded (NewestJob::Pictures proxies, std::uint64_t job);
        void paintPicture (juce::Graphics&, juce::Rectangle<float> picture);
        void placeWords();
        void seekAt (float x);
        void paintEmpty (juce::Graphics&, const StageGeometry&);
        void paintMarks (juce::Graphics&, const StageGeometry&);
        void paintBar (juce::Graphics&, const StageGeometry&, int s, bool onAirView);
        void paintMonitor (juce::Graphics&, const StageGeometry&);

        /** What a picture was last asked for: a copy of the slide as drawn, the grade
            (none for the ungraded picture) and the size; no slide for none. */
        struct Asked
        {
            std::optional<Slide> slide;
            std::optional<Grade> grade;
            int w = 0, h = 0;
            float scale = 1;            // the display scale of the sized copy
            bool thumbnails = false;    // drawn from thumbnails while the full pictures are decoded

            bool same (const Asked&) const;
        };

        Asked pictureAsked, nextAsked;
        // The slides the two pictures on show were drawn from: their titles and
        // the logo are drawn for those until the newer pictures land.
        PictureSlide pictureSlide, nextSlide;
        float paintScale = 0;           // the display scale of the last paint; 0 before the first
        // The next card's small copies, kept from one grade to the next; the
        // helper thread's alone once made.
        std::shared_ptr<ThumbCache> nextCache = std::make_shared<ThumbCache>();
        // A card with words is drawn on this thread from the pictures the helper
        // fetched for the job (by its number), or from the slide's thumbnails.
        struct WordsCard
        {
            Slide slide;
            Grade grade;
        };
        std::map<std::uint64_t, WordsCard> wordsAsked;
        ThumbCache wordsCards;      // this thread's
        juce::Image drawWordsCard (const Slide& slide, const std::vector<juce::Image>& pictures, const Grade& grade);
        // Last, so that they stop before anything their results land in goes.
        NewestJob pictureJob { [this] (NewestJob::Pictures p, std::uint64_t job) { pictureLanded (std::move (p), job); } };
        NewestJob nextJob { [this] (NewestJob::Pictures p, std::uint64_t job) { nextLanded (std::move (p), job); } };
        // Decodes the shown slide's full pictures when the cache does not hold
        // them, and makes their proxies, on a helper; once they are in, the
        // picture is asked for again, drawn from them.
        // The slides are kept for the pictures of their own that the keys name by address.
        juce::String decodedKeys;       // the pictures last decoded (or found at hand) for the stage
        NewestJob::Pictures decodedProxies;  // their proxies, main picture first
        Slide decodedFrom;
        juce::String decodingKeys;      // the pictures being decoded for it, and the job's number
        Slide decodingFrom;
        std::uint64_t decodingJob = 0;
        NewestJob decodeJob { [this] (NewestJob::Pictures p, std::uint64_t job) { pictureDecoded (std::move (p), job); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stage)
    };
}
