// The columns of an upload slot's remote file list: heading, width and alignment, in order.
#pragma once

#include <Qt>
#include <array>

namespace Lib_UL {

struct ListColumn {
    const char16_t* Heading;
    int WidthTwips;
    Qt::Alignment Alignment;
};

inline constexpr int kColumnName = 0;
inline constexpr int kColumnSize = 1;
inline constexpr int kColumnPermissions = 2;
inline constexpr int kColumnDate = 3;
inline constexpr int kColumnOwner = 4;
inline constexpr int kColumnGroup = 5;
inline constexpr int kColumnStatus = 6;

inline constexpr std::array<ListColumn, 7> kListColumns = {{
    {u"Nom", 3400, Qt::AlignLeft | Qt::AlignVCenter},
    {u"Taille", 1000, Qt::AlignRight | Qt::AlignVCenter},
    {u"Permissions", 1200, Qt::AlignHCenter | Qt::AlignVCenter},
    {u"Date", 2000, Qt::AlignHCenter | Qt::AlignVCenter},
    {u"Propriétaire", 1000, Qt::AlignLeft | Qt::AlignVCenter},
    {u"Groupe", 1000, Qt::AlignLeft | Qt::AlignVCenter},
    {u"Status", 1000, Qt::AlignHCenter | Qt::AlignVCenter},
}};

// The listing's size column pads to this width.
inline constexpr int16_t kSizeWidth = 9;

}  // namespace Lib_UL
