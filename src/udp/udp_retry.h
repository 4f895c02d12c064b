// The receive rows tried again on their own. A row stored active whose port is held at the start
// (a copy of the program still closing, the launcher's restart coming before it let its ports go,
// a leftover process) would otherwise leave the station deaf until somebody ticked its box again.
// Its rule: a row is tried again only while waiting may cure what keeps it from listening, a port
// another program holds or an IPv4 address not yet on this computer (a cable, a DHCP lease); a
// port another row of this program listens on is not, as the row would take it the moment the user
// let it go, nor a port that needs a privilege, nor any other refusal. Tries come every 2 s five
// times, every 10 s up to the eleventh, then every minute, until the row listens, a failure waiting
// cannot cure ends them, the user changes the row or any row on its port, or the hub retires. A row
// not tried again says why at the end of its reason until it listens or the user changes it. The
// log says when a row starts being tried, when its failure changes, when it listens and when it is
// not or no longer tried, never at each try. Binding is the hub's: it is asked at each try's time.
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "core/socket_errors.h"
#include "udp/udp_row_settings.h"

class QObject;
class QTimer;

class RowRetries {
public:
    static constexpr int kRows = UdpRowSettings::kRowCount;

    // A row tried again: where it is to listen, its tries so far and its last failure.
    struct Tried {
        QString address;
        QString port;
        int tries = 0;
        SocketFailure failure{0, {}};
    };

    // Whether waiting may let a row listen that failed so on address; holder: the other receive
    // row of this program that listens on its port, or -1.
    static bool TimeMayCure(const SocketFailure& failure, const QString& address, int holder);
    // The pause before the next try, after tries of them.
    static int PauseAfter(int tries);
    // A port as a row's box holds it, or 0 when it is no port to listen on.
    static quint16 PortNumber(const QString& port);

    // tryRow is asked, from the event loop, to try a row again when its pause is over; the pause
    // timers are owner's children.
    RowRetries(QObject& owner, std::function<void(int16_t index)> tryRow);

    bool Retrying(int index) const;
    const Tried& Row(int16_t index) const { return rows_[size_t(index)]; }
    // The row failed to listen on address and port with failure, which waiting may cure: it is
    // tried again after its pause. Whether the failure is new for the row (the log says so).
    bool KeepTrying(int16_t index, const QString& address, const QString& port,
                    const SocketFailure& failure);
    // The row's next try begins: its count.
    int Try(int16_t index) { return ++rows_[size_t(index)].tries; }
    // The row listens at its latest try (the log says so): its tries end, and its reason's end.
    void Listens(int16_t index);
    void Stop(int16_t index);
    void StopAll();

    // Why a row is not tried again: at the load (never tried), after its tries (wasTried), or
    // since the user changed receive row changedRow on its port; holder as for TimeMayCure.
    struct Untried {
        bool wasTried = false;
        int changedRow = -1;
        int holder = -1;
    };
    // The row stored active that failed so is not tried again: the log says why, and so does the
    // row's reason from then on (UntriedClause). Its tries, if any, end.
    void LeaveUntried(int16_t index, const QString& address, const QString& port,
                      const SocketFailure& failure, const Untried& why);
    // What ends the reason of a row that is not tried again, in French; empty for the others.
    const QString& UntriedClause(int16_t index) const { return clauses_[size_t(index)]; }
    // The user changed the row, or it listens: its reason no longer says it is not tried.
    void ClearClause(int16_t index) { clauses_[size_t(index)].clear(); }

    // The user changed receive row changed, which is or was to listen on one of ports: the tries
    // of every other row on one of them end, each told to ended in row order, with what it was.
    void EndOnPorts(int16_t changed, const QList<quint16>& ports,
                    const std::function<void(int16_t index, const Tried& tried)>& ended);

private:
    QObject& owner_;
    std::function<void(int16_t)> tryRow_;
    std::array<bool, kRows> active_{};
    std::array<Tried, kRows> rows_{};
    std::array<QTimer*, kRows> timers_{};
    std::array<QString, kRows> clauses_{};
};
