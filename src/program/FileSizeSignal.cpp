/*
 * Sets the process-wide action for SIGXFSZ to ignore, with an empty signal mask.
 */
#include "program/FileSizeSignal.h"

#include <csignal>

namespace GM
{
    void ignoreFileSizeSignal()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset (&ignore.sa_mask);
        ::sigaction (SIGXFSZ, &ignore, nullptr);
    }
}
