// The station database files as the suite's programs share them: one row per defined file number
// (base name, per-station copy, record length, page size, keys and their segments). These are a
// file format: every number here must match what the other programs of the suite expect.
#include "database/file_table.h"

#include <array>
#include <cstdint>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "state/db_state.h"

namespace Lib_Data_BTrieve_2 {

namespace {

// Keeps the layout of the database files as compile-time rows and offers it in two ways.
// InitGeneralData copies the rows into the shared Db.FileTable, so whoever reads that table needs
// the copy to have run first. DefinedFileName searches the rows themselves and does not depend on
// that order. File names are built in FileNameOf from a base name, a per-station mark and a
// station index that counts from 0. A row stores its keys as one flat list of segments, in which
// flag 16 ties a segment to the one after it.
struct SegmentRow {
    // With counting from 1, a segment covers position to position + length - 1: key 0 of file 3 is
    // {1, 8} and covers 1 to 8, so its key 1 can start at 9.
    int16_t position;  // 1-based
    int16_t length;
    // The values are bits that add up: 1027 is 1024 + 2 + 1, and 19 is 16 + 2 + 1. The last
    // segment of a key must not carry 16, or the first segment of the next key would count as its
    // continuation.
    int16_t flags;  // 1 duplicates, 2 modifiable, 16 the key goes on, 1024 case-insensitive
};

// A row is identified by its file field and not by its place in the array, because the gaps at 8
// and 18 shift the later rows: the row at index 20 describes file 22.
struct FileRow {
    int16_t file;
    const char16_t* baseName;
    char16_t perStation;  // 'O': one file per station, named with the station's letter
    // 'O' for file 47 only. It is copied to SecondMark and has no part in the file's name.
    char16_t secondMark;
    int32_t recordLength;
    int32_t pageSize;
    // Counts keys, not segments, so it can be lower than the number of segments filled in. File 7
    // has 4 keys in five segments, because its key 2 joins {26, 10} and {9, 13}.
    int32_t keyCount;
    const char16_t* description;
    // Slots that a row does not fill are zero. The fullest row, file 12, uses seven of the eight;
    // a longer list needs a larger array here and enough room in the Segments of the table entry.
    std::array<SegmentRow, 8> segments;  // every key's segments, key 0 first
};

// Files 8 and 18 do not exist.
// clang-format off
constexpr std::array<FileRow, 48> kFileRows{{
    {0, u"FQDB000 ", u'N', u'N', 1000, 1024, 1,
     u"Paramétrage",
     {{{1, 10, 2}}}},
    {1, u"FQDB001 ", u'N', u'N', 300, 1024, 2,
     u"Commerciaux",
     {{{1, 8, 2}, {9, 10, 1027}}}},
    {2, u"FQDB002 ", u'N', u'N', 100, 512, 2,
     u"Secteurs d'activité",
     {{{1, 10, 2}, {11, 10, 1027}}}},
    {3, u"FQDB003 ", u'N', u'N', 900, 1024, 2,
     u"Clients",
     {{{1, 8, 2}, {9, 10, 1027}}}},
    {4, u"FQDB004 ", u'N', u'N', 100, 512, 2,
     u"Produits",
     {{{1, 10, 2}, {11, 10, 1027}}}},
    {5, u"FQDB005 ", u'O', u'N', 150, 512, 3,
     u"Entêtes des contrats",
     {{{1, 16, 2}, {3, 14, 2}, {11, 6, 2}}}},
    {6, u"FQDB006 ", u'O', u'N', 400, 512, 2,
     u"Entêtes des spots",
     {{{1, 8, 2}, {9, 10, 1027}}}},
    {7, u"FQDB007 ", u'O', u'N', 100, 512, 4,
     u"Dates de programmation des passages des spots",
     {{{1, 21, 2}, {9, 13, 3}, {26, 10, 19}, {9, 13, 3}, {36, 21, 3}}}},
    {9, u"FQDB009 ", u'N', u'N', 1000, 1024, 1,
     u"Paramétrage (Backup)",
     {{{1, 10, 2}}}},
    {10, u"FQDB010 ", u'O', u'N', 400, 512, 1,
     u"Publicité: Données programmées",
     {{{1, 14, 2}}}},
    {11, u"FQDB011 ", u'N', u'N', 350, 1536, 1,
     u"Gestion des droits des utilisateurs",
     {{{1, 83, 2}}}},
    {12, u"FQDB012 ", u'N', u'N', 300, 1536, 7,
     u"Publicité: Système Tiers: Campagnes",
     {{{1, 18, 2}, {19, 50, 3}, {69, 8, 3}, {77, 8, 3}, {135, 1, 3}, {136, 7, 3}, {137, 6, 3}}}},
    {13, u"FQDB013 ", u'N', u'N', 300, 1536, 5,
     u"Publicité: Système Tiers: Spots",
     {{{1, 33, 2}, {49, 12, 3}, {1, 3, 19}, {34, 15, 3}, {1, 48, 3}, {170, 15, 3}}}},
    {14, u"FQDB014 ", u'N', u'N', 300, 1536, 3,
     u"Publicité: Système Tiers: Messages",
     {{{1, 18, 2}, {19, 1, 3}, {20, 9, 3}}}},
    {15, u"FQDB015 ", u'N', u'N', 100, 1536, 2,
     u"Publicité: Système Tiers: Produits",
     {{{1, 53, 2}, {54, 10, 3}}}},
    {16, u"FQDB016 ", u'N', u'N', 100, 1536, 2,
     u"Publicité: Système Tiers: Clients",
     {{{1, 53, 2}, {54, 8, 3}}}},
    {17, u"FQDB017 ", u'O', u'N', 1000, 2048, 2,
     u"V 3.4 Planification",
     {{{1, 14, 2}, {15, 8, 3}}}},
    {19, u"FQDB019 ", u'N', u'N', 1000, 4096, 3,
     u"Télé: Système Tiers: NinSight",
     {{{1, 8, 2}, {9, 10, 3}, {19, 50, 3}}}},
    {20, u"FQDB020 ", u'O', u'N', 300, 1024, 4,
     u"Artistes",
     {{{1, 5, 2}, {6, 10, 3}, {16, 20, 1027}, {46, 1, 19}, {16, 20, 3}}}},
    {21, u"FQDB021 ", u'O', u'N', 980, 1024, 2,
     u"Voix, Groupe, Sonorité, Catégorie, ...",
     {{{1, 10, 2}, {1, 5, 1043}, {11, 10, 1027}}}},
    {22, u"FQDB022 ", u'O', u'N', 900, 2048, 6,
     u"Morceaux",
     {{{1, 8, 2}, {9, 5, 3}, {19, 5, 3}, {64, 5, 3}, {69, 5, 3}, {24, 20, 1027}}}},
    {23, u"FQDB023 ", u'O', u'N', 100, 512, 3,
     u"Piles de morceaux par sujet",
     {{{1, 8, 3}, {9, 11, 3}, {9, 5, 19}, {51, 20, 1027}}}},
    {24, u"FQDB024 ", u'O', u'N', 100, 512, 3,
     u"Piles de morceaux par catégorie",
     {{{1, 8, 3}, {9, 11, 3}, {9, 5, 19}, {51, 20, 1027}}}},
    {25, u"FQDB025 ", u'O', u'N', 250, 512, 1,
     u"Priorités",
     {{{1, 10, 2}}}},
    {26, u"FQDB026 ", u'O', u'N', 150, 512, 4,
     u"Table des morceaux pour le magnétophone",
     {{{1, 8, 3}, {9, 19, 3}, {28, 14, 3}, {42, 39, 1027}}}},
    {27, u"FQDB027 ", u'O', u'N', 50, 512, 2,
     u"Conducteur publicité",
     {{{1, 14, 2}, {15, 8, 3}}}},
    {28, u"FQDB028 ", u'O', u'N', 150, 512, 3,
     u"Evénements musicaux réellement diffusés",
     {{{1, 16, 2}, {97, 8, 3}, {109, 14, 3}}}},
    {29, u"FQDB029 ", u'O', u'N', 100, 512, 3,
     u"Morceaux (Clés complémentaires)",
     {{{1, 18, 3}, {1, 10, 1043}, {19, 20, 1027}, {11, 8, 3}}}},
    {30, u"FQDB030 ", u'O', u'N', 250, 512, 1,
     u"Squelette des horloges",
     {{{1, 8, 2}}}},
    {31, u"FQDB031 ", u'O', u'N', 50, 512, 1,
     u"Pointeurs de start, stop, loop, ...",
     {{{1, 11, 2}}}},
    {32, u"FQDB032 ", u'O', u'N', 250, 1024, 1,
     u"Renseignements complémentaires sur les morceaux",
     {{{1, 10, 2}}}},
    {33, u"FQDB033 ", u'O', u'N', 100, 512, 3,
     u"Historique des artistes et groupes programmés",
     {{{1, 16, 2}, {17, 19, 3}, {36, 19, 3}}}},
    {34, u"FQDB034 ", u'O', u'N', 200, 1024, 6,
     u"Historique des morceaux programmés",
     {{{9, 14, 3}, {1, 22, 3}, {23, 54, 1027}, {77, 19, 3}, {96, 19, 3}, {115, 14, 3}}}},
    {35, u"FQDB035 ", u'O', u'N', 400, 1024, 3,
     u"Historique des événements programmés",
     {{{1, 19, 2}, {253, 6, 3}, {1, 10, 19}, {14, 6, 3}}}},
    {36, u"FQDB036 ", u'N', u'N', 800, 1024, 6,
     u"Base de référence pour les titres",
     {{{1, 50, 1026}, {51, 30, 1027}, {81, 32, 1027}, {113, 30, 1027}, {143, 30, 1027},
       {173, 10, 1027}}}},
    {37, u"FQDB037 ", u'N', u'N', 500, 1024, 3,
     u"V 3.4 Informations sur les sons",
     {{{1, 8, 2}, {9, 12, 3}, {21, 12, 3}}}},
    {38, u"FQDB038 ", u'N', u'N', 900, 1024, 2,
     u"V 3.4 Tarnel",
     {{{1, 8, 2}, {9, 40, 3}}}},
    {39, u"FQDB039 ", u'N', u'N', 300, 2048, 1,
     u"V 3.4 Tarnel: Détail des imports/exports",
     {{{1, 68, 2}}}},
    {40, u"FQDB040 ", u'O', u'N', 900, 1024, 2,
     u"V 3.4 Morceaux non diffusés",
     {{{1, 8, 3}, {9, 14, 3}}}},
    {41, u"FQDB041 ", u'N', u'N', 900, 2048, 3,
     u"V 3.4 Convert Entête",
     {{{1, 10, 2}, {11, 50, 1027}, {61, 14, 1027}}}},
    {42, u"FQDB042 ", u'N', u'N', 900, 2048, 1,
     u"V 3.4 Convert Détail",
     {{{1, 20, 2}}}},
    {43, u"FQDB043 ", u'O', u'N', 4000, 4096, 2,
     u"V 3.4 Podcast: Emission",
     {{{1, 8, 2}, {9, 60, 1027}}}},
    {44, u"FQDB044 ", u'O', u'N', 4000, 4096, 3,
     u"V 3.4 Podcast: Articles des Emissions",
     {{{1, 8, 2}, {9, 21, 3}, {30, 60, 1027}}}},
    {45, u"FQDB045 ", u'O', u'N', 4000, 4096, 1,
     u"V 3.4 Podcast: Images des Emissions ou des Articles",
     {{{1, 8, 2}}}},
    {46, u"FQDB046 ", u'N', u'N', 512, 1024, 1,
     u"V 3.4 Equivalence entre les morceaux",
     {{{1, 5, 2}}}},
    {47, u"FQDB047 ", u'O', u'O', 4082, 4096, 1,
     u"V 3.4 Historique de Diffusion: Codes et Libellés",
     {{{1, 11, 2}}}},
    {48, u"FQDB048 ", u'O', u'N', 100, 512, 2,
     u"V 3.4 Table des titres",
     {{{1, 8, 2}, {9, 43, 3}}}},
    {49, u"FQDB049 ", u'O', u'N', 450, 512, 1,
     u"V 3.4 Historique de Diffusion: Ecarts",
     {{{1, 8, 2}}}},
}};
// clang-format on

constexpr int16_t kSegmented = 16;

}  // namespace

void InitGeneralData() {
    const QString label = QStringLiteral("Lib_Data_BTrieve_2:InitGeneralData");
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [] {
        // Resetting every entry first gives the numbers without a row a default definition,
        // whatever the table held before.
        Db.FileTable.fill(DefinitionFichierBTR());
        // The row count in the type of kFileRows must follow the rows. If a row were removed and
        // the count kept, a zero-filled row would remain at the end; its file number is 0, so this
        // loop would overwrite the definition of file 0 with an empty one.
        for (const FileRow& row : kFileRows) {
            // The slot is the file number itself, so readers can index the table by file number;
            // at() checks it against the table's size.
            DefinitionFichierBTR& entry = Db.FileTable.at(row.file);
            entry.Description = QString::fromUtf16(row.description);
            entry.BaseName = QString::fromUtf16(row.baseName);
            entry.PerStation = QChar(row.perStation);
            entry.SecondMark = QChar(row.secondMark);
            entry.RecordLength = row.recordLength;
            entry.PageSize = row.pageSize;
            entry.KeyCount = row.keyCount;
            for (size_t k = 0; k < row.segments.size(); ++k) {
                const SegmentRow& segment = row.segments[k];
                // The last value spells out bit 16 as a yes or no: flags 19 and 1043 contain it
                // and give true, 2 and 1027 do not and give false.
                entry.Segments[k] = KeySegment{segment.position, segment.length, segment.flags,
                                               (segment.flags & kSegmented) != 0};
            }
        }
    });
}

