// The work folders of the options dialog: the "..." buttons that choose them and the shared
// folder, the move of a work folder's files into the newly chosen one, and the daily purge of old
// work files from the Bya folder and the podcast sub-folders, run by the one-minute timer.
#pragma once

#include <QObject>
#include <QString>

class FrmSetup;
class QDateTime;
class QTimer;

class WorkFolders : public QObject {
public:
    // Puts a "..." button beside each folder box of the "Général" page and starts the timer.
    explicit WorkFolders(FrmSetup& dialog);

    // "..." of work folder index (0 Bya, 1 Music Story, 2 podcast): the choice, then, when the
    // user agrees, the move of the previous folder's files into the new one.
    void CommandDossier_Click(int index);
    // "..." of the shared folder: the choice only.
    void CommandMSDossier_Click();
    // A tick of the one-minute timer: the purge, once a day.
    void Timer60s_Timer();

private:
    QString ChooseFolder(const QString& label, const QString& previous);
    void MoveFiles(const QString& from, const QString& to);
    void PurgeFolder(const QString& folder, const QDateTime& limit);

    FrmSetup& dialog_;
    QTimer* timer60s_ = nullptr;
    // The day of the last purge, in the program's date picture; empty until the first pass.
    QString lastPurgeDay_;
};
