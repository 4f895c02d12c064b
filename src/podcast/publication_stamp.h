// The date and time an article's record keeps of its last publication. One reading of the clock
// makes them, so that the feed announcing a publication and the record of it agree.
#pragma once

#include <QDateTime>
#include <QString>

#include "core/number_text.h"

namespace Podcast {

struct PublicationStamp {
    QString date;  // "yyyymmdd", local time
    QString time;  // "hhmmss", local time
};

inline PublicationStamp PublicationStampOf(const QDateTime& moment) {
    return {Lib_Public::D2S(moment), moment.time().toString(QStringLiteral("HHmmss"))};
}

}  // namespace Podcast
