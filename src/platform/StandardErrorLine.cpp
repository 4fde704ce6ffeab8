/*
 * Sends a prefixed line straight to descriptor 2, going on from where a short write ended.
 */
#include "platform/StandardErrorLine.h"

#include <cerrno>
#include <unistd.h>

namespace GM::Platform
{
    void sayOnStandardError (const juce::String& line)
    {
        const auto text = ("GLIMMERLY: " + line + "\n").toStdString();
        for (size_t done = 0; done < text.size();)
        {
            // An interrupted write is tried again; any other error, or zero, drops the rest.
            const auto written = ::write (2, text.data() + done, text.size() - done);
            if (written > 0)
                done += (size_t) written;
            else if (written < 0 && errno == EINTR)
                continue;
            else
                break;
        }
    }
}
