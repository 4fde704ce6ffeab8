#pragma once

// One snapshot of a web view, taken as the title layer takes its pictures,
// for the title benchmarks that time the engine alone.

#include <webkit2/webkit2.h>

namespace GM::Bench
{
    /** Takes a snapshot of what the view shows and waits for it, running
        GLib's loop on this (the view's) thread; the picture is dropped. */
    inline void snapshotOnce (WebKitWebView* view)
    {
        bool done = false;
        webkit_web_view_get_snapshot (view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND,
                                      nullptr, [] (GObject* source, GAsyncResult* result, gpointer data)
        {
            if (auto* surface = webkit_web_view_get_snapshot_finish (WEBKIT_WEB_VIEW (source), result, nullptr))
                cairo_surface_destroy (surface);
            *static_cast<bool*> (data) = true;
        }, &done);
        while (! done)
            g_main_context_iteration (nullptr, TRUE);
    }
}
