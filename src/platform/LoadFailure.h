#pragma once

// A load that throws (memory running out in a huge picture, a library's own
// exception) has failed to read its file, just as one that returns nothing:
// the public loaders hand out what an unreadable file gives instead, so that
// no caller on a pool or a helper thread is left waiting for a result that
// never comes.

namespace GM::Platform
{
    template <typename Load>
    auto nothingOnThrow (Load&& load) noexcept -> decltype (load())
    {
        try
        {
            return load();
        }
        catch (...)
        {
            return {};
        }
    }
}
