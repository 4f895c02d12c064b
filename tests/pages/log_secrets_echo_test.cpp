// Servers that echo what they are sent, against the real main window: the Bya fake gives every
// request's query string and headers back in its answers' headers and bodies and names its ids
// after the access key and the account; the Music Story relay does the same and names an artist
// after the token; the FTP server refuses the log-in quoting the password. After a session of
// each (log-in, a list, a detail with its cover and news; two token requests and a search; an
// upload slot's connection), no secret of any kind is in the daily log or in a file name of the
// site, although each reached a server and came back.
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QUrl>

#include "core/log_secrets.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_relay.h"
#include "pages/musicstory_page.h"
#include "platform/paths/path_mapper.h"
#include "state/musicstory_state.h"
#include "support/bya_window.h"
#include "support/ftp_server.h"
#include "support/ms_page_controls.h"
#include "support/ms_relay.h"
#include "transfer/upload_slot.h"

namespace {

struct SecretKind {
    const char* name;
    QString value;
};

const SecretKind kByaKey{
    "Bya access key",
    QStringLiteral("1-C0FFEE5b2d4f6a8c1e3b5d7f9a2c4e6b8d0f1a3c5e7b9d2f4a6c8e0b1d3f5a")};
const SecretKind kByaAccount{"Bya account", QStringLiteral("0937")};
const SecretKind kMsKey{"Music Story key",
                        QStringLiteral("3c5e7b9d2f4a6c8e0b1d3f5a7c9e1f3a9c0e5b2d")};
const SecretKind kMsSecret{"Music Story secret",
                           QStringLiteral("a6c8e0b1d3f5a7c9e3c5e7b9d2f41f3a9c0e5b2d")};
const SecretKind kRelayKey{"relay consumer key",
                           QStringLiteral("9d2f4a6c8e0b1d3f5a7c9e3c5e7b1f3a9c0e5b2d")};
const SecretKind kRelaySecret{"relay consumer secret",
                              QStringLiteral("e0b1d3f5a7c9e3c5e7b9d2f4a6c81f3a9c0e5b2d")};
const SecretKind kToken{"Music Story token", QStringLiteral("tok-5b2d4f6a8c1e3b5d")};
const SecretKind kTokenSecret{"Music Story token secret", QStringLiteral("tks-c1e3b5d7f9a2c4e6")};
// Characters an address or a form would escape: the escaped form must not show either.
const SecretKind kFtpPassword{"FTP password", QStringLiteral("p@ss w0rd/7%x")};

const SecretKind* const kKinds[] = {&kByaKey,   &kByaAccount,  &kMsKey,
                                    &kMsSecret, &kRelayKey,    &kRelaySecret,
                                    &kToken,    &kTokenSecret, &kFtpPassword};

// One album whose cover, detail and news ids carry the access key and the account, and whose
// title carries the echo.
const std::string kNewsPage =
    "<?xml version=\"1.0\"?><browser><datalist count=\"1\">"
    "<parution id=\"A1\"><Title>Best of @ECHO@</Title><cover>cv:@P:key@</cover><tracks>"
    "<track track_number=\"3\"><title>Song</title><duration>245000</duration><links>"
    "<link lib=\"MP3 320\" type=\"1\">12:@P:userid@</link>"
    "<link lib=\"XML\" type=\"3\">d:@P:key@</link><link lib=\"News\" "
    "type=\"3\">nw:@P:userid@</link>"
    "</links></track></tracks></parution></datalist></browser>";
const std::string kDetail =
    "<?xml version=\"1.0\"?><r><file name=\"S.wav\"><title>Hi @ECHO@</title>"
    "<duration>65000</duration></file></r>";
const std::string kNews = "{\\rtf1 News @ECHO@}\r\n";
// The first artist found is named after the token.
const std::string kArtists = MsRelay::DataAnswer(
    1, "<item><id>@P:token@</id><name>@ECHO@</name></item><item><id>456</id><name>B</name></item>");

constexpr int kTitle = 4;
constexpr int kSongRow = 1;

// Whether text shows the secret, plain or percent-encoded, in any letter case. A short secret
// counts only where it stands alone, as the log hides it: a four-digit account is also part of
// longer numbers that are no secret.
bool Shows(const QString& text, const QString& secret) {
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
    for (const QString& form : {secret, encoded}) {
        if (form.size() >= Lib_Public::kStandAloneBelow) {
            if (text.contains(form, Qt::CaseInsensitive)) return true;
            continue;
        }
        const QRegularExpression alone(
            QStringLiteral("(?:(?<![\\p{L}\\p{N}])|(?<=%[0-9A-Fa-f]{2}))") +
                QRegularExpression::escape(form) + QStringLiteral("(?![\\p{L}\\p{N}])"),
            QRegularExpression::CaseInsensitiveOption);
        if (alone.match(text).hasMatch()) return true;
    }
    return false;
}

class LogSecretsEcho : public ByaWindowTest {
protected:
    void SetUp() override {
        MusicStoryState = MusicStoryStateRecord{};
        MsAnswers() = MusicStoryAnswers{};
        server.Echo();
        server.Set("/BROWSER/INFOS", {200, kDetail, {}});
        server.SetGet("cv:" + kByaKey.value.toStdString(), {200, PngBytes(), {}});
        server.SetGet("nw:" + kByaAccount.value.toStdString(), {200, kNews, {}});
        relay.Echo();
        relay.SetTokens({200, (kToken.value + u'|' + kTokenSecret.value).toStdString()});
        relay.SetQueries({200, kArtists});
        StartWith(kNewsPage);
        if (HasFatalFailure()) return;
        FrmSetup* setup = FrmSetup::Instance();
        setup->SetTexteBya(1, kByaKey.value);
        setup->SetTexteBya(2, kByaAccount.value);
        setup->SetTexteMSRelais(0, relay.BaseUrl());
        setup->SetTexteMSRelais(1, MsRelay::ApiUrl());
        setup->SetTexteMSRelais(2, kRelayKey.value);
        setup->SetTexteMSRelais(3, kRelaySecret.value);
        window->MusicStory()->Relay().Http().SetTimeouts(2000, 2000);
    }

