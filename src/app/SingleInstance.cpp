#include "app/SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace GM
{
    namespace
    {
        const char* const lockName = "glimmerly.lock";
        const char* const socketName = "glimmerly.socket";
        const juce::String greeting { "GLIMMERLY\n" };
        constexpr size_t maxMessage = 64 * 1024;
        constexpr int readWaitMs = 2000;

        bool socketAddress (const juce::File& socketFile, sockaddr_un& address)
        {
            const auto path = socketFile.getFullPathName().toStdString();
            address = {};
            address.sun_family = AF_UNIX;

            if (path.empty() || path.size() >= sizeof (address.sun_path))
                return false;

            std::copy (path.begin(), path.end(), address.sun_path);
            return true;
        }

        /** Waits until the descriptor can be read; false on time-out or error. */
        bool waitReadable (int fd, int ms)
        {
            pollfd p { fd, POLLIN, 0 };

            for (;;)
            {
                const int n = ::poll (&p, 1, ms);

                if (n < 0 && errno == EINTR)
                    continue;

                return n > 0;
            }
        }

        bool sendAll (int fd, const char* data, size_t size)
        {
            while (size > 0)
            {
                const auto sent = ::send (fd, data, size, MSG_NOSIGNAL);

                if (sent < 0 && errno == EINTR)
                    continue;

                if (sent <= 0)
                    return false;

                data += sent;
                size -= (size_t) sent;
            }

            return true;
        }

        /** Reads until the other side stops sending; empty when it sends too
            much or too slowly. */
        juce::MemoryBlock readAll (int fd)
        {
            juce::MemoryBlock data;
            char buffer[4096];

            while (waitReadable (fd, readWaitMs))
            {
                const auto got = ::recv (fd, buffer, sizeof (buffer), 0);

                if (got < 0 && errno == EINTR)
                    continue;

                if (got == 0)
                    return data;

                if (got < 0 || data.getSize() + (size_t) got > maxMessage)
                    break;

                data.append (buffer, (size_t) got);
            }

            return {};
        }
    }

    //==============================================================================
    /** The running instance's side: accepts hand-overs on a thread of its own
        and posts each to the message thread. */
    class SingleInstance::Listener
    {
    public:
        Listener (SingleInstance& ownerToTell, const juce::File& socketFile)
            : owner (ownerToTell), path (socketFile)
        {
        }

        ~Listener()
        {
            if (wake[1] >= 0)
            {
                const char stop = 0;
                [[maybe_unused]] const auto ignored = ::write (wake[1], &stop, 1);
            }

            if (thread.joinable())
                thread.join();

            for (int fd : { listenFd, wake[0], wake[1] })
                if (fd >= 0)
                    ::close (fd);

            if (listenFd >= 0)
                ::unlink (path.getFullPathName().toRawUTF8());
        }

        bool open()
        {
            sockaddr_un address;

            if (! socketAddress (path, address) || ::pipe2 (wake, O_CLOEXEC) != 0)
                return false;

            // A socket left behind by an instance that crashed: the lock says
            // nobody listens on it any more.
            ::unlink (address.sun_path);

            listenFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

            if (listenFd < 0
                || ::bind (listenFd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
                || ::chmod (address.sun_path, S_IRUSR | S_IWUSR) != 0
                || ::listen (listenFd, 8) != 0)
            {
                if (listenFd >= 0)
                    ::close (listenFd);

                listenFd = -1;
                return false;
            }

            thread = std::thread ([this] { run(); });
            return true;
        }

    private:
        void run()
        {
            for (;;)
            {
                pollfd fds[2] = { { listenFd, POLLIN, 0 }, { wake[0], POLLIN, 0 } };

                if (::poll (fds, 2, -1) < 0)
                {
                    if (errno == EINTR)
                        continue;

                    return;
                }

                if (fds[1].revents != 0)
                    return;

                if ((fds[0].revents & POLLIN) != 0)
                {
                    const int client = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);

                    if (client >= 0)
                    {
                        serve (client);
                        ::close (client);
                    }
                }
            }
        }

        void serve (int client)
        {
            // Only this user's own launches may hand anything over.
            ucred peer {};
            socklen_t size = sizeof (peer);

            if (::getsockopt (client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
                return;

            const auto data = readAll (client);
            const auto text = juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) data.getSize());

            if (! text.startsWith (greeting))
                return;

            sendAll (client, "OK", 2);

            std::weak_ptr<int> token = alive;
            auto* target = &owner;
            juce::MessageManager::callAsync ([token, target, line = text.substring (greeting.length())]
            {
                if (! token.expired() && target->onHandOver)
                    target->onHandOver (line);
            });
        }

        SingleInstance& owner;
        juce::File path;
        int listenFd = -1;
        int wake[2] { -1, -1 };
        std::shared_ptr<int> alive = std::make_shared<int> (0);
        std::thread thread;
    };

    //==============================================================================
    SingleInstance::SingleInstance (const juce::File& privateFolder)
        : folder (privateFolder)
    {
    }

    SingleInstance::~SingleInstance()
    {
        listener.reset();

        if (lockFd >= 0)
            ::close (lockFd);
    }

    juce::File SingleInstance::defaultFolder()
    {
        const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});

        if (juce::File::isAbsolutePath (runtime) && juce::File (runtime).isDirectory())
            return juce::File (runtime);

        // Without a runtime folder: one of our own under /tmp, used only when
        // it is a real folder that belongs to this user and to nobody else.
        const juce::File fallback ("/tmp/glimmerly-" + juce::String ((int) ::getuid()));
        const auto path = fallback.getFullPathName().toStdString();
        ::mkdir (path.c_str(), S_IRWXU);

        struct stat info {};

        if (::lstat (path.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode)
            || info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            return {};

        return fallback;
    }

    SingleInstance::Role SingleInstance::claim (const juce::String& commandLine)
    {
        if (folder == juce::File() || ! folder.isDirectory())
            return Role::alone;

        const auto lockPath = folder.getChildFile (lockName).getFullPathName().toStdString();
        lockFd = ::open (lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);

        if (lockFd < 0)
            return Role::alone;

        if (::flock (lockFd, LOCK_EX | LOCK_NB) == 0)
        {
            listener = std::make_unique<Listener> (*this, folder.getChildFile (socketName));

            if (listener->open())
                return Role::first;

            listener.reset();
            return Role::alone;
        }

        const bool taken = errno == EWOULDBLOCK;
        ::close (lockFd);
        lockFd = -1;

        // The running instance may still be starting: give it a few seconds
        // to listen before running alone.
        if (taken && handOver (folder, commandLine, 5000))
            return Role::handedOver;

        return Role::alone;
    }

    bool SingleInstance::handOver (const juce::File& privateFolder, const juce::String& commandLine, int waitMs)
    {
        sockaddr_un address;

        if (! socketAddress (privateFolder.getChildFile (socketName), address))
            return false;

        const auto message = (greeting + commandLine).toStdString();
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) std::max (0, waitMs);

        for (;;)
        {
            const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

            if (fd < 0)
                return false;

            if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
            {
                bool answered = false;

                if (sendAll (fd, message.data(), message.size()) && ::shutdown (fd, SHUT_WR) == 0)
                {
                    const auto reply = readAll (fd);
                    answered = reply.getSize() == 2 && std::memcmp (reply.getData(), "OK", 2) == 0;
                }

                ::close (fd);
                return answered;
            }

            ::close (fd);

            if (juce::Time::getMillisecondCounter() >= deadline)
                return false;

            juce::Thread::sleep (50);
        }
    }
}
