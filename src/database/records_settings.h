// The record layouts of the settings, sales, advertising, planning and outside-system files (0 to
// 7, 17 and 19). The suite's other programs share these files, so the offsets, widths and kinds
// are the file format; the program reads only the codes and labels and carries the rest through.
#pragma once

#include "database/record_image.h"

namespace SettingsLineRecord {
// Each definition gives a name, the byte offset from the start of the record, the width in bytes
// and the kind. Offset plus width is where the next field begins: 0 + 2 = 2 here, which is the
// offset of At2. The constants are named after their offsets, so moving a field also means
// renaming it and its string.
inline constexpr FieldDef At0{"At0", 0, 2, FieldKind::Text};
inline constexpr FieldDef At2{"At2", 2, 1, FieldKind::Text};
inline constexpr FieldDef At3{"At3", 3, 1, FieldKind::Text};
inline constexpr FieldDef At4{"At4", 4, 1, FieldKind::Text};
inline constexpr FieldDef At5{"At5", 5, 1, FieldKind::Text};
inline constexpr FieldDef At6{"At6", 6, 1, FieldKind::Text};
inline constexpr FieldDef At7{"At7", 7, 1, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 1, FieldKind::Text};
// The width of 11 carries the text from byte 9 to byte 19, so the first number starts at 20. A
// different width here would shift both numbers and the length of the whole line.
inline constexpr FieldDef At9{"At9", 9, 11, FieldKind::Text};
// An eight-byte number at offset 20 sits on a multiple of four, not of eight. A plain C++ struct
// with eight-byte alignment for this kind would put it at 24, so the offset must be taken from
// here and not worked out from a struct.
inline constexpr FieldDef At20{"At20", 20, 8, FieldKind::Number8};
inline constexpr FieldDef At28{"At28", 28, 8, FieldKind::Number8};
// The fields stand in offset order and together cover bytes 0 to 35 without a gap. The array holds
// copies of the constants, so a changed constant is picked up on the next build, but a new
// constant that is not added here stays out of the layout.
inline constexpr FieldDef kFields[] = {At0, At2, At3, At4, At5, At6, At7, At8, At9, At20, At28};
// The number after the name is the file number, and -1 marks a layout with no file of its own: it
// is used only inside SettingsRecord. Then come the record length and the image size, both 36
// since the last field ends at 28 + 8.
inline constexpr RecordLayout Layout{"SettingsLineRecord", -1, 36, 36, kFields};
}  // namespace SettingsLineRecord

namespace SettingsRecord {
inline constexpr FieldDef At0{"At0", 0, 5, FieldKind::Text};
inline constexpr FieldDef At5{"At5", 5, 5, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 30, FieldKind::Text};
inline constexpr FieldDef At40{"At40", 40, 20, FieldKind::Text};
// Five lines of 36 bytes each, so the width is the total, 5 * 36 = 180, and not the size of one
// line. Offsets inside a line count from that line's start: At20 of the third line lies at 60 + 2
// * 36 + 20 = 152. If the line layout changes length, this width and everything after it must
// change too. The pointer also requires SettingsLineRecord to be declared first.
inline constexpr FieldDef At60{"At60", 60, 180, FieldKind::Nested, 5, &SettingsLineRecord::Layout};
// This text takes the rest of the record, 240 + 760 = 1000. A field carved out of it must shorten
// it by the same number of bytes, or the layout no longer ends at the record length.
inline constexpr FieldDef At240{"At240", 240, 760, FieldKind::Text};
// The nested block counts as one entry here; its own fields are reached through the layout that
// At60 points to.
inline constexpr FieldDef kFields[] = {At0, At5, At10, At40, At60, At240};
// Record length and image size are equal, so the whole image is stored and nothing is cut off. The
// widths add up to it: 5 + 5 + 30 + 20 + 180 + 760 = 1000.
inline constexpr RecordLayout Layout{"SettingsRecord", 0, 1000, 1000, kFields};
}  // namespace SettingsRecord

namespace SalesRepRecord {
inline constexpr FieldDef Code{"Code", 0, 8, FieldKind::Text};
inline constexpr FieldDef Label{"Label", 8, 30, FieldKind::Text};
inline constexpr FieldDef At38{"At38", 38, 30, FieldKind::Text};
inline constexpr FieldDef At68{"At68", 68, 30, FieldKind::Text};
inline constexpr FieldDef At98{"At98", 98, 5, FieldKind::Text};
inline constexpr FieldDef At103{"At103", 103, 30, FieldKind::Text};
inline constexpr FieldDef At133{"At133", 133, 50, FieldKind::Text};
// Two texts of 15 characters, at 183 and 198. The last value is the number of elements and the
// width is their total, so one element is 30 / 2 = 15 wide.
inline constexpr FieldDef At183{"At183", 183, 30, FieldKind::Text, 2};
inline constexpr FieldDef At213{"At213", 213, 87, FieldKind::Text};
inline constexpr FieldDef kFields[] = {Code, Label, At38, At68, At98, At103, At133, At183, At213};
// Every field is text, which may start at any byte, so no padding entries are needed even after
// odd offsets such as 103 and 133. The last field ends at 213 + 87 = 300, which is both lengths.
inline constexpr RecordLayout Layout{"SalesRepRecord", 1, 300, 300, kFields};
}  // namespace SalesRepRecord

