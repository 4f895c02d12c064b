// The FTP side of a podcast publication on an upload slot of the main window: the connection with
// the emission's account, the files sent one by one with their log lines under their temporary
// names, their placing together once all are whole on the server, and the end that disconnects and
// gives the slot's panel back in its idle state. Both the standard and the iTunes publications
// send their three files through it. Everything here is in ftp_publication.cpp; StartFtpRepairs
// keeps the trap label "Lib_UL:StartFtpRepairs", and the slot operations it calls are
// transfer/upload_publishing.h's.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/ftp/ftp_outcome.h"
#include "podcast/name_parts.h"

namespace Podcast {

// The files of one publication are named with this stamp when nothing else names them.
inline const QString kStampPicture = QStringLiteral("YYYY-MM-DD-hh-mm-ss");

class FtpPublication {
public:
    // base: the first code of the transfer lines; label: the caller's, for its reports; articleId:
    // the article published.
    FtpPublication(int16_t base, int16_t slot, const QString& noticeTitle, const QString& label,
                   const QString& articleId);

    // Shows the slot as busy with this publication, shows the start notice and connects with the
    // account of the emission record image (file 43). A failed connection fails the publication,
    // and so does a program that is closing, which connects no more.
    void Connect(const QByteArray& emission);

    // Sends local (Windows form) towards remotePath when the file exists: under its temporary
    // name, the server's live file untouched until Place. A blank local is skipped without a
    // line; a missing one is logged, and fails the publication when required. Once a file has
    // failed, or while the program closes, nothing more is sent.
    void Send(const QString& local, const QString& remotePath, bool required);

    // Every file sent takes its place on the server, in the order sent, or none does: a failure
    // leaves the server's live files as they were. False when the files are not in place.
    bool Place();

    // Fails the publication for a file that could not be made; whoever found it has logged why.
    // status: what the slot's panel says of it, in French.
    void Fail(const QString& status);

    // Shows the end notice, removes from the server what was sent but not placed, disconnects and
    // resets the slot's panel. Returns whether every file reached its place on the server. A
    // failed publication's notice and panel say that it failed, and the panel says why, until the
    // next transfer.
    bool Finish();

    bool Failed() const { return failed_; }

private:
    void Transfer(const QString& local, const QString& remotePath);
    // The failure of the component's result for what was done (in French, "l'envoi de a.mp3"),
    // in the log and the panel; remotePath: the files concerned.
    void TransferFailed(int32_t result, const QString& what, const QString& remotePath);

    const int16_t base_;
    const int16_t slot_;
    const QString noticeTitle_;
    const QString label_;
    const QString articleId_;
    bool failed_ = false;
    // The connection failed: what the files after it are not sent for.
    bool unconnected_ = false;
    // The panel's word for the first failure: the later ones follow from it.
    QString failure_;
    bool placed_ = false;
    // The remote paths sent, in order.
    QStringList sent_;
};

// The remote path of name in the emission's FTP folder.
QString RemotePath(const QByteArray& emission, const QString& name);

// The logins a publication connects with for the emissions of the current base and station whose
// FTP server, port and user are those given, in the order of their ids; none when no emission has
// them.
std::vector<Net::FtpLogin> EmissionLogins(const QString& server, int32_t port, const QString& user);
// Lets the slot's component find the emissions' logins, and has it put right at once what an
// earlier run left on their servers (its journal, set up with the slot).
void StartFtpRepairs(int16_t slot);

// What the placeholders of a remote name are filled with.
struct NameValues {
    QString emissionId;
    QString emissionLabel;
    QString articleId;
    QString articleLabel;
    int16_t zone = 0;
};

// The sound and the picture of one publication: the local picture and the names both take on the
// server, as the records ask (before the placeholders) and as sent (final).
struct SentNames {
    QString soundBase;  // the sound's name without its extension, before the placeholders
    QString soundRemote;
    QString soundFinal;
    QString picture;  // blank without a picture record
    QString pictureRemote;
    QString pictureFinal;
};

// Names the sound and the picture of the picture record of pictureOwner (file 45; none is no
// fault). The sound is named remoteSoundName when not blank, else after the article id, else after
// stamp, with its own extension (".mp3" when it has none); the picture takes the sound's base name
// (sameName) or its final name, with the picture's extension.
SentNames NameSoundAndPicture(int16_t base, int16_t station, const QString& sound,
                              const QString& remoteSoundName, const QString& pictureOwner,
                              bool sameName, const QString& stamp, const NameValues& values,
                              const QString& label);

// Whether the final names of the sound, the picture and the feed are each one file name; the
// first that is not is logged.
bool CheckedRemoteNames(const SentNames& names, const QString& feedFinal);

// Sends the sound, then the picture, each after its line.
void SendSoundAndPicture(FtpPublication& ftp, const QByteArray& emission, const QString& sound,
                         const SentNames& names);

// The average speed of a transfer as its log line writes it: two decimals, "." before them and
// "," between thousands ("1,866.67").
QString AverageSpeedText(float speed);

// name with its placeholders filled.
QString Expanded(const QString& name, const NameValues& values);

}  // namespace Podcast
