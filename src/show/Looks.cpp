/*
 * Holds the two fixed tables that picture grading is described with: the looks, with their
 * numbers, and the names of the LUTs with their collections. Each table is built on the first call
 * and handed out by reference, so it stays valid and unchanged while the program runs. GradeMath
 * finds a look by its id and adjusts a copy of it, which leaves the table as it was. In both
 * tables the order of the rows carries meaning, so a new row can't go just anywhere.
 */
#include "show/Looks.h"

namespace GM
{
    namespace
    {
        // Fills a Look from positional values, so that a look takes one row in the table. Twelve
        // floats follow each other in the parameter list, and two of them swapped would still
        // compile and only show in the picture; check a new row against the column headings. The
        // three arrays at the end run red, green, blue.
        Look makeLook (const char* id, const char* label,
                       float sat, float con, float bri, float fade, float vignette, float grain,
                       float sepia, float vhs, float split, float dust, float soften, float corners,
                       std::array<float, 3> gain, std::array<float, 3> shadow, std::array<float, 3> highlight)
        {
            Look l;
            l.id = id;
            l.label = label;
            l.sat = sat;
            l.con = con;
            l.bri = bri;
            l.fade = fade;
            l.vignette = vignette;
            l.grain = grain;
            l.sepia = sepia;
            l.vhs = vhs;
            l.split = split;
            l.dust = dust;
            l.soften = soften;
            l.corners = corners;
            l.gain = gain;
            l.shadow = shadow;
            l.highlight = highlight;
            return l;
        }
    }

    // The "none" row must stay first, because the lookup in Grading.cpp falls back to the first
    // row for an unknown id, and changesNothing compares with that very id. The numbers are
    // starting points that the grade multiplies: "bw" has saturation 0, so it stays at 0 whatever
    // the grade's saturation is. The vhs and split columns act as switches, on above 0.5, and the
    // rows with shadow or highlight colours all have split at 1. Softening scales with the
    // picture's height: 0.3 in "seventies" rounds to radius 0 at 1080 rows, but to 1 at 2160.
    const std::vector<Look>& looks()
    {
        //                  id             label                 sat   con   bri   fade  vign  grain sepia vhs split dust soft   corners  gain                  shadow              highlight
        static const std::vector<Look> table {
            makeLook ("none",        "NORMAL",            1.0f, 1.0f, 1.0f, 0,    0,    0,    0,    0, 0, 0,   0,   0, { 1, 1, 1 },          { 0, 0, 0 },         { 0, 0, 0 }),
            makeLook ("log",         "FLAT LOG",          0.78f, 0.68f, 1.03f, 0.12f, 0, 0,   0,    0, 0, 0,   0,   0, { 1, 1, 1 },          { 0, 0, 0 },         { 0, 0, 0 }),
            makeLook ("retro",       "WARM RETRO",        1.22f, 1.08f, 1.05f, 0.05f, 0.25f, 0, 0,  0, 0, 0,   0,   0, { 1.1f, 1, 0.86f },   { 0, 0, 0 },         { 0, 0, 0 }),
            makeLook ("fantasy",     "FANTASY",           1.3f, 1.06f, 1.06f, 0,   0,    0,    0,    0, 1, 0,   0,   0, { 1.06f, 0.96f, 1.04f }, { 0.04f, 0, 0.05f }, { 0.06f, 0.01f, 0.03f }),
            makeLook ("golden",      "GOLDEN HOUR",       1.12f, 1.04f, 1.08f, 0,  0.2f, 0,    0,    0, 1, 0,   0,   0, { 1.14f, 1.02f, 0.8f }, { 0, 0, 0 },       { 0.06f, 0.03f, -0.02f }),
            makeLook ("tonal",       "MOODY TONAL",       0.25f, 1.18f, 0.98f, 0.08f, 0.35f, 0, 0,  0, 0, 0,   0,   0, { 1.02f, 1, 0.96f },  { 0, 0, 0 },         { 0, 0, 0 }),
            makeLook ("bw",          "BLACK & WHITE",     0,    1.25f, 1.02f, 0,   0.25f, 0,   0,    0, 0, 0,   0,   0, { 1, 1, 1 },          { 0, 0, 0 },         { 0, 0, 0 }),
            makeLook ("sepia",       "SEPIA",             1.0f, 1.05f, 1.04f, 0,   0.3f, 0,    1,    0, 0, 0,   0,   0, { 1, 1, 1 },          { 0, 0, 0 },         { 0, 0, 0 }),
            makeLook ("contrast",    "HIGH CONTRAST",     1.18f, 1.42f, 1.0f, 0,   0,    0,    0,    0, 0, 0,   0,   0, { 1, 1, 1 },          { 0, 0, 0 },         { 0, 0, 0 }),
            makeLook ("film",        "FILM GRAIN",        0.85f, 1.1f, 1.0f, 0.1f, 0.35f, 0.09f, 0, 0, 0, 0,   0,   0, { 1.03f, 1, 0.95f },  { 0, 0, 0 },         { 0, 0, 0 }),
            makeLook ("vhs",         "90s VHS",           1.15f, 1.05f, 1.03f, 0.04f, 0, 0.05f, 0,  1, 0, 0,   0,   0, { 1.04f, 0.98f, 1.05f }, { 0, 0, 0 },      { 0, 0, 0 }),
            makeLook ("oldmovie",    "OLD MOVIE",         0,    1.28f, 1.02f, 0.06f, 0.55f, 0.14f, 0.55f, 0, 0, 1, 0.6f, 0, { 1, 1, 1 },        { 0, 0, 0 },         { 0, 0, 0 }),
            makeLook ("super8",      "SUPER 8",           0.85f, 1.05f, 1.05f, 0.12f, 0.45f, 0.12f, 0, 0, 0, 0.4f, 0.8f, 1, { 1.12f, 1, 0.82f }, { 0, 0, 0 },      { 0, 0, 0 }),
            makeLook ("seventies",   "70s FILM",          0.9f, 0.93f, 1.03f, 0.14f, 0.25f, 0.07f, 0, 0, 1, 0, 0.3f, 0, { 1.08f, 1.02f, 0.85f }, { 0, 0.03f, 0.02f }, { 0.05f, 0.02f, -0.03f }),
            makeLook ("polaroid",    "POLAROID",          0.9f, 0.9f, 1.06f, 0.16f, 0.2f, 0,   0,    0, 1, 0, 0.4f, 0, { 1, 1, 1 },          { -0.02f, 0.03f, 0.06f }, { 0.06f, 0.03f, -0.02f }),
            makeLook ("technicolor", "1950s TECHNICOLOR", 1.55f, 1.15f, 1.02f, 0,  0.2f, 0.03f, 0,   0, 0, 0,   0,   0, { 1.08f, 0.97f, 0.98f }, { 0, 0, 0 },      { 0, 0, 0 }),
        };
        // The table is a local static, which C++ initialises once even when several threads make
        // the first call together. Grading may run on any thread and relies on this.
        return table;
    }

