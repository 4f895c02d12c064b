// The unsaved edits of unsaved_edits.h. What a stop saves goes through the panel's own save, so
// that it reaches the same stations and files as the user's "Sauvegarder" would.
#include "records/unsaved_edits.h"

#include <QString>
#include <array>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "records/record_commands.h"
#include "state/program_state.h"

namespace Lib_Records {
namespace {

const QString kStopLabel = QStringLiteral("Lib_MusicStory:SaveEditedRecordsForStop");

constexpr std::array<const char*, 2> kKindNames{"Artist", "Track"};
constexpr std::array<const char*, 2> kUserKindNames{"Artiste", "Morceau"};

const QString kNotWritten = QStringLiteral("il n'a pas pu être enregistré dans la base de données");

// How the log names the record of the kind: its name, and its code once it has one.
QString Named(int16_t kind) {
    QString code;
    QString label;
    Lib_MusicStory::DetermineIdLib(kind, code, label);
    QString named = BlankText::Trim(label);
    if (!BlankText::IsBlank(code)) named += QStringLiteral(" |Code: ") + BlankText::Trim(code);
    return named;
}

// The same for the user: "Artiste « Marie Laval » (00002) : " and why it was left.
QString LeftForUser(int16_t kind, const QString& why) {
    QString code;
    QString label;
    Lib_MusicStory::DetermineIdLib(kind, code, label);
    QString named = QString::fromUtf8(kUserKindNames[size_t(kind)]) + QStringLiteral(" « ") +
                    BlankText::Trim(label) + QStringLiteral(" »");
    if (!BlankText::IsBlank(code)) named += QStringLiteral(" (") + BlankText::Trim(code) + u')';
    return named + QStringLiteral(" : ") + why;
}

}  // namespace

bool LeaveEditedRecord(RecordView& view, int16_t base, int16_t station, int16_t kind) {
    Lib_MusicStory::CommitSheetEditor(view, kind);
    bool changed = false;
    Lib_MusicStory::DetermineChanged(kind, changed);
    if (!changed) return true;
    // A stop saves: the edits are what it must not lose.
    switch (Lib_Public::ShowMessageBox(
        QStringLiteral("Voulez-vous enregistrer les modifications ?"), MsgBox::Buttons::YesNoCancel,
        MsgBox::Icon::Question, Program.Caption, Lib_Public::BoxLog::Logged, MsgBox::Answer::Yes)) {
        case MsgBox::Answer::Yes:
            return !Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action(view, base, station,
                                                                           kind);
        case MsgBox::Answer::No: return true;
        default: return false;
    }
}

QStringList SaveEditedRecordsForStop(RecordView& view, int16_t base, int16_t station) {
    QStringList left;
    for (int16_t kind = 0; kind < int16_t(kKindNames.size()); ++kind) {
        Lib_Public::TrapStep(kStopLabel, [&] {
            Lib_MusicStory::CommitSheetEditor(view, kind);
            bool changed = false;
            Lib_MusicStory::DetermineChanged(kind, changed);
            if (!changed) return;
            const QString what = QString::fromLatin1(kKindNames[size_t(kind)]);
            // The checks' words are the user's already.
            const QString refusal = Lib_MusicStory::SaveRefusal(kind);
            if (!refusal.isEmpty()) {
                Lib_Public::TraceLog(what + QStringLiteral(" not saved by the stop, ") + refusal +
                                     QStringLiteral(": ") + Named(kind));
                left << LeftForUser(kind, refusal);
                return;
            }
            QString why;
            const bool failed = Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action(
                view, base, station, kind, &why);
            Lib_Public::TraceLog(
                what +
                (failed ? QStringLiteral(" not saved by the stop, ") + why + QStringLiteral(": ")
                        : QStringLiteral(" saved by the stop: ")) +
                Named(kind));
            if (failed) left << LeftForUser(kind, kNotWritten);
        });
    }
    return left;
}

}  // namespace Lib_Records
