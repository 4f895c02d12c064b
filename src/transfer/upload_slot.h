// The FTP upload slots: per-slot transfer values, the panel that stands for each slot, and the
// operations the main window and the podcast publisher call on a slot (connect, cancel or
// disconnect; remote listing; path joining; the upload notice), with the list's text helpers.
// Where each of the slots' procedures is: Lib_UL's ConnexionUL, CancelTransfers, ListDir, LeftPad,
// LibFilePerms, ConcateneDossierEtFichier, FormatListingDate, LaunchUploadPopup and CaptionLine in
// upload_slot.cpp; InitGeneralUL and FitListColumns in upload_setup.cpp; FailureText in
// upload_failures.cpp; what a publication does on a slot (StageUL, PlaceUL, DiscardUL,
// StartRepairsUL...) in upload_publishing.cpp; UploadPanel's ULDbleClick and
// CommandULFTPConnect_Click in upload_panel.cpp, its FileTransferUL_On... handlers in
// upload_events.cpp.
#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>

class UploadPanel;

namespace Lib_UL {

// Room for five slots (0 to 4); only slot 0 has a panel on the main window.
inline constexpr int16_t kSlotCount = 5;

// The connect button's captions: the slot's connection state.
inline const QString kCaptionConnect = QStringLiteral("Connecter");
inline const QString kCaptionCancel = QStringLiteral("Annuler");
inline const QString kCaptionDisconnect = QStringLiteral("Déconnecter");

struct UploadSlotValues {
    // The size the server gave in its last reply 213 on the slot, and the tick of that reply.
    int32_t SizeToTransfer = 0;
    int64_t StartTick = 0;
    // The last computed speed in kilobytes per second.
    float UploadProgress = 0;
};

// A slot's values; a slot number out of 0..4 throws std::out_of_range (a subscript error for the
// caller's trap).
UploadSlotValues& Slot(int16_t noUL);
// Every slot's values back to those of a new run (tests).
void ResetSlots();

// The panel of a slot registers itself on creation; Panel throws std::out_of_range for a number
// out of 0..4 and std::runtime_error for a slot without a panel.
void RegisterPanel(int16_t noUL, UploadPanel* panel);
UploadPanel& Panel(int16_t noUL);
bool HasPanel(int16_t noUL);

// Connects (caption "Connecter"), cancels the connect under way ("Annuler") or disconnects
// (otherwise). passive: "O" for passive mode. The component's result (0: success), 0 for a
// cancel. The password never reaches the log.
int32_t ConnexionUL(int16_t noUL, bool showMessage, const QString& server, int32_t port,
                    int32_t timeout, const QString& user, const QString& password,
                    const QString& passive, const QString& remoteFolder);
// Stops the connect or transfer under way on every slot (the program is closing); until a slot is
// disconnected, its component then refuses every new operation at once.
void CancelTransfers();
// Lists the component's current folder into the slot's list and folder box.
void ListDir(int16_t noUL);

// The size column: number's text, blanks in front up to width.
QString LeftPad(const int32_t& number, const int16_t& width);
// The permission column: ten characters as "ls -l" writes them.
QString LibFilePerms(const int32_t& permissions, const bool& isDirectory);
// A remote path: folder, "/" and file. FTP paths always take "/": backslashes of the folder
// become "/", no second "/" is added after a folder ending with one, and an empty folder gives
// "/" and the file.
QString ConcateneDossierEtFichier(const QString& folder, const QString& file);
// The date column: a date text that reads as a date or time (the computer's regional formats, or
// ISO 8601) as "yyyy-MM-dd HH:mm:ss", any other text unchanged.
QString FormatListingDate(const QString& dateText);

// Shows the upload notice of the main window with title and "Upload: " and the file.
void LaunchUploadPopup(const QString& title, const QString& file, bool alert);

// Writes the caption-change line: "CommandULFTPConnect.Caption: <caption> |NoUL: <n> |<marker>".
void CaptionLine(const QString& caption, int16_t noUL, const QString& marker);

}  // namespace Lib_UL
