// The player error reporter (player_errors.h): the text lookup and the framed log line.
#include "core/player_errors.h"

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/player_errors_table.h"

namespace Lib_DirectX {

QString PlayerErrorText(int32_t code) {
    for (const PlayerErrors::ErrorRow& row : PlayerErrors::kRows) {
        if (row.code == code) return QString::fromUtf16(row.text);
    }
    return QString::number(code);
}

void AfficherErreurDJStudio(int32_t result, int16_t pipe, int16_t player, const QString& member,
                            const QString& caller, bool incident) {
    static const QString label = QStringLiteral("Lib_DirectX:AfficherErreurDJStudio");
    Lib_Public::EntryTrace(label);
    if (result >= 0) return;

    // Should the lookup fail, the number alone still tells the reader what went wrong.
    QString text = QString::number(result);
    Lib_Public::TrapStep(label, [&] { text = PlayerErrorText(result); });
    Lib_Public::TrapStep(label, [&] {
        Lib_Public::TraceLogEncadre(-1, pipe, player,
                                    QStringLiteral("Err: ") + text + QStringLiteral(" |") + member +
                                        QStringLiteral(" |Sub: ") + caller,
                                    incident ? QStringLiteral("+") : QStringLiteral("-"), incident);
    });
}

}  // namespace Lib_DirectX
