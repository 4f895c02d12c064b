// The work folders of work_folders.h: the "..." buttons, the folder choice, the verified move of
// the files of a previous work folder, and the daily purge. A folder setting that is empty or not
// a full path never stands for the current folder: nothing is listed, copied or deleted for it.
#include "options/work_folders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/file_properties.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "options/checked_box.h"
#include "options/frm_setup.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/processes.h"

namespace {

const QString kChooseLabel = QStringLiteral("FrmSetup:CommandDossier_Click");
const QString kChooseSharedLabel = QStringLiteral("FrmSetup:CommandMSDossier_Click");
const QString kPurgeLabel = QStringLiteral("FrmSetup:Timer60s_Timer");

constexpr int kTimer60sMs = 60000;
constexpr int kByaFolder = 0;
constexpr int kPodcastFolder = 2;
constexpr int kWorkFolderCount = 3;
// Fewer kept days than this are taken as this many.
constexpr int32_t kMinimumKeptDays = 10;

// The podcast work folder's sub-folders of intermediate files, in the order they are handled.
constexpr std::array kPodcastSubFolders{"Convert\\", "Montage\\", "GIE\\"};
// The names of the work folders in the log lines, by index.
constexpr std::array kWorkFolderNames{"Bya", "MusicStory", "Podcast"};

const QString kMoveQuestion = QStringLiteral(
    "Voulez-vous déplacer les fichiers du dossier initial vers le nouveau dossier ?");
const QString kSharedToolTip =
    QStringLiteral("Sélection du chemin partagé pour les autres modules et les autres postes");

// A folder setting that names a place by itself: a drive, a share, the system drive's root or a
// native absolute path. Anything else would be taken from the current folder.
bool IsFullPath(const QString& folder) {
    if (folder.isEmpty()) return false;
    if (folder[0] == u'\\' || folder[0] == u'/') return true;
    return folder.size() >= 2 && folder[0].isLetter() && folder[1] == u':';
}

// The folder of a setting with its trailing backslash, or empty (after a log line naming what)
// when the setting cannot stand for a folder.
QString UsableFolder(const QString& setting, const QString& what, const QString& consequence) {
    if (BlankText::IsBlank(setting) || !IsFullPath(setting)) {
        Lib_Public::TraceLog(what + QStringLiteral(": the folder setting '") + setting +
                             QStringLiteral("' is empty or not a full path: ") + consequence);
        return {};
    }
    return Lib_Public::CheckRep(setting);
}

// The kept days: the history text's number without its sign, rounded (halves to even), at least
// the minimum.
int32_t KeptDays(const QString& historyText) {
    const double asked = std::nearbyint(std::fabs(Lib_Public::Val(historyText)));
    const double days = std::min(asked, double(INT32_MAX));
    return days < kMinimumKeptDays ? kMinimumKeptDays : int32_t(days);
}

// Puts the button to the right of the box, in the box's place of the form.
void AttachButton(QLineEdit* box, QPushButton* button) {
    auto* form = box != nullptr && box->parentWidget() != nullptr
                     ? qobject_cast<QFormLayout*>(box->parentWidget()->layout())
                     : nullptr;
    int row = -1;
    QFormLayout::ItemRole role = QFormLayout::FieldRole;
    if (form != nullptr) form->getWidgetPosition(box, &row, &role);
    if (row < 0) {
        // Not on the form: the button goes with the box wherever it is.
        button->setParent(box != nullptr ? box->parentWidget() : nullptr);
        return;
    }
    form->removeWidget(box);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(box, 1);
    line->addWidget(button);
    form->setLayout(row, role, line);
}

QPushButton* BrowseButton(const QString& name) {
    auto* button = new QPushButton(QStringLiteral("..."));
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    return button;
}

}  // namespace

