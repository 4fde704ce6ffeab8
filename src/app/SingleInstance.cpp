#include "app/SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>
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
        // A launch sends its few hundred bytes at once: a connection that has
        // not finished in this time is dropped.
        constexpr int connectionMs = 2000;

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

        /** Milliseconds left until the deadline, at least 0. */
        int msUntil (juce::uint32 deadline)
        {
            const auto now = juce::Time::getMillisecondCounter();
            return now >= deadline ? 0 : (int) (deadline - now);
        }

        /** Reads until the other side stops sending; empty when it sends too
            much, or has not finished by the deadline. */
        juce::MemoryBlock readAll (int fd, juce::uint32 deadline)
        {
            juce::MemoryBlock data;
            char buffer[4096];

            for (;;)
            {
                pollfd p { fd, POLLIN, 0 };
                const int n = ::poll (&p, 1, msUntil (deadline));

                if (n < 0 && errno == EINTR)
                    continue;

                if (n <= 0)
                    return {};

                const auto got = ::recv (fd, buffer, sizeof (buffer), 0);

                if (got < 0 && errno == EINTR)
                    continue;

                if (got == 0)
                    return data;

                if (got < 0 || data.getSize() + (size_t) got > maxMessage)
                    return {};

                data.append (buffer, (size_t) got);
            }
        }
    }

    //==============================================================================
    /** The running instance's side: accepts hand-overs on a thread of its own
        and posts each to the message thread. The thread serves several
        connections at once, each with a deadline, so a client that sends
        slowly delays neither the others nor the shutdown. */
    class SingleInstance::Listener
    {
    public:
        Listener (SingleInstance& ownerToTell, const juce::File& socketFile)
            : owner (ownerToTell), path (socketFile)
        {
        }

        ~Listener()
        {
            // The thread waits on the wake pipe too, so it ends at once.
            if (wake[1] >= 0)
            {
                const char stop = 0;
                [[maybe_unused]] const auto ignored = ::write (wake[1], &stop, 1);
            }

            if (thread.joinable())
                thread.join();

            for (auto& c : clients)
                ::close (c.fd);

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
        /** A connection being read. */
        struct Client
        {
            int fd;
            juce::uint32 deadline;
            juce::MemoryBlock data;
        };

        void run()
        {
            for (;;)
            {
                std::vector<pollfd> fds { { wake[0], POLLIN, 0 }, { listenFd, POLLIN, 0 } };
                int wait = -1;

                // At most a few connections at a time; the next wait in the backlog.
                if (clients.size() >= maxClients)
                    fds[1].fd = -1;

                for (auto& c : clients)
                {
                    fds.push_back ({ c.fd, POLLIN, 0 });
                    const auto left = msUntil (c.deadline);
                    wait = wait < 0 ? left : std::min (wait, left);
                }

                if (::poll (fds.data(), (nfds_t) fds.size(), wait) < 0)
                {
                    if (errno == EINTR)
                        continue;

                    return;
                }

                if (fds[0].revents != 0)
                    return;

                // Connections that have finished, failed or run out of time.
                for (size_t i = clients.size(); i-- > 0;)
                    if (! keepReading (clients[i], fds[i + 2].revents))
                    {
                        ::close (clients[i].fd);
                        clients.erase (clients.begin() + (std::ptrdiff_t) i);
                    }

                if ((fds[1].revents & POLLIN) != 0)
                    accept();
            }
        }

        void accept()
        {
            const int fd = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);

            if (fd < 0)
                return;

            // Only this user's own launches may hand anything over.
            ucred peer {};
            socklen_t size = sizeof (peer);

            if (::getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
            {
                ::close (fd);
                return;
            }

            clients.push_back ({ fd, juce::Time::getMillisecondCounter() + (juce::uint32) connectionMs, {} });
        }

        /** Takes what the client has sent; false once it is done with. */
        bool keepReading (Client& c, short events)
        {
            if (events == 0)
                return msUntil (c.deadline) > 0;

            char buffer[4096];
            const auto got = ::recv (c.fd, buffer, sizeof (buffer), 0);

            if (got < 0)
                return (errno == EINTR || errno == EAGAIN) && msUntil (c.deadline) > 0;

            if (got == 0)
            {
                finish (c);
                return false;
            }

            if (c.data.getSize() + (size_t) got > maxMessage)
                return false;

            c.data.append (buffer, (size_t) got);
            return msUntil (c.deadline) > 0;
        }

        /** A client has sent all: answers it and passes the command line on. */
        void finish (Client& c)
        {
            const auto text = juce::String::fromUTF8 (static_cast<const char*> (c.data.getData()), (int) c.data.getSize());

            if (! text.startsWith (greeting))
                return;

            sendAll (c.fd, "OK", 2);

            std::weak_ptr<int> token = alive;
            auto* target = &owner;
            juce::MessageManager::callAsync ([token, target, line = text.substring (greeting.length())]
            {
                if (! token.expired() && target->onHandOver)
                    target->onHandOver (line);
            });
        }

        static constexpr size_t maxClients = 8;

        SingleInstance& owner;
        juce::File path;
        int listenFd = -1;
        int wake[2] { -1, -1 };
        std::vector<Client> clients;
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
                    const auto reply = readAll (fd, juce::Time::getMillisecondCounter() + (juce::uint32) connectionMs);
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
