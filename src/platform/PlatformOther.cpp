#include "platform/Platform.h"
#include "platform/PageTemplateLayer.h"
#include "platform/TemplateNotice.h"
#include "platform/WebKitTemplatePage.h"


namespace GM::Platform
{
    std::unique_ptr<TemplateLayer> makeTemplateLayer()
    {
        // Without the page or a display there is no layer: the gallery then
        // shows its notice and the TV, stage and title card simply go without.
        auto file = templatePageFile();
        if (! file.existsAsFile())
        {
            sayTemplateProblem (templatePageMessage);
            return {};
        }
        auto page = openWebKitPage (file);
        if (page == nullptr)
            return {};
        return std::make_unique<PageTemplateLayer> (std::move (page));
    }

}
