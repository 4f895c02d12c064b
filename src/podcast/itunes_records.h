// The iTunes feed's reads of the station database: one record by its key 0, and the web address
// of the picture of an emission or an article.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "database/record_image.h"

namespace Podcast {

// A copy of the record of layout's file whose key 0 is key; nothing when it cannot be read (the
// database call has reported any status a read does not expect).
std::optional<QByteArray> ReadByKey0(int16_t base, int16_t station, const RecordLayout& layout,
                                     const QString& key);

// The picture address of the emission or article ownerId, without its padding; empty when it
// has no picture record or the address is blank.
QString PictureAddress(int16_t base, int16_t station, const QString& ownerId);

}  // namespace Podcast
