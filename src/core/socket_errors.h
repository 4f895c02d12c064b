// The socket layer's failures under the numbers the suite's programs have always reported them
// by, so that log lines and error names read the same as on the suite's other computers.
#pragma once

#include <QAbstractSocket>
#include <QString>
#include <cstdint>
#include <stdexcept>

// A bind or send that failed: the number of the socket layer and its own description.
struct SocketFailure : std::runtime_error {
    SocketFailure(int32_t number, const QString& description)
        : std::runtime_error(description.toStdString()), number(number), description(description) {}
    int32_t number;
    QString description;
};

namespace UdpErrors {

// Numbers the hub raises itself, before the socket layer is called.
inline constexpr int32_t kAlreadyExists = 183;
inline constexpr int32_t kInvalidPropertyValue = 380;
inline constexpr int32_t kBadAddress = 10014;
inline constexpr int32_t kAddressNotAvailable = 10049;
inline constexpr int32_t kHostUnreachable = 10065;
// Numbers of the socket layer's refusals that the hub tells apart.
inline constexpr int32_t kAccessDenied = 10013;
inline constexpr int32_t kAddressInUse = 10048;

// Marks our own bind, send or read while it runs: its failure is handled by the caller, and
// must not reach the socket's error event (which closes the socket).
class OwnSocketCall {
public:
    explicit OwnSocketCall(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~OwnSocketCall() { flag_ = previous_; }
    OwnSocketCall(const OwnSocketCall&) = delete;
    OwnSocketCall& operator=(const OwnSocketCall&) = delete;

private:
    bool& flag_;
    bool previous_;
};

// The name of a socket error number ("AddressInUse" for 10048), empty for a number without one.
QString ErrorName(int32_t number);

// The number of a Qt socket error.
int32_t NumberOf(QAbstractSocket::SocketError error);
// The socket's last failure.
SocketFailure FailureOf(const QAbstractSocket& socket);

}  // namespace UdpErrors
