#include "platform/WebKitTemplatePage.h"
#include "platform/PictureInk.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

// WebKitGTK runs inside this process: its GLib main context is pumped from
// JUCE's message loop, so every WebKit callback arrives on the message thread.
// The view lives in an offscreen window and never on the screen; the layer
// paints snapshots of it, taken with a transparent background, one after
// another while the title moves (the page posed just before each) and once
// more whenever the page has drawn something new.

namespace GM::Platform
{
    namespace
    {
        /** Runs GLib's default main context while any page is open. */
        class GlibPump final : private juce::Timer
        {
        public:
            static void retain()  { if (users()++ == 0) instance().startTimer (4); }
            static void release() { if (--users() == 0) instance().stopTimer(); }

        private:
            static int& users() { static int count = 0; return count; }
            static GlibPump& instance() { static GlibPump pump; return pump; }

            void timerCallback() override
            {
                for (int i = 0; i < 200 && g_main_context_iteration (nullptr, FALSE); ++i) {}
            }
        };

        bool startGtk()
        {
            static const bool started = []
            {
                // GTK must not change the process's locale: numbers written
                // elsewhere in the program rely on the C locale.
                gtk_disable_setlocale();
                // Nor leave a GL shader cache behind: the web processes,
                // which inherit this, draw without a GPU anyway.
                setenv ("MESA_SHADER_CACHE_DISABLE", "true", 0);
                return gtk_init_check (nullptr, nullptr) != FALSE;
            }();
            return started;
        }

        /** One context for every page: it shares the network process and
            keeps nothing on disk (no cache, no cookies, no HSTS database);
            each page still gets a web process of its own. */
        WebKitWebContext* sharedContext()
        {
            static WebKitWebContext* const context = webkit_web_context_new_ephemeral();
            return context;
        }

        /** What an asynchronous WebKit call needs when it completes: the page
            is reached only while the call has not been cancelled. */
        template <typename Payload>
        struct Ticket
        {
            GCancellable* cancel;
            Payload payload;
        };

        // The view is never on the screen, so a drag the page starts could
        // not leave it: a template's drag is stopped in the page and its text
        // handed to the layer, which starts the drag from the window instead.
        const char* const dragScript = R"(
addEventListener('dragstart', function (e) {
  var text = e.dataTransfer ? e.dataTransfer.getData('text/plain') : '';
  if (text.indexOf('GLIMMERLY-TEMPLATE:') !== 0) return;
  e.preventDefault();
  window.webkit.messageHandlers.gmdrag.postMessage(text);
});)";

        // The title page poses itself for now and says whether time still
        // moves it; any other page is only pictured when it changes.
        const char* const poseScript = "typeof Page === 'object' && Page.frame ? Page.frame() : 0";

        juce::var fromJsc (JSCValue* value)
        {
            if (value == nullptr)
                return {};
            if (jsc_value_is_string (value))
            {
                auto* text = jsc_value_to_string (value);
                juce::var result (juce::String::fromUTF8 (text));
                g_free (text);
                return result;
            }
            if (jsc_value_is_number (value))
                return jsc_value_to_double (value);
            if (jsc_value_is_object (value))
            {
                auto* json = jsc_value_to_json (value, 0);
                auto result = json != nullptr ? juce::JSON::parse (juce::String::fromUTF8 (json)) : juce::var();
                g_free (json);
                return result;
            }
            return {};
        }

