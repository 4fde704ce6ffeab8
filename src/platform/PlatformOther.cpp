#include "platform/Platform.h"
#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"

// The Linux implementation of the template layer and the video player. Until
// the video player has its library behind it no video opens; callers already
// allow for that. The layer's page, loading, the video surface and screens
// live in the files beside this one.

namespace GM::Platform
{
    std::unique_ptr<TemplateLayer> makeTemplateLayer()
    {
        // Without the page or a display the layer has no page: it stays empty.
        return std::make_unique<PageTemplateLayer> (openWebKitPage (templatePageFile()));
    }

    std::unique_ptr<VideoPlayer> makeVideoPlayer (const juce::File&) { return {}; }
}
