// Publishing POD00001's ART00001 over an earlier publication, against FTP servers that fail and
// behave as real ones do, then once more against an ordinary server in their place: after each
// publication Article_ART00001.mp3 holds the earlier sound or the new one, whole (or, where the
// server refuses renames and the upload in place was cut, or cuts the feed each time its rename
// replaces the live one, the publication says the live file is damaged), the picture and the feed
// change only together with it, the article is published only with the new set placed in one go,
// and once the next session has run the server holds nothing under an aside or temporary name but
// what others left there. Where the earlier sound is left aside, it comes back
// on its own: by the component's own tries, after a restart of the program, or at the next
// connection to that server, whatever is published then.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <iostream>
#include <optional>

#include "database/record_image.h"
#include "platform/ftp/ftp_client.h"
#include "platform/paths/path_mapper.h"
#include "podcast/ftp_publication.h"
#include "state/program_state.h"
#include "support/full_folder.h"
#include "support/publication_site.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

const QString kMp3 = QStringLiteral("Article_ART00001.mp3");
const QString kJpg = QStringLiteral("Article_ART00001.jpg");
const QString kFeed = QStringLiteral("Emission_POD00001.xml");
// The names of this copy of the program, "{mark}" standing for what tells them from another copy's
// (Net::FtpClient::Mark), put in as each case starts.
const QString kTemporary = QStringLiteral(".Article_ART00001.mp3.{mark}.part");
const QString kAside = QStringLiteral(".Article_ART00001.mp3.{mark}.old");
// Another emission on the same server, published in the next session of some cases.
const QString kOtherEmission = QStringLiteral("POD00002");
const QString kOtherArticle = QStringLiteral("ART00002");
constexpr int kSoundSize = 16 * 1024;
// Over a minute at the slow uplink's pace: longer than the usual time-out, and than the minute
// the transfer library gives the server's answer to the end of an upload by default.
constexpr int kSmallSlowSound = 65245;
constexpr int kQuotaBytes = 6000;
// What a server whose rename is a copy onto a full disk keeps of the feed.
constexpr int kCutFeedBytes = 100;
constexpr int64_t kSlowUplink = 1024;
// Where a case needs the time-out to fire, or to be outlasted: well above the longest silence of
// a sound exchange here (a reply on a loaded machine, a greeting held a second, or the tenth of a
// second at most that the slow server pauses between its reads), and below what a case makes the
// server do (a reply held an hour, an upload of over a minute).
constexpr int kShortTimeoutSeconds = 6;
// The server refuses every connection this long after it dropped one; the component tries again
// at this pace.
constexpr int kRefusedSeconds = 3;
constexpr int kRetryMs = 1000;
// A refusal that lasts until the test starts the server again.
constexpr int kRefusedUntilStartedAgain = 3600;
// The most tries a case moves the component's clock for: far more than the pauses of its tries
// take to grow from the first to the longest.
constexpr int kMostRounds = 30;
// How long a case waits for the earlier sound to come back on its own: far above the refusal and
// a few tries on a loaded machine, far below the test program's time limit.
constexpr int kPutBackBoundMs = 90000;

// What Article_ART00001.mp3 holds once the hostile server's session is over.
enum class Holds {
    Earlier,  // the earlier publication's sound, whole
    New,      // the new sound, whole
    Aside,    // nothing: the earlier sound waits under its aside name for the next session
    Cut,      // the new sound's first bytes: written in place, and cut
    // The new sound, picture and feed, whole, and the article not marked: the set took its place
    // by a repair after the publication had failed.
    NewUnmarked,
    // The new sound and picture, whole, and the feed cut, its earlier one gone: the live file is
    // damaged, and the article not marked.
    FeedDamaged,
};

// What happens between the hostile session and the next one.
enum class Then {
    Nothing,
    // The earlier sound comes back by the component's own tries, nothing else asked of it.
    TriesOfItsOwn,
    // The program stops while the server refuses, the server answers again meanwhile, and the
    // program starts again: its start puts it back.
    Restart,
    // The server refuses past the quarter of an hour of frequent tries (on the component's clock,
    // which the test moves): the tries go on further and further apart, and put it back once the
    // server answers again.
    LongOutage,
};

struct HostileServer {
    const char* name;
    QStringList options;  // ftp_server.py's
    int64_t readLimit = 0;
    int timeoutSeconds = 0;  // 0: the usual one
    Holds holds = Holds::New;
    QStringList lines = {};      // log lines of the hostile session (and of what follows it)
    QStringList nextLines = {};  // log lines of the next session, each written once
    Then then = Then::Nothing;
    // Where the earlier sound stands: under its name, or under another case; empty: nowhere,
    // the article's sound is published for the first time (the picture and the feed are there).
    QString earlierAs = kMp3;
    // Files someone else left in the folder (written with "left by others"), which stay.
    QStringList others = {};
    int soundSize = kSoundSize;
    // The upload's temporary file stays on the server until the next session.
    bool temporaryStays = false;
    // The next session publishes another emission's article on that server.
    bool otherNext = false;
    // Log lines the whole case never writes.
    QStringList never = {};
    // The settings folder, where the journal lives, is on a full disk for the whole case.
    bool fullSettingsDisk = false;
    // The first emission on the server, for the same user, holds a password the server refuses.
    bool staleLoginFirst = false;
    // Someone removes the journal while the program is stopped, its copy left beside it.
    bool journalRemoved = false;
    // While the program is stopped, the journal gets a damaged entry beside its good ones, and
    // its copy goes; the program then starts twice, as two runs would.
    bool journalDamaged = false;
    // Incidents the whole case adds (the beginnings of their texts), each at least once.
    QStringList incidents = {};
    // The earlier picture is on the server (else the article's picture goes there first too).
    bool earlierPicture = true;
    // With Then::Restart, the server's options when the program starts again, until the start's
    // repair has written a line holding refusedAtRestart; then it answers as it should.
    QStringList restartOptions = {};
    QString refusedAtRestart = {};
};

QByteArray Sound(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 13 + i / 97) & 0xff);
    return bytes;
}

QByteArray Earlier(const QString& name) {
    return "earlier " + name.toLatin1();
}

QByteArray LeftByOthers(const QString& name) {
    return "left by others " + name.toLatin1() + QByteArray(3000, 'x');
}

// The pauses before the next try that the lines of the tries announce, in seconds, in order.
QList<double> AnnouncedPauses(const QStringList& lines) {
    static const QRegularExpression pause(
        QStringLiteral("until the next try, at \\d\\d:\\d\\d:\\d\\d \\(in ([0-9.]+) s;"));
    QList<double> pauses;
    for (const QString& line : lines) {
        const QRegularExpressionMatch found = pause.match(line);
        if (found.hasMatch()) pauses << found.captured(1).toDouble();
    }
    return pauses;
}

// The FTP component's steady clock: the real one, and what a case moves it by.
class MovedRetryClock {
public:
    MovedRetryClock() {
        moved() = 0;
        real() = Net::SetRetryClock(&Read);
    }
    ~MovedRetryClock() { Net::SetRetryClock(real()); }
    MovedRetryClock(const MovedRetryClock&) = delete;
    MovedRetryClock& operator=(const MovedRetryClock&) = delete;
    void Advance(int64_t ms) { moved() += ms; }

private:
    static int64_t& moved() {
        static int64_t value = 0;
        return value;
    }
    static Net::RetryClock& real() {
        static Net::RetryClock clock = nullptr;
        return clock;
    }
    static int64_t Read() { return real()() + moved(); }
};

// text with this copy's mark in place of "{mark}".
QString Marked(QString text, const QString& mark) {
    return text.replace(QStringLiteral("{mark}"), mark);
}

QStringList Marked(QStringList texts, const QString& mark) {
    for (QString& text : texts) text = Marked(text, mark);
    return texts;
}

HostileServer Marked(HostileServer c, const QString& mark) {
    for (QStringList* texts : {&c.options, &c.lines, &c.nextLines, &c.others, &c.never,
                               &c.incidents, &c.restartOptions}) {
        *texts = Marked(*texts, mark);
    }
    c.earlierAs = Marked(c.earlierAs, mark);
    c.refusedAtRestart = Marked(c.refusedAtRestart, mark);
    return c;
}

// A failing case names itself.
void PrintTo(const HostileServer& c, std::ostream* out) {
    *out << c.name;
}

