// A podcast command as its execution reads it: the tokens of "<Do:Podcast>", found anywhere in the
// text in any letter case, and the notice "<POD:" of a ready sound file, which stands for the
// command of the song its file name designates. The execution and the command queue read a
// command the same way: the queue knows a command by what this reading says it will do.
#pragma once

#include <QString>
#include <cstdint>

namespace Podcast {

// Emission, article and song ids are 8 characters as the records store them; a station number
// takes one of the 10 characters of an emission's station mask.
inline constexpr int kIdWidth = 8;
inline constexpr int16_t kMaskStations = 10;

// The search a command runs, chosen by its ids in this order.
enum class Search { None, Emission, Article, Song };

// The command's tokens, in the order they are read.
struct Command {
    QString action;
    QString emissionId;
    QString articleId;
    QString songId;
    QString soundFile;
    QString gieOnly;
    int16_t zone = 0;
    int16_t station = -1;
};

// A notice begins with "<POD:", in any letter case.
bool IsNotice(const QString& message);
// The command a notice stands for: "<Do:Podcast><SongId:" and the song id that its file name
// designates (the name without folder and extension, every "_Podcast" removed in any letter
// case); nothing else of the notice is kept.
QString NoticeCommand(const QString& notice);
// The command the text carries, a notice read as the command it stands for. A number beyond the
// 16-bit range is reported when report is set, and leaves the value as it was.
Command ReadCommand(const QString& message, bool report);
// The "<Do:" value names the podcast command, in any letter case.
bool IsPodcastAction(const Command& command);
// Whether the text is a podcast command or a notice, told from its "<Do:" token alone: a datagram
// of 64 KiB that is neither is searched for that one token only.
bool IsPodcastCommand(const QString& message);
Search SearchOf(const Command& command);
// The emission id as the emission search looks it up: cut or padded with blanks to 8 characters.
QString EmissionKey(const Command& command);
// A ready sound named by a datagram is taken only from the station's own sound folders and the
// work folders.
bool UnderStationFolders(int16_t base, const QString& path);

}  // namespace Podcast
