#include "platform/Platform.h"
#include "platform/ScreenList.h"
#include "platform/XConnection.h"

#include <X11/extensions/Xrandr.h>

// The list of screens: JUCE knows where the screens are and their scale;
// XRandR knows what they are called.

namespace GM::Platform
{
    namespace
    {
        /** Monitors (XRandR 1.5), named by the system after their outputs or by the user. */
        std::vector<NamedArea> monitorNames (XConnection& x, Window root)
        {
            std::vector<NamedArea> names;
            int count = 0;

            if (auto* monitors = XRRGetMonitors (x.get(), root, True, &count))
            {
                for (int i = 0; i < count; ++i)
                {
                    auto& monitor = monitors[i];
                    auto* name = monitor.name != None ? XGetAtomName (x.get(), monitor.name) : nullptr;

                    if (name != nullptr)
                    {
                        names.push_back ({ juce::String::fromUTF8 (name),
                                           { monitor.x, monitor.y, monitor.width, monitor.height } });
                        XFree (name);
                    }
                }

                XRRFreeMonitors (monitors);
            }

            return names;
        }

        /** Outputs that show something (XRandR 1.2), at their CRTC's place. */
        std::vector<NamedArea> outputNames (XConnection& x, Window root)
        {
            std::vector<NamedArea> names;
            auto* resources = XRRGetScreenResourcesCurrent (x.get(), root);

            if (resources == nullptr)
                return names;

            for (int i = 0; i < resources->noutput; ++i)
            {
                auto* output = XRRGetOutputInfo (x.get(), resources, resources->outputs[i]);

                if (output == nullptr)
                    continue;

                if (output->crtc != None && output->connection == RR_Connected)
                {
                    if (auto* crtc = XRRGetCrtcInfo (x.get(), resources, output->crtc))
                    {
                        names.push_back ({ juce::String::fromUTF8 (output->name, output->nameLen),
                                           { crtc->x, crtc->y, (int) crtc->width, (int) crtc->height } });
                        XRRFreeCrtcInfo (crtc);
                    }
                }

                XRRFreeOutputInfo (output);
            }

            XRRFreeScreenResources (resources);
            return names;
        }

        std::vector<NamedArea> namedAreas()
        {
            XConnection x;

            if (x.get() == nullptr)
                return {};

            int eventBase = 0, errorBase = 0, major = 0, minor = 0;

            if (! XRRQueryExtension (x.get(), &eventBase, &errorBase)
                || XRRQueryVersion (x.get(), &major, &minor) == 0)
                return {};

            auto root = DefaultRootWindow (x.get());
            auto version = major * 100 + minor;
            std::vector<NamedArea> names;

            if (version >= 105)
                names = monitorNames (x, root);

            if (names.empty() && version >= 102)
                names = outputNames (x, root);

            return x.sync() ? names : std::vector<NamedArea>();
        }
    }

    std::vector<Screen> listScreens()
    {
        // JUCE reads the displays once and does not follow changes on Linux:
        // read them again, so that a screen plugged in since then is there.
        auto& displays = juce::Desktop::getInstance().getDisplays();
        const_cast<juce::Displays&> (displays).refresh();

        if (displays.displays.isEmpty())
            return {};

        return screensFrom (displays.displays, namedAreas());
    }
}