    // Log-in, the news list, a title's detail with its cover and news.
    void ByaSession() {
        LogIn();
        Button(1)->click();
        WaitListShown();
        Click(Results(), kTitle, kSongRow);
        ASSERT_TRUE(Until([] {
            return !ByaState.ByaRequestRunning && !ByaState.ByaDetailPending &&
                   !ByaState.ByaDetailReady && !ByaState.ByaCoverPending &&
                   !ByaState.ByaNewsPending;
        }));
        ASSERT_EQ(server.Count("/BROWSER/INFOS"), 1u);
        ASSERT_EQ(server.Count("/BROWSER/GET"), 2u);
    }

    // The built-in pair's tokens, the settings' pair's tokens, then a search whose first artist
    // is named after the token.
    void MusicStorySession() {
        window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Music Story")));
        PageOf(window).CommandButtonCnxMusicStory[0]->click();
        ASSERT_TRUE(MusicStoryState.MsConnected);
        FrmSetup::Instance()->SetTexteMS(0, kMsKey.value);
        FrmSetup::Instance()->SetTexteMS(1, kMsSecret.value);
        PageOf(window).CommandButtonCnxMusicStory[0]->click();
        ASSERT_TRUE(MusicStoryState.MsConnected);
        PageOf(window).TexteMS[0]->setText(QStringLiteral("Blue Sky"));
        PageOf(window).CommandButtonCnxMusicStory[1]->click();
        ASSERT_TRUE(Until([] { return !Lib_MusicStory::LoadRunning(); }));
        ASSERT_EQ(relay.Requests(MsRelay::kTokenPath).size(), 2u);
    }

    // An upload slot's connection to a server that quotes the password in its refusal.
    void FtpConnection() {
        FtpServer ftp(0, {QStringLiteral("--echo-pass")});
        ASSERT_TRUE(ftp.Start());
        EXPECT_NE(Lib_UL::ConnexionUL(0, false, QStringLiteral("127.0.0.1"), ftp.Port(), 10,
                                      FtpServer::kUser, kFtpPassword.value, QStringLiteral("O"),
                                      QStringLiteral("/")),
                  0);
    }

    // Every file and folder name under the site.
    QStringList SiteNames() const {
        QStringList names;
        QDirIterator walk(demo.base.site.Root(),
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) names << walk.next().mid(demo.base.site.Root().size());
        return names;
    }

    MsRelay relay;
};

TEST_F(LogSecretsEcho, NoSecretEchoedByAServerReachesTheLogOrAFileName) {
    ByaSession();
    MusicStorySession();
    FtpConnection();

    // Every secret went to a server that gives back what it is sent (the FTP password's echo is
    // checked below).
    std::string sent;
    for (const ByaServer::Logged& request : server.Log()) sent += request.target + '\n';
    for (const MsRelay::Logged& request : relay.Log()) {
        for (const auto& [name, value] : request.fields) sent += value + '\n';
    }
    const QString sentText = QString::fromStdString(sent);

    const QStringList log = demo.DailyLogLines();
    const QStringList names = SiteNames();
    for (const SecretKind* kind : kKinds) {
        SCOPED_TRACE(kind->name);
        if (kind != &kFtpPassword) {
            EXPECT_TRUE(Shows(sentText, kind->value));
        }
        for (const QString& line : log) {
            EXPECT_FALSE(Shows(line, kind->value)) << line.toStdString();
        }
        for (const QString& name : names) {
            EXPECT_FALSE(Shows(name, kind->value)) << name.toStdString();
        }
    }

    // Where the echoes came back, the log shows the mask.
    const QString mask = Lib_Public::MaskedSecret();
    EXPECT_GT(CountWith(log, QStringLiteral("X-Echo-")), 0);
    EXPECT_GT(CountWith(log, QStringLiteral("userid=") + mask), 0);
    EXPECT_GT(CountWith(log, QStringLiteral("key: ") + mask), 0);
    EXPECT_EQ(CountWith(log, QStringLiteral("Id refused: ") + mask), 1);
    EXPECT_GT(CountWith(log, QStringLiteral("PASS ") + mask), 0);
    // The work files named after ids that carry a secret exist, under names without it.
    const QString hidden(mask.size(), u'_');
    for (const QString& file : {QStringLiteral("cv_") + hidden + QStringLiteral("_Cover.jpg"),
                                QStringLiteral("nw_") + hidden + QStringLiteral("_News.rtf"),
                                QStringLiteral("d_") + hidden + QStringLiteral("_Detail.xml")}) {
        EXPECT_TRUE(QFile::exists(Paths::ToNative(Lib_Bya::ByaWorkFolder() + file)))
            << file.toStdString() << "\n"
            << names.join(u'\n').toStdString();
    }
}

}  // namespace
