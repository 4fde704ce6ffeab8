#include "ui/side/TemplatePageTable.h"

#include "show/JsonString.h"
#include "show/Tables.h"
#include "ui/side/TitleTables.h"

#include <cmath>

namespace GM
{
    namespace
    {
        // Seconds with at most two decimals, as the table states them.
        juce::String seconds (float value)
        {
            return juce::String (std::round ((double) value * 100.0) / 100.0);
        }

        juce::String quoted (const juce::String& text)
        {
            return juce::String::fromUTF8 (jsonString (text).c_str());
        }

        juce::String rows (const juce::StringArray& lines)
        {
            return "[\n" + lines.joinIntoString (",\n") + "\n];\n";
        }
    }

    juce::String templatePageTable()
    {
        juce::StringArray groups, templates;
        for (auto& g : tplGroups())
            groups.add ("{\"code\":" + quoted (g.code) + ",\"label\":" + quoted (g.label) + "}");
        for (auto& t : tplList())
            templates.add ("{\"id\":" + juce::String (t.id) + ",\"name\":" + quoted (t.name)
                           + ",\"group\":" + quoted (t.group) + ",\"codes\":" + quoted (t.codes)
                           + ",\"length\":" + seconds (t.length) + ",\"still\":" + seconds (t.stillAt)
                           + ",\"description\":" + quoted (t.description) + "}");

        return "// The program's template table, written by the build from the program's"
               " own tables; do not edit.\n"
               "var GROUPS = " + rows (groups)
             + "var TEMPLATES = " + rows (templates);
    }
}