namespace BusinessSectorRecord {
// The code is 10 characters wide here, against 8 in SalesRepRecord and ClientRecord. Code that
// handles several of these records must take the width from the definition and not assume one size
// for all codes.
inline constexpr FieldDef Code{"Code", 0, 10, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 30, FieldKind::Text};
inline constexpr FieldDef At40{"At40", 40, 60, FieldKind::Text};
inline constexpr FieldDef kFields[] = {Code, At10, At40};
// The three texts fill the record exactly, 10 + 30 + 60 = 100, so the image and the stored record
// are the same size.
inline constexpr RecordLayout Layout{"BusinessSectorRecord", 2, 100, 100, kFields};
}  // namespace BusinessSectorRecord

namespace ClientRecord {
inline constexpr FieldDef Code{"Code", 0, 8, FieldKind::Text};
inline constexpr FieldDef Label{"Label", 8, 30, FieldKind::Text};
inline constexpr FieldDef At38{"At38", 38, 30, FieldKind::Text};
inline constexpr FieldDef At68{"At68", 68, 30, FieldKind::Text};
inline constexpr FieldDef At98{"At98", 98, 5, FieldKind::Text};
inline constexpr FieldDef At103{"At103", 103, 30, FieldKind::Text};
// Up to this point the offsets and widths match SalesRepRecord. Here they part: this text is 30
// wide and the one at 133 there is 50, so the two layouts cannot stand in for each other.
inline constexpr FieldDef At133{"At133", 133, 30, FieldKind::Text};
inline constexpr FieldDef At163{"At163", 163, 30, FieldKind::Text};
inline constexpr FieldDef At193{"At193", 193, 30, FieldKind::Text};
inline constexpr FieldDef At223{"At223", 223, 30, FieldKind::Text};
inline constexpr FieldDef At253{"At253", 253, 5, FieldKind::Text};
inline constexpr FieldDef At258{"At258", 258, 30, FieldKind::Text};
inline constexpr FieldDef At288{"At288", 288, 30, FieldKind::Text};
inline constexpr FieldDef At318{"At318", 318, 15, FieldKind::Text};
inline constexpr FieldDef At333{"At333", 333, 15, FieldKind::Text};
inline constexpr FieldDef At348{"At348", 348, 30, FieldKind::Text};
inline constexpr FieldDef At378{"At378", 378, 30, FieldKind::Text};
inline constexpr FieldDef At408{"At408", 408, 5, FieldKind::Text};
inline constexpr FieldDef At413{"At413", 413, 5, FieldKind::Text};
inline constexpr FieldDef At418{"At418", 418, 11, FieldKind::Text};
inline constexpr FieldDef At429{"At429", 429, 2, FieldKind::Text};
inline constexpr FieldDef At431{"At431", 431, 10, FieldKind::Text};
inline constexpr FieldDef At441{"At441", 441, 8, FieldKind::Text};
inline constexpr FieldDef At449{"At449", 449, 6, FieldKind::Text};
inline constexpr FieldDef At455{"At455", 455, 8, FieldKind::Text};
inline constexpr FieldDef At463{"At463", 463, 1, FieldKind::Text};
inline constexpr FieldDef At464{"At464", 464, 2, FieldKind::Text};
inline constexpr FieldDef At466{"At466", 466, 8, FieldKind::Text};
inline constexpr FieldDef At474{"At474", 474, 50, FieldKind::Text};
inline constexpr FieldDef At524{"At524", 524, 2, FieldKind::Text};
// Ten texts of 15 characters. Element i, counted from 0, starts at 526 + 15 * i, so the last one
// covers bytes 661 to 675 and the next field begins at 676.
inline constexpr FieldDef At526{"At526", 526, 150, FieldKind::Text, 10};
// Four texts of 15 characters, starting at 676, 691, 706 and 721.
inline constexpr FieldDef At676{"At676", 676, 60, FieldKind::Text, 4};
inline constexpr FieldDef At736{"At736", 736, 1, FieldKind::Text};
// A four-byte number starts on a multiple of four. The single character at 736 ends at 737, so
// three padding bytes, 737 to 739, come before this one.
inline constexpr FieldDef At740{"At740", 740, 4, FieldKind::Number4};
// The text runs to byte 902, but the record length is 900: its first 156 characters, bytes 744 to
// 899, are stored and the last 3 are not. A value that uses the full width loses its end when it
// goes through the file.
inline constexpr FieldDef At744{"At744", 744, 159, FieldKind::Text};
// The unnamed padding entries stand at their places in offset order, so the array covers every
// byte of the image, including the filler. When a field before a number changes width, the padding
// that follows it has to be worked out again.
inline constexpr FieldDef kFields[] = {Code,
                                       Label,
                                       At38,
                                       At68,
                                       At98,
                                       At103,
                                       At133,
                                       At163,
                                       At193,
                                       At223,
                                       At253,
                                       At258,
                                       At288,
                                       At318,
                                       At333,
                                       At348,
                                       At378,
                                       At408,
                                       At413,
                                       At418,
                                       At429,
                                       At431,
                                       At441,
                                       At449,
                                       At455,
                                       At463,
                                       At464,
                                       At466,
                                       At474,
                                       At524,
                                       At526,
                                       At676,
                                       At736,
                                       FieldDef{"", 737, 3, FieldKind::Padding},
                                       At740,
                                       At744,
                                       FieldDef{"", 903, 1, FieldKind::Padding}};
// The image is 4 bytes longer than the record: 903 bytes of fields plus one byte of padding, which
// brings the size to 904, a multiple of four. A buffer for the image needs 904 bytes although the
// file holds only 900 of them.
inline constexpr RecordLayout Layout{"ClientRecord", 3, 900, 904, kFields};
}  // namespace ClientRecord

