#include "show/Tables.h"
#include "ui/side/TitleTables.h"

#include <gtest/gtest.h>

#include <cmath>

// The title page carries its own copy of the template table as a script, so
// that it runs without the program. These tests keep the two alike; run with
// GM_WRITE_TEMPLATE_TABLE=1 to write the script afresh from the program's table.

namespace
{
    juce::File sourceFolder()
    {
        juce::File here (__FILE__);
        if (! juce::File::isAbsolutePath (__FILE__))
            here = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getParentDirectory().getChildFile (__FILE__);
        return here.getParentDirectory().getParentDirectory().getParentDirectory();
    }

    juce::File tableScript() { return sourceFolder().getChildFile ("resources/Templates/templates-table.js"); }

    /** Seconds with at most two decimals, as the table states them. */
    juce::String seconds (float value)
    {
        return juce::String (std::round ((double) value * 100.0) / 100.0);
    }

    juce::String quoted (const juce::String& text)
    {
        return juce::JSON::toString (juce::var (text));
    }

    juce::String scriptFromTable()
    {
        juce::String out;
        out << "// The template table of the program, written by its tests"
               " (GM_WRITE_TEMPLATE_TABLE=1); do not edit by hand.\n";
        out << "var GROUPS = [\n";
        for (auto& g : GM::tplGroups())
            out << "{\"code\":" << quoted (g.code) << ",\"label\":" << quoted (g.label) << "},\n";
        out = out.dropLastCharacters (2) + "\n];\n";
        out << "var TEMPLATES = [\n";
        for (auto& t : GM::tplList())
            out << "{\"id\":" << t.id << ",\"name\":" << quoted (t.name) << ",\"group\":" << quoted (t.group)
                << ",\"codes\":" << quoted (t.codes) << ",\"length\":" << seconds (t.length)
                << ",\"still\":" << seconds (t.stillAt) << ",\"description\":" << quoted (t.description) << "},\n";
        return out.dropLastCharacters (2) + "\n];\n";
    }

    /** The array that follows "var NAME = " in the script, parsed as JSON. */
    juce::var arrayIn (const juce::String& script, const juce::String& name)
    {
        auto from = script.fromFirstOccurrenceOf ("var " + name + " = ", false, false);
        return juce::JSON::parse (from.upToFirstOccurrenceOf ("];", true, false));
    }

    TEST (TemplatePageTable, ScriptHoldsTheProgramsTable)
    {
        if (juce::SystemStats::getEnvironmentVariable ("GM_WRITE_TEMPLATE_TABLE", {}) == "1")
            ASSERT_TRUE (tableScript().replaceWithText (scriptFromTable()));

        auto script = tableScript().loadFileAsString();
        ASSERT_TRUE (script.isNotEmpty()) << tableScript().getFullPathName();
        auto rows = arrayIn (script, "TEMPLATES");
        ASSERT_TRUE (rows.isArray());
        ASSERT_EQ (rows.size(), (int) GM::tplList().size());

        for (int i = 0; i < rows.size(); ++i)
        {
            auto& t = GM::tplList()[(size_t) i];
            auto& row = rows[i];
            SCOPED_TRACE (t.id);
            EXPECT_EQ ((int) row["id"], t.id);
            EXPECT_EQ (row["name"].toString(), t.name);
            EXPECT_EQ (row["group"].toString(), t.group);
            EXPECT_EQ (row["codes"].toString(), t.codes);
            EXPECT_EQ (row["description"].toString(), t.description);
            EXPECT_NEAR ((double) row["length"], t.length, 1e-4);
            EXPECT_NEAR ((double) row["still"], t.stillAt, 1e-4);
        }
    }

    TEST (TemplatePageTable, ScriptHoldsTheTenGroupsInOrder)
    {
        auto groups = arrayIn (tableScript().loadFileAsString(), "GROUPS");
        ASSERT_TRUE (groups.isArray());
        ASSERT_EQ (groups.size(), (int) GM::tplGroups().size());
        for (int i = 0; i < groups.size(); ++i)
        {
            EXPECT_EQ (groups[i]["code"].toString(), GM::tplGroups()[(size_t) i].code);
            EXPECT_EQ (groups[i]["label"].toString(), GM::tplGroups()[(size_t) i].label);
        }
    }
}
