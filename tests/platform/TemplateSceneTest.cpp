/*
 * Makes calls on a fresh TemplateScene and compares the scripts that replay returns, joined with
 * bars, with those that bring a new page to the same picture.
 */
#include "platform/TemplateScene.h"

#include <gtest/gtest.h>

// What a fresh title page is given to show what the layer showed.

namespace
{
    using GM::Platform::TemplateScene;

    // Every case is replayed at time 102.5, so a title played at 100 goes on at H.at(2.5) and one
    // played at 102.5 at H.at(0). Only the last move is kept, and it follows the title it belongs
    // to. Clearing drops the title but keeps H.tv().
    TEST (TemplateScene, GivesBackTheLastPictureAndNothingThatWasTakenAway)
    {
        struct Case { const char* name; std::function<void (TemplateScene&)> calls; const char* replay; };
        const Case cases[] = {
            { "nothing", [] (TemplateScene&) {}, "" },
            { "tv only", [] (TemplateScene& s) { s.tv(); }, "H.tv()" },
            { "a move before any title", [] (TemplateScene& s) { s.move ("M"); }, "" },
            { "playing title goes on from its time",
              [] (TemplateScene& s) { s.tv(); s.play ("P", 100); s.move ("M1"); s.move ("M2"); }, "H.tv()|P|H.at(2.5)|M2" },
            { "still after play", [] (TemplateScene& s) { s.play ("P", 100); s.still ("S"); }, "S" },
            { "faded", [] (TemplateScene& s) { s.tv(); s.play ("P", 100); s.clear(); }, "H.tv()" },
            { "gallery", [] (TemplateScene& s) { s.still ("S"); s.move ("M"); s.gallery ("G"); }, "G" },
            { "a new title forgets the old move", [] (TemplateScene& s) { s.still ("S"); s.move ("M"); s.play ("P", 102.5); }, "P|H.at(0)" },
        };
        for (auto& c : cases)
        {
            TemplateScene scene;
            c.calls (scene);
            EXPECT_EQ (scene.replay (102.5).joinIntoString ("|"), c.replay) << c.name;
        }
    }
}
