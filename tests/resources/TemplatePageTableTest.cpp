#include "platform/WebKitTemplatePage.h"
#include "show/Tables.h"
#include "ui/side/TemplatePageTable.h"
#include "ui/side/TitleTables.h"

#include <gtest/gtest.h>

// The title page carries its own copy of the template table as a script, so
// that it runs without the program; the build writes it from the program's
// tables. These tests read that script back and check it against the tables.

namespace
{
    /** The array that follows "var NAME = " in the script, parsed as JSON. */
    juce::var arrayIn (const juce::String& script, const juce::String& name)
    {
        auto from = script.fromFirstOccurrenceOf ("var " + name + " = ", false, false);
        return juce::JSON::parse (from.upToFirstOccurrenceOf ("];", true, false));
    }

    // The copy of the page the build put beside the tests.
    juce::File tableScript() { return GM::Platform::templatePageFile().getSiblingFile ("templates-table.js"); }

    TEST (TemplatePageTable, PageBesideTheProgramsCarriesTheWrittenTable)
    {
        ASSERT_TRUE (tableScript().existsAsFile()) << tableScript().getFullPathName();
        EXPECT_EQ (tableScript().loadFileAsString(), GM::templatePageTable());
    }

    TEST (TemplatePageTable, ScriptHoldsTheProgramsTable)
    {
        auto script = GM::templatePageTable();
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
        auto groups = arrayIn (GM::templatePageTable(), "GROUPS");
        ASSERT_TRUE (groups.isArray());
        ASSERT_EQ (groups.size(), (int) GM::tplGroups().size());
        for (int i = 0; i < groups.size(); ++i)
        {
            EXPECT_EQ (groups[i]["code"].toString(), GM::tplGroups()[(size_t) i].code);
            EXPECT_EQ (groups[i]["label"].toString(), GM::tplGroups()[(size_t) i].label);
        }
    }
}