    // An entry stores its name and collection but no index, so its position is all that pairs it
    // with its recipe. Counting from 0, the collections take positions 0 to 16, 17 to 21, 22 to
    // 27, 28 to 39 and 40 to 56, 57 entries in all; "NEON DRIVE", for example, is 22. An entry
    // added or removed in the middle shifts all that follow, so the recipes must change at the
    // same place.
    const std::vector<LutInfo>& lutList()
    {
        // The colours behind these names are made by resources/lutgen, whose
        // recipes list the same names in the same order (a test holds them together).
        static const std::vector<LutInfo> table {
            // collection 0: 17 looks of a moody drama series
            { "NORTHERN DUSK", 0 }, { "STEEL HARBOUR", 0 }, { "EMBER ROOM", 0 }, { "COLD OPEN", 0 },
            { "AMBER STREET", 0 }, { "TEAL NIGHT", 0 }, { "IRON SKY", 0 }, { "COPPER GLOW", 0 },
            { "WINTER LIGHT", 0 }, { "SMOKE AND GOLD", 0 }, { "DEEP FOREST", 0 }, { "BRASS HOUR", 0 },
            { "SILENT RAIN", 0 }, { "LANTERN", 0 }, { "BLUE CELLAR", 0 }, { "HIGH NOON", 0 },
            { "LAST SCENE", 0 },
            // collection 1: 5 soft moods
            { "SOFT PASTEL", 1 }, { "DREAMY HAZE", 1 }, { "QUIET ROSE", 1 }, { "MELANCHOLY", 1 },
            { "SUNDAY MORNING", 1 },
            // collection 2: 6 night and road looks
            { "NEON DRIVE", 2 }, { "SUNSET HIGHWAY", 2 }, { "MIDNIGHT CHROME", 2 }, { "DESERT ROAD", 2 },
            { "CITY LIGHTS", 2 }, { "RETRO ARCADE", 2 },
            // collection 3: 12 film stocks and lab processes
            { "GOLDEN STOCK", 3 }, { "BLEACH BYPASS", 3 }, { "CROSS PROCESS", 3 }, { "SLIDE FILM", 3 },
            { "PORTRAIT 400", 3 }, { "CINE WARM", 3 }, { "CINE COOL", 3 }, { "FADED PRINT", 3 },
            { "NIGHT STOCK", 3 }, { "VIVID REVERSAL", 3 }, { "SILVER RETAIN", 3 }, { "EXPIRED ROLL", 3 },
            // collection 4: 17 monochromes, toned prints and muted colour
            { "CLASSIC MONO", 4 }, { "HARD MONO", 4 }, { "SOFT MONO", 4 }, { "RED FILTER", 4 },
            { "GREEN FILTER", 4 }, { "SELENIUM", 4 }, { "COPPER TONE", 4 }, { "CYANOTYPE", 4 },
            { "PLATINUM", 4 }, { "MATTE GREY", 4 }, { "NOIR", 4 }, { "WARM MONO", 4 },
            { "COOL MONO", 4 }, { "ICE", 4 }, { "SUNBLEACH", 4 }, { "VELVET", 4 },
            { "PAPER WHITE", 4 },
        };
        return table;
    }
}