namespace ProductRecord {
inline constexpr FieldDef Code{"Code", 0, 10, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 30, FieldKind::Text};
inline constexpr FieldDef At40{"At40", 40, 1, FieldKind::Text};
// A two-byte number starts on an even offset. The character at 40 ends at 41, so byte 41 is
// padding.
inline constexpr FieldDef At42{"At42", 42, 2, FieldKind::Int16};
inline constexpr FieldDef At44{"At44", 44, 10, FieldKind::Text};
inline constexpr FieldDef At54{"At54", 54, 1, FieldKind::Text};
// Five four-byte numbers at 56, 60, 64, 68 and 72. The one-character text at 54 ends at 55, so one
// padding byte brings the first of them to a multiple of four.
inline constexpr FieldDef At56{"At56", 56, 20, FieldKind::Number4, 5};
inline constexpr FieldDef At76{"At76", 76, 1, FieldKind::Text};
inline constexpr FieldDef At77{"At77", 77, 1, FieldKind::Text};
inline constexpr FieldDef At80{"At80", 80, 4, FieldKind::Number4};
// Only the first 16 of these 20 characters, bytes 84 to 99, lie inside the record length of 100
// and are stored.
inline constexpr FieldDef At84{"At84", 84, 20, FieldKind::Text};
// The fillers are 1, 1 and 2 bytes long, at 41, 55 and 78. Each closes the gap between a
// one-character text and the number after it.
inline constexpr FieldDef kFields[] = {Code, At10, At40, FieldDef{"", 41, 1, FieldKind::Padding},
                                       At42, At44, At54, FieldDef{"", 55, 1, FieldKind::Padding},
                                       At56, At76, At77, FieldDef{"", 78, 2, FieldKind::Padding},
                                       At80, At84};
// Here the image exceeds the record because of the last text alone: it ends at 84 + 20 = 104,
// already a multiple of four, so there is no padding at the end.
inline constexpr RecordLayout Layout{"ProductRecord", 4, 100, 104, kFields};
}  // namespace ProductRecord

