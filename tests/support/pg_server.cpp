// The local PostgreSQL server of pg_server.h, driven through the cluster's own programs.
#include "support/pg_server.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>

#include "support/free_port.h"
#include "support/temp_site.h"

namespace {

// Runs a throwaway PostgreSQL cluster by launching its command-line programs as child processes,
// and freezes or thaws the server with signals. Start creates the cluster once, picks a port and
// launches the server; these steps, the stop and the SQL commands go through Run, which turns an
// exit status into a bool and keeps the failure text. Stall and Stop act only while the server is
// marked running, and Stop thaws a frozen server first. The log file written by the server is
// later searched to count lock timeouts.
constexpr int kProgramTimeoutMs = 60000;

// The newest installed server's program folder.
QString ServerBinFolder() {
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, so 10 comes before 9, which a text sort would reverse; a name that is
    // no number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        // A version folder without pg_ctl is passed over for the next older one.
        if (QFile::exists(bin + QStringLiteral("/pg_ctl"))) return bin;
    }
    return {};
}

// A port free on 127.0.0.1 now; the server binds it moments later.
}  // namespace

PgServer::PgServer() : bin_(ServerBinFolder()) {
    data_ = folder_.filePath(QStringLiteral("cluster"));
    log_ = folder_.filePath(QStringLiteral("server.log"));
}

PgServer::~PgServer() {
    Stop();
}

// initdb refuses to run as root: the cluster then belongs to the postgres user, who must own
// the temporary folder too.
bool PgServer::Run(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    // Error output joins the normal output, so failure_ carries the program's own message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder_.path());
    // Bare names such as initdb come from the chosen version's folder; an absolute path, as Sql
    // gives for psql, is used as it stands.
    const QString path = program.startsWith('/') ? program : bin_ + '/' + program;
    if (::geteuid() == 0) {
        process.start(QStringLiteral("/usr/sbin/runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), path} +
                          arguments);
    } else {
        process.start(path, arguments);
    }
    const bool finished = process.waitForFinished(kProgramTimeoutMs);
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output) *output = text;
    if (!finished) process.kill(), process.waitForFinished(5000);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        return true;
    }
    // A later success does not clear this text, so it is meaningful only after a call that
    // returned false.
    failure_ = program + QStringLiteral(": ") + text.trimmed();
    return false;
}

bool PgServer::Start() {
    if (running_) return true;
    if (bin_.isEmpty()) {
        failure_ = QStringLiteral("no PostgreSQL server installed");
        return false;
    }
    if (!folder_.isValid()) return false;
    // QTemporaryDir makes a folder only its owner may enter, so ownership must change before
    // initdb runs as postgres.
    if (::geteuid() == 0) {
        const passwd* pg = ::getpwnam("postgres");
        if (pg == nullptr ||
            ::chown(folder_.path().toLocal8Bit().constData(), pg->pw_uid, pg->pw_gid) != 0) {
            failure_ = QStringLiteral("no postgres user to run the server");
            return false;
        }
    }
    // The flag is set only after initdb succeeds; a restart therefore keeps the existing data.
    if (!initialised_) {
        if (!Run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data_, QStringLiteral("-U"), kUser,
                  QStringLiteral("--auth=trust"), QStringLiteral("--encoding=UTF8"),
                  QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")})) {
            return false;
        }
        initialised_ = true;
    }
    // A server started again listens where its clients know it.
    if (port_ == 0) port_ = FreePort();
    if (port_ == 0) return false;
    const QString options = QStringLiteral(
                                "-c listen_addresses=127.0.0.1 -c unix_socket_directories='' "
                                "-c fsync=off -c full_page_writes=off -c lc_messages=C -p %1")
                                .arg(port_);
    running_ = Run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data_, QStringLiteral("-l"), log_, QStringLiteral("-o"),
                    options, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                    QStringLiteral("start")});
    return running_;
}

// The server's processes: the postmaster (the first line of its pid file) and its children.
bool PgServer::Stall() {
    if (!running_ || !stalled_.empty()) return false;
    const QList<QByteArray> pidFile =
        ReadBytes(data_ + QStringLiteral("/postmaster.pid")).split('\n');
    const int postmaster = pidFile.isEmpty() ? 0 : pidFile.first().trimmed().toInt();
    // Zero or a negative number must not reach kill, which would take it as a process group.
    if (postmaster <= 0) return false;
    std::vector<int> processes{postmaster};
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number) continue;
        // "pid (name) state ppid ...": the name may hold blanks, never a ')' followed by one.
        const QByteArray stat = ReadBytes(QStringLiteral("/proc/%1/stat").arg(pid));
        // For "4243 (postgres) S 4242 1", the text after the last ")" and its blank splits into
        // "S", "4242", "1", so fields[1] is the parent.
        const qsizetype after = stat.lastIndexOf(')');
        if (after < 0) continue;
        const QList<QByteArray> fields = stat.mid(after + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == postmaster) processes.push_back(pid);
    }
    // The children first: none of them sees its parent stopped while it still runs.
    for (auto it = processes.rbegin(); it != processes.rend(); ++it) {
        // Only processes that really took the signal are recorded, and Resume continues just
        // those.
        if (::kill(*it, SIGSTOP) == 0) stalled_.push_back(*it);
    }
    return !stalled_.empty();
}

void PgServer::Resume() {
    for (const int pid : stalled_) ::kill(pid, SIGCONT);
    stalled_.clear();
}

void PgServer::Stop() {
    // A stopped process cannot act on the shutdown request until it is continued, so this must
    // precede pg_ctl.
    Resume();
    if (!running_) return;
    // Immediate mode skips the shutdown checkpoint; the next Start recovers from the write-ahead
    // log.
    Run(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), data_, QStringLiteral("-m"), QStringLiteral("immediate"),
         QStringLiteral("-w"), QStringLiteral("stop")});
    running_ = false;
}

QString PgServer::ConnectionString(const QString& database) const {
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 connect_timeout=5")
        .arg(port_)
        .arg(database, kUser);
}

// ON_ERROR_STOP makes a failed command give a non-zero exit code, which Run reports as false. With
// -A and -t the output is bare rows, and -X ignores any personal psql settings.
bool PgServer::Sql(const QString& command, const QString& database, QString* output) {
    return Run(QStringLiteral("/usr/bin/psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-d"), ConnectionString(database), QStringLiteral("-c"), command},
               output);
}

// pg_ctl appends to the log, so the count continues across restarts of the same instance.
int PgServer::LockTimeouts() const {
    return int(ReadBytes(log_).count("canceling statement due to lock timeout"));
}

void DeclareServerShare(const QString& root, const QString& connection) {
    WriteBytes(root + QStringLiteral("/database_servers.conf"),
               "\\\\SERVER\\Data = " + connection.toUtf8() + "\n");
}
