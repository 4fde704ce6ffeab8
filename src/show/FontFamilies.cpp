#include "show/FontFamilies.h"

#include <map>
#include <mutex>

namespace GM
{
    juce::String localFamily (const juce::String& family)
    {
        // Named family, then its stand-in and the Debian package that holds it.
        static const std::map<juce::String, juce::String> standIns {
            { "Avenir Next", "Manrope" },                  // geometric sans: fonts-manrope
            { "Futura", "League Spartan" },                // Futura-like geometric: fonts-league-spartan
            { "Impact", "Bebas Neue" },                    // condensed heavy display: fonts-bebas-neue
            { "Didot", "GFS Didot" },                      // Didot revival: fonts-gfs-didot
            { "Georgia", "C059" },                         // sturdy book serif: fonts-urw-base35
            { "American Typewriter", "GNUTypewriter" },    // inked typewriter: fonts-gnutypewriter
            { "Courier New", "Nimbus Mono PS" },           // Courier: fonts-urw-base35
            { "Marker Felt", "Comic Neue" },               // felt-pen casual: fonts-comic-neue
            { "Snell Roundhand", "Dancing Script" },       // joined script: fonts-dancingscript
            { "Copperplate", "Libris ADF Std" },           // flared engraved sans: fonts-adf-libris
            { "Chalkduster", "Humor Sans" },               // rough hand-drawn capitals: fonts-humor-sans
        };

        auto found = standIns.find (family);
        return found != standIns.end() ? found->second : family;
    }

    bool familyInstalled (const juce::String& family)
    {
        if (family.isEmpty())
            return false;

        static std::mutex lock;
        static std::map<juce::String, bool> known;
        static juce::StringArray names;
        static bool scanned = false;

        std::lock_guard<std::mutex> hold (lock);

        if (! scanned)
        {
            names = juce::Font::findAllTypefaceNames();
            scanned = true;
        }

        auto found = known.find (family);

        if (found == known.end())
            found = known.emplace (family, names.contains (family)).first;

        return found->second;
    }
}
