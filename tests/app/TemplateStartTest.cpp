/*
 * Builds small shows by hand, passes each to startTemplate with a recording layer, and reads back
 * the text of the calls the layer got. The first test runs a table of switches and looks and
 * checks which call is made, if one is made at all. The second looks at the arguments of a play
 * call and compares them with the template's own entry in the table.
 */
#include "app/TemplateStart.h"
#include "show/Tables.h"

#include "LiveSupport.h"

#include <gtest/gtest.h>

// Which call the TV's template layer gets for the slide on air, for the
// switches and looks that decide it.

namespace
{
    struct Case
    {
        const char* what;
        bool titlesOn = true;
        bool titleShown = true;
        bool isTemplate = true;
        bool blackout = false;
        int templateId = 1;
        const char* motion = "still";
        bool alwaysPlay = false;
        // Has no default and comes last, so each row must spell out every field before it, in
        // order.
        const char* call;       // the first word of the layer's call, empty for none
    };

    TEST (TemplateStart, TheLayerStillsPlaysOrIsLeftAlone)
    {
        const Case cases[] = {
            { "a still title stands", true, true, true, false, 1, "still", false, "still" },
            { "a moving title plays", true, true, true, false, 1, "repeat", false, "play" },
            { "after a transition even a still title plays", true, true, true, false, 1, "still", true, "play" },
            { "titles switched off", false, true, true, false, 1, "repeat", false, "" },
            { "the slide's title hidden", true, false, true, false, 1, "repeat", false, "" },
            { "a built-in title, no template", true, true, false, false, 1, "repeat", false, "" },
            { "blacked out", true, true, true, true, 1, "repeat", true, "" },
            { "an unknown template", true, true, true, false, 9999, "repeat", false, "" },
        };

        for (const auto& c : cases)
        {
            // A fresh show and layer for each row, so no switch or recorded call carries over to
            // the next.
            GM::Show show;
            show.slides.resize (1);
            auto& slide = show.slides[0];
            slide.titleVis = c.titleShown ? 1 : 0;
            slide.titleMode = 1;
            slide.ownTitle.isTemplate = c.isTemplate;
            slide.ownTitle.templateId = c.templateId;
            slide.ownTitle.motion = c.motion;
            show.titlesOn = c.titlesOn;
            show.blackout = c.blackout;
            show.onAir = 0;

            GM::Test::RecordingLayer layer;
            const auto started = GM::startTemplate (layer, show, c.alwaysPlay);

            // The return value must agree with the layer: true exactly when a call is expected.
            EXPECT_EQ (started, juce::String (c.call).isNotEmpty()) << c.what;
            // Just the first word counts here: "play 2 ..." gives "play", and a layer without
            // calls gives the empty text that the last five rows expect.
            EXPECT_EQ (layer.calls.joinIntoString ("|").upToFirstOccurrenceOf (" ", false, false), c.call) << c.what;
            // The first word alone would hide a second call joined on behind it, so the number is
            // checked too.
            EXPECT_LE (layer.calls.size(), 1) << c.what;
        }
    }

    TEST (TemplateStart, APlayCarriesTheTemplatesTimesAndTheLooksMotion)
    {
        GM::Show show;
        show.slides.resize (1);
        show.slides[0].titleVis = 1;
        show.slides[0].titleMode = 1;
        show.slides[0].ownTitle.isTemplate = true;
        show.slides[0].ownTitle.templateId = 2;
        show.slides[0].ownTitle.motion = "still";
        show.titlesOn = true;

        GM::Test::RecordingLayer layer;
        // The last argument forces a play although the look's motion is "still".
        ASSERT_TRUE (GM::startTemplate (layer, show, true));

        const auto* info = GM::tplById (2);
        ASSERT_NE (info, nullptr);
        // These two checks end the test early, before a null entry or a missing call is used
        // below.
        ASSERT_EQ (layer.calls.size(), 1);
        EXPECT_TRUE (layer.calls[0].startsWith ("play 2 "));
        // The call must end in the still time, the motion and the length: the motion is passed on
        // as "still" even though the layer plays. What stands between the id and these is left
        // open.
        EXPECT_TRUE (layer.calls[0].endsWith (" " + juce::String (info->stillAt) + " still " + juce::String (info->length)))
            << layer.calls[0];
    }
}