// The extension is added after trimming, since the base names in the rows end in a blank that
// would otherwise stand before the dot.
QString FileNameOf(const QString& baseName, bool perStation, int16_t stationIndex) {
    QString name = BlankText::Trim(baseName) + QStringLiteral(".bt6");
    // Index 4 is the first of the three digits. It is 0 in every row, as the file numbers stay
    // below 100, so the letter replaces it without losing part of the number: "FQDB022.bt6" with
    // station index 1 becomes "FQDBB22.bt6". The size test keeps a blank base name, which leaves
    // just ".bt6", from being indexed past its end.
    if (perStation && name.size() > 4) name[4] = QChar(u'A' + stationIndex);
    return name;
}

// Compares fileNo with each row in turn, so a number outside the table is harmless and simply
// finds nothing. For a file shared by the stations the index is ignored: file 37 gives
// "FQDB037.bt6" for any station.
QString DefinedFileName(int16_t fileNo, int16_t stationIndex) {
    for (const FileRow& row : kFileRows) {
        if (row.file == fileNo) {
            return FileNameOf(QString::fromUtf16(row.baseName), row.perStation == u'O',
                              stationIndex);
        }
    }
    // Reached for 8, 18, negative numbers and numbers above 49; callers must test for the empty
    // name before they add a folder to it.
    return {};
}

}  // namespace Lib_Data_BTrieve_2