        class WebKitPage final : public TemplatePage, private juce::AsyncUpdater, private juce::Timer
        {
        public:
            explicit WebKitPage (const juce::File& file)
            {
                GlibPump::retain();
                cancel = g_cancellable_new();

                content = webkit_user_content_manager_new();
                webkit_user_content_manager_register_script_message_handler (content, "zvk");
                g_signal_connect (content, "script-message-received::zvk", G_CALLBACK (onScriptMessage), this);
                webkit_user_content_manager_register_script_message_handler (content, "gmdrag");
                g_signal_connect (content, "script-message-received::gmdrag", G_CALLBACK (onDragMessage), this);
                auto* script = webkit_user_script_new (dragScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
                webkit_user_content_manager_add_script (content, script);
                webkit_user_script_unref (script);

                view = WEBKIT_WEB_VIEW (g_object_new (WEBKIT_TYPE_WEB_VIEW, "web-context", sharedContext(),
                                                      "user-content-manager", content, nullptr));
                auto* settings = webkit_web_view_get_settings (view);
                // Drawn in the web process's memory: no GPU is needed, and the
                // snapshots keep the page's transparency. The view's own
                // drawing is not used: the engine lays each change over its
                // last picture, so pixels the page has left stay where the
                // page is now transparent. (GPU compositing without a GPU runs
                // GL in software and is slower still.)
                webkit_settings_set_hardware_acceleration_policy (settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
                webkit_settings_set_enable_developer_extras (settings, FALSE);

                GdkRGBA clear { 0, 0, 0, 0 };
                webkit_web_view_set_background_color (view, &clear);

                window = gtk_offscreen_window_new();
                gtk_widget_set_size_request (GTK_WIDGET (view), width, height);
                gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (view));
                gtk_widget_show_all (window);
                gtk_drag_dest_unset (GTK_WIDGET (view));   // drops belong to the components below

                g_signal_connect (view, "load-changed", G_CALLBACK (onLoadChanged), this);
                g_signal_connect (view, "load-failed", G_CALLBACK (onLoadFailed), this);
                g_signal_connect (view, "web-process-terminated", G_CALLBACK (onProcessEnded), this);
                g_signal_connect (window, "damage-event", G_CALLBACK (onDamage), this);

                uri = juce::URL (file).toString (false);
                webkit_web_view_load_uri (view, uri.toRawUTF8());
            }

            ~WebKitPage() override
            {
                cancelPendingUpdate();
                stopTimer();
                g_cancellable_cancel (cancel);
                g_signal_handlers_disconnect_by_data (content, this);
                g_signal_handlers_disconnect_by_data (view, this);
                g_signal_handlers_disconnect_by_data (window, this);
                webkit_user_content_manager_unregister_script_message_handler (content, "zvk");
                webkit_user_content_manager_unregister_script_message_handler (content, "gmdrag");
                webkit_web_view_stop_loading (view);
                webkit_web_view_terminate_web_process (view);   // the page's process ends with it
                gtk_widget_destroy (window);   // the view goes with it
                g_object_unref (content);
                g_object_unref (cancel);
                GlibPump::release();
            }

            void run (const juce::String& script) override
            {
                webkit_web_view_evaluate_javascript (view, script.toRawUTF8(), -1, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr);
                changed();
            }

            void ask (const juce::String& script, std::function<void (const juce::var&)> answer) override
            {
                using AnswerTicket = Ticket<std::function<void (const juce::var&)>>;
                auto* ticket = new AnswerTicket { G_CANCELLABLE (g_object_ref (cancel)), std::move (answer) };
                webkit_web_view_evaluate_javascript (view, script.toRawUTF8(), -1, nullptr, nullptr, cancel,
                    [] (GObject* source, GAsyncResult* result, gpointer data)
                    {
                        std::unique_ptr<AnswerTicket> t (static_cast<AnswerTicket*> (data));
                        GError* error = nullptr;
                        auto* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, &error);
                        auto alive = ! g_cancellable_is_cancelled (t->cancel);
                        g_object_unref (t->cancel);
                        if (error != nullptr)
                            g_error_free (error);
                        auto answer = fromJsc (value);
                        if (value != nullptr)
                            g_object_unref (value);
                        if (alive && error == nullptr)
                            t->payload (answer);
                    },
                    ticket);
            }

            void setSize (int w, int h) override
            {
                w = juce::jmax (1, w);
                h = juce::jmax (1, h);
                if (w == width && h == height)
                    return;
                width = w;
                height = h;
                applySize();
            }

            void setDensity (double pixelsPerPoint) override
            {
                pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0;
                if (std::abs (pixelsPerPoint - density) < 0.001)
                    return;
                density = pixelsPerPoint;
                applySize();
            }

            /** The view at the page's size times the scale it renders at; the
                page's own layout stays at its size in points whatever the
                scale and the density. */
            void applySize()
            {
                // The offscreen window takes its child's size, smaller too.
                gtk_widget_set_size_request (GTK_WIDGET (view), juce::jmax (1, juce::roundToInt (width * scale)),
                                             juce::jmax (1, juce::roundToInt (height * scale)));
                webkit_web_view_set_zoom_level (view, scale * density);
                gtk_widget_queue_resize (GTK_WIDGET (view));
                changed();
            }

            /** A large page renders smaller while its title moves (the eye
                does not follow fine detail in motion, and a picture then has
                less than half the pixels to draw), and sharp again once it
                stands. */
            void scaleFor (bool inMotion)
            {
                auto wanted = inMotion && width * height > movingMostPixels ? movingScale : 1.0;
                if (wanted != scale)
                {
                    scale = wanted;
                    applySize();
                }
            }


            void mouse (const juce::MouseEvent& e, juce::Point<float> at, bool down, bool up) override
            {
                auto held = e.mods.isLeftButtonDown() || up ? (guint) GDK_BUTTON1_MASK : 0u;
                mouse (e, at, down, up, held);
            }

