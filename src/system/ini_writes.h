// The writes of one save, and what is said of those that fail. A settings write whose result is
// dropped loses the value without a word, and the flag that marked it changed is cleared as if it
// had been saved: a save goes through here, learns whether every value reached its file, and
// tells the log (and, through its caller, the user) which file refused and why.
#pragma once

#include <QList>
#include <QString>

namespace Lib_Systeme {

class IniWrites {
public:
    // Writes one value (EcritureIni); false when it failed, its reason kept.
    bool Write(const QString& fileName, const QString& section, const QString& key,
               const QString& value);

    // The values that failed so far.
    int FailureCount() const { return failureCount_; }
    bool Failed() const { return failureCount_ > 0; }

    // One incident line for each file that refused a value: "Err: INI file not written: ", the
    // file, the first value refused and how many, and the system's reason. Each failure is told
    // once, however often this is called.
    void Log();
    // The same, in French, for a box: each file with its reason (UserReason), one a line.
    QString UserText() const;

private:
    struct FileFailure {
        QString file;
        QString firstValue;  // "[Section] Key"
        int count = 0;
        QString reason;
        bool logged = false;
    };
    QList<FileFailure> failures_;
    int failureCount_ = 0;
};

}  // namespace Lib_Systeme
