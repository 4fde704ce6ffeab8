/*
 * Tests that one running program takes over the command lines of later launches, through a lock
 * and a Unix socket in a shared folder. Several instances live in one process here, each in its
 * own scope, so a closing brace stands for a program that ends. A line that is handed over reaches
 * onHandOver through the message loop, so a test has to pump messages before it looks at what
 * arrived. Raw sockets play the clients that do not behave: one without the greeting and one that
 * sends very slowly.
 */
#include "app/SingleInstance.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    using GM::SingleInstance;
    using GM::Test::pumpMessages;

    class SingleInstanceThreads : public ::testing::Test
    {
    protected:
        // Gives the folder to its owner alone before a test claims it, whatever rights it was
        // created with.
        void SetUp() override { ::chmod (temp.folder.getFullPathName().toRawUTF8(), 0700); }

        /** Waits on the message loop until that many were handed over. */
        void waitFor (const juce::StringArray& got, int count)
        {
            // The result is dropped, so a timeout does not fail here; callers check the list
            // themselves afterwards.
            GM::Test::pumpUntil ([&] { return got.size() >= count; });
        }

        /** A connection to the listening socket, or -1. */
        int connectToSocket()
        {
            const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
            // The zero fill also provides the end of the string after the path that is copied in
            // below.
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const auto path = temp.file ("glimmerly.socket").getFullPathName().toStdString();
            std::copy (path.begin(), path.end(), address.sun_path);

            if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0)
                return fd;

            ::close (fd);
            // The descriptor is already closed at this point. A descriptor that is returned
            // belongs to the caller, and the tests pass it on to a Trickler, which closes it.
            return -1;
        }

        GM::Test::TempFolder temp;
    };

    /** A local client that sends the greeting one byte every 1.5 s, until the
        other side drops it or it is told to stop. */
    struct Trickler
    {
        explicit Trickler (int socket) : fd (socket)
        {
            thread = std::thread ([this]
            {
                // 25 bytes in all, of which the greeting with its newline takes the first 10. With
                // 1.5 s after each byte, the tenth goes out about 13.5 s after the first; the
                // tests below measure time by this.
                const char* text = "GLIMMERLY\n/slow.glimmerly";

                for (int i = 0; text[i] != 0 && ! stop; ++i)
                {
                    // MSG_NOSIGNAL turns a send to a closed connection into an error result.
                    // Without it SIGPIPE would end the whole test program.
                    if (::send (fd, text + i, 1, MSG_NOSIGNAL) != 1)
                    {
                        dropped = true;
                        break;
                    }

                    ++sent;

                    // The 1.5 s are cut into 15 waits of 100 ms, so the destructor is not held up
                    // for a full pause.
                    for (int t = 0; t < 15 && ! stop; ++t)
                        std::this_thread::sleep_for (std::chrono::milliseconds (100));
                }
            });
        }

        ~Trickler()
        {
            // Order matters: the thread is told to stop and joined before the socket is closed, so
            // it cannot send on a descriptor number that has been given to something else.
            stop = true;
            thread.join();
            ::close (fd);
        }

        int fd;
        // Written on one thread and read on another, hence atomic.
        std::atomic<bool> stop { false }, dropped { false };
        std::atomic<int> sent { 0 };
        std::thread thread;
    };

    TEST_F (SingleInstanceThreads, SecondLaunchHandsItsCommandLineToTheFirst)
    {
        SingleInstance first (temp.folder);
        juce::StringArray got;
        // Set before claim, so that no line can arrive while there is nobody to take it.
        first.onHandOver = [&] (const juce::String& line) { got.add (line); };
        ASSERT_EQ (first.claim ({}), SingleInstance::Role::first);

        // A second launch: the lock is taken, so it hands over and stops.
        const auto line = juce::String::fromUTF8 ("\"/home/op/Shows/My show \xc3\xa9t\xc3\xa9.glimmerly\"");
        {
            SingleInstance second (temp.folder);
            // The first instance is still alive in the outer scope, so the second finds the lock
            // taken although both run in the same process.
            EXPECT_EQ (second.claim (line), SingleInstance::Role::handedOver);
        }

        waitFor (got, 1);
        ASSERT_EQ (got.size(), 1);
        // The line has to arrive unchanged, with its quotes, the spaces in the name and the
        // two-byte letters.
        EXPECT_EQ (got[0], line);

        // And again: the first keeps listening.
        EXPECT_TRUE (SingleInstance::handOver (temp.folder, "/tmp/other.glimmerly", 2000));
        // The list is not cleared in between, so this waits for a total of two.
        waitFor (got, 2);
        EXPECT_EQ (got[1], "/tmp/other.glimmerly");
    }

    TEST_F (SingleInstanceThreads, AfterTheFirstEndsTheNextLaunchIsFirst)
    {
        {
            SingleInstance first (temp.folder);
            ASSERT_EQ (first.claim ({}), SingleInstance::Role::first);
        }

        // Going out of scope must also remove the socket file, not just release the lock.
        EXPECT_FALSE (temp.file ("glimmerly.socket").exists());

        SingleInstance next (temp.folder);
        EXPECT_EQ (next.claim ({}), SingleInstance::Role::first);
    }

    TEST_F (SingleInstanceThreads, StaleSocketOfACrashedInstanceIsReplaced)
    {
        // What a crash leaves: the socket file, with nobody holding the lock.
        {
            const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const auto path = temp.file ("glimmerly.socket").getFullPathName().toStdString();
            std::copy (path.begin(), path.end(), address.sun_path);
            // bind creates the socket file, and closing the descriptor does not remove it. As
            // listen was never called, a later connection is refused.
            ASSERT_EQ (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
            ::close (fd);
        }

        EXPECT_FALSE (SingleInstance::handOver (temp.folder, "x", 100)) << "nobody listens there";

        SingleInstance first (temp.folder);
        juce::StringArray got;
        first.onHandOver = [&] (const juce::String& line) { got.add (line); };
        // The lock decides who is first, not the presence of a socket file, so the leftover must
        // not stop this claim.
        ASSERT_EQ (first.claim ({}), SingleInstance::Role::first);

        // Shows that the new instance listens at the path the old file occupied.
        EXPECT_TRUE (SingleInstance::handOver (temp.folder, "/a.glimmerly", 2000));
        waitFor (got, 1);
        EXPECT_EQ (got, juce::StringArray ({ "/a.glimmerly" }));
    }

    TEST_F (SingleInstanceThreads, StrangersAreIgnored)
    {
        SingleInstance first (temp.folder);
        juce::StringArray got;
        first.onHandOver = [&] (const juce::String& line) { got.add (line); };
        ASSERT_EQ (first.claim ({}), SingleInstance::Role::first);

        // A message without the program's greeting, then a real one.
        {
            const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const auto path = temp.file ("glimmerly.socket").getFullPathName().toStdString();
            std::copy (path.begin(), path.end(), address.sun_path);
            ASSERT_EQ (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
            // Five bytes that do not begin with the greeting. The sending side is shut down next,
            // so the instance sees the end of the message and need not wait for more.
            ASSERT_EQ (::send (fd, "hello", 5, MSG_NOSIGNAL), 5);
            ::shutdown (fd, SHUT_WR);
            char reply[4];
            // A result of 0 means the other side closed the connection without sending a byte.
            EXPECT_EQ (::recv (fd, reply, sizeof (reply), 0), 0) << "no answer for a stranger";
            ::close (fd);
        }

        EXPECT_TRUE (SingleInstance::handOver (temp.folder, "/b.glimmerly", 2000));
        waitFor (got, 1);
        // Pumps a little longer after the expected line, so that a wrongly accepted "hello" would
        // have time to show up in the comparison of the whole list.
        pumpMessages (50);
        EXPECT_EQ (got, juce::StringArray ({ "/b.glimmerly" }));
    }

    TEST_F (SingleInstanceThreads, HandOverQueuedWhileTheInstanceGoesIsDropped)
    {
        // Declared outside the scope, so it is still there to be checked after the instance has
        // gone.
        juce::StringArray got;
        {
            SingleInstance first (temp.folder);
            first.onHandOver = [&] (const juce::String& line) { got.add (line); };
            ASSERT_EQ (first.claim ({}), SingleInstance::Role::first);
            // True means the instance has taken the line in. The message loop has not run yet, so
            // the call to onHandOver is still pending when the scope ends.
            EXPECT_TRUE (SingleInstance::handOver (temp.folder, "/late.glimmerly", 2000));
            // Destroyed before the message loop delivers it.
        }

        // Lets the pending delivery run now. It has to notice that its instance is gone, or it
        // would call into a destroyed object.
        pumpMessages (100);
        EXPECT_TRUE (got.isEmpty());
    }

    TEST_F (SingleInstanceThreads, ASlowClientDelaysNeitherOtherLaunchesNorTheEnd)
    {
        juce::StringArray got;
        // Outlives the instance, so the slow client is still sending while the instance is
        // destroyed and its count can be read afterwards.
        std::unique_ptr<Trickler> slow;
        {
            SingleInstance first (temp.folder);
            first.onHandOver = [&] (const juce::String& line) { got.add (line); };
            ASSERT_EQ (first.claim ({}), SingleInstance::Role::first);

            const int fd = connectToSocket();
            ASSERT_GE (fd, 0);
            slow = std::make_unique<Trickler> (fd);
            // Waits for the first byte, so the connection is really in use before the next launch
            // tries to get through.
            while (slow->sent == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));

            // Another launch is served while the slow one is still sending.
            EXPECT_TRUE (SingleInstance::handOver (temp.folder, "/quick.glimmerly", 1000));
            // The fifth byte would leave about 6 s after the first, so a smaller count means the
            // quick launch did not have to wait for the slow client to finish.
            EXPECT_LT (slow->sent.load(), 5);
            waitFor (got, 1);
            EXPECT_EQ (got, juce::StringArray ({ "/quick.glimmerly" }));

            // The slow client is dropped once its connection's time is up,
            // long before it has sent its whole greeting.
            char reply[4];
            // Blocks until the instance closes this connection; 0 is the end of the stream, with
            // no reply sent.
            EXPECT_EQ (::recv (slow->fd, reply, sizeof (reply), 0), 0);
            // Fewer than 10 bytes means the newline that ends the greeting had not been sent.
            EXPECT_LT (slow->sent.load(), 10);

            // A second slow client is connected when the instance goes.
            const int other = connectToSocket();
            ASSERT_GE (other, 0);
            // The new client is built first, then the old one is destroyed, which joins its thread
            // and closes its socket. The count starts again at 0.
            slow = std::make_unique<Trickler> (other);
            while (slow->sent == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        // The instance has ended without waiting for the slow client.
        EXPECT_LT (slow->sent.load(), 3);
        EXPECT_FALSE (temp.file ("glimmerly.socket").exists());
        pumpMessages (50);
        EXPECT_EQ (got.size(), 1) << "nothing of the slow clients is handed over";
    }

    TEST_F (SingleInstanceThreads, WithoutAUsableFolderItRunsAlone)
    {
        // The braces are needed: with round brackets this line would declare a function instead of
        // making an instance with an empty path.
        SingleInstance none { juce::File() };
        EXPECT_EQ (none.claim ({}), SingleInstance::Role::alone);

        SingleInstance missing (temp.file ("missing"));
        // The folder is not there, so there is no place for the lock or the socket. The launch
        // goes on alone instead of counting as first.
        EXPECT_EQ (missing.claim ({}), SingleInstance::Role::alone);
    }
}