WorkFolders::WorkFolders(FrmSetup& dialog) : QObject(&dialog), dialog_(dialog) {
    for (int i = 0; i < kWorkFolderCount; ++i) {
        QPushButton* button = BrowseButton(QStringLiteral("CommandDossier_%1").arg(i));
        AttachButton(dialog.findChild<QLineEdit*>(QStringLiteral("TexteDossier_%1").arg(i)),
                     button);
        connect(button, &QPushButton::clicked, this, [this, i] { CommandDossier_Click(i); });
    }
    QPushButton* shared = BrowseButton(QStringLiteral("CommandMSDossier"));
    shared->setToolTip(kSharedToolTip);
    AttachButton(dialog.findChild<QLineEdit*>(QStringLiteral("TexteMSDossier")), shared);
    connect(shared, &QPushButton::clicked, this, [this] { CommandMSDossier_Click(); });

    // Ticks for the whole run; the first pass comes one minute after the load.
    timer60s_ = new QTimer(this);
    timer60s_->setObjectName(QStringLiteral("Timer60s"));
    timer60s_->setInterval(kTimer60sMs);
    connect(timer60s_, &QTimer::timeout, this, [this] { Timer60s_Timer(); });
    timer60s_->start();
}

// The folder the user chose, with its trailing backslash and made when missing; empty when the
// user cancelled.
QString WorkFolders::ChooseFolder(const QString& label, const QString& previous) {
    QString folder;
    Lib_Public::TrapStep(label, [&] {
        const QString chosen = Lib_Systeme::FolderSelect(&dialog_, previous, {});
        if (BlankText::Trim(chosen) == u"*" || BlankText::IsBlank(chosen)) return;
        folder = Lib_Public::CheckRep(chosen);
    });
    if (!folder.isEmpty()) {
        Lib_Public::TrapStep(label,
                             [&] { Lib_Systeme::VerificationEtCreationRepertoire(folder, true); });
    }
    return folder;
}

void WorkFolders::CommandDossier_Click(int index) {
    Lib_Public::EntryTrace(kChooseLabel);
    if (index < 0 || index >= kWorkFolderCount) return;
    const QString previous = dialog_.TexteDossier(index);
    const QString folder = ChooseFolder(kChooseLabel, previous);
    if (folder.isEmpty()) return;
    Lib_Public::TrapStep(kChooseLabel, [&] { dialog_.SetTexteDossier(index, folder); });
    if (index == kPodcastFolder) {
        for (const char* sub : kPodcastSubFolders) {
            Lib_Public::TrapStep(kChooseLabel, [&] {
                Lib_Systeme::VerificationEtCreationRepertoire(folder + QLatin1String(sub), true);
            });
        }
    }

    // Without a previous folder there is nothing to move, and nothing to ask.
    const QString from = UsableFolder(
        previous, QStringLiteral("Move: ") + QLatin1String(kWorkFolderNames[size_t(index)]),
        QStringLiteral("no file moved"));
    if (from.isEmpty()) return;
    MsgBox::Answer answer = MsgBox::Answer::No;
    Lib_Public::TrapStep(kChooseLabel, [&] {
        answer = Lib_Public::ShowMessageBox(kMoveQuestion, MsgBox::Buttons::YesNo,
                                            MsgBox::Icon::Question, dialog_.windowTitle());
    });
    if (answer != MsgBox::Answer::Yes) return;

    if (index != kPodcastFolder) {
        MoveFiles(from, folder);
        return;
    }
    // Only the intermediate files move; what lies in the podcast folder itself stays.
    for (const char* sub : kPodcastSubFolders) {
        MoveFiles(from + QLatin1String(sub), folder + QLatin1String(sub));
    }
}

void WorkFolders::CommandMSDossier_Click() {
    Lib_Public::EntryTrace(kChooseSharedLabel);
    const QString folder = ChooseFolder(kChooseSharedLabel, dialog_.TexteMSDossier());
    if (folder.isEmpty()) return;
    Lib_Public::TrapStep(kChooseSharedLabel, [&] { dialog_.SetTexteMSDossier(folder); });
}

// Copies every file of from into to, then deletes from from each file whose copy is there with
// the same size. A copy that fails deletes nothing; a file whose copy cannot be confirmed stays.
void WorkFolders::MoveFiles(const QString& from, const QString& to) {
    Lib_Public::TrapStep(kChooseLabel, [&] {
        const QFileInfo source(Paths::ToNative(from));
        const QFileInfo target(Paths::ToNative(to));
        // A file is its own copy in its own folder: confirming it would delete the only one.
        if (source.exists() && source.canonicalFilePath() == target.canonicalFilePath()) {
            Lib_Public::TraceLog(QStringLiteral("Move: same folder, no file moved: ") + from +
                                 QStringLiteral(" |Target: ") + to);
            return;
        }
        const int32_t options =
            Lib_Systeme::FileOp::NoConfirmMkDir | Lib_Systeme::FileOp::FilesOnly;
        if (!Lib_Systeme::File_Copy(from + QStringLiteral("*.*"), to, options, 0)) return;

        const QDir sourceDir(source.filePath());
        const QDir targetDir(target.filePath());
        const QFileInfoList files =
            sourceDir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& file : files) {
            const QFileInfo copy(targetDir.filePath(file.fileName()));
            if (!copy.isFile() || copy.size() != file.size()) {
                Lib_Public::TraceLog(QStringLiteral("Move: copy not confirmed, file kept: ") +
                                     from + file.fileName());
                continue;
            }
            Lib_Systeme::File_Delete(from + file.fileName(), kChooseLabel,
                                     Lib_Systeme::FileOp::DeleteDefault, 0);
        }
    });
}