class LiveFileTest : public PublicationTest, public ::testing::WithParamInterface<HostileServer> {
protected:
    // A new run of the program on the same site: the slot's panel and component made again, which
    // read the journal the last run left in the settings folder and start putting things right.
    // The server, hostile until then, answers as it should while the program is stopped.
    void RestartTheProgram(FtpServer& hostile, const HostileServer& c) {
        panel.reset();
        const QString journal =
            Paths::ToNative(Program.SettingsFolder) + QStringLiteral("/KX7_Zunder_FtpJournal.json");
        if (c.journalRemoved) {
            ASSERT_TRUE(QFile::exists(journal + QStringLiteral(".copy")));
            ASSERT_TRUE(QFile::remove(journal));
        }
        if (c.journalDamaged) {
            ASSERT_TRUE(QFile::remove(journal + QStringLiteral(".copy")));
            QJsonObject root = QJsonDocument::fromJson(ReadBytes(journal)).object();
            QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
            ASSERT_EQ(entries.size(), 3);
            entries.append(QJsonObject{{QStringLiteral("server"), QString()}});
            root.insert(QStringLiteral("entries"), entries);
            WriteBytes(journal, QJsonDocument(root).toJson());
        }
        ASSERT_TRUE(hostile.Restart(0, c.restartOptions));
        StartTheProgram();
        if (c.restartOptions.isEmpty()) return;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !LogLinesWith(c.refusedAtRestart).isEmpty(); },
                                    kPutBackBoundMs));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !panel->FileTransferUL->Busy(); }, kPutBackBoundMs));
        if (c.journalDamaged) {
            // The second run reads what the first wrote back.
            panel.reset();
            StartTheProgram();
        }
        ASSERT_TRUE(hostile.Restart());
    }

    // The slot's panel and component made again, as a start of the program makes them, reading
    // the journal and starting to put things right.
    void StartTheProgram() {
        panel = std::make_unique<UploadPanel>(0);
        Lib_Production::InitGeneralUL();
        panel->FileTransferUL->RetryIntervalMs = kRetryMs;
        Podcast::StartFtpRepairs(0);
    }

    // Moves the component's clock past the quarter of an hour of frequent tries, and on by each
    // pause its tries announce, until they come at their longest pause; then the server answers
    // again, and the clock moves on to the next try.
    void OutlastTheFrequentTries(FtpServer& hostile) {
        Net::FtpClient& ftp = *panel->FileTransferUL;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !LogLinesWith(QStringLiteral("Try 1 to put right")).isEmpty(); },
            kPutBackBoundMs));
        clock.Advance(ftp.RetryWindowMs);
        const double longest = ftp.RetryLongestPauseMs / 1000.0;
        const auto pastTheWindow = [&] {
            QList<double> pauses;
            for (double pause : AnnouncedPauses(LogLinesWith(
                     QStringLiteral("The earlier file stays under /podcast/") +
                     Marked(kAside, ftp.Mark()) + QStringLiteral(" until the next try"))))
                if (pause > kRetryMs / 1000.0) pauses << pause;
            return pauses;
        };
        QList<double> pauses;
        for (int round = 0; round < kMostRounds && pauses.count(longest) < 2; ++round) {
            const qsizetype seen = pauses.size();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    pauses = pastTheWindow();
                    return pauses.size() > seen;
                },
                kPutBackBoundMs));
            clock.Advance(int64_t(pauses.last() * 1000));
        }
        // Each pause twice the one before, from the first, up to the longest, which stays.
        ASSERT_GE(pauses.count(longest), 2);
        double before = kRetryMs / 1000.0;
        for (double pause : pauses) {
            EXPECT_EQ(pause, std::min(2 * before, longest));
            before = pause;
        }
        EXPECT_TRUE(LogLinesWith(QStringLiteral("then every ") + QString::number(longest) +
                                 QStringLiteral(" s, for as long as anything of it stays)"))
                        .size() >= 2);
        // No try under way when the server answers again: the next one waits for the clock.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ftp.Busy(); }, kPutBackBoundMs));
        ASSERT_TRUE(hostile.Restart());
        clock.Advance(int64_t(longest * 1000));
    }

    MovedRetryClock clock;
};

const QString kJournalUnwritten =
    QStringLiteral("The journal of the files left on FTP servers could not be written: ");
const QString kJournalUnreadable =
    QStringLiteral("The journal of the files left on FTP servers could not be read: ");

