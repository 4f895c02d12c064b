// The socket error names shown in the network log lines, and the numbers Qt's socket errors are
// reported by (socket_errors.h).
#include "core/socket_errors.h"

#include <array>
#include <utility>

#include "core/error_reporter.h"

namespace {

struct ErrorName {
    int32_t number;
    const char* name;
};

// Names of the socket errors by number; both invalid-argument numbers share one name.
constexpr std::array<ErrorName, 36> kErrorNames{{
    {7, "OutOfMemory"},
    {380, "InvalidPropertyValue"},
    {383, "SetNotSupported"},
    {394, "GetNotSupported"},
    {10004, "OpCanceled"},
    {10014, "InvalidArgument"},
    {10035, "AddWouldBlock"},
    {10037, "AlreadyComplete"},
    {10038, "NotSocket"},
    {10040, "MsgTooBig"},
    {10043, "PortNotSupported"},
    {10048, "AddressInUse"},
    {10049, "AddressNotAvailable"},
    {10050, "NetworkSubsystemFailed"},
    {10051, "NetworkUnreachable"},
    {10052, "NetReset"},
    {10053, "ConnectAborted"},
    {10054, "ConnectionReset"},
    {10055, "NoBufferSpace"},
    {10056, "AlreadyConnected"},
    {10057, "NotConnected"},
    {10058, "SocketShutdown"},
    {10060, "Timedout"},
    {10061, "ConnectionRefused"},
    {10093, "NotInitialized"},
    {11001, "HostNotFound"},
    {11002, "HostNotFoundTryAgain"},
    {11003, "NonRecoverableError"},
    {11004, "NoData"},
    {40006, "BadState"},
    {40014, "InvalidArgument"},
    {40017, "Success"},
    {40018, "Unsupported"},
    {40020, "InvalidOp"},
    {40021, "OutOfRange"},
    {40026, "WrongProtocol"},
}};

// Qt's socket errors and the numbers they are reported by. An error Qt cannot name is a failure
// of the network layer itself.
constexpr int32_t kNetworkSubsystemFailed = 10050;
constexpr std::array<std::pair<QAbstractSocket::SocketError, int32_t>, 14> kQtErrors{{
    {QAbstractSocket::ConnectionRefusedError, 10061},
    {QAbstractSocket::RemoteHostClosedError, 10054},
    {QAbstractSocket::HostNotFoundError, 11001},
    {QAbstractSocket::SocketAccessError, 10013},
    {QAbstractSocket::SocketResourceError, 10055},
    {QAbstractSocket::SocketTimeoutError, 10060},
    {QAbstractSocket::DatagramTooLargeError, 10040},
    {QAbstractSocket::NetworkError, UdpErrors::kHostUnreachable},
    {QAbstractSocket::AddressInUseError, 10048},
    {QAbstractSocket::SocketAddressNotAvailableError, UdpErrors::kAddressNotAvailable},
    {QAbstractSocket::UnsupportedSocketOperationError, 40018},
    {QAbstractSocket::UnfinishedSocketOperationError, 10035},
    {QAbstractSocket::TemporaryError, 10035},
    {QAbstractSocket::OperationError, 40020},
}};

}  // namespace

namespace UdpErrors {

int32_t NumberOf(QAbstractSocket::SocketError error) {
    for (const auto& [qtError, number] : kQtErrors) {
        if (qtError == error) return number;
    }
    return kNetworkSubsystemFailed;
}

SocketFailure FailureOf(const QAbstractSocket& socket) {
    return SocketFailure(NumberOf(socket.error()), socket.errorString());
}

QString ErrorName(int32_t number) {
    for (const ::ErrorName& entry : kErrorNames) {
        if (entry.number == number) return QString::fromLatin1(entry.name);
    }
    return {};
}

}  // namespace UdpErrors
