// The Bya answers' rules of bya_answers.h: status, cookie, status texts, arrival flags.
#include "bya/bya_answers.h"

#include <QRegularExpression>
#include <array>

#include "core/log_secrets.h"
#include "core/number_text.h"
#include "state/bya_state.h"

namespace Lib_Bya {

namespace {

struct StatusText {
    int32_t status;
    const char* text;  // empty: no box
};
constexpr std::array<StatusText, 8> kStatusTexts{{
    {200, ""},
    {204, ""},
    {205, ""},
    {206, ""},
    {403,
     "Commande reconnue mais impossible de la traiter.\r\n\r\nVérifiez que vous être toujours "
     "connecté"},
    {404, "Commande non reconnue."},
    {405, "Méthode non gérée."},
    {412, "Commande reconnue mais conditions spécifiées non remplies."},
}};

// The flags of each kind: pending, arrived, and what the arrival makes ready (the sound's
// arrival has the current title's detail read again; the export's ends the export's wait).
struct KindFlags {
    ByaAnswer kind;
    bool ByaStateRecord::*pending;
    bool ByaStateRecord::*arrived;
    bool ByaStateRecord::*ready;  // null: none
};
constexpr std::array<KindFlags, 10> kKindFlags{{
    {ByaAnswer::Authentication, &ByaStateRecord::ByaAuthPending, nullptr, nullptr},
    {ByaAnswer::List, &ByaStateRecord::ByaListPending, &ByaStateRecord::ByaListArrived,
     &ByaStateRecord::ByaListReady},
    {ByaAnswer::Detail, &ByaStateRecord::ByaDetailPending, &ByaStateRecord::ByaDetailArrived,
     &ByaStateRecord::ByaDetailReady},
    {ByaAnswer::Cover, &ByaStateRecord::ByaCoverPending, &ByaStateRecord::ByaCoverArrived,
     &ByaStateRecord::ByaCoverReady},
    {ByaAnswer::News, &ByaStateRecord::ByaNewsPending, &ByaStateRecord::ByaNewsArrived,
     &ByaStateRecord::ByaNewsReady},
    {ByaAnswer::Sound, &ByaStateRecord::ByaSoundPending, &ByaStateRecord::ByaSoundArrived,
     &ByaStateRecord::ByaDetailReady},
    {ByaAnswer::ExportSound, &ByaStateRecord::ByaImportPending, &ByaStateRecord::ByaImportArrived,
     nullptr},
    // The export names its title after the detail before it may be copied: the export marks it
    // ready itself.
    {ByaAnswer::ExportDetail, &ByaStateRecord::ByaExportFilePending, nullptr, nullptr},
    {ByaAnswer::ExportCover, &ByaStateRecord::ByaExportFilePending, nullptr,
     &ByaStateRecord::ByaExportCoverReady},
    {ByaAnswer::ExportNews, &ByaStateRecord::ByaExportFilePending, nullptr,
     &ByaStateRecord::ByaExportNewsReady},
}};

const KindFlags& FlagsOf(ByaAnswer kind) {
    return kKindFlags[size_t(kind)];
}

}  // namespace

int32_t HttpStatusOf(const QString& statusLine) {
    static const QRegularExpression kLine(QStringLiteral("^\\s*HTTP/[0-9.]+\\s+([0-9]{3})\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kLine.match(statusLine);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

std::optional<QString> CookieOf(const QString& headerLine) {
    static const QString kHeader = QStringLiteral("Set-Cookie:");
    const qsizetype at = headerLine.indexOf(kHeader, 0, Qt::CaseInsensitive);
    if (at < 0) return std::nullopt;
    QString value = headerLine.mid(at + kHeader.size());
    const qsizetype semicolon = value.indexOf(u';');
    if (semicolon > 0) value.truncate(semicolon);
    return value.trimmed();
}

QString StatusMessage(int32_t status, const QString& statusLine) {
    for (const StatusText& known : kStatusTexts) {
        if (known.status == status) return QString::fromUtf8(known.text);
    }
    return QStringLiteral("Err: ") + statusLine;
}

void MarkArrived(ByaAnswer kind) {
    const KindFlags& flags = FlagsOf(kind);
    ByaState.*flags.pending = false;
    if (flags.arrived != nullptr) ByaState.*flags.arrived = true;
    if (flags.ready != nullptr) ByaState.*flags.ready = true;
    if (kind == ByaAnswer::ExportSound) ByaState.ByaImportWait = false;
}

void ClearPending(ByaAnswer kind) {
    ByaState.*FlagsOf(kind).pending = false;
    // The export waits on its own flag for the sound: no sound will come to end that wait.
    if (kind == ByaAnswer::ExportSound) ByaState.ByaImportWait = false;
}

bool Pending(ByaAnswer kind) {
    return ByaState.*FlagsOf(kind).pending;
}

QString SessionClockText(int64_t seconds) {
    const QString pad = QStringLiteral("0");
    return Lib_Public::N2S(double(seconds / 60), 2, 0, pad) + u':' +
           Lib_Public::N2S(double(seconds % 60), 2, 0, pad);
}

QString MaskedUrl(const QString& url) {
    static const QRegularExpression kSecret(QStringLiteral("([?&](?:key|userid)=)[^&#]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString masked = url;
    return masked.replace(kSecret, QStringLiteral("\\1") + Lib_Public::MaskedSecret());
}

}  // namespace Lib_Bya