TEST_P(LiveFileTest, KeepsTheFinalNameWholeAndLeavesNothingAsideAfterTheNextSession) {
    const QString mark = panel->FileTransferUL->Mark();
    const HostileServer c = Marked(GetParam(), mark);
    const QString temporary = Marked(kTemporary, mark);
    const QString settings = Paths::ToNative(Program.SettingsFolder);
    std::optional<FullFolder> fullDisk;
    if (c.fullSettingsDisk) {
        fullDisk.emplace(settings);
        ASSERT_TRUE(fullDisk->Full());
    }
    const QByteArray sound = Sound(c.soundSize);
    WriteBytes(site.Native(kSound), sound);
    FtpServer hostile(c.readLimit, c.options);
    const QString folder = hostile.Home() + QStringLiteral("/podcast/");
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral(".")));
    for (const QString& name : {c.earlierAs, c.earlierPicture ? kJpg : QString(), kFeed}) {
        if (!name.isEmpty()) WriteBytes(folder + name, Earlier(name));
    }
    for (const QString& name : c.others) WriteBytes(folder + name, LeftByOthers(name));
    ASSERT_TRUE(hostile.Start());
    Emission([&](RecordImage& r) {
        r.SetText(E::FtpPort, QString::number(hostile.Port()));
        if (c.timeoutSeconds > 0) r.SetText(E::SecondFtpNumber, QString::number(c.timeoutSeconds));
    });
    Article(kArticle);
    Picture(kEmission);
    if (c.staleLoginFirst) {
        site.Insert(E::Layout, [&](RecordImage& r) {
            r.SetText(E::EmissionCode, QStringLiteral("POD00000"));
            r.SetText(E::FtpServer, QStringLiteral("127.0.0.1"));
            r.SetText(E::FtpPort, QString::number(hostile.Port()));
            r.SetText(E::FtpUserName, FtpServer::kUser);
            r.SetText(E::FtpPassword, QStringLiteral("stale-Pw"));
            r.SetText(E::FtpPassiveMode, QStringLiteral("O"));
        });
    }
    panel->FileTransferUL->RetryIntervalMs = kRetryMs;
    QList<qint64> shown;
    QObject::connect(panel->FileTransferUL, &Net::FtpClient::OnProgress, panel.get(),
                     [&](const QString& name, qint64, qint64 sent, double) {
                         if (name == kMp3) shown << sent;
                     });

    Publish();

    const bool fresh = c.holds == Holds::New;
    // The server holds the new sound and picture.
    const bool newOnTheServer =
        fresh || c.holds == Holds::NewUnmarked || c.holds == Holds::FeedDamaged;
    // A server that refuses names starting with a dot keeps the aside copy without its dot.
    const QString aside = QFile::exists(folder + Marked(kAside, mark))
                              ? Marked(kAside, mark)
                              : Marked(kAside, mark).mid(1);
    switch (c.holds) {
        case Holds::Earlier:
            if (c.earlierAs.isEmpty()) {
                EXPECT_FALSE(QFile::exists(folder + kMp3));
            } else {
                EXPECT_EQ(ReadBytes(folder + kMp3), Earlier(kMp3));
            }
            break;
        case Holds::New:
        case Holds::NewUnmarked:
        case Holds::FeedDamaged: EXPECT_EQ(ReadBytes(folder + kMp3), sound); break;
        case Holds::Aside:
            EXPECT_FALSE(QFile::exists(folder + kMp3));
            EXPECT_EQ(ReadBytes(folder + aside), Earlier(kMp3));
            break;
        case Holds::Cut: EXPECT_EQ(ReadBytes(folder + kMp3), sound.left(kQuotaBytes)); break;
    }
    if (c.then == Then::Restart) {
        ASSERT_NO_FATAL_FAILURE(RestartTheProgram(hostile, c));
    }
    if (c.then == Then::LongOutage) {
        ASSERT_NO_FATAL_FAILURE(OutlastTheFrequentTries(hostile));
    }
    if (c.then != Then::Nothing) {
        // Aside for now; back with no other command, within the bound, and the upload's
        // temporary file gone; the component's try that did it over, its lines told.
        const QByteArray after = newOnTheServer ? sound : Earlier(kMp3);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return ReadBytes(folder + kMp3) == after && !QFile::exists(folder + temporary) &&
                       !QFile::exists(folder + temporary.mid(1)) &&
                       !QFile::exists(folder + aside) && !panel->FileTransferUL->Busy();
            },
            kPutBackBoundMs));
    }
    EXPECT_EQ(Field(kArticle, A::SonPublie), fresh ? QStringLiteral("O") : QStringLiteral("N"));
    // The picture and the server's feed take the new ones only with the new sound, the feed
    // announcing it.
    if (newOnTheServer || c.earlierPicture) {
        EXPECT_EQ(ReadBytes(folder + kJpg), newOnTheServer ? kPictureBytes : Earlier(kJpg));
    } else {
        EXPECT_FALSE(QFile::exists(folder + kJpg));
    }
    if (c.holds == Holds::FeedDamaged) {
        EXPECT_EQ(ReadBytes(folder + kFeed).size(), kCutFeedBytes);
        EXPECT_TRUE(ReadBytes(folder + kFeed).startsWith("<?xml"));
    } else if (newOnTheServer) {
        EXPECT_TRUE(ReadBytes(folder + kFeed).contains("Article_ART00001.mp3"));
    } else {
        EXPECT_EQ(ReadBytes(folder + kFeed), Earlier(kFeed));
    }
    // The local feed took the article only where the server did.
    const QString localFeed = site.Native(kFeedFolder + kEmission + QStringLiteral(".xml"));
    EXPECT_EQ(QFile::exists(localFeed), fresh);
    EXPECT_FALSE(QFile::exists(localFeed + QStringLiteral(".new")));
    // A server that answers nothing more keeps the upload's temporary file too, till next time.
    EXPECT_EQ(QFile::exists(folder + temporary),
              (c.holds == Holds::Aside && c.then == Then::Nothing) || c.temporaryStays);
    for (const QString& line : c.lines)
        EXPECT_GE(LogLinesWith(line).size(), 1) << line.toStdString();
    EXPECT_EQ(LogLinesWith(QStringLiteral("UL: TimeOut |NoUL: 0")).isEmpty(),
              !c.lines.contains(QStringLiteral("UL: TimeOut |NoUL: 0")));
    // The component's looks download nothing.
    EXPECT_TRUE(LogLinesWith(QStringLiteral("Size to download")).isEmpty());
    EXPECT_EQ(Program.ListeIncidents[0]
                  .filter(QStringLiteral("live file on the server is damaged"))
                  .size(),
              c.holds == Holds::Cut || c.holds == Holds::FeedDamaged ? 1 : 0);
    if (c.readLimit > 0 && !c.options.contains(QStringLiteral("--keep-receive-buffer"))) {
        // The panel followed the bytes as they left, not as the system took them in.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_LE(shown.last(), c.soundSize);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](qint64 sent) { return sent > 0 && sent < c.soundSize / 2; }));
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    }
    ExpectSlotIdle();

    // The next session, with the same server behaving, and room on the settings disk: while it
    // is full, no earlier file can be set aside, nor replaced at once before the set's last file.
    if (c.fullSettingsDisk) {
        // The journal never reached the full disk.
        EXPECT_TRUE(QDir(settings)
                        .entryList({QStringLiteral("*FtpJournal*")}, QDir::Files | QDir::Hidden)
                        .isEmpty());
    }
    fullDisk.reset();
    ASSERT_TRUE(hostile.Restart());
    QStringList expected{kJpg, kMp3, kFeed};
    if (c.otherNext) {
        // Whatever the first connection to the server publishes, the server is put right first.
        emissionId = kOtherEmission;
        Emission([&](RecordImage& r) { r.SetText(E::FtpPort, QString::number(hostile.Port())); });
        Article(kOtherArticle);
        Publish(kOtherArticle);
        EXPECT_EQ(ReadBytes(folder + kMp3), Earlier(kMp3));
        EXPECT_EQ(Field(kOtherArticle, A::SonPublie), QStringLiteral("O"));
        expected << QStringLiteral("Article_ART00002.mp3")
                 << QStringLiteral("Emission_POD00002.xml");
    } else {
        Publish();
        EXPECT_EQ(ReadBytes(folder + kMp3), sound);
        EXPECT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
        // Published after a failure, the article has one item in the feed, here and there.
        EXPECT_EQ(ReadBytes(folder + kFeed).count("<item>"), 1);
        EXPECT_EQ(ReadBytes(localFeed).count("<item>"), 1);
    }
    for (const QString& name : c.others) {
        EXPECT_EQ(ReadBytes(folder + name), LeftByOthers(name)) << name.toStdString();
        expected << name;
    }
    // On a server where case counts, the earlier sound under another case is another file.
    if (!c.earlierAs.isEmpty() && c.earlierAs != kMp3 &&
        !c.options.contains(QStringLiteral("--case-insensitive"))) {
        EXPECT_EQ(ReadBytes(folder + c.earlierAs), Earlier(c.earlierAs));
        expected << c.earlierAs;
    }
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name),
              expected);
    for (const QString& line : c.nextLines) {
        EXPECT_EQ(LogLinesWith(line).size(), 1) << line.toStdString();
    }
    for (const QString& line : c.never)
        EXPECT_TRUE(LogLinesWith(line).isEmpty())
            << LogLinesWith(line).join(QLatin1Char('\n')).toStdString();
    ExpectSlotIdle();
    // A failing case shows the program's log, so that a run elsewhere says why.
    if (HasFailure()) {
        for (const QString& line : LogLinesWith(QString())) std::cerr << line.toStdString() << '\n';
    }
    for (const QString& incident : c.incidents) {
        EXPECT_FALSE(Program.ListeIncidents[0].filter(incident).isEmpty())
            << incident.toStdString();
    }
    if (c.journalDamaged) {
        // Told by the first run, which wrote back what it read; the second found it whole.
        EXPECT_EQ(Program.ListeIncidents[0].filter(kJournalUnreadable).size(), 1);
    }
    if (c.fullSettingsDisk) {
        // Said once, with the system's reason, by the run that had something to write in it (the
        // next start finds nothing to put right).
        const QStringList told = Program.ListeIncidents[0].filter(kJournalUnwritten);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.front().contains(QStringLiteral(": No space left on device")))
            << told.front().toStdString();
    }
}

const QString kWindowsLike = QStringLiteral("--refuse-rnto-existing");
const QString kPutBackNow = QStringLiteral("The earlier file is back under its name: ");
const QString kPutBackLater = QStringLiteral("Put back at the start of this session: ");
const QString kPutBackByRetry = QStringLiteral("Put back by a retry: ");
const QString kStaysAside = QStringLiteral("The earlier file stays under /podcast/") + kAside;
const QString kNotPlaced =
    QStringLiteral("Err: UL: FTP: Not put in place, the server keeps its earlier files: ");
const QString kClosed = QStringLiteral(
    "The server closed the connection: 421 Service not available, closing control connection.");
// The failure line of a publication whose earlier sound waits under aside.
QString WaitsAside(const QString& aside) {
    const QString head = QStringLiteral("Err: UL: FTP: Not put in place, the server holds ");
    return head + QStringLiteral("nothing under /podcast/") + kMp3 +
           QStringLiteral(", its earlier file under /podcast/") + aside + QStringLiteral(" until ");
}
const QString kDoneUnanswered = QStringLiteral("was done, though its answer never came");
const QString kLeftOver = QStringLiteral("Removed a leftover of an earlier session: /podcast/");
const QString kLeftOverByRetry = QStringLiteral("Removed a leftover by a retry: /podcast/");

QStringList DropAfterTheSetAside(int refusedSeconds = kRefusedSeconds) {
    return QStringList{QStringLiteral("--drop-after"), QStringLiteral("RNTO:") + kAside,
                       QStringLiteral("--refuse-after-drop"), QString::number(refusedSeconds)};
}

// Real servers' ways: names starting with a dot left out of a plain listing, neither MLST nor
// SIZE answered.
const QStringList kHidingWithoutSizes{QStringLiteral("--hide-dot-names"),
                                      QStringLiteral("--refuse"), QStringLiteral("SIZE"),
                                      QStringLiteral("--refuse"), QStringLiteral("MLST")};

// A server whose rules keep names starting with a dot from being described: 550 to SIZE, MDTM
// and MLST of such a name, which no listing shows, while STOR, RNFR and RNTO work on it.
const QStringList kUndescribedDotNames{QStringLiteral("--undescribed-dot-names"),
                                       QStringLiteral("--hide-dot-names"),
                                       QStringLiteral("--ignore-list-a")};
const QString kNotTold = QStringLiteral("UL: Size Uploaded: not told by the server (");
// Said once a server is found not to describe a temporary name starting with a dot.
const QString kPlainTemporary = QStringLiteral(
    "The server does not tell what it holds under a name starting with a dot: files are sent "
    "under temporary names without it");
const QString kSizeTold = QStringLiteral("UL: Size Uploaded: 16384 |");
const QString kCutUnderTheFinalName =
    QStringLiteral("Err: 12309: The server holds 6000 of the 16384 bytes sent under /podcast/") +
    kMp3 + QStringLiteral(", though it answered the store as whole and the rename as done");
const QString kJournalMissing =
    QStringLiteral("The journal of the files left on FTP servers is missing: ");
const QString kReplacedAtOnce = QStringLiteral(
    "Replaced at once, its earlier file not set aside since the journal cannot be written: "
    "/podcast/");
