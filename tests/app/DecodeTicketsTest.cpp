/*
 * Pins how finished decodes are matched to their requests: issuing a token for a song replaces
 * that song's earlier one, and redeeming it uses it up and hands back the flag given at issue. A
 * separate function then turns the outcome, the demand, the rate and the retry flag into the next
 * step.
 */
#include "app/DecodeTickets.h"

#include <gtest/gtest.h>

// The decode tickets and what a finished decode leads to.

namespace
{
    using Outcome = GM::DecodedSong::Outcome;
    using GM::AfterDecode;

    TEST (DecodeTickets, OnlyTheLatestDecodeOfASongCountsAndOnlyOnce)
    {
        GM::DecodeTickets tickets;
        const auto first = tickets.issue (7, false);
        const auto second = tickets.issue (7, true);
        const auto other = tickets.issue (8, false);

        // Tokens must differ even for one song, or the late result of the first decode would pass
        // for the second.
        EXPECT_NE (first, second);
        EXPECT_FALSE (tickets.redeem (7, first).has_value()) << "superseded";
        EXPECT_FALSE (tickets.redeem (7, other).has_value()) << "another song's token";

        // The optional says whether the token counted, and the bool inside it is the flag from
        // issue. For song 8 below it holds false, which is not the same as being empty.
        const auto retried = tickets.redeem (7, second);
        ASSERT_TRUE (retried.has_value());
        EXPECT_TRUE (*retried);
        EXPECT_FALSE (tickets.redeem (7, second).has_value()) << "redeemed already";

        const auto plain = tickets.redeem (8, other);
        ASSERT_TRUE (plain.has_value());
        EXPECT_FALSE (*plain);
    }

    TEST (DecodeTickets, AFinishedDecodeIsMadeAgainRetriedOrFinished)
    {
        struct Case
        {
            const char* what;
            Outcome outcome;
            bool wanted, fitsRate, retried;
            AfterDecode step;
        };

        // A clip decoded at the wrong rate is decoded again even after a retry, whereas noRoom
        // gets a single retry: with retried true its step turns from retryIfRoom to finish.
        const Case cases[] = {
            { "a clip for the output's rate", Outcome::decoded, true, true, false, AfterDecode::finish },
            { "the rate changed meanwhile", Outcome::decoded, true, false, false, AfterDecode::decodeAgain },
            { "the rate changed, also after a retry", Outcome::decoded, true, false, true, AfterDecode::decodeAgain },
            { "the rate changed but nobody waits", Outcome::decoded, false, false, false, AfterDecode::finish },
            { "no room the first time", Outcome::noRoom, true, false, false, AfterDecode::retryIfRoom },
            { "no room after the retry", Outcome::noRoom, true, false, true, AfterDecode::finish },
            { "no room and nobody waits", Outcome::noRoom, false, false, false, AfterDecode::finish },
            { "too long never retries", Outcome::tooLong, true, false, false, AfterDecode::finish },
            { "unreadable", Outcome::unreadable, true, false, false, AfterDecode::finish },
            { "stopped", Outcome::stopped, true, false, false, AfterDecode::finish },
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::afterDecode (c.outcome, c.wanted, c.fitsRate, c.retried), c.step) << c.what;
    }
}