void WorkFolders::Timer60s_Timer() {
    Lib_Public::EntryTrace(kPurgeLabel);
    QString today;
    if (!Lib_Public::TrapStep(kPurgeLabel, [&] {
            today = Lib_Public::Date2StringEx(QDateTime::currentDateTime(), Program.DateFormat);
        })) {
        return;
    }
    if (today.isEmpty() || today == lastPurgeDay_) return;

    QDateTime limit;
    Lib_Public::TrapStep(kPurgeLabel, [&] {
        // A count that is not a number purges nothing: taken as none, it would delete all but
        // the last ten days' files.
        const QString days = dialog_.TexteNbJoursHistorique();
        if (!CheckedBox::IsNumber(days)) {
            Lib_Public::TraceLog(QStringLiteral("Purge: the number of days \"") + days +
                                 QStringLiteral("\" is not a number: nothing purged today"));
            return;
        }
        limit = QDateTime::currentDateTime().addDays(-KeptDays(days));
    });
    if (limit.isValid()) {
        const QString nothing = QStringLiteral("nothing purged");
        const QString bya =
            UsableFolder(dialog_.TexteDossier(kByaFolder), QStringLiteral("Purge: Bya"), nothing);
        if (!bya.isEmpty()) PurgeFolder(bya, limit);
        const QString podcast = UsableFolder(dialog_.TexteDossier(kPodcastFolder),
                                             QStringLiteral("Purge: Podcast"), nothing);
        if (!podcast.isEmpty()) {
            for (const char* sub : kPodcastSubFolders) {
                PurgeFolder(podcast + QLatin1String(sub), limit);
            }
        }
    }
    // Once a day whatever happened: a failing file waits for the next day.
    lastPurgeDay_ = today;
}

// Deletes the ordinary files of the folder modified before the limit; sub-folders, hidden files
// and links are left alone. A file that cannot be deleted ends this folder's purge for the day.
void WorkFolders::PurgeFolder(const QString& folder, const QDateTime& limit) {
    QStringList names;
    Lib_Public::TrapStep(kPurgeLabel, [&] {
        const QDir dir(Paths::ToNative(folder));
        if (dir.exists()) names = dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    });
    for (const QString& name : names) {
        // Names here may hold "*" or "?", which a delete never acts on: such a file is passed
        // over, so that it cannot hold back the purge of the files after it day after day.
        if (name.contains(u'*') || name.contains(u'?')) {
            Lib_Public::TraceLog(QStringLiteral("Purge: name with a wildcard character, kept: ") +
                                 folder + name);
            continue;
        }
        bool goOn = true;
        Lib_Public::TrapStep(kPurgeLabel, [&] {
            // A record of its own for each file: a date that cannot be read stays null and never
            // borrows another file's.
            FileShellDetails details;
            Lib_Public::InformationsFichier(folder + name, details, true, false);
            const QDateTime modified = details.DateModified;
            if (!modified.isValid()) {
                Lib_Public::TraceLog(QStringLiteral("Purge: modification date unknown, kept: ") +
                                     folder + name);
                return;
            }
            if (modified >= limit) return;
            Lib_Public::TraceLog(QStringLiteral("Delete: ") + folder + name +
                                 QStringLiteral(" |Modification date: ") +
                                 Lib_Public::Date2StringEx(
                                     modified, Program.DateFormat + u' ' + Program.TimeFormat));
            goOn = Lib_Systeme::File_Delete(folder + name, kPurgeLabel,
                                            Lib_Systeme::FileOp::DeleteDefault, 0);
        });
        if (!goOn) return;
    }
}