const QString kUnrecordedAside = QStringLiteral("Nothing stood under /podcast/") + kMp3 +
                                 QStringLiteral(", and /podcast/") + kAside;
// Two servers for the cases that must hold on both: one that describes names starting with a dot
// (none of these options), and one that does not.
QStringList Undescribed(const QStringList& options) {
    return kUndescribedDotNames + options;
}
// A case of the first server on the second, under `name`, where it also writes `moreLines`.
HostileServer NotDescribingDotNames(HostileServer row, const char* name,
                                    const QStringList& moreLines = {}) {
    row.name = name;
    row.options = Undescribed(row.options);
    row.lines += moreLines;
    return row;
}
// The rename of the feed onto its live name carried out, and the connection gone before its 250.
const QStringList kFeedRenameUnanswered{QStringLiteral("--drop-unanswered"),
                                        QStringLiteral("RNTO:") + kFeed};
// The rename of the sound onto its live name fails (451) once the live sound is aside; the
// put-back's rename is carried out, the connection gone before its 250, and the server refuses
// every new one until it is started again: as a program killed during that rename finds it.
const QStringList kPutBackCutOff{
    QStringLiteral("--fail-rnto-from"),    QStringLiteral("*Article_ART00001.mp3.{mark}.part"),
    QStringLiteral("--drop-unanswered"),   QStringLiteral("RNTO:") + kMp3 + QStringLiteral(":2"),
    QStringLiteral("--refuse-after-drop"), QString::number(kRefusedUntilStartedAgain)};
const QString kDotNamesRefused = QStringLiteral("The server refuses names starting with a dot");

const QString kOtherCase = QStringLiteral("ARTICLE_art00001.MP3");
// A read of the emissions for their logins that the database's key check calls a fault.
const QString kKeyTooShort = QStringLiteral("Sub: Lib_UL:EmissionLogin");

// Cases run on both servers.
//
// The feed's rename onto its live name carried out, and its answer lost with the connection:
// RNFR of its temporary name, on a new connection, says it was done, and the set stays in place
// whole; over earlier files and on a free name.
const HostileServer kFeedRenameDone{.name = "FeedRenameDoneAndUnanswered",
                                    .options = kFeedRenameUnanswered,
                                    .lines = {kDoneUnanswered}};
const HostileServer kFeedRenameDoneOnAFreeName{.name = "FeedRenameDoneAndUnansweredOnAFreeName",
                                               .options = kFeedRenameUnanswered,
                                               .lines = {kDoneUnanswered},
                                               .earlierAs = QString(),
                                               .never = {QStringLiteral("Removed the new file")}};
// The rename of the feed onto its live name not carried out, the connection gone before an
// answer: RNFR of its temporary name says it was not done, the set goes back, and the server is
// said to keep its earlier files, the feed among them.
const HostileServer kFeedRenameNotDone{
    .name = "FeedRenameNotDoneAndUnanswered",
    .options = {QStringLiteral("--drop-at"), QStringLiteral("RNTO:") + kFeed},
    .holds = Holds::Earlier,
    .lines = {kNotPlaced},
    .never = {kDoneUnanswered, QStringLiteral("the server holds the new /podcast/") + kFeed,
              QStringLiteral(", what cannot be told")}};
// The same where the sound is published for the first time: its new file leaves the free name,
// which is said to hold nothing, as before.
HostileServer OnAFreeName(HostileServer row, const char* name) {
    row.name = name;
    row.earlierAs = QString();
    row.lines << QStringLiteral("; nothing, as before, under /podcast/") + kMp3;
    return row;
}
// The program stopped during the put-back's rename, which the server carried out: the next run
// finds the earlier sound under its name and its aside name free, and says the put-back was done.
const HostileServer kStoppedDuringThePutBack{
    .name = "StoppedDuringThePutBacksRename",
    .options = kPutBackCutOff,
    .holds = Holds::Earlier,
    .nextLines = {QStringLiteral("The put-back of /podcast/") + kAside +
                  QStringLiteral(" was done, though its answer never came")},
    .then = Then::Restart,
    .never = {QStringLiteral("another file now holds its name")}};
// The journal removed by hand while the program is stopped, the live sound aside: its copy is
// read, said as an incident, written back, and the sound put back.
const HostileServer kJournalRemoved{.name = "JournalRemovedWithItsCopyLeft",
                                    .options = DropAfterTheSetAside(kRefusedUntilStartedAgain),
                                    .holds = Holds::Aside,
                                    .lines = {kPutBackLater + QStringLiteral("/podcast/") + kAside},
                                    .then = Then::Restart,
                                    .journalRemoved = true,
                                    .incidents = {kJournalMissing}};
// Said where the journal is on a full disk: the sound is not the set's last file.
const QString kNotTheLastFile =
    QStringLiteral(
        "The journal of the files left on FTP servers cannot be written (No space left "
        "on device), so no live file is set aside, and /podcast/") +
    kMp3 + QStringLiteral(" is not the set's last file");
// The journal on a full disk, on a server that renames onto a file and drops the connection once
// a live file is set aside: the sound is not the set's last file, so its earlier file is neither
// set aside nor replaced at once (a later file that failed would leave the set half new). The set
// fails before anything of it was set aside, saying why, and the next start has nothing to do.
const HostileServer kJournalOnAFullDiskAndADropAfterTheSetAside{
    .name = "JournalOnAFullDiskAndADropAfterTheSetAside",
    .options = DropAfterTheSetAside(kRefusedUntilStartedAgain),
    .holds = Holds::Earlier,
    .lines = {kNotTheLastFile, QStringLiteral("Err: UL: NoUL: 0 |") + kJournalUnwritten,
              kNotPlaced},
    .then = Then::Restart,
    .never = {kStaysAside, kPutBackLater, kReplacedAtOnce},
    .fullSettingsDisk = true};
// The journal on a full disk and a server that will not rename onto a file: the same, before the
// server is asked to.
const HostileServer kJournalOnAFullDiskAndNoRenameOntoAFile{
    .name = "JournalOnAFullDiskAndNoRenameOntoAFile",
    .options = {kWindowsLike},
    .holds = Holds::Earlier,
    .lines = {kNotTheLastFile, kNotPlaced},
    .then = Then::Restart,
    .never = {kStaysAside, kPutBackLater},
    .fullSettingsDisk = true};
// The journal on a full disk, and only the feed live: the sound and the picture take free names,
// and the feed, the set's last file, replaces its earlier one by a rename straight onto it, as it
// does with the journal written: nothing is set aside.
const HostileServer kJournalOnAFullDiskAndOnlyTheFeedLive{
    .name = "JournalOnAFullDiskAndOnlyTheFeedLive",
    .options = {},
    .lines = {QStringLiteral("In place, the server holds /podcast/") + kFeed},
    .earlierAs = QString(),
    .never = {kNotTheLastFile, kStaysAside, kPutBackLater},
    .fullSettingsDisk = true,
    .earlierPicture = false};
// The same on a server that will not rename onto a file: the feed cannot take its live name, and
// the sound and the picture leave the free names they took.
const HostileServer kJournalOnAFullDiskOnlyTheFeedLiveAndNoRenameOntoAFile{
    .name = "JournalOnAFullDiskOnlyTheFeedLiveAndNoRenameOntoAFile",
    .options = {kWindowsLike},
    .holds = Holds::Earlier,
    .lines = {QStringLiteral("so no live file is set aside, and the server will not rename onto "
                             "/podcast/") +
                  kFeed,
              kNotPlaced},
    .earlierAs = QString(),
    .never = {kNotTheLastFile, kReplacedAtOnce, kStaysAside, kPutBackLater},
    .fullSettingsDisk = true,
    .earlierPicture = false};
// The rename onto a free live name cuts the sound: the cut file is removed, and the name is free
// again.
const HostileServer kCutByTheRenameOntoAFreeName{
    .name = "CutByTheRenameOntoAFreeName",
    .options = {QStringLiteral("--cut-on-rename"),
                kMp3 + QLatin1Char(':') + QString::number(kQuotaBytes)},
    .holds = Holds::Earlier,
    .lines = {kCutUnderTheFinalName,
              QStringLiteral(
                  "Removed the new file of a set that did not take its place: /podcast/") +
                  kMp3},
    .earlierAs = QString()};
// Listings as servers write them, on servers that answer SIZE 502 and offer no MLST: a group
// name holding a blank, where the size is the number before the date; and a listing of a form
// this program cannot read, told, and no name taken from it, where nothing tells a size and the
// file sent is read back before it takes its place.
const QStringList kNoSizeAndAGroupWithABlank{
    QStringLiteral("--refuse"), QStringLiteral("SIZE"),         QStringLiteral("--refuse"),
    QStringLiteral("MLST"),     QStringLiteral("--list-group"), QStringLiteral("ftp users")};
