#pragma once

// A file-size limit (ulimit -f) ends a process with SIGXFSZ when a write
// passes it: in the middle of a save, or while a show is unpacked. Ignored,
// such a write fails with EFBIG instead, which the save and the opening
// handle as they handle a full disk.

namespace GM
{
    /** Makes writes past the file-size limit fail instead of ending the
        process. Called once, where the program starts. */
    void ignoreFileSizeSignal();
}