            void mouse (const juce::MouseEvent& e, juce::Point<float> at, bool down, bool up, guint state)
            {
                // The page learns where the pointer is before a press lands there.
                if (down)
                    mouse (e, at, false, false, 0);

                auto type = down ? GDK_BUTTON_PRESS : (up ? GDK_BUTTON_RELEASE : GDK_MOTION_NOTIFY);
                auto* event = newEvent (type);
                lastX = at.x;
                lastY = at.y;
                if (type == GDK_MOTION_NOTIFY)
                {
                    event->motion.x = event->motion.x_root = at.x;
                    event->motion.y = event->motion.y_root = at.y;
                    event->motion.state = state;
                }
                else
                {
                    event->button.x = event->button.x_root = at.x;
                    event->button.y = event->button.y_root = at.y;
                    event->button.button = e.mods.isRightButtonDown() ? 3 : 1;
                    event->button.state = up ? state : 0;
                }
                send (event);
            }

            void wheel (juce::Point<float> at, const juce::MouseWheelDetails& details) override
            {
                auto* event = newEvent (GDK_SCROLL);
                event->scroll.x = event->scroll.x_root = at.x;
                event->scroll.y = event->scroll.y_root = at.y;
                event->scroll.direction = GDK_SCROLL_SMOOTH;
                // JUCE gives about 0.2 a notch, GTK 1 a notch, downwards positive.
                event->scroll.delta_x = -details.deltaX * 5.0;
                event->scroll.delta_y = -details.deltaY * 5.0;
                send (event);
            }

            void leave() override
            {
                auto* event = newEvent (GDK_LEAVE_NOTIFY);
                event->crossing.x = event->crossing.y = -1;
                event->crossing.mode = GDK_CROSSING_NORMAL;
                send (event);
            }

        private:
            GdkEvent* newEvent (GdkEventType type)
            {
                auto* event = gdk_event_new (type);
                auto* target = gtk_widget_get_window (GTK_WIDGET (view));
                event->any.window = target != nullptr ? GDK_WINDOW (g_object_ref (target)) : nullptr;
                event->any.send_event = FALSE;
                if (auto* seat = gdk_display_get_default_seat (gtk_widget_get_display (GTK_WIDGET (view))))
                    gdk_event_set_device (event, gdk_seat_get_pointer (seat));
                switch (type)
                {
                    case GDK_MOTION_NOTIFY: event->motion.time = GDK_CURRENT_TIME; break;
                    case GDK_SCROLL: event->scroll.time = GDK_CURRENT_TIME; break;
                    case GDK_LEAVE_NOTIFY: event->crossing.time = GDK_CURRENT_TIME; break;
                    default: event->button.time = GDK_CURRENT_TIME; break;
                }
                return event;
            }

            void send (GdkEvent* event)
            {
                if (event->any.window != nullptr)
                    gtk_widget_event (GTK_WIDGET (view), event);
                gdk_event_free (event);
                changed();
            }

            /** Something may look different: a picture follows soon. */
            void changed()
            {
                dirty = true;
                triggerAsyncUpdate();
            }

            void handleAsyncUpdate() override { next(); }
            void timerCallback() override { stopTimer(); next(); }

            // One picture at a time, the next asked for as soon as the last
            // has landed, so the engine draws it while the screen shows the
            // last; but no further while a landed one waits to be taken by
            // whoever shows it (shown nowhere, a little later), and never more
            // often than a screen refreshes (a small page half as often).
            // Before each, the page poses its title for the time it is then,
            // so every picture shows one pose and the page needs no clock of
            // its own; it answers whether time still moves it.
            void next()
            {
                if (snapping || ! (dirty || moving))
                    return;
                auto now = juce::Time::getMillisecondCounterHiRes();
                // The small copies (stage, title card, gallery) take no more
                // than the TV's thirty a second from the processor they share.
                auto interval = width * height > movingMostPixels ? refresh : 2.0 * refresh;
                auto wait = juce::jmax (posing + interval - now, untaken < 2 ? 0.0 : landed + unseen - now);
                if (wait > 0)
                    return startTimer (juce::jmax (1, juce::roundToInt (wait)));
                dirty = false;
                snapping = true;
                posing = juce::Time::getMillisecondCounterHiRes();

                using PoseTicket = Ticket<WebKitPage*>;
                webkit_web_view_evaluate_javascript (view, poseScript, -1, nullptr, nullptr, cancel,
                    [] (GObject* source, GAsyncResult* result, gpointer data)
                    {
                        std::unique_ptr<PoseTicket> t (static_cast<PoseTicket*> (data));
                        auto* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, nullptr);
                        auto alive = ! g_cancellable_is_cancelled (t->cancel);
                        g_object_unref (t->cancel);
                        if (alive)
                        {
                            t->payload->moving = value != nullptr && jsc_value_is_number (value) && jsc_value_to_double (value) > 0;
                            t->payload->scaleFor (t->payload->moving);
                        }
                        if (value != nullptr)
                            g_object_unref (value);
                    },
                    new PoseTicket { G_CANCELLABLE (g_object_ref (cancel)), this });