const QStringList kNoSizeAnywhere{QStringLiteral("--refuse"),    QStringLiteral("SIZE"),
                                  QStringLiteral("--refuse"),    QStringLiteral("MLST"),
                                  QStringLiteral("--list-form"), QStringLiteral("french")};
const QStringList kCutTo6000{QStringLiteral("--keep-only"),
                             kTemporary + QLatin1Char(':') + QString::number(kQuotaBytes)};
const QString kUnreadListing = QStringLiteral(
    "The server's listing of /podcast holds a line of a form this program cannot "
    "read: \"-rw-r--r--");
// What the server held before the fix of these readings, said to be in place.
const QString kCutInPlace =
    QStringLiteral("In place, the server holds /podcast/") + kMp3 + QStringLiteral(" (6000 bytes)");
const QString kReadBackWhole =
    QStringLiteral("Seen whole under its temporary name, read back: /podcast/") + kTemporary +
    QStringLiteral(" (16384 bytes)");
const HostileServer kSilentCutWithAGroupHoldingABlank{
    .name = "SilentCutListedWithAGroupHoldingABlankAndNoSize",
    .options = kNoSizeAndAGroupWithABlank + kCutTo6000,
    .holds = Holds::Earlier,
    .lines = {QStringLiteral("Err: 12309: The server holds 6000 of the 16384 bytes sent under "
                             "/podcast/") +
              kTemporary},
    .never = {kPlainTemporary, kCutInPlace}};
const HostileServer kSilentCutWhereNothingTellsASize{
    .name = "SilentCutWhereNothingTellsASize",
    .options = kNoSizeAnywhere + kCutTo6000,
    .holds = Holds::Earlier,
    .lines = {QStringLiteral("Err: 12309: The server sends back 6000 of the 16384 bytes sent "
                             "under /podcast/") +
                  kTemporary,
              kUnreadListing},
    .never = {kPlainTemporary, kCutInPlace}};
const HostileServer kReadBackWhereNothingTellsASize{
    .name = "ReadBackWholeWhereNothingTellsASize",
    .options = kNoSizeAnywhere,
    .lines = {kReadBackWhole, kUnreadListing,
              QStringLiteral("In place on the rename's answer: no look tells what the server "
                             "holds under /podcast/") +
                  kMp3},
    .never = {kPlainTemporary}};
// The live sound aside when the program stops, and the server refusing RNFR of its aside name at
// the next start (a 502 or a 530, which refuse the rename without a word on the file; a 550 while
// the look a moment before saw it there): the entry is kept, said, and the sound put back by the
// component's tries once the server allows it.
HostileServer RnfrOfTheAsideRefusedAtTheStart(const char* name, int code, const QString& reply) {
    return {.name = name,
            .options = DropAfterTheSetAside(kRefusedUntilStartedAgain),
            .holds = Holds::Aside,
            .lines = {kStaysAside + QStringLiteral(" until the next try, at "), reply,
                      kPutBackByRetry + QStringLiteral("/podcast/") + kAside},
            .then = Then::Restart,
            .never = {QStringLiteral("Nothing to put back")},
            .restartOptions = {QStringLiteral("--refuse-rnfr"),
                               kAside + QLatin1Char(':') + QString::number(code)},
            .refusedAtRestart = reply};
}
const HostileServer kRnfrOfTheAside502 = RnfrOfTheAsideRefusedAtTheStart(
    "RnfrOfTheAsideCopyAnswered502AtTheStart", 502,
    QStringLiteral("the server answered 502 RNFR not allowed on this name."));
const HostileServer kRnfrOfTheAside530 =
    RnfrOfTheAsideRefusedAtTheStart("RnfrOfTheAsideCopyAnswered530AtTheStart", 530,
                                    QStringLiteral("the server answered 530 Not logged in."));
// The live sound aside when the program stops, its journal then damaged in one entry and its copy
// gone: the entries still read are written back at once, told once, and a second run finds them
// and puts the sound back.
const HostileServer kJournalDamagedWithoutACopy{
    .name = "JournalWithADamagedEntryAndNoCopyOpenedTwice",
    .options = DropAfterTheSetAside(kRefusedUntilStartedAgain),
    .holds = Holds::Aside,
    .lines = {QStringLiteral("some entries are damaged"),
              QStringLiteral("written back as the journal"),
              QStringLiteral("/podcast/") + kAside + QStringLiteral(" is again /podcast/") + kMp3},
    .then = Then::Restart,
    .journalDamaged = true,
    .incidents = {kJournalUnreadable},
    .restartOptions = {QStringLiteral("--refuse-connections")},
    .refusedAtRestart = QStringLiteral("some entries are damaged")};
// The feed, the set's last file, renamed straight onto its live feed by a server that cuts it
// doing so: the live feed is gone, so the feed is sent again and takes its name whole, the sound
// and the picture it names staying in place; cut each time, the live feed is said to be damaged (an
// incident: publish it again), and the sound and the picture it names stay.
const QString kFeedCutByItsRename =
    QStringLiteral("bytes sent under /podcast/") + kFeed +
    QStringLiteral(
        ", though it answered the store as whole and the rename as done: the live file "
        "it replaced is gone, so it is sent again");
const HostileServer kFeedCutByItsRenameOnce{
    .name = "FeedCutByItsRenameOntoTheLiveFeedAndSentAgain",
    .options = {QStringLiteral("--cut-on-rename"),
                kFeed + QLatin1Char(':') + QString::number(kCutFeedBytes) + QStringLiteral(":1")},
    .lines = {kFeedCutByItsRename, QStringLiteral("Seen whole under its name, by ")},
    .never = {QStringLiteral("damaged")}};
const HostileServer kFeedCutByItsRenameEachTime{
    .name = "FeedCutByItsRenameOntoTheLiveFeedEachTime",
    .options = {QStringLiteral("--cut-on-rename"),
                kFeed + QLatin1Char(':') + QString::number(kCutFeedBytes)},
    .holds = Holds::FeedDamaged,
    .lines = {kFeedCutByItsRename,
              QStringLiteral("Err: UL: FTP: The live file on the server is damaged, publish it "
                             "again: /podcast/") +
                  kFeed},
    .never = {QStringLiteral("The earlier file is back under its name")}};
// A stop right after the move of the sound's temporary file to its name without the dot, on a
// server that does not describe names starting with a dot: the journal named both names before
// the rename went, so the next start removes the file under the plain one.
const HostileServer kStoppedAfterTheMoveToThePlainName{
    .name = "StoppedRightAfterTheMoveToThePlainTemporaryName",
    .options = Undescribed(
        {QStringLiteral("--drop-unanswered"), QStringLiteral("RNTO:Article_ART00001.mp3*.part"),
         QStringLiteral("--refuse-after-drop"), QString::number(kRefusedUntilStartedAgain)}),
    .holds = Holds::Earlier,
    .lines = {kLeftOver + kTemporary.mid(1)},
    .then = Then::Restart};
// A stop once the feed's rename onto its live name was done, its answer lost: the set is live and
// whole, and the next start puts it in place for good, saying that the article is live and not
// marked.
const HostileServer kStoppedOnceTheFeedsRenameWasDone{
    .name = "StoppedOnceTheFeedsRenameWasDone",
    .options = {QStringLiteral("--drop-unanswered"), QStringLiteral("RNTO:") + kFeed,
                QStringLiteral("--refuse-after-drop"), QString::number(kRefusedUntilStartedAgain)},
    .holds = Holds::NewUnmarked,
    .lines = {QStringLiteral("the article ART00001 of the emission POD00001 is live on the "
                             "server, and not marked as published: publish it again to mark it"),
              QStringLiteral("under /podcast/") + kFeed + QStringLiteral(", what cannot be told")},
    .then = Then::Restart};
// An aside copy that no journal entry names, beside a free live name: told as an incident, what
// it may be and what to do, and left as it is.
const HostileServer kUnrecordedAsideCopy{.name = "UnrecordedAsideCopyBesideAFreeName",
                                         .options = {},
                                         .lines = {kUnrecordedAside},
                                         .earlierAs = QString(),
                                         .others = {kAside},
                                         .incidents = {kUnrecordedAside}};