namespace ContractHeaderRecord {
inline constexpr FieldDef At0{"At0", 0, 2, FieldKind::Text};
inline constexpr FieldDef At2{"At2", 2, 8, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 6, FieldKind::Text};
inline constexpr FieldDef At16{"At16", 16, 10, FieldKind::Text};
inline constexpr FieldDef At26{"At26", 26, 8, FieldKind::Text};
inline constexpr FieldDef At34{"At34", 34, 5, FieldKind::Text};
inline constexpr FieldDef At39{"At39", 39, 40, FieldKind::Text};
inline constexpr FieldDef At79{"At79", 79, 8, FieldKind::Text};
inline constexpr FieldDef At87{"At87", 87, 1, FieldKind::Text};
// No padding is needed before this number, because the one-character text at 87 ends on the even
// offset 88. Removing or widening that character would misplace both numbers that follow.
inline constexpr FieldDef At88{"At88", 88, 2, FieldKind::Int16};
inline constexpr FieldDef At90{"At90", 90, 2, FieldKind::Int16};
inline constexpr FieldDef At92{"At92", 92, 1, FieldKind::Text};
inline constexpr FieldDef At93{"At93", 93, 5, FieldKind::Text};
inline constexpr FieldDef At98{"At98", 98, 8, FieldKind::Text};
inline constexpr FieldDef At106{"At106", 106, 2, FieldKind::Text};
inline constexpr FieldDef At108{"At108", 108, 2, FieldKind::Text};
inline constexpr FieldDef At110{"At110", 110, 1, FieldKind::Text};
inline constexpr FieldDef At111{"At111", 111, 1, FieldKind::Text};
inline constexpr FieldDef At112{"At112", 112, 1, FieldKind::Text};
// The three one-character texts at 110, 111 and 112 end at 113, so bytes 113 to 115 are padding.
inline constexpr FieldDef At116{"At116", 116, 4, FieldKind::Number4};
inline constexpr FieldDef At120{"At120", 120, 8, FieldKind::Text};
inline constexpr FieldDef At128{"At128", 128, 1, FieldKind::Text};
inline constexpr FieldDef At129{"At129", 129, 1, FieldKind::Text};
inline constexpr FieldDef At130{"At130", 130, 1, FieldKind::Text};
// The text at 130 ends at 131, one byte short of a multiple of four, so byte 131 is padding.
inline constexpr FieldDef At132{"At132", 132, 4, FieldKind::Number4};
inline constexpr FieldDef At136{"At136", 136, 10, FieldKind::Text};
// Besides the two gaps before the four-byte numbers, the array ends with two filler bytes: the
// last text stops at 146 and the image is rounded up to 148.
inline constexpr FieldDef kFields[] = {At0,
                                       At2,
                                       At10,
                                       At16,
                                       At26,
                                       At34,
                                       At39,
                                       At79,
                                       At87,
                                       At88,
                                       At90,
                                       At92,
                                       At93,
                                       At98,
                                       At106,
                                       At108,
                                       At110,
                                       At111,
                                       At112,
                                       FieldDef{"", 113, 3, FieldKind::Padding},
                                       At116,
                                       At120,
                                       At128,
                                       At129,
                                       At130,
                                       FieldDef{"", 131, 1, FieldKind::Padding},
                                       At132,
                                       At136,
                                       FieldDef{"", 146, 2, FieldKind::Padding}};
// In this layout the record is the longer of the two, 150 bytes against an image of 148. All the
// fields are stored, and the last 2 bytes of the record belong to no field, so code that copies by
// the record length must not read past the image.
inline constexpr RecordLayout Layout{"ContractHeaderRecord", 5, 150, 148, kFields};
}  // namespace ContractHeaderRecord

