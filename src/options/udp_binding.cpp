// The binding of udp_binding.h.
#include "options/udp_binding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "options/udp_pages.h"
#include "udp/udp_hub.h"

namespace UdpBinding {

// Connects the page's controls to the hub's handlers and the hub's signals to the page and its
// queue list. It is to be called once for a pair, since a second call would run each handler
// twice. The page must have a control for each index below UdpHub::kRowCount, as the pointers are
// used unchecked. Each connection names its receiver as context, so Qt drops it when either end is
// destroyed. The address and port boxes use textEdited, which setText does not emit, so filling
// them from code does not reach RowEdited. takeItem hands the item over to the caller, hence the
// delete.
void Attach(UdpPages& page, UdpHub& hub) {
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        const auto index = int16_t(i);
        QObject::connect(page.CheckUDPInActif(i), &QCheckBox::stateChanged, &hub,
                         [&hub, index] { hub.CheckUDPInActif_Click(index); });
        QObject::connect(page.BtnUDPSend(i), &QPushButton::clicked, &hub,
                         [&hub, index] { hub.BtnUDPSend_Click(index); });
    }
    QObject::connect(&hub, &UdpHub::DatagramShown, &page,
                     [&page](int index, const QString& text) { page.ShowLater(index, text); });
    QObject::connect(&hub, &UdpHub::ListenLocked, &page,
                     [&page](int index, bool locked) { page.ShowLocked(index, locked); });
    QObject::connect(&hub, &UdpHub::ListenRefused, &page,
                     [&page, &hub](int index, const QString& refusal) {
                         page.ShowNotListening(index, refusal, hub.Retrying(index));
                     });
    QObject::connect(&hub, &UdpHub::ListensAgain, &page,
                     [&page](int index) { page.ShowListeningAgain(index); });
    // What the user types is what the row is to listen on, not what the load found.
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        for (QLineEdit* box : {page.TexteUDPIPSource(i), page.TexteUDPPortSource(i)}) {
            QObject::connect(box, &QLineEdit::textEdited, &hub,
                             [&hub, index = int16_t(i)] { hub.RowEdited(index); });
        }
    }
    QListWidget* list = page.ListeUL();
    QObject::connect(&hub, &UdpHub::CommandQueued, list,
                     [list](const QString& command) { list->addItem(command); });
    QObject::connect(&hub, &UdpHub::CommandTaken, list,
                     [list](int index) { delete list->takeItem(index); });
    QObject::connect(&hub, &UdpHub::QueueCleared, list, [list] { list->clear(); });
}

}  // namespace UdpBinding