INSTANTIATE_TEST_SUITE_P(
    Servers, LiveFileTest,
    ::testing::Values(
        // The set-aside is judged on its own reply: the rename onto the final name follows, on a
        // new connection.
        HostileServer{.name = "DropRightAfterTheSetAside",
                      .options = {kWindowsLike, QStringLiteral("--drop-after"),
                                  QStringLiteral("RNTO:") + kAside}},
        // The connection goes once the live file is aside: it is put back on a new one.
        HostileServer{.name = "DropOnceTheLiveFileIsAside",
                      .options = {kWindowsLike, QStringLiteral("--drop-after"),
                                  QStringLiteral("RNFR:") + kTemporary + QStringLiteral(":1")},
                      .holds = Holds::Earlier,
                      .lines = {kPutBackNow + QStringLiteral("/podcast/") + kMp3, kNotPlaced}},
        // The connection goes once the live file is aside, and the server refuses every new one
        // (421) for a while: the component puts it back on its own as soon as it can, saying at
        // each try what stays aside until when.
        HostileServer{.name = "RefusedForAWhileOnceTheLiveFileIsAside",
                      .options = DropAfterTheSetAside(),
                      .holds = Holds::Aside,
                      .lines = {kStaysAside + QStringLiteral(" until the next try, at "), kClosed,
                                QStringLiteral("Try 1 to put right what this program left on "),
                                kPutBackByRetry + QStringLiteral("/podcast/") + kAside,
                                WaitsAside(kAside) + QStringLiteral("the next try, at ")},
                      .then = Then::TriesOfItsOwn,
                      .never = {kPutBackLater, kNotPlaced}},
        // The same, with the program stopped and started again meanwhile: the journal in the
        // settings folder brings the put-back to the new run, which does it from its start.
        HostileServer{.name = "RefusedForAWhileAndTheProgramRestarted",
                      .options = DropAfterTheSetAside(kRefusedUntilStartedAgain),
                      .holds = Holds::Aside,
                      .lines = {kStaysAside, kPutBackLater + QStringLiteral("/podcast/") + kAside},
                      .then = Then::Restart,
                      .never = {kPutBackByRetry, kKeyTooShort}},
        // The same on a server that refuses names starting with a dot: the temporary and aside
        // names go without it.
        HostileServer{
            .name = "DotNamesRefusedAndRefusedForAWhileOnceTheLiveFileIsAside",
            .options = {QStringLiteral("--refuse-dot-names"), QStringLiteral("--drop-after"),
                        QStringLiteral("RNTO:") + kAside.mid(1),
                        QStringLiteral("--refuse-after-drop"), QString::number(kRefusedSeconds)},
            .holds = Holds::Aside,
            .lines = {kDotNamesRefused + QStringLiteral(" (553 Prohibited file name: ") +
                          kTemporary + u')',
                      kPutBackByRetry + QStringLiteral("/podcast/") + kAside.mid(1) +
                          QStringLiteral(" is again /podcast/") + kMp3,
                      WaitsAside(kAside.mid(1))},
            .then = Then::TriesOfItsOwn,
            .never = {kNotPlaced}},
        // Nothing answers once the live file is aside: it goes back at the next connection to the
        // server, whatever that connection publishes.
        HostileServer{.name = "ServerGoneOnceTheLiveFileIsAside",
                      .options = {kWindowsLike, QStringLiteral("--die-after"),
                                  QStringLiteral("RNTO:") + kAside},
                      .holds = Holds::Aside,
                      .lines = {kStaysAside, WaitsAside(kAside)},
                      .nextLines = {kPutBackLater + QStringLiteral("/podcast/") + kAside,
                                    kLeftOver + kTemporary},
                      .otherNext = true,
                      .never = {kNotPlaced}},
        // The rename onto the final name is done at once and answered after the time-out, on a
        // server that greets late: a look on a new connection finds it done.
        HostileServer{.name = "LateAnswerToTheRenameOntoTheFinalName",
                      .options = {kWindowsLike, QStringLiteral("--late-reply"),
                                  QStringLiteral("RNTO:") + kMp3, QStringLiteral("--slow-greeting"),
                                  QStringLiteral("1")},
                      .timeoutSeconds = kShortTimeoutSeconds,
                      .lines = {QStringLiteral("UL: TimeOut |NoUL: 0"), kDoneUnanswered}},
        // A rename onto the final name dropped unanswered, and not done, on a server that hides
        // names starting with a dot and answers neither MLST nor SIZE: its listing with the
        // hidden names shows the upload still under its temporary name, and the earlier sound
        // goes back.
        HostileServer{.name = "UnansweredRenameNotDoneOnAServerHidingDotNames",
                      .options = kHidingWithoutSizes +
                                 QStringList{QStringLiteral("--drop-at"),
                                             QStringLiteral("RNTO:") + kMp3 + QStringLiteral(":1")},
                      .holds = Holds::Earlier,
                      .lines = {kPutBackNow + QStringLiteral("/podcast/") + kMp3},
                      .never = {kDoneUnanswered}},
        // The same where no listing shows the hidden names: what a look cannot see is not taken
        // as absent. No aside name can be told free: the live sound goes aside on the word of the
        // server's answers to the renames, and back once the rename onto its name was not done.
        HostileServer{
            .name = "UnansweredRenameNotDoneOnAServerHidingDotNamesEvenFromListA",
            .options = kHidingWithoutSizes +
                       QStringList{QStringLiteral("--ignore-list-a"), QStringLiteral("--drop-at"),
                                   QStringLiteral("RNTO:") + kMp3 + QStringLiteral(":1")},
            .holds = Holds::Earlier,
            .lines = {kPutBackNow + QStringLiteral("/podcast/") + kMp3, kPlainTemporary},
            .never = {kDoneUnanswered, kNotTold}},
        // Case counts on this server: the earlier sound stands under another case, beside a stale
        // aside copy left by others. Neither is touched, and the copy is never put live.
        HostileServer{.name = "CaseSensitiveServerWithAStaleAsideCopyOfOthers",
                      .options = {},
                      .earlierAs = kOtherCase,
                      .others = {kAside},
                      .never = {kPutBackLater, kPutBackNow, kPutBackByRetry}},
        // A server that finds names whatever their case, and lists them as they were made: the
        // earlier sound under another case is replaced, the stale copy passed over, told, and
        // never put live.
        HostileServer{
            .name = "CaseInsensitiveServerWithAStaleAsideCopyOfOthers",
            .options = {QStringLiteral("--case-insensitive")},
            .lines = {QStringLiteral("Left as it is, not set aside by this program: /podcast/") +
                      kAside},
            .earlierAs = kOtherCase,
            .others = {kAside},
            .never = {kPutBackLater, kPutBackNow, kPutBackByRetry}},
        // A stale aside copy of others, no MLST and no SIZE: another aside name, a look through
        // the listing; the copy stays.
        HostileServer{
            .name = "StaleAsideOfOthersAndNoSize",
            .options = {kWindowsLike, QStringLiteral("--refuse"), QStringLiteral("SIZE"),
                        QStringLiteral("--refuse"), QStringLiteral("MLST"),
                        QStringLiteral("--refuse"), QStringLiteral("MDTM")},
            .lines = {QStringLiteral("Left as it is, not set aside by this program: /podcast/") +
                      kAside},
            .others = {kAside}},
        // A quota at the sound's temporary file, whose removal the server refuses: told, and
        // removed at the next session.
        HostileServer{.name = "QuotaCutsTheUploadAndItsRemovalIsRefused",
                      .options = {kWindowsLike, QStringLiteral("--quota-cut"),
                                  kTemporary + QLatin1Char(':') + QString::number(kQuotaBytes),
                                  QStringLiteral("--refuse-dele"), QStringLiteral("*.part")},
                      .holds = Holds::Earlier,
                      .lines = {QStringLiteral("The temporary file could not be removed: "
                                               "/podcast/") +
                                kTemporary + QStringLiteral(" (550 Permission denied.)")},
                      .nextLines = {kLeftOver + kTemporary},
                      .temporaryStays = true},
        // The feed fails on its way, the sound and the picture whole on the server: neither takes
        // its place, whether the feed's STOR is cut by a quota, by a drop, by the server closing
        // the connection (421) or by an end never answered.
        HostileServer{.name = "QuotaAtTheFeed",
                      .options = {QStringLiteral("--quota-cut"),
                                  QStringLiteral(".Emission_POD00001.xml.{mark}.part:100")},
                      .holds = Holds::Earlier},
        HostileServer{.name = "DropAtTheFeed",
                      .options = {QStringLiteral("--drop-mid-stor"),
                                  QStringLiteral(".Emission_POD00001.xml.{mark}.part")},
                      .holds = Holds::Earlier},
        HostileServer{.name = "ServerClosesAtTheFeed",
                      .options = {QStringLiteral("--reply-421"),
                                  QStringLiteral("STOR:.Emission_POD00001.xml.{mark}.part")},
                      .holds = Holds::Earlier,
                      .lines = {kClosed}},
        HostileServer{.name = "NoEndOfTransferForTheFeed",
                      .options = {QStringLiteral("--no-226"),
                                  QStringLiteral(".Emission_POD00001.xml.{mark}.part")},
                      .timeoutSeconds = kShortTimeoutSeconds,
                      .holds = Holds::Earlier,
                      .lines = {QStringLiteral("UL: TimeOut |NoUL: 0")}},
        HostileServer{.name = "QuotaCutsTheUpload",
                      .options = {kWindowsLike, QStringLiteral("--quota-cut"),
                                  kTemporary + QLatin1Char(':') + QString::number(kQuotaBytes)},
                      .holds = Holds::Earlier},
        // Only where renames really are refused (RNFR answered 350, RNTO onto a free name
        // refused) does the file go in place; cut there, the publication says so, and the feed is
        // left as it was.
        HostileServer{
            .name = "RenamesRefusedAndQuotaCutsTheUploadInPlace",
            .options = {QStringLiteral("--refuse-renames"), QStringLiteral("--quota-cut"),
                        kMp3 + QLatin1Char(':') + QString::number(kQuotaBytes)},
            .holds = Holds::Cut,
            .lines = {QStringLiteral("|Rename refused, files are sent under their final names: "),
                      QStringLiteral("live file on the server is damaged")}},
        // The time-out bounds silence, not work: a small sound on an uplink slower than it, and
        // than the minute the transfer library gives the end of an upload, the system holding
        // the whole sound from the first second.
        HostileServer{.name = "SmallSoundOnASlowUplinkLongerThanTheTimeOut",
                      .options = {},
                      .readLimit = kSlowUplink,
                      .timeoutSeconds = kShortTimeoutSeconds,
                      .soundSize = kSmallSlowSound},
        // A store answered as whole whose file the server holds cut: it takes no live name.
        HostileServer{.name = "TheServerKeepsPartOfTheSoundAndAnswersItWhole",
                      .options = {QStringLiteral("--keep-only"),
                                  kTemporary + QLatin1Char(':') + QString::number(kQuotaBytes)},
                      .holds = Holds::Earlier,
                      .lines = {QStringLiteral("Err: 12309: The server holds 6000 of the 16384 "
                                               "bytes sent under /podcast/") +
                                kTemporary}},
        // A 550 to SIZE or MLST of a name starting with a dot is no proof that nothing stands
        // there: the files go under temporary names without it, where they are seen whole, and
        // the aside copies go when the set is in place, by the server's answer to DELE.
        HostileServer{.name = "DotNamesUndescribed",
                      .options = kUndescribedDotNames,
                      .lines = {kPlainTemporary, kSizeTold},
                      .never = {QStringLiteral("Left as it is"), kNotTold}},
        // The same with the rename onto the live sound failing (451) once it is aside: the
        // earlier sound goes back by rename, whatever a look can see of its aside name.
        HostileServer{.name = "DotNamesUndescribedAndTheRenameOntoTheLiveFileFails",
                      .options = kUndescribedDotNames +
                                 QStringList{QStringLiteral("--fail-rnto-from"), kTemporary},
                      .holds = Holds::Earlier,
                      .lines = {kPutBackNow + QStringLiteral("/podcast/") + kMp3, kNotPlaced}},
        // The temporary files taken away as soon as they are received, at the first publication
        // of the article's sound: a refused RNFR says that the file sent is missing, not that
        // the server refuses renames, and nothing goes over the live picture and feed.
        HostileServer{.name = "TemporaryFilesTakenAwayOnReceipt",
                      .options = {QStringLiteral("--take-away"), QStringLiteral(".*.part")},
                      .holds = Holds::Earlier,
                      .lines = {QStringLiteral("The file sent is missing on the server, by its "
                                               "answer to RNFR /podcast/") +
                                kTemporary},
                      .earlierAs = QString(),
                      .never = {QStringLiteral("Rename refused")}},
        // The same over an earlier sound: it is found missing before the live sound is touched.
        HostileServer{.name = "TemporaryFilesTakenAwayOnReceiptOverAnEarlierSound",
                      .options = {QStringLiteral("--take-away"), QStringLiteral(".*.part")},
                      .holds = Holds::Earlier,
                      .lines = {QStringLiteral("The file sent is missing on the server, by its "
                                               "answer to RNFR /podcast/") +
                                kTemporary},
                      .never = {QStringLiteral("Rename refused"), kPutBackNow}},
        // "550 File exists" to the rename of the live sound onto an aside name that others took,
        // and that no look shows: the next aside name, names starting with a dot kept.
        HostileServer{.name = "FileExistsAnsweredToARenameOntoATakenAsideName",
                      .options = kUndescribedDotNames + QStringList{kWindowsLike},
                      .others = {kAside},
                      .never = {kDotNamesRefused}},
        // No aside name to be seen or told, and the feed's rename refused for now: the live
        // sound and picture went aside on the word of the renames' answers, and come back.
        HostileServer{.name = "NoAsideNameToBeSeenOrToldAndTheFeedRefused",
                      .options = kHidingWithoutSizes +
                                 QStringList{QStringLiteral("--ignore-list-a"),
                                             QStringLiteral("--fail-rnto-from"),
                                             QStringLiteral("*Emission_POD00001.xml.{mark}.part")},
                      .holds = Holds::Earlier,
                      .lines = {kPutBackNow + QStringLiteral("/podcast/") + kMp3,
                                kPutBackNow + QStringLiteral("/podcast/") + kJpg, kNotPlaced,
                                kPlainTemporary}},
        // The journal on a full disk: no live file is set aside, since nothing would put it back
        // after a stop, and none but the set's last is replaced at once; the drop that would have
        // followed the set-aside never comes, and the program stopped and started again finds
        // nothing to put right.
        kJournalOnAFullDiskAndADropAfterTheSetAside,
        NotDescribingDotNames(
            kJournalOnAFullDiskAndADropAfterTheSetAside,
            "JournalOnAFullDiskAndADropAfterTheSetAsideOnAServerNotDescribingDotNames",
            {kPlainTemporary}),
        kJournalOnAFullDiskAndNoRenameOntoAFile,
        NotDescribingDotNames(
            kJournalOnAFullDiskAndNoRenameOntoAFile,
            "JournalOnAFullDiskAndNoRenameOntoAFileOnAServerNotDescribingDotNames"),
        kJournalOnAFullDiskAndOnlyTheFeedLive,
        NotDescribingDotNames(kJournalOnAFullDiskAndOnlyTheFeedLive,
                              "JournalOnAFullDiskAndOnlyTheFeedLiveOnAServerNotDescribingDotNames",
                              {kPlainTemporary}),
        kJournalOnAFullDiskOnlyTheFeedLiveAndNoRenameOntoAFile,
        NotDescribingDotNames(
            kJournalOnAFullDiskOnlyTheFeedLiveAndNoRenameOntoAFile,
            "JournalOnAFullDiskOnlyTheFeedLiveAndNoRenameOntoAFileOnAServerNotDescribingDotNames"),
        // The server refuses for longer than the quarter of an hour of frequent tries: they go on
        // further and further apart, and the earlier sound is back once it answers again.
        HostileServer{.name = "RefusedPastTheFrequentTriesOnceTheLiveFileIsAside",
                      .options = DropAfterTheSetAside(kRefusedUntilStartedAgain),
                      .holds = Holds::Aside,
                      .lines = {kPutBackByRetry + QStringLiteral("/podcast/") + kAside},
                      .then = Then::LongOutage},
        // The first emission of the server and its user holds a stale password: the start of the
        // next run logs in with the other one and puts the earlier sound back.
        HostileServer{.name = "StalePasswordOnTheFirstEmissionOfTheServerAndTheProgramRestarted",
                      .options = DropAfterTheSetAside(kRefusedUntilStartedAgain),
                      .holds = Holds::Aside,
                      .lines = {QStringLiteral("The server refused the login to podcaster@"),
                                kPutBackLater + QStringLiteral("/podcast/") + kAside},
                      .then = Then::Restart,
                      .never = {kPutBackByRetry, kKeyTooShort},
                      .staleLoginFirst = true},
        // The connection goes at the sound's store, and the server refuses every new one for a
        // while: the upload's temporary file is said to stay, and the component's own tries
        // remove it.
        HostileServer{
            .name = "DropAtTheStoreOfTheSoundAndRefusedForAWhile",
            .options = {QStringLiteral("--drop-after"), QStringLiteral("STOR:") + kTemporary,
                        QStringLiteral("--refuse-after-drop"), QString::number(kRefusedSeconds)},
            .holds = Holds::Earlier,
            .lines = {QStringLiteral("The leftover /podcast/") + kTemporary +
                          QStringLiteral(" stays on the server until the next try, at "),
                      QStringLiteral("Try 1 to put right what this program left on "),
                      kLeftOverByRetry + kTemporary},
            .then = Then::TriesOfItsOwn},
        // The server stops reading the sound, resets the data connection a moment later and says
        // the transfer is complete: what it holds is not the whole sound, which takes no place.
        HostileServer{
            .name = "DataConnectionResetAndAnswered226",
            .options = {QStringLiteral("--reset-mid-stor"), kTemporary + QStringLiteral(":4096:1")},
            .holds = Holds::Earlier,
            .lines = {QStringLiteral("|Err: 12018: The server reset the data connection "
                                     "after ")}},
        // Every second data connection is refused: each is tried once more.
        HostileServer{.name = "OneDataConnectionInTwoRefused",
                      .options = {QStringLiteral("--refuse-data"), QStringLiteral("2")},
                      .lines = {QStringLiteral("|OnCommand: 425: Can't open data connection.")}},
        // A server whose system takes the small sound whole at once, and which reads it slowly
        // from there: every byte is acknowledged long before the end of the transfer is answered.
        HostileServer{.name = "SmallSoundTakenWholeByASlowReader",
                      .options = {QStringLiteral("--keep-receive-buffer")},
                      .readLimit = kSlowUplink,
                      .timeoutSeconds = kShortTimeoutSeconds,
                      .soundSize = kSmallSlowSound},
        // A store answered as whole, kept cut, on a server that does not describe names starting
        // with a dot: the sound goes under a temporary name it describes, where the cut is seen
        // before any live name is touched.
        HostileServer{
            .name = "SilentCutOnAServerNotDescribingDotNames",
            .options = Undescribed({QStringLiteral("--keep-only"),
                                    kTemporary + QLatin1Char(':') + QString::number(kQuotaBytes)}),
            .holds = Holds::Earlier,
            .lines = {QStringLiteral("Err: 12309: The server holds 6000 of the 16384 "
                                     "bytes sent under /podcast/") +
                          kTemporary.mid(1),
                      kPlainTemporary},
            .never = {kNotTold}},
        // A server whose rename cuts the file (a copy onto a disk that fills up) and answers it as
        // done: the cut is seen under the final name, and the set goes back, the cut file with it
        // (over an earlier sound on a server that will not rename onto a file, on one that does
        // not describe names starting with a dot, and on a free name).
        HostileServer{.name = "CutByTheRenameOntoTheFinalName",
                      .options = {kWindowsLike, QStringLiteral("--cut-on-rename"),
                                  kMp3 + QLatin1Char(':') + QString::number(kQuotaBytes)},
                      .holds = Holds::Earlier,
                      .lines = {kCutUnderTheFinalName,
                                kPutBackNow + QStringLiteral("/podcast/") + kMp3, kNotPlaced},
                      .never = {QStringLiteral("In place, the server holds /podcast/") + kMp3 +
                                QStringLiteral(" (6000 bytes)")}},
        HostileServer{
            .name = "CutByTheRenameOntoTheFinalNameOnAServerNotDescribingDotNames",
            .options = Undescribed({QStringLiteral("--cut-on-rename"),
                                    kMp3 + QLatin1Char(':') + QString::number(kQuotaBytes)}),
            .holds = Holds::Earlier,
            .lines = {kCutUnderTheFinalName, kPutBackNow + QStringLiteral("/podcast/") + kMp3,
                      kNotPlaced},
            .never = {QStringLiteral("In place, the server holds /podcast/") + kMp3 +
                      QStringLiteral(" (6000 bytes)")}},
        kCutByTheRenameOntoAFreeName,
        NotDescribingDotNames(kCutByTheRenameOntoAFreeName,
                              "CutByTheRenameOntoAFreeNameOnAServerNotDescribingDotNames"),
        kFeedRenameDone,
        NotDescribingDotNames(kFeedRenameDone,
                              "FeedRenameDoneAndUnansweredOnAServerNotDescribingDotNames",
                              {kPlainTemporary}),
        kFeedRenameDoneOnAFreeName,
        NotDescribingDotNames(kFeedRenameDoneOnAFreeName,
                              "FeedRenameDoneAndUnansweredOnAFreeNameNotDescribingDotNames"),
        kFeedRenameNotDone,
        NotDescribingDotNames(kFeedRenameNotDone,
                              "FeedRenameNotDoneAndUnansweredOnAServerNotDescribingDotNames",
                              {kPlainTemporary}),
        OnAFreeName(kFeedRenameNotDone, "FeedRenameNotDoneAndUnansweredOnAFreeName"),
        NotDescribingDotNames(OnAFreeName(kFeedRenameNotDone,
                                          "FeedRenameNotDoneAndUnansweredOnAFreeName"),
                              "FeedRenameNotDoneAndUnansweredOnAFreeNameNotDescribingDotNames"),
        kStoppedDuringThePutBack,
        NotDescribingDotNames(kStoppedDuringThePutBack,
                              "StoppedDuringThePutBacksRenameOnAServerNotDescribingDotNames"),
        kJournalRemoved,
        NotDescribingDotNames(kJournalRemoved,
                              "JournalRemovedWithItsCopyLeftOnAServerNotDescribingDotNames"),
        // The put-back refused for now (451) after the rename onto the live sound was: the reason
        // told is the server's answer, in this program's words, and the next run puts it back.
        HostileServer{.name = "PutBackRefusedForNowAndTheProgramRestarted",
                      .options = {QStringLiteral("--fail-rnto-from"),
                                  QStringLiteral("*Article_ART00001.mp3.{mark}.[op]*")},
                      .holds = Holds::Aside,
                      .lines = {kStaysAside + QStringLiteral(" until the next try, at "),
                                QStringLiteral("the server answered 451 Rename failed, try again "
                                               "later."),
                                kPutBackLater + QStringLiteral("/podcast/") + kAside},
                      .then = Then::Restart,
                      .never = {QStringLiteral("QUOT command failed")}},
        kFeedCutByItsRenameOnce,
        NotDescribingDotNames(kFeedCutByItsRenameOnce,
                              "FeedCutByItsRenameOntoTheLiveFeedAndSentAgainNotDescribingDotNames"),
        kFeedCutByItsRenameEachTime,
        NotDescribingDotNames(kFeedCutByItsRenameEachTime,
                              "FeedCutByItsRenameOntoTheLiveFeedEachTimeNotDescribingDotNames"),
        kStoppedAfterTheMoveToThePlainName, kStoppedOnceTheFeedsRenameWasDone,
        NotDescribingDotNames(kStoppedOnceTheFeedsRenameWasDone,
                              "StoppedOnceTheFeedsRenameWasDoneNotDescribingDotNames"),
        kJournalDamagedWithoutACopy,
        NotDescribingDotNames(kJournalDamagedWithoutACopy,
                              "JournalWithADamagedEntryAndNoCopyOpenedTwiceNotDescribingDotNames"),
        kRnfrOfTheAside502,
        NotDescribingDotNames(kRnfrOfTheAside502,
                              "RnfrOfTheAsideCopyAnswered502AtTheStartNotDescribingDotNames"),
        kRnfrOfTheAside530,
        NotDescribingDotNames(kRnfrOfTheAside530,
                              "RnfrOfTheAsideCopyAnswered530AtTheStartNotDescribingDotNames"),
        // Where the look sees the aside copy, a 550 to its RNFR does not make the repair forget it.
        RnfrOfTheAsideRefusedAtTheStart(
            "RnfrOfTheAsideCopyAnswered550ThoughItsLookSeesIt", 550,
            QStringLiteral("the server answered RNFR /podcast/") + kAside +
                QStringLiteral(" with 550 No such file or directory., though its look shows "
                               "/podcast/") +
                kAside),
        kSilentCutWithAGroupHoldingABlank,
        // Where names starting with a dot are not described, the sound goes under a temporary
        // name without it, where the listing shows the cut.
        HostileServer{
            .name = "SilentCutListedWithAGroupHoldingABlankAndNoSizeNotDescribingDotNames",
            .options = Undescribed(kNoSizeAndAGroupWithABlank + kCutTo6000),
            .holds = Holds::Earlier,
            .lines = {QStringLiteral("Err: 12309: The server holds 6000 of the 16384 "
                                     "bytes sent under /podcast/") +
                          kTemporary.mid(1),
                      kPlainTemporary},
            .never = {kCutInPlace}},
        kSilentCutWhereNothingTellsASize,
        NotDescribingDotNames(kSilentCutWhereNothingTellsASize,
                              "SilentCutWhereNothingTellsASizeNotDescribingDotNames"),
        kReadBackWhereNothingTellsASize,
        NotDescribingDotNames(kReadBackWhereNothingTellsASize,
                              "ReadBackWholeWhereNothingTellsASizeNotDescribingDotNames"),
        kUnrecordedAsideCopy,
        NotDescribingDotNames(kUnrecordedAsideCopy,
                              "UnrecordedAsideCopyBesideAFreeNameOnAServerNotDescribingDotNames")),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
