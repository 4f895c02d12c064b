// The form post against a raw server on 127.0.0.1 that takes the whole form and then answers at a
// hostile pace: an answer that trickles, one that keeps a fair speed but never ends, and one past
// the size cap each end the post at their bound (the last keeping its status and its beginning);
// and a component destroyed while its post runs.
#include "platform/net/form_post.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "support/paced_answer_server.h"

namespace {

using Net::FormPost;
using Net::PostFailure;

constexpr int kWaitMs = 10000;
constexpr qsizetype kCap = 16384;

struct AnswerCase {
    const char* name;
    PacedAnswerServer::Pace pace;
    int stallMs;  // the low-speed window
    int answerMs;
    PostFailure failure;
    const char* errorWord;  // what the failure's text names
    qsizetype bodyKept;     // the answer's bytes kept: those up to the cap, of an answer cut there
};

TEST(FormPostAnswer, AnAnswerTooSlowTooLongOrTooLargeEndsThePostAtItsBound) {
    // Five bytes a second: every byte moves, none of it near the speed floor.
    const PacedAnswerServer::Pace trickle{1, 200, 40, true};
    // About 2000 bytes a second for six seconds, all under the cap. Its low-speed window is a
    // minute: a busy machine that slows the server below the speed floor for two seconds must not
    // end this post as too slow, since only the answer's time is to end it (and a slower server
    // only makes the answer longer).
    const PacedAnswerServer::Pace steady{200, 100, 12000, true};
    const PacedAnswerServer::Pace flood{8192, 1, 1 << 20, true};
    const PacedAnswerServer::Pace chunkedFlood{8192, 1, 1 << 20, false};
    const AnswerCase cases[] = {
        {"trickling under the speed floor", trickle, 2000, 60000, PostFailure::TimedOut, "slow", 0},
        {"steady past the answer's time", steady, 60000, 3000, PostFailure::TimedOut, "answer", 0},
        // Past the cap, the status that came first stands, and the answer is its beginning.
        {"announced past the cap", flood, 2000, 60000, PostFailure::None, "", kCap},
        {"growing past the cap unannounced", chunkedFlood, 2000, 60000, PostFailure::None, "",
         kCap},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        PacedAnswerServer server(c.pace);
        FormPost post;
        post.SetTimeouts(1000, c.stallMs);
        post.SetAnswerTimeout(c.answerMs);
        post.SetMaxAnswerBytes(kCap);
        post.AddText(QStringLiteral("sj_radio_id"), QStringLiteral("R42"));

        const Net::PostResult result = post.Post(server.Url());

        EXPECT_EQ(result.Failure, c.failure) << result.Error.toStdString();
        EXPECT_TRUE(result.Error.contains(QLatin1String(c.errorWord)))
            << result.Error.toStdString();
        EXPECT_EQ(result.Body.size(), c.bodyKept);
        EXPECT_EQ(result.BodyCut, c.bodyKept > 0);
        EXPECT_EQ(result.Succeeded(), c.bodyKept > 0);
        EXPECT_EQ(server.Requests(), 1);
        // The post ended before the answer did.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.AnswersCutShort() == 1; }, kWaitMs));
    }
}

TEST(FormPostLifetime, AComponentDestroyedDuringItsPostEndsThePostCancelled) {
    // Eight seconds of answer, and bounds that would let it run.
    PacedAnswerServer server({1, 200, 40, true});
    auto* post = new FormPost;
    post->SetTimeouts(1000, 600000);
    post->SetLowSpeedLimit(1);
    int progress = 0;
    QObject::connect(post, &FormPost::SendProgress, [&progress] { ++progress; });
    post->AddText(QStringLiteral("sj_radio_id"), QStringLiteral("R42"));
    // The component goes, from the event loop that the post's wait runs, once the form has gone
    // out and the server has taken it whole: the answer is under way, however long a busy machine
    // takes to get there.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (progress == 0 || server.Requests() == 0) return;
        watch.stop();
        delete post;
    });
    watch.start(10);

    const Net::PostResult result = post->Post(server.Url());

    EXPECT_EQ(result.Failure, PostFailure::Cancelled) << result.Error.toStdString();
    EXPECT_GT(progress, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.AnswersCutShort() == 1; }, kWaitMs));
}

}  // namespace