                using SnapTicket = Ticket<WebKitPage*>;
                auto* ticket = new SnapTicket { G_CANCELLABLE (g_object_ref (cancel)), this };
                webkit_web_view_get_snapshot (view, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                              WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND, cancel,
                    [] (GObject* source, GAsyncResult* result, gpointer data)
                    {
                        std::unique_ptr<SnapTicket> t (static_cast<SnapTicket*> (data));
                        GError* error = nullptr;
                        auto* surface = webkit_web_view_get_snapshot_finish (WEBKIT_WEB_VIEW (source), result, &error);
                        auto alive = ! g_cancellable_is_cancelled (t->cancel);
                        g_object_unref (t->cancel);
                        if (error != nullptr)
                            g_error_free (error);
                        if (alive)
                        {
                            t->payload->took (surface);
                            t->payload->next();
                        }
                        if (surface != nullptr)
                            cairo_surface_destroy (surface);
                    },
                    ticket);
            }

            double posedAt() const override { return posed; }
            juce::Rectangle<int> ink() const override { return inked; }

            juce::Image picture() override
            {
                if (untaken > 0)
                {
                    untaken = 0;
                    triggerAsyncUpdate();
                }
                return image;
            }

            void took (cairo_surface_t* surface)
            {
                snapping = false;
                if (surface == nullptr || cairo_surface_get_type (surface) != CAIRO_SURFACE_TYPE_IMAGE
                      || cairo_image_surface_get_format (surface) != CAIRO_FORMAT_ARGB32)
                    return;

                cairo_surface_flush (surface);
                posed = posing;
                landed = juce::Time::getMillisecondCounterHiRes();
                ++untaken;
                auto w = cairo_image_surface_get_width (surface);
                auto h = cairo_image_surface_get_height (surface);
                if (w <= 0 || h <= 0)
                    return;

                auto* source = cairo_image_surface_get_data (surface);
                auto stride = cairo_image_surface_get_stride (surface);
                auto ink = inkBounds (source, stride, w, h);

                // The picture handed on is always at the page's size. A frame
                // still held elsewhere is left as it is.
                auto fresh = image.getWidth() != width || image.getHeight() != height || image.getReferenceCount() > 1;
                if (fresh)
                    image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
                juce::Image::BitmapData bits (image, juce::Image::BitmapData::readWrite);

                if (w == width && h == height)
                {
                    // Both are premultiplied BGRA words in memory: rows copy as they are.
                    for (int y = 0; y < h; ++y)
                        std::memcpy (bits.getLinePointer (y), source + (size_t) y * (size_t) stride, (size_t) w * 4);
                    inked = ink;
                }
                else
                {
                    // A picture made smaller while the title moves is scaled
                    // up here, with a bilinear filter, where it has ink now or
                    // had it in the last picture (the rest is clear already).
                    auto back = juce::AffineTransform::scale ((float) width / (float) w, (float) height / (float) h);
                    auto now = ink.toFloat().transformedBy (back).getSmallestIntegerContainer().expanded (2)
                                  .getIntersection ({ width, height });
                    auto area = fresh ? now : now.getUnion (inked);
                    auto* target = cairo_image_surface_create_for_data (bits.data, CAIRO_FORMAT_ARGB32, width, height, bits.lineStride);
                    auto* cr = cairo_create (target);
                    cairo_rectangle (cr, area.getX(), area.getY(), area.getWidth(), area.getHeight());
                    cairo_clip (cr);
                    cairo_set_operator (cr, CAIRO_OPERATOR_SOURCE);
                    cairo_scale (cr, (double) width / w, (double) height / h);
                    cairo_set_source_surface (cr, surface, 0, 0);
                    cairo_pattern_set_filter (cairo_get_source (cr), CAIRO_FILTER_BILINEAR);
                    cairo_paint (cr);
                    cairo_destroy (cr);
                    cairo_surface_destroy (target);
                    inked = ink.isEmpty() ? juce::Rectangle<int>() : now;
                }

                if (onPicture != nullptr)
                    onPicture();
            }