namespace SpotHeaderRecord {
inline constexpr FieldDef At0{"At0", 0, 6, FieldKind::Text};
inline constexpr FieldDef At6{"At6", 6, 2, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 40, FieldKind::Text};
inline constexpr FieldDef At48{"At48", 48, 10, FieldKind::Text};
inline constexpr FieldDef At58{"At58", 58, 30, FieldKind::Text};
inline constexpr FieldDef At88{"At88", 88, 2, FieldKind::Int16};
inline constexpr FieldDef At90{"At90", 90, 2, FieldKind::Int16};
inline constexpr FieldDef At92{"At92", 92, 1, FieldKind::Text};
// The one-character text at 92 leaves the next free byte at 93, which is odd, so one padding byte
// comes before this number.
inline constexpr FieldDef At94{"At94", 94, 2, FieldKind::Int16};
// The first of five blocks in a row with the same shape: five texts of 8 characters, 5 * 8 = 40
// bytes each. They start at 96, 136, 176, 216 and 256 and end at 296. Element i of a block starts
// at the block's offset plus 8 * i.
inline constexpr FieldDef At96{"At96", 96, 40, FieldKind::Text, 5};
inline constexpr FieldDef At136{"At136", 136, 40, FieldKind::Text, 5};
inline constexpr FieldDef At176{"At176", 176, 40, FieldKind::Text, 5};
inline constexpr FieldDef At216{"At216", 216, 40, FieldKind::Text, 5};
inline constexpr FieldDef At256{"At256", 256, 40, FieldKind::Text, 5};
inline constexpr FieldDef At296{"At296", 296, 2, FieldKind::Int16};
// Five two-byte numbers at 298, 300, 302, 304 and 306, matching in count the five elements of each
// text block above.
inline constexpr FieldDef At298{"At298", 298, 10, FieldKind::Int16, 5};
inline constexpr FieldDef At308{"At308", 308, 2, FieldKind::Int16};
inline constexpr FieldDef At310{"At310", 310, 2, FieldKind::Int16};
inline constexpr FieldDef At312{"At312", 312, 2, FieldKind::Text};
inline constexpr FieldDef At314{"At314", 314, 10, FieldKind::Text};
inline constexpr FieldDef At324{"At324", 324, 4, FieldKind::Number4};
inline constexpr FieldDef At328{"At328", 328, 1, FieldKind::Text};
inline constexpr FieldDef At329{"At329", 329, 1, FieldKind::Text};
inline constexpr FieldDef At330{"At330", 330, 2, FieldKind::Int16};
inline constexpr FieldDef At332{"At332", 332, 1, FieldKind::Text};
// Bytes 333 to 335 are padding, since the one-character text at 332 has to be followed by a number
// on a multiple of four.
inline constexpr FieldDef At336{"At336", 336, 4, FieldKind::Number4};
inline constexpr FieldDef At340{"At340", 340, 4, FieldKind::Number4};
inline constexpr FieldDef At344{"At344", 344, 20, FieldKind::Text};
inline constexpr FieldDef At364{"At364", 364, 1, FieldKind::Text};
inline constexpr FieldDef At365{"At365", 365, 2, FieldKind::Text};
// The texts at 364, 365 and 367 are 1, 2 and 1 characters wide. Together they take four bytes, so
// the number at 368 follows without padding.
inline constexpr FieldDef At367{"At367", 367, 1, FieldKind::Text};
inline constexpr FieldDef At368{"At368", 368, 4, FieldKind::Number4};
// Of these 32 characters the first 28, bytes 372 to 399, are stored; the last 4 lie past the
// record length.
inline constexpr FieldDef At372{"At372", 372, 32, FieldKind::Text};
// The entries read across each row and then down. Keep that order when adding one, since it is the
// offset order.
inline constexpr FieldDef kFields[] = {At0,   At6,   At8,
                                       At48,  At58,  At88,
                                       At90,  At92,  FieldDef{"", 93, 1, FieldKind::Padding},
                                       At94,  At96,  At136,
                                       At176, At216, At256,
                                       At296, At298, At308,
                                       At310, At312, At314,
                                       At324, At328, At329,
                                       At330, At332, FieldDef{"", 333, 3, FieldKind::Padding},
                                       At336, At340, At344,
                                       At364, At365, At367,
                                       At368, At372};
// The fields end at 372 + 32 = 404, a multiple of four, so the image needs no closing padding; the
// record stops at 400, inside the last text.
inline constexpr RecordLayout Layout{"SpotHeaderRecord", 6, 400, 404, kFields};
}  // namespace SpotHeaderRecord

namespace SpotDateRecord {
inline constexpr FieldDef At0{"At0", 0, 6, FieldKind::Text};
inline constexpr FieldDef At6{"At6", 6, 2, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 8, FieldKind::Text};
inline constexpr FieldDef At16{"At16", 16, 1, FieldKind::Text};
inline constexpr FieldDef At17{"At17", 17, 2, FieldKind::Text};
inline constexpr FieldDef At19{"At19", 19, 2, FieldKind::Text};
inline constexpr FieldDef At21{"At21", 21, 2, FieldKind::Text};
inline constexpr FieldDef At23{"At23", 23, 2, FieldKind::Text};
inline constexpr FieldDef At25{"At25", 25, 10, FieldKind::Text};
inline constexpr FieldDef At35{"At35", 35, 8, FieldKind::Text};
inline constexpr FieldDef At43{"At43", 43, 8, FieldKind::Text};
inline constexpr FieldDef At51{"At51", 51, 1, FieldKind::Text};
inline constexpr FieldDef At52{"At52", 52, 2, FieldKind::Text};
inline constexpr FieldDef At54{"At54", 54, 2, FieldKind::Text};
inline constexpr FieldDef At56{"At56", 56, 2, FieldKind::Int16};
// The two-byte number at 56 ends at 58, which would do for another two-byte number but not for a
// four-byte one, so bytes 58 and 59 are padding.
inline constexpr FieldDef At60{"At60", 60, 4, FieldKind::Number4};
// Five two-byte numbers, 5 * 2 = 10 bytes, from 64 to 73.
inline constexpr FieldDef At64{"At64", 64, 10, FieldKind::Int16, 5};
inline constexpr FieldDef At74{"At74", 74, 1, FieldKind::Text};
inline constexpr FieldDef At75{"At75", 75, 1, FieldKind::Text};
inline constexpr FieldDef At76{"At76", 76, 1, FieldKind::Text};
// The one-character texts at 74, 75 and 76 end at 77, so three padding bytes lead up to this
// number.
inline constexpr FieldDef At80{"At80", 80, 4, FieldKind::Number4};
// The first 16 characters, bytes 84 to 99, are stored and the last 5 are not.
inline constexpr FieldDef At84{"At84", 84, 21, FieldKind::Text};
inline constexpr FieldDef kFields[] = {At0,
                                       At6,
                                       At8,
                                       At16,
                                       At17,
                                       At19,
                                       At21,
                                       At23,
                                       At25,
                                       At35,
                                       At43,
                                       At51,
                                       At52,
                                       At54,
                                       At56,
                                       FieldDef{"", 58, 2, FieldKind::Padding},
                                       At60,
                                       At64,
                                       At74,
                                       At75,
                                       At76,
                                       FieldDef{"", 77, 3, FieldKind::Padding},
                                       At80,
                                       At84,
                                       FieldDef{"", 105, 3, FieldKind::Padding}};
// The last text ends at 105 and three padding bytes round the image up to 108. The record ends at
// 100, so the final 8 bytes of the image, 5 of text and 3 of filler, never reach the file.
inline constexpr RecordLayout Layout{"SpotDateRecord", 7, 100, 108, kFields};
}  // namespace SpotDateRecord

