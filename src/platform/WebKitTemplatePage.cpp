#include "platform/WebKitTemplatePage.h"
#include "platform/PictureHandover.h"
#include "platform/SnapshotPicture.h"
#include "platform/RenderScale.h"
#include "platform/WebThread.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// WebKitGTK runs inside this process, on the web thread (WebThread.h): the
// view, its snapshots and their turning into pictures all happen there, and
// the message thread receives only finished pictures and the page's news.
// The view lives in an offscreen window and never on the screen; the layer
// paints snapshots of it, taken with a transparent background, one after
// another while the title moves (the page posed just before each) and once
// more whenever the page has drawn something new.

namespace GM::Platform
{
    namespace
    {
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
        // moves it: 1 a title, 2 only a gallery tile (any other page is only
        // pictured when it changes). The page also tells how many of its
        // fonts have loaded, -1 while some load: a font that lands changes
        // the picture without a call of ours, and the engine's own news of
        // it can come late under load.
        const char* const poseScript = R"((function () {
  var moving = typeof Page === 'object' && Page.frame ? Page.frame() : 0, fonts = 0;
  if (document.fonts) {
    if (document.fonts.status === 'loading') fonts = -1;
    else document.fonts.forEach(function (f) { if (f.status === 'loaded') ++fonts; });
  }
  return [moving, fonts];
})())";

        /** A number of the array the pose script answers; 0 when missing. */
        double poseValue (JSCValue* answer, unsigned index)
        {
            if (answer == nullptr || ! jsc_value_is_array (answer))
                return 0;
            auto* item = jsc_value_object_get_property_at_index (answer, index);
            auto result = jsc_value_is_number (item) ? jsc_value_to_double (item) : 0.0;
            g_object_unref (item);
            return result;
        }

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


        /** The page as the message thread holds it, shared with its view on
            the web thread; page and shown are the message thread's alone. */
        struct Front
        {
            TemplatePage* page = nullptr;   // null once the page is gone
            PictureHandover pictures;
            PagePicture shown;
        };

        /** Runs the news on the message thread while the page lives. */
        void tell (const std::shared_ptr<Front>& front, std::function<void (Front&)> news)
        {
            juce::MessageManager::callAsync ([front, news = std::move (news)]
            {
                if (front->page != nullptr)
                    news (*front);
            });
        }

        /** The page's view and everything of GTK and WebKit for it: made,
            used and deleted on the web thread only. */
        class WebKitView final
        {
        public:
            explicit WebKitView (std::shared_ptr<Front> f) : front (std::move (f)) {}

            void open (const juce::String& address)
            {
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

                uri = address;
                webkit_web_view_load_uri (view, uri.toRawUTF8());
            }

            ~WebKitView()
            {
                if (soon != 0)
                    g_source_remove (soon);
                if (later != 0)
                    g_source_remove (later);
                if (view == nullptr)
                    return;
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
            }

            void run (const juce::String& script)
            {
                // A new title renders at the size it needed when it last
                // played here.
                for (auto* starts : { "H.play(", "H.still(", "H.gallery(" })
                    if (script.startsWith (starts))
                    {
                        sizes.title (script.upToFirstOccurrenceOf (",", false, false));
                        follow();
                    }
                webkit_web_view_evaluate_javascript (view, script.toRawUTF8(), -1, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr);
                changed();
            }

            /** The answer goes back to the message thread whatever comes, so
                that it is let go there; void for an error. */
            void ask (const juce::String& script, std::function<void (const juce::var&)> answer)
            {
                struct Asked { std::shared_ptr<Front> front; std::function<void (const juce::var&)> answer; };
                using AnswerTicket = Ticket<Asked>;
                auto* ticket = new AnswerTicket { G_CANCELLABLE (g_object_ref (cancel)), { front, std::move (answer) } };
                webkit_web_view_evaluate_javascript (view, script.toRawUTF8(), -1, nullptr, nullptr, cancel,
                    [] (GObject* source, GAsyncResult* result, gpointer data)
                    {
                        std::unique_ptr<AnswerTicket> t (static_cast<AnswerTicket*> (data));
                        GError* error = nullptr;
                        auto* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, &error);
                        auto alive = ! g_cancellable_is_cancelled (t->cancel);
                        g_object_unref (t->cancel);
                        auto answered = alive && error == nullptr;
                        if (error != nullptr)
                            g_error_free (error);
                        auto answer = fromJsc (value);
                        if (value != nullptr)
                            g_object_unref (value);
                        // An error answers void, so that whoever waits for
                        // the answer (one question at a time) asks again.
                        tell (t->payload.front, [answered, answer, call = std::move (t->payload.answer)] (Front&)
                        {
                            call (answered ? answer : juce::var());
                        });
                    },
                    ticket);
            }

            void setSize (int w, int h)
            {
                w = juce::jmax (1, w);
                h = juce::jmax (1, h);
                if (w == width && h == height)
                    return;
                width = w;
                height = h;
                sizes.startSmaller (width * height > movingMostPixels);
                applySize();
            }

            void setDensity (double pixelsPerPoint)
            {
                pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0;
                if (std::abs (pixelsPerPoint - density) < 0.001)
                    return;
                density = pixelsPerPoint;
                applySize();
            }

            void mouse (juce::Point<float> at, bool down, bool up, guint state, guint button)
            {
                // The page learns where the pointer is before a press lands there.
                if (down)
                    mouse (at, false, false, 0, button);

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
                    event->button.button = button;
                    event->button.state = up ? state : 0;
                }
                send (event);
            }

            void wheel (juce::Point<float> at, float deltaX, float deltaY)
            {
                auto* event = newEvent (GDK_SCROLL);
                event->scroll.x = event->scroll.x_root = at.x;
                event->scroll.y = event->scroll.y_root = at.y;
                event->scroll.direction = GDK_SCROLL_SMOOTH;
                // JUCE gives about 0.2 a notch, GTK 1 a notch, downwards positive.
                event->scroll.delta_x = -deltaX * 5.0;
                event->scroll.delta_y = -deltaY * 5.0;
                send (event);
            }

            void leave()
            {
                auto* event = newEvent (GDK_LEAVE_NOTIFY);
                event->crossing.x = event->crossing.y = -1;
                event->crossing.mode = GDK_CROSSING_NORMAL;
                send (event);
            }

            /** The shower has taken the last picture: the next may come. */
            void seen() { next(); }

        private:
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
                tellLayoutSize();
                changed();
            }

            /** The page lays its titles out at its size in points, told here:
                while the view's pixels and zoom change one after the other,
                its viewport is not that size for a moment. Pages without the
                call ignore it. */
            void tellLayoutSize()
            {
                if (view == nullptr)
                    return;
                const auto script = "if (window.H && H.size) H.size(" + juce::String (width / density, 3) + ","
                                  + juce::String (height / density, 3) + ");";
                webkit_web_view_evaluate_javascript (view, script.toRawUTF8(), -1, nullptr, nullptr, cancel,
                                                     nullptr, nullptr);
            }

            /** A page renders smaller while its title moves and the engine
                cannot keep up at full size (the eye does not follow fine
                detail in motion, and two thirds has less than half the
                pixels to draw), and sharp again once it stands. */
            void scaleFor (bool inMotion)
            {
                if (inMotion)
                    sizes.move();
                else
                    sizes.stand();
                follow();
            }

            /** The view takes the size the chooser wants. */
            void follow()
            {
                if (std::abs (sizes.scale() - scale) > 0.001)
                {
                    scale = sizes.scale();
                    applySize();
                }
            }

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
                if (soon == 0)
                    soon = g_idle_add_full (G_PRIORITY_DEFAULT, [] (gpointer data) -> gboolean
                    {
                        auto* self = static_cast<WebKitView*> (data);
                        self->soon = 0;
                        self->next();
                        return G_SOURCE_REMOVE;
                    }, this, nullptr);
            }

            void waitThenNext (double milliseconds)
            {
                if (later != 0)
                    g_source_remove (later);
                later = g_timeout_add (juce::jmax (1u, (guint) juce::roundToInt (milliseconds)), [] (gpointer data) -> gboolean
                {
                    auto* self = static_cast<WebKitView*> (data);
                    self->later = 0;
                    self->next();
                    return G_SOURCE_REMOVE;
                }, this);
            }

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
                if (view == nullptr || snapping || ! (dirty || moving || fonts < 0))
                    return;
                auto now = juce::Time::getMillisecondCounterHiRes();
                if (steps.wanted <= 0)
                    steps.wanted = now;
                // The small copies (stage, title card, gallery) take no more
                // than the TV's thirty a second from the processor they share.
                auto interval = width * height > movingMostPixels ? refresh : 2.0 * refresh;
                auto screenWait = front->pictures.unseen() < 2 ? 0.0 : landed + unseen - now;
                auto wait = juce::jmax (posing + interval - now, screenWait);
                steps.heldByScreen = steps.heldByScreen || screenWait > 0;
                if (wait > 0)
                    return waitThenNext (wait);
                dirty = false;
                snapping = true;
                posing = juce::Time::getMillisecondCounterHiRes();
                steps.posed = posing;

                using PoseTicket = Ticket<WebKitView*>;
                webkit_web_view_evaluate_javascript (view, poseScript, -1, nullptr, nullptr, cancel,
                    [] (GObject* source, GAsyncResult* result, gpointer data)
                    {
                        std::unique_ptr<PoseTicket> t (static_cast<PoseTicket*> (data));
                        auto* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, nullptr);
                        auto alive = ! g_cancellable_is_cancelled (t->cancel);
                        g_object_unref (t->cancel);
                        if (alive)
                        {
                            auto* self = t->payload;
                            auto motion = poseValue (value, 0);
                            self->moving = motion > 0;
                            self->titleMoves = motion == 1;
                            auto loaded = (int) poseValue (value, 1);
                            // This picture may be from just before the font
                            // drew: one more follows.
                            if (loaded != self->fonts)
                                self->changed();
                            self->fonts = loaded;
                            self->scaleFor (self->titleMoves);
                        }
                        if (value != nullptr)
                            g_object_unref (value);
                    },
                    new PoseTicket { G_CANCELLABLE (g_object_ref (cancel)), this });

                using SnapTicket = Ticket<WebKitView*>;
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

            void took (cairo_surface_t* surface)
            {
                snapping = false;
                auto onItsWay = std::exchange (steps, {});
                if (surface == nullptr || cairo_surface_get_type (surface) != CAIRO_SURFACE_TYPE_IMAGE
                      || cairo_image_surface_get_format (surface) != CAIRO_FORMAT_ARGB32)
                    return;

                cairo_surface_flush (surface);
                landed = juce::Time::getMillisecondCounterHiRes();
                auto w = cairo_image_surface_get_width (surface);
                auto h = cairo_image_surface_get_height (surface);
                if (w <= 0 || h <= 0)
                    return;

                // What this size costs the engine decides the next sizes.
                if (titleMoves && sizes.landed ((double) w / (double) width, landed - posing))
                    follow();

                auto picture = snapshotPicture (surface, front->pictures.canvas (width, height), inkTile);
                onItsWay.landed = landed;
                onItsWay.made = juce::Time::getMillisecondCounterHiRes();
                picture.steps = onItsWay;
                picture.posedAt = posing;
                picture.scale = (double) w / (double) width;
                picture.fonts = fonts;

                if (front->pictures.put (std::move (picture)))
                    tell (front, [] (Front& f)
                    {
                        if (auto picture = f.pictures.take())
                        {
                            f.shown = std::move (*picture);
                            if (f.page->onPicture != nullptr)
                                f.page->onPicture();
                        }
                    });
            }

            static void onLoadChanged (WebKitWebView*, WebKitLoadEvent event, gpointer data)
            {
                auto* self = static_cast<WebKitView*> (data);
                if (event == WEBKIT_LOAD_STARTED)
                    self->failed = false;
                if (event != WEBKIT_LOAD_FINISHED || self->failed)
                    return;
                gtk_drag_dest_unset (GTK_WIDGET (self->view));
                self->tellLayoutSize();
                self->changed();
                tell (self->front, [] (Front& f) { if (f.page->onLoaded != nullptr) f.page->onLoaded(); });
            }

            static gboolean onLoadFailed (WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
            {
                auto* self = static_cast<WebKitView*> (data);
                self->failed = true;
                auto why = error != nullptr ? juce::String::fromUTF8 (error->message) : juce::String();
                tell (self->front, [why] (Front& f) { if (f.page->onFailed != nullptr) f.page->onFailed (why); });
                return TRUE;   // no error page of the engine's: it would count as loaded
            }

            static void onProcessEnded (WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data)
            {
                // Ended by us only when the page closes, and then this is no
                // longer connected; a crash, the system's memory killer or a
                // kill from outside start the page again in a new process.
                auto* self = static_cast<WebKitView*> (data);
                std::cerr << "GLIMMERLY TITLES: the title page's web process ended ("
                          << (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crashed")
                          << "); starting it again" << std::endl;
                self->snapping = false;
                self->moving = self->titleMoves = false;
                self->changed();
                webkit_web_view_load_uri (view, self->uri.toRawUTF8());
                tell (self->front, [] (Front& f) { if (f.page->onRestarted != nullptr) f.page->onRestarted(); });
            }

            static gboolean onDamage (GtkWidget*, GdkEvent*, gpointer data)
            {
                // The view's own drawing: something on the page changed
                // without a call of ours (a font or picture came, a hover).
                static_cast<WebKitView*> (data)->changed();
                return FALSE;
            }

            static void onScriptMessage (WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
            {
                auto* self = static_cast<WebKitView*> (data);
                auto message = fromJsc (webkit_javascript_result_get_js_value (result));
                tell (self->front, [message] (Front& f) { if (f.page->onMessage != nullptr) f.page->onMessage (message); });
            }

            static void onDragMessage (WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
            {
                auto* self = static_cast<WebKitView*> (data);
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

                tell (self->front, [dragged = text.toString()] (Front& f) { if (f.page->onDrag != nullptr) f.page->onDrag (dragged); });
            }

            std::shared_ptr<Front> front;
            GCancellable* cancel = nullptr;
            WebKitUserContentManager* content = nullptr;
            WebKitWebView* view = nullptr;
            GtkWidget* window = nullptr;
            guint soon = 0, later = 0;      // the sources that call next() again
            juce::String uri;
            int width = 640, height = 360;
            double lastX = 0, lastY = 0;
            bool dirty = true, snapping = false, failed = false, moving = false;
            bool titleMoves = false;        // a title moves, not only a gallery tile: it may render smaller
            double posing = 0;              // when the page was posed for the picture in flight
            double landed = 0;              // when the last picture came
            static constexpr double refresh = 1000.0 / 60.0, unseen = 100.0;
            double scale = 1;               // of the view to the page's size
            double density = 1;             // pixels per point where the page is shown
            RenderScale sizes;              // chooses the scale while a title moves
            PictureSteps steps;             // of the picture on its way
            int fonts = -1;                 // the page's fonts loaded at the last pose, -1 while some load
            static constexpr int movingMostPixels = 1280 * 720;
            static constexpr int inkTile = 32;   // pixels a side of the squares the ink is told in
        };

        /** The page on the message thread: every call is posted to its view on
            the web thread, and news and pictures come back through Front. */
        class WebKitPage final : public TemplatePage
        {
        public:
            explicit WebKitPage (const juce::File& file)
                : front (std::make_shared<Front>()), view (new WebKitView (front))
            {
                front->page = this;
                WebThread::post ([v = view, address = juce::URL (file).toString (false)] { v->open (address); });
            }

            ~WebKitPage() override
            {
                // Nothing of the page is told anything after this; the view
                // goes on its own thread, after every call posted to it. If
                // that thread has already ended, there is nothing left to end.
                front->page = nullptr;
                WebThread::call ([v = view] { delete v; });
            }

            void run (const juce::String& script) override { toView ([script] (WebKitView& v) { v.run (script); }); }

            void ask (const juce::String& script, std::function<void (const juce::var&)> answer) override
            {
                toView ([script, answer = std::move (answer)] (WebKitView& v) mutable { v.ask (script, std::move (answer)); });
            }

            void setSize (int w, int h) override { toView ([w, h] (WebKitView& v) { v.setSize (w, h); }); }
            void setDensity (double pixelsPerPoint) override { toView ([pixelsPerPoint] (WebKitView& v) { v.setDensity (pixelsPerPoint); }); }

            juce::Image picture() override
            {
                if (front->pictures.seen())
                    toView ([] (WebKitView& v) { v.seen(); });
                return front->shown.image;
            }

            double posedAt() const override { return front->shown.posedAt; }
            PictureSteps steps() const override { return front->shown.steps; }
            double renderScale() const override { return front->shown.scale; }
            int fontsLoaded() const override { return front->shown.fonts; }
            juce::Rectangle<int> ink() const override { return front->shown.ink; }
            juce::RectangleList<int> inkParts() const override { return front->shown.inkParts; }

            void mouse (const juce::MouseEvent& e, juce::Point<float> at, bool down, bool up) override
            {
                auto held = e.mods.isLeftButtonDown() || up ? (guint) GDK_BUTTON1_MASK : 0u;
                auto button = e.mods.isRightButtonDown() ? 3u : 1u;
                if (down || up)
                {
                    pointerEvent();
                    toView ([=] (WebKitView& v) { v.mouse (at, down, up, held, button); });
                    return;
                }

                // The pointer moves far more often than a busy engine takes
                // events: a move still waiting on the web thread is given the
                // newest point instead of queueing another behind it.
                {
                    std::lock_guard<std::mutex> hold (motion->lock);
                    auto waiting = motion->move.has_value();
                    motion->move = PointerMove { at, held, button };
                    if (waiting)
                        return;
                }
                toView ([m = motion] (WebKitView& v)
                {
                    std::optional<PointerMove> move;
                    {
                        std::lock_guard<std::mutex> hold (m->lock);
                        std::swap (move, m->move);
                    }
                    if (move)
                        v.mouse (move->at, false, false, move->held, move->button);
                });
            }

            void wheel (juce::Point<float> at, const juce::MouseWheelDetails& details) override
            {
                pointerEvent();
                toView ([at, dx = details.deltaX, dy = details.deltaY] (WebKitView& v) { v.wheel (at, dx, dy); });
            }

            void leave() override
            {
                pointerEvent();
                toView ([] (WebKitView& v) { v.leave(); });
            }

        private:
            struct PointerMove
            {
                juce::Point<float> at;
                guint held = 0, button = 1;
            };

            /** The pointer move waiting on the web thread, if one is. */
            struct Motion
            {
                std::mutex lock;
                std::optional<PointerMove> move;
            };

            /** Moves after a press, a release, a wheel or a leave must reach
                the page after it: they wait in a slot of their own. */
            void pointerEvent() { motion = std::make_shared<Motion>(); }

            template <typename Work>
            void toView (Work work)
            {
                WebThread::post ([v = view, work = std::move (work)]() mutable { work (*v); });
            }

            std::shared_ptr<Front> front;
            WebKitView* view;   // deleted on the web thread
            std::shared_ptr<Motion> motion = std::make_shared<Motion>();
        };
    }

    std::unique_ptr<TemplatePage> openWebKitPage (const juce::File& page)
    {
        if (! page.existsAsFile() || ! WebThread::start())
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
