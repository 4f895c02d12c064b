// The results of ftp_outcome.h, read from the transfer library's codes.
#include "platform/ftp/ftp_outcome.h"

#include <curl/curl.h>

namespace Net {

// Reduces the numeric result of an FTP operation to a reason a user can be told, and builds the
// text that names a login. The header spells two curl codes as plain numbers and so needs no curl
// include; these asserts stop the build if either number differs from curl's.
static_assert(FtpResult::Cancelled == FtpResult::LibraryBase + CURLE_ABORTED_BY_CALLBACK);
static_assert(FtpResult::TimedOut == FtpResult::LibraryBase + CURLE_OPERATION_TIMEDOUT);

// The component's own conditions are matched first, then what is left is read as a curl code above
// LibraryBase: 12307 returns ServerClosed at once, while 12028 falls through, becomes 28 and
// returns TimedOut.
FtpFailure FailureOf(int32_t result) {
    switch (result) {
        case FtpResult::NotConnected: return FtpFailure::NotConnected;
        case FtpResult::Busy: return FtpFailure::Busy;
        case FtpResult::LocalFileUnreadable: return FtpFailure::LocalFileUnreadable;
        case FtpResult::BadRemotePath: return FtpFailure::BadRemotePath;
        case FtpResult::LiveFileDamaged: return FtpFailure::LiveFileDamaged;
        case FtpResult::ServerClosed: return FtpFailure::ServerClosed;
        case FtpResult::EarlierFileAside: return FtpFailure::EarlierFileAside;
        case FtpResult::UploadCut: return FtpFailure::UploadCut;
        case FtpResult::UploadMissing: return FtpFailure::UploadMissing;
        case FtpResult::UploadUnseen: return FtpFailure::UploadUnseen;
        default: break;
    }
    switch (CURLcode(result - FtpResult::LibraryBase)) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return FtpFailure::HostUnknown;
        case CURLE_COULDNT_CONNECT: return FtpFailure::ServerUnreachable;
        case CURLE_LOGIN_DENIED:
        case CURLE_FTP_WEIRD_PASS_REPLY: return FtpFailure::LoginRefused;
        case CURLE_REMOTE_ACCESS_DENIED: return FtpFailure::AccessRefused;
        case CURLE_UPLOAD_FAILED: return FtpFailure::FileRefused;
        // curl gives this code when a quote command, sent beside the transfer itself, gets an
        // error reply.
        case CURLE_QUOTE_ERROR: return FtpFailure::PlacementRefused;
        case CURLE_REMOTE_DISK_FULL: return FtpFailure::DiskFull;
        case CURLE_REMOTE_FILE_NOT_FOUND: return FtpFailure::NotFound;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT: return FtpFailure::TimedOut;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_FTP_ACCEPT_FAILED: return FtpFailure::ConnectionLost;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_COULDNT_SET_TYPE:
        case CURLE_FTP_PORT_FAILED: return FtpFailure::UnexpectedReply;
        case CURLE_ABORTED_BY_CALLBACK: return FtpFailure::Cancelled;
        // Shares its reason with the component's own result 12303.
        case CURLE_READ_ERROR: return FtpFailure::LocalFileUnreadable;
        case CURLE_FAILED_INIT: return FtpFailure::LibraryMissing;
        // Codes without a case end here, such as 12027, curl's out of memory.
        default: return FtpFailure::Other;
    }
}

// The password stays out of the key. Logins that differ only in password, passive mode or time-out
// share one key, and the port is written even when it is the default 21.
QString FtpLogin::Key() const {
    return user + QLatin1Char('@') + server + QLatin1Char(':') + QString::number(port);
}

}  // namespace Net