namespace PlanningRecord {
inline constexpr FieldDef At0{"At0", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 2, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 2, FieldKind::Text};
inline constexpr FieldDef At12{"At12", 12, 2, FieldKind::Text};
inline constexpr FieldDef At14{"At14", 14, 2, FieldKind::Text};
inline constexpr FieldDef At16{"At16", 16, 2, FieldKind::Text};
inline constexpr FieldDef At18{"At18", 18, 2, FieldKind::Text};
inline constexpr FieldDef At20{"At20", 20, 40, FieldKind::Text};
inline constexpr FieldDef At60{"At60", 60, 40, FieldKind::Text};
inline constexpr FieldDef At100{"At100", 100, 2, FieldKind::Int16};
inline constexpr FieldDef At102{"At102", 102, 2, FieldKind::Int16};
inline constexpr FieldDef At104{"At104", 104, 40, FieldKind::Text};
inline constexpr FieldDef At144{"At144", 144, 4, FieldKind::Number4};
inline constexpr FieldDef At148{"At148", 148, 40, FieldKind::Text};
inline constexpr FieldDef At188{"At188", 188, 6, FieldKind::Text};
inline constexpr FieldDef At194{"At194", 194, 3, FieldKind::Text};
inline constexpr FieldDef At197{"At197", 197, 8, FieldKind::Text};
inline constexpr FieldDef At205{"At205", 205, 8, FieldKind::Text};
inline constexpr FieldDef At213{"At213", 213, 10, FieldKind::Text};
inline constexpr FieldDef At223{"At223", 223, 1, FieldKind::Text};
inline constexpr FieldDef At224{"At224", 224, 2, FieldKind::Int16};
inline constexpr FieldDef At226{"At226", 226, 1, FieldKind::Text};
inline constexpr FieldDef At227{"At227", 227, 8, FieldKind::Text};
inline constexpr FieldDef At235{"At235", 235, 40, FieldKind::Text};
inline constexpr FieldDef At275{"At275", 275, 40, FieldKind::Text};
// The text before this ends at 275 + 40 = 315, an odd offset, so one padding byte moves the number
// to 316.
inline constexpr FieldDef At316{"At316", 316, 2, FieldKind::Int16};
inline constexpr FieldDef At318{"At318", 318, 2, FieldKind::Int16};
inline constexpr FieldDef At320{"At320", 320, 2, FieldKind::Int16};
inline constexpr FieldDef At322{"At322", 322, 5, FieldKind::Text};
inline constexpr FieldDef At328{"At328", 328, 2, FieldKind::Int16};
inline constexpr FieldDef At330{"At330", 330, 2, FieldKind::Int16};
inline constexpr FieldDef At332{"At332", 332, 5, FieldKind::Text};
inline constexpr FieldDef At337{"At337", 337, 5, FieldKind::Text};
inline constexpr FieldDef At342{"At342", 342, 1, FieldKind::Text};
inline constexpr FieldDef At343{"At343", 343, 1, FieldKind::Text};
inline constexpr FieldDef At344{"At344", 344, 4, FieldKind::Number4};
inline constexpr FieldDef At348{"At348", 348, 2, FieldKind::Int16};
// The two-byte number at 348 ends at 350, so two padding bytes are needed before this four-byte
// one. The same happens at 366, after the three two-byte numbers that start at 360.
inline constexpr FieldDef At352{"At352", 352, 4, FieldKind::Number4};
inline constexpr FieldDef At356{"At356", 356, 4, FieldKind::Number4};
inline constexpr FieldDef At360{"At360", 360, 2, FieldKind::Int16};
inline constexpr FieldDef At362{"At362", 362, 2, FieldKind::Int16};
inline constexpr FieldDef At364{"At364", 364, 2, FieldKind::Int16};
inline constexpr FieldDef At368{"At368", 368, 4, FieldKind::Number4};
inline constexpr FieldDef At372{"At372", 372, 4, FieldKind::Number4};
inline constexpr FieldDef At376{"At376", 376, 4, FieldKind::Number4};
inline constexpr FieldDef At380{"At380", 380, 1, FieldKind::Text};
// A single character at 380 is followed by three padding bytes, 381 to 383, so that this number
// starts on a multiple of four.
inline constexpr FieldDef At384{"At384", 384, 4, FieldKind::Number4};
inline constexpr FieldDef At388{"At388", 388, 1, FieldKind::Text};
// The width of 3 fills bytes 389 to 391, where the other layouts would have padding after one
// character. These bytes are a field of the file, so they must be carried through and not treated
// as filler.
inline constexpr FieldDef At389{"At389", 389, 3, FieldKind::Text};
inline constexpr FieldDef At392{"At392", 392, 2, FieldKind::Int16};
inline constexpr FieldDef At394{"At394", 394, 1, FieldKind::Text};
inline constexpr FieldDef At395{"At395", 395, 1, FieldKind::Text};
inline constexpr FieldDef At396{"At396", 396, 4, FieldKind::Number4};
inline constexpr FieldDef At400{"At400", 400, 40, FieldKind::Text};
inline constexpr FieldDef At440{"At440", 440, 4, FieldKind::Number4};
inline constexpr FieldDef At444{"At444", 444, 40, FieldKind::Text};
inline constexpr FieldDef At484{"At484", 484, 2, FieldKind::Text};
inline constexpr FieldDef At486{"At486", 486, 2, FieldKind::Text};
inline constexpr FieldDef At488{"At488", 488, 2, FieldKind::Text};
inline constexpr FieldDef At490{"At490", 490, 2, FieldKind::Text};
inline constexpr FieldDef At492{"At492", 492, 2, FieldKind::Text};
// From here to 503 come ten separate one-character texts. They are ten definitions and not one
// field with a count, so each has its own constant and its own entry in the array.
inline constexpr FieldDef At494{"At494", 494, 1, FieldKind::Text};
inline constexpr FieldDef At495{"At495", 495, 1, FieldKind::Text};
inline constexpr FieldDef At496{"At496", 496, 1, FieldKind::Text};
inline constexpr FieldDef At497{"At497", 497, 1, FieldKind::Text};
inline constexpr FieldDef At498{"At498", 498, 1, FieldKind::Text};
inline constexpr FieldDef At499{"At499", 499, 1, FieldKind::Text};
inline constexpr FieldDef At500{"At500", 500, 1, FieldKind::Text};
inline constexpr FieldDef At501{"At501", 501, 1, FieldKind::Text};
inline constexpr FieldDef At502{"At502", 502, 1, FieldKind::Text};
inline constexpr FieldDef At503{"At503", 503, 1, FieldKind::Text};
// The text ends at 504 + 255 = 759, so one padding byte follows before the number at 760.
inline constexpr FieldDef At504{"At504", 504, 255, FieldKind::Text};
inline constexpr FieldDef At760{"At760", 760, 4, FieldKind::Number4};
inline constexpr FieldDef At764{"At764", 764, 4, FieldKind::Number4};
inline constexpr FieldDef At768{"At768", 768, 4, FieldKind::Number4};
inline constexpr FieldDef At772{"At772", 772, 4, FieldKind::Number4};
inline constexpr FieldDef At776{"At776", 776, 4, FieldKind::Number4};
inline constexpr FieldDef At780{"At780", 780, 2, FieldKind::Int16};
inline constexpr FieldDef At782{"At782", 782, 2, FieldKind::Int16};
inline constexpr FieldDef At784{"At784", 784, 2, FieldKind::Int16};
inline constexpr FieldDef At786{"At786", 786, 2, FieldKind::Int16};
inline constexpr FieldDef At788{"At788", 788, 2, FieldKind::Int16};
// The text covers bytes 790 to 1009 and the record length is 1000: the first 210 characters are
// stored and the last 10 are not.
inline constexpr FieldDef At790{"At790", 790, 220, FieldKind::Text};
// Seven padding entries, 12 bytes in all, stand among the fields. Left out, the entries after them
// would still carry the right offsets, but the widths would no longer add up to the image size.
inline constexpr FieldDef kFields[] = {At0,
                                       At8,
                                       At10,
                                       At12,
                                       At14,
                                       At16,
                                       At18,
                                       At20,
                                       At60,
                                       At100,
                                       At102,
                                       At104,
                                       At144,
                                       At148,
                                       At188,
                                       At194,
                                       At197,
                                       At205,
                                       At213,
                                       At223,
                                       At224,
                                       At226,
                                       At227,
                                       At235,
                                       At275,
                                       FieldDef{"", 315, 1, FieldKind::Padding},
                                       At316,
                                       At318,
                                       At320,
                                       At322,
                                       FieldDef{"", 327, 1, FieldKind::Padding},
                                       At328,
                                       At330,
                                       At332,
                                       At337,
                                       At342,
                                       At343,
                                       At344,
                                       At348,
                                       FieldDef{"", 350, 2, FieldKind::Padding},
                                       At352,
                                       At356,
                                       At360,
                                       At362,
                                       At364,
                                       FieldDef{"", 366, 2, FieldKind::Padding},
                                       At368,
                                       At372,
                                       At376,
                                       At380,
                                       FieldDef{"", 381, 3, FieldKind::Padding},
                                       At384,
                                       At388,
                                       At389,
                                       At392,
                                       At394,
                                       At395,
                                       At396,
                                       At400,
                                       At440,
                                       At444,
                                       At484,
                                       At486,
                                       At488,
                                       At490,
                                       At492,
                                       At494,
                                       At495,
                                       At496,
                                       At497,
                                       At498,
                                       At499,
                                       At500,
                                       At501,
                                       At502,
                                       At503,
                                       At504,
                                       FieldDef{"", 759, 1, FieldKind::Padding},
                                       At760,
                                       At764,
                                       At768,
                                       At772,
                                       At776,
                                       At780,
                                       At782,
                                       At784,
                                       At786,
                                       At788,
                                       At790,
                                       FieldDef{"", 1010, 2, FieldKind::Padding}};
// The last text ends at 1010 and two padding bytes bring the image to 1012, a multiple of four.
// The file holds the first 1000 bytes.
inline constexpr RecordLayout Layout{"PlanningRecord", 17, 1000, 1012, kFields};
}  // namespace PlanningRecord