            static void onLoadChanged (WebKitWebView*, WebKitLoadEvent event, gpointer data)
            {
                auto* self = static_cast<WebKitPage*> (data);
                if (event == WEBKIT_LOAD_STARTED)
                    self->failed = false;
                if (event != WEBKIT_LOAD_FINISHED || self->failed)
                    return;
                gtk_drag_dest_unset (GTK_WIDGET (self->view));
                self->changed();
                if (self->onLoaded != nullptr)
                    self->onLoaded();
            }

            static gboolean onLoadFailed (WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
            {
                auto* self = static_cast<WebKitPage*> (data);
                self->failed = true;
                if (self->onFailed != nullptr)
                    self->onFailed (error != nullptr ? juce::String::fromUTF8 (error->message) : juce::String());
                return TRUE;   // no error page of the engine's: it would count as loaded
            }

            static void onProcessEnded (WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data)
            {
                // Ended by us only when the page closes, and then this is no
                // longer connected; a crash, the system's memory killer or a
                // kill from outside start the page again in a new process.
                auto* self = static_cast<WebKitPage*> (data);
                std::cerr << "GLIMMERLY TITLES: the title page's web process ended ("
                          << (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crashed")
                          << "); starting it again" << std::endl;
                self->snapping = false;
                self->moving = false;
                self->changed();
                webkit_web_view_load_uri (view, self->uri.toRawUTF8());
                if (self->onRestarted != nullptr)
                    self->onRestarted();
            }

            static gboolean onDamage (GtkWidget*, GdkEvent*, gpointer data)
            {
                // The view's own drawing: something on the page changed
                // without a call of ours (a font or picture came, a hover).
                static_cast<WebKitPage*> (data)->changed();
                return FALSE;
            }

            static void onScriptMessage (WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
            {
                auto* self = static_cast<WebKitPage*> (data);
                auto message = fromJsc (webkit_javascript_result_get_js_value (result));
                if (self->onMessage != nullptr)
                    self->onMessage (message);
            }

            static void onDragMessage (WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
            {
                auto* self = static_cast<WebKitPage*> (data);
                auto text = fromJsc (webkit_javascript_result_get_js_value (result));
                if (! text.isString())
                    return;

                // The page will not see the release: the drag takes the mouse.
                auto* release = self->newEvent (GDK_BUTTON_RELEASE);
                release->button.x = release->button.x_root = self->lastX;
                release->button.y = release->button.y_root = self->lastY;
                release->button.button = 1;
                release->button.state = GDK_BUTTON1_MASK;
                self->send (release);

                if (self->onDrag != nullptr)
                    self->onDrag (text.toString());
            }

            GCancellable* cancel = nullptr;
            WebKitUserContentManager* content = nullptr;
            WebKitWebView* view = nullptr;
            GtkWidget* window = nullptr;
            juce::String uri;
            int width = 640, height = 360;
            double lastX = 0, lastY = 0;
            bool dirty = true, snapping = false, failed = false, moving = false;
            double posing = 0, posed = 0;   // when the page was posed for the picture in flight, and for the last
            double landed = 0;              // when the last picture came
            int untaken = 0;                // pictures come since the last was fetched
            static constexpr double refresh = 1000.0 / 60.0, unseen = 100.0;
            double scale = 1;               // of the view to the page's size
            double density = 1;             // pixels per point where the page is shown
            static constexpr double movingScale = 2.0 / 3.0;
            static constexpr int movingMostPixels = 1280 * 720;
            juce::Image image;
            juce::Rectangle<int> inked;
        };
    }

    std::unique_ptr<TemplatePage> openWebKitPage (const juce::File& page)
    {
        if (! page.existsAsFile() || ! startGtk())
            return {};
        return std::make_unique<WebKitPage> (page);
    }

    namespace
    {
        juce::File& pageInstead()
        {
            static juce::File file;
            return file;
        }
    }

    void useTemplatePage (const juce::File& page) { pageInstead() = page; }

    juce::File templatePageFile()
    {
        if (pageInstead() != juce::File())
            return pageInstead();

        // The program's real file: started through a link or by a name found
        // on the PATH, JUCE's idea of it is the name it was called by.
        auto program = juce::File ("/proc/self/exe").getLinkedTarget();
        if (! program.existsAsFile())
            program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

        auto folder = program.getParentDirectory();
        for (auto* place : { "Templates/show.html", "resources/Templates/show.html" })
            if (auto file = folder.getChildFile (place); file.existsAsFile())
                return file;
        return folder.getChildFile ("Templates/show.html");
    }
}
