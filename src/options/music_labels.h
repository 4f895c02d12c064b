// The base's music labels: the display names of the tracks' coded attributes (colour, power,
// style, type and tempo values, sub-categories, the three free lists) and the artist sort switch,
// read once per run from "QZ_MUS.ini" into the options dialog, where the track editors read them.
// They are never shown nor written back, so they are kept as values rather than as boxes of
// their own: a hidden box costs as much to build as a shown one, for nothing.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

class QListWidget;

class MusicLabels : public QWidget {
public:
    // The groups of name boxes, in the order they are filled.
    enum Group { FreeLists, Colour, Power, Style, Type, Tempo, SubCategory, GroupCount };

    // Hidden, holding the design values.
    explicit MusicLabels(QWidget* parent);

    // Refreshes the computer's copy of the base's labels file from the base's configuration
    // folder (when the base has one), then reads the names from the computer's copy.
    void InitGeneralMus();

    // The name of value index of a group: FreeLists 0..2, Colour to Tempo 0..4 (values 1 to 5),
    // SubCategory 0..8 (sub-categories 1 to 9). Empty for an index out of range.
    QString Name(Group group, int index) const;
    int Count(Group group) const;
    QString TexteMusFCN(int index) const { return Name(FreeLists, index); }
    QString TexteMusCouleur(int index) const { return Name(Colour, index); }
    QString TexteMusPuissance(int index) const { return Name(Power, index); }
    QString TexteMusStyle(int index) const { return Name(Style, index); }
    QString TexteMusType(int index) const { return Name(Type, index); }
    QString TexteMusTempo(int index) const { return Name(Tempo, index); }
    QString TexteMusSSCat(int index) const { return Name(SubCategory, index); }

    // 0: when ticked (1), an artist's sort label is built from the end of the artist's name.
    int CheckMusDivers(int index) const;

    // Design values only, for the track property sheet: the slice names (0..8) and short
    // station labels (0..9), empty; the visible music tabs (0..21, "Morceau" ... "Podcast"),
    // all ticked; the two lists of visible track data, empty (made when first asked for).
    QString TexteMusTranche(int index) const;
    QString TexteLibelleStation(int index) const;
    int CheckMusTabVisible(int index) const;
    QListWidget* ListeMorceauxLigVisibles(int index) const;

    // For tests of the sheets that read the values; an index out of range changes nothing. A
    // switch takes 0, 1 or 2 as a check box does, and refuses any other value the same way.
    void SetName(Group group, int index, const QString& text);
    void SetTexteMusTranche(int index, const QString& text);
    void SetTexteLibelleStation(int index, const QString& text);
    void SetCheckMusTabVisible(int index, int value);
    void SetCheckMusDivers(int index, int value);

private:
    std::array<std::vector<QString>, GroupCount> names_;
    // Switch values as check boxes hold them: 0 clear, 1 ticked, 2 grey.
    std::array<int16_t, 1> checkMusDivers_{};
    std::array<QString, 9> texteMusTranche_{};
    std::array<QString, 10> texteLibelleStation_{};
    std::array<int16_t, 22> checkMusTabVisible_{};
    mutable std::array<QListWidget*, 2> listeMorceauxLigVisibles_{};
};
