// The reading of a podcast command of command_tokens.h, the first step of UDPArrival
// (Podcast::UDPArrival is in command_execution.cpp, and its look at a command's arrival in
// command_work.cpp).
#include "podcast/command_tokens.h"

#include <cmath>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/message_tags.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "options/frm_setup.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/inside_folder.h"

namespace Podcast {
namespace {

const QString kLabel = QStringLiteral("FrmSetup:UDPArrival");
const QString kCommandWord = QStringLiteral("PODCAST");
// The work folders of the options dialog: Bya, Music Story and podcast.
constexpr int kWorkFolders = 3;

// The leading number of text as the nearest 16-bit integer; a value out of range leaves target as
// it was, after a report when report is set.
void ReadInt16(const QString& text, const QString& token, int16_t& target, bool report) {
    const double value = std::nearbyint(Lib_Public::Val(text));
    if (!std::isfinite(value) || value < INT16_MIN || value > INT16_MAX) {
        if (report) {
            Lib_Public::ReportError(
                kLabel, ErrNo::Overflow,
                QStringLiteral("Overflow: ") + token + OutsideLine::Named(text));
        }
        return;
    }
    target = int16_t(value);
}

}  // namespace

bool IsNotice(const QString& message) {
    return message.startsWith(QStringLiteral("<POD:"), Qt::CaseInsensitive);
}

QString NoticeCommand(const QString& notice) {
    const QString path = Lib_Public::ExtraireBalise(notice, QStringLiteral("<POD:"));
    // The split goes through the program's one record of a path's parts: what it held is put
    // back, as this may run in the middle of other work.
    const PathPartsRecord held = Program.PathParts;
    Lib_Public::EclateRepFicExt(path);
    QString songId = Program.PathParts.Fic;
    Program.PathParts = held;
    songId.remove(QStringLiteral("_Podcast"), Qt::CaseInsensitive);
    return QStringLiteral("<Do:Podcast><SongId:") + songId + u'>';
}

Command ReadCommand(const QString& message, bool report) {
    if (IsNotice(message)) return ReadCommand(NoticeCommand(message), report);
    Command command;
    const auto tag = [&](const char* key) {
        return Lib_Public::ExtraireBalise(message, QString::fromLatin1(key));
    };
    command.action = tag("<Do:");
    command.emissionId = tag("<EmissionId:");
    command.articleId = tag("<ArticleId:");
    command.songId = tag("<SongId:");
    command.soundFile = tag("<SoundFile:");
    command.gieOnly = tag("<GIEOnly:");
    ReadInt16(tag("<NoZone:"), QStringLiteral("<NoZone:"), command.zone, report);
    const QString station = tag("<NoStation:");
    if (!BlankText::IsBlank(station)) {
        ReadInt16(station, QStringLiteral("<NoStation:"), command.station, report);
    }
    return command;
}

bool IsPodcastAction(const Command& command) {
    return command.action.toUpper() == kCommandWord;
}

bool IsPodcastCommand(const QString& message) {
    return IsNotice(message) ||
           Lib_Public::ExtraireBalise(message, QStringLiteral("<Do:")).toUpper() == kCommandWord;
}

Search SearchOf(const Command& command) {
    if (command.emissionId.left(3) == QStringLiteral("POD")) return Search::Emission;
    if (command.articleId.left(3) == QStringLiteral("ART")) return Search::Article;
    if (!BlankText::IsBlank(command.songId)) return Search::Song;
    return Search::None;
}

QString EmissionKey(const Command& command) {
    QString blank = QStringLiteral(" ");
    return Lib_Public::Calibre(command.emissionId, blank, kIdWidth);
}

bool UnderStationFolders(int16_t base, const QString& path) {
    if (base >= 0 && size_t(base) < Settings.ZoneSoundFolder.size()) {
        for (const auto& series : Settings.ZoneSoundFolder[size_t(base)]) {
            for (const QString& folder : series) {
                if (Lib_Systeme::InsideWorkFolder(path, folder)) return true;
            }
        }
    }
    const FrmSetup* dialog = FrmSetup::Instance();
    if (dialog == nullptr) return false;
    for (int index = 0; index < kWorkFolders; ++index) {
        if (Lib_Systeme::InsideWorkFolder(path, dialog->TexteDossier(index))) return true;
    }
    return false;
}

}  // namespace Podcast
