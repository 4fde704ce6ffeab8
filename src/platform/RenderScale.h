#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <map>

// How large a moving title is rendered, chosen from what the engine has shown
// it can do on this machine, as games choose their resolution: full size while
// the engine keeps up, two thirds or half while a busy title moves, full again
// once it stands. Each title's choice is remembered, so that it starts at the
// size it needed when it last played.

namespace GM::Platform
{
    class RenderScale
    {
    public:
        /** budget: the most milliseconds a picture may take from pose to
            arrival; startSmaller: a title never seen starts at two thirds
            rather than full size (a large page, whose full size is costly). */
        explicit RenderScale (double budgetMs = defaultBudget, bool startSmaller = false);

        /** The scale to render at now: 1, 2/3 or 1/2. */
        double scale() const { return sizes[(size_t) level]; }

        /** A title (its key, for example the template id) starts: it starts
            at the size it last ended moving at. */
        void title (const juce::String& key);

        /** A picture rendered at `renderedAt` took so many milliseconds from
            its pose; while the title moves this may change the scale. True
            when it did. Pictures of another scale than the current, and
            pictures of a standing title, are not counted. */
        bool landed (double renderedAt, double milliseconds);

        /** The title stands still: full size, sharp. True when that changed the scale. */
        bool stand();

        /** The title moves (again): the size it moved at. True when that changed the scale. */
        bool move();

        /** Whether a title never seen starts at two thirds (a large page,
            whose full size is costly to render) rather than full size. */
        void startSmaller (bool smaller) { first = smaller ? 1 : 0; }

        /** A picture a second at 30 a second, with room for the rest of the frame. */
        static constexpr double defaultBudget = 1000.0 / 30.0 * 0.85;

    private:
        void use (int newLevel);

        static constexpr std::array<double, 3> sizes { 1.0, 2.0 / 3.0, 0.5 };
        double budget;
        int first;                          // the level a title never seen starts at
        int level = 0, moving = 0;          // the level now, and while the title moves
        bool standing = true;
        std::array<double, 3> cost {};      // smoothed milliseconds a picture at each level, this title; 0 unknown
        int samples = 0;                    // pictures counted at the level now since it was chosen
        int over = 0;                       // of them, the last ones in a row over the budget
        juce::String current;
        std::map<juce::String, int> learned;
    };
}
