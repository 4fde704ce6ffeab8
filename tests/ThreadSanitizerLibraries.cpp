// Under ThreadSanitizer: GLib, GStreamer and FFmpeg hand data between their
// threads with futexes and atomics in code built without it, so it cannot see
// their order and reports every hand-over as a race, in their code and in ours
// where we read what they hand over (the player reading its bus's messages). Reports whose
// stacks run through those libraries are left out; races between our own
// threads are still reported.

extern "C" const char* __tsan_default_suppressions()
{
    return "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libgstreamer-1.0.so\n"
           "race:libgstbase-1.0.so\n"
           "race:libgstvideo-1.0.so\n"
           "race:libgstaudio-1.0.so\n"
           "race:libgstapp-1.0.so\n"
           "race:libgstpbutils-1.0.so\n"
           "race:libgstgl-1.0.so\n"
           "race:libgstcodecparsers-1.0.so\n"
           "race:/gstreamer-1.0/\n"
           "race:libavcodec.so\n"
           "race:libavutil.so\n"
           "race:libavformat.so\n"
           "race:libswscale.so\n"
           "race:liborc-0.4.so\n"
           "race:libpulse\n"
           "race:GM::Platform::GstVideoPlayer::poll\n"
           "deadlock:libavcodec.so\n"
           "deadlock:libglib-2.0.so\n"
           "deadlock:libgstreamer-1.0.so\n";
}
