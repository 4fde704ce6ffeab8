// Under ThreadSanitizer: JUCE's thread pool ends its threads through atomics in
// JUCE's own modules, which are built without instrumentation, so the
// sanitizer cannot see that a finished pool thread is done with the pool when
// the pool is deleted. Only that teardown is exempt; the jobs and what they
// hand back are still watched.

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions()
{
    return "race:juce::ThreadPool::~ThreadPool\n";
}
#endif
