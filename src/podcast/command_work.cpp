// The reading of command_work.h. The work is written with ">" between its values: no value of a
// token can hold one. Ids are in it as the base compares them (exactly, padded or cut to their
// key's width), paths as the program opens them. This is the part of UDPArrival that runs as a
// command arrives, before it is queued (Podcast::UDPArrival itself is in command_execution.cpp).
#include "podcast/command_work.h"

#include "core/blank_text.h"
#include "core/text_cleaning.h"
#include "database/file_numbers.h"
#include "database/key_lookup.h"
#include "platform/paths/path_mapper.h"
#include "podcast/command_tokens.h"
#include "state/program_state.h"

namespace Podcast {
namespace {

const QString kYes = QStringLiteral("O");

CommandReading CannotWork(const QString& why) {
    return {CommandReading::Outlook::CannotWork, {}, why};
}

// Whether the base holds the key, when it can tell.
CommandReading::Outlook Outlook(int16_t fileNo, const QString& key) {
    switch (
        Lib_Data_BTrieve::LookUpKey(Program.CurrentBase, Program.CurrentStation, fileNo, 0, key)) {
        case Lib_Data_BTrieve::KeyPresence::Held: return CommandReading::Outlook::MayWork;
        case Lib_Data_BTrieve::KeyPresence::NotHeld: return CommandReading::Outlook::CannotWork;
        case Lib_Data_BTrieve::KeyPresence::Unknown: break;
    }
    return CommandReading::Outlook::Unchecked;
}

}  // namespace

CommandReading ReadForQueue(const QString& message) {
    if (!IsPodcastCommand(message)) return CommandReading::NotACommand();
    const Command command = ReadCommand(message, false);
    if (command.station == 0) {
        return CannotWork(QStringLiteral("station 0, which no emission takes"));
    }

    // The search and its key: the ids the other searches would read are not read.
    const Search search = SearchOf(command);
    CommandReading reading;
    switch (search) {
        case Search::None:
            return CannotWork(QStringLiteral("no emission, article or song to look for"));
        case Search::Emission: {
            const QString id = EmissionKey(command);
            reading.outlook = Outlook(DbFile::PodcastEmissions, id);
            if (reading.outlook == CommandReading::Outlook::CannotWork) {
                return CannotWork(QStringLiteral("Emission not found: ") + OutsideLine::Named(id));
            }
            reading.work = QStringLiteral("Emission>") + id;
            break;
        }
        case Search::Article:
            // The search takes only the article whose stored id, 8 characters, is the one given.
            reading.outlook = command.articleId.size() == kIdWidth
                                  ? Outlook(DbFile::PodcastArticles, command.articleId)
                                  : CommandReading::Outlook::CannotWork;
            if (reading.outlook == CommandReading::Outlook::CannotWork) {
                return CannotWork(QStringLiteral("Article not found: ") +
                                  OutsideLine::Named(command.articleId));
            }
            reading.work = QStringLiteral("Article>") + command.articleId;
            break;
        case Search::Song:
            // No key of the articles holds the song alone: only its length can be told here.
            if (command.songId.size() != kIdWidth) {
                return CannotWork(QStringLiteral("Song not found: ") +
                                  OutsideLine::Named(command.songId));
            }
            reading.work = QStringLiteral("Song>") + command.songId;
            break;
    }

    // The values the search and the publication read, as they read them. A station beyond the
    // mask's ten takes no character of it: it passes as no station does. A ready sound is known by
    // the file the publication opens, its path trimmed of blanks as it trims it, the letters of
    // its names taken without case.
    const int16_t station =
        command.station > 0 && command.station <= kMaskStations ? command.station : -1;
    const bool soundFile = !BlankText::IsBlank(command.soundFile) &&
                           UnderStationFolders(Program.CurrentBase, command.soundFile);
    reading.work +=
        u'>' + QString::number(command.zone) + u'>' + QString::number(station) + u'>' +
        (command.gieOnly == kYes ? kYes : QString()) + u'>' +
        (soundFile ? Paths::SameFileKey(BlankText::Trim(command.soundFile)) : QString());
    return reading;
}

}  // namespace Podcast