namespace TvThirdPartyRecord {
inline constexpr FieldDef Code{"Code", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 10, FieldKind::Text};
inline constexpr FieldDef At18{"At18", 18, 50, FieldKind::Text};
inline constexpr FieldDef At68{"At68", 68, 15, FieldKind::Text};
inline constexpr FieldDef At83{"At83", 83, 50, FieldKind::Text};
inline constexpr FieldDef At133{"At133", 133, 50, FieldKind::Text};
inline constexpr FieldDef At183{"At183", 183, 50, FieldKind::Text};
inline constexpr FieldDef At233{"At233", 233, 10, FieldKind::Text};
// The text at 233 ends at 243, so one padding byte comes before the first of these three four-byte
// numbers, which then follow each other without gaps up to 256.
inline constexpr FieldDef At244{"At244", 244, 4, FieldKind::Number4};
inline constexpr FieldDef At248{"At248", 248, 4, FieldKind::Number4};
inline constexpr FieldDef At252{"At252", 252, 4, FieldKind::Number4};
inline constexpr FieldDef At256{"At256", 256, 1, FieldKind::Text};
inline constexpr FieldDef At257{"At257", 257, 14, FieldKind::Text};
inline constexpr FieldDef At271{"At271", 271, 5, FieldKind::Text};
inline constexpr FieldDef At276{"At276", 276, 5, FieldKind::Text};
inline constexpr FieldDef At281{"At281", 281, 1, FieldKind::Text};
inline constexpr FieldDef At282{"At282", 282, 1, FieldKind::Text};
inline constexpr FieldDef At283{"At283", 283, 8, FieldKind::Text};
// Fifteen texts of 5 characters, 15 * 5 = 75 bytes. Element i, counted from 0, starts at 291 + 5 *
// i, and the last one covers bytes 361 to 365.
inline constexpr FieldDef At291{"At291", 291, 75, FieldKind::Text, 15};
inline constexpr FieldDef At366{"At366", 366, 10, FieldKind::Text};
// The text ends at 376 + 625 = 1001, one byte past the record length, so its last character is not
// stored and 624 remain.
inline constexpr FieldDef At376{"At376", 376, 625, FieldKind::Text};
inline constexpr FieldDef kFields[] = {Code,
                                       At8,
                                       At18,
                                       At68,
                                       At83,
                                       At133,
                                       At183,
                                       At233,
                                       FieldDef{"", 243, 1, FieldKind::Padding},
                                       At244,
                                       At248,
                                       At252,
                                       At256,
                                       At257,
                                       At271,
                                       At276,
                                       At281,
                                       At282,
                                       At283,
                                       At291,
                                       At366,
                                       At376,
                                       FieldDef{"", 1001, 3, FieldKind::Padding}};
// Three padding bytes after the last text round the image up from 1001 to 1004. The record length
// of 1000 leaves out those bytes and the text's last character.
inline constexpr RecordLayout Layout{"TvThirdPartyRecord", 19, 1000, 1004, kFields};
}  // namespace TvThirdPartyRecord
