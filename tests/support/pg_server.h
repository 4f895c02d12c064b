// A real PostgreSQL server on 127.0.0.1 for the server engine's tests: a cluster made by initdb
// in a temporary folder, started by pg_ctl on a free port, trusted for its one user (so no
// password exists anywhere), stopped at the end of the test. As root it runs as the postgres user.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

// Declares in the site settings of root (a KX7_ROOT) the share "\\SERVER\Data" as kept by the
// server of connection.
void DeclareServerShare(const QString& root, const QString& connection);

class PgServer {
public:
    static inline const QString kUser = QStringLiteral("kx7");

    PgServer();
    ~PgServer();

    // Makes the cluster on the first call, then starts the server (on the port of the first start)
    // and waits (bounded) until it accepts connections. False with the reason in Failure() when it
    // could not.
    bool Start();
    // Stops the server at once, as a crashed or unplugged server would look to its clients.
    void Stop();
    // Has every process of the server stand still (SIGSTOP), as a server that no longer answers
    // looks to its clients: their connections stay open, nothing is answered, until Resume (or the
    // server's stop or end). False when its processes could not be found.
    bool Stall();
    void Resume();

    quint16 Port() const { return port_; }
    // A libpq connection string for the database given.
    QString ConnectionString(const QString& database = QStringLiteral("postgres")) const;
    // Runs one SQL command through psql; true when it succeeded.
    bool Sql(const QString& command, const QString& database = QStringLiteral("postgres"),
             QString* output = nullptr);
    QString Failure() const { return failure_; }
    // How many statements the server has cancelled so far because a lock they waited for was not
    // released within their lock timeout, read from the server's log: every wait a client gave up
    // counts, however short, where a look at the locks held now sees only the waits going on.
    int LockTimeouts() const;

private:
    bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QTemporaryDir folder_;
    QString bin_;
    QString data_;
    QString log_;
    quint16 port_ = 0;
    bool initialised_ = false;
    bool running_ = false;
    std::vector<int> stalled_;  // the processes Stall stopped
    QString failure_;
};
