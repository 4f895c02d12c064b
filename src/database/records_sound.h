// Record layouts of the sound information, conversion, podcast and broadcast-history files (37 and
// 40 to 49). They are the byte images the suite's programs share, so every offset, width and kind
// here is fixed; fields whose meaning this program never needs are named after their offset.
#pragma once

#include "database/record_image.h"

// File 37: one record per sound, compared with the sound file on disk when a sound is loaded.
namespace SoundInfoRecord {
inline constexpr FieldDef Code{"Code", 0, 8, FieldKind::Text};
// "YYYYMMDDhhmm"; a year 1899 stands for no date.
inline constexpr FieldDef DateCreated{"DateCreated", 8, 12, FieldKind::Text};
inline constexpr FieldDef DateModified{"DateModified", 20, 12, FieldKind::Text};
inline constexpr FieldDef At32{"At32", 32, 100, FieldKind::Text};
inline constexpr FieldDef Size{"Size", 132, 4, FieldKind::Int32};
inline constexpr FieldDef Duration{"Duration", 136, 4, FieldKind::Int32};
inline constexpr FieldDef State{"State", 140, 1, FieldKind::Text};
// The numbers from offset 144 to 220 are written 0 in a record this program inserts.
inline constexpr FieldDef At144{"At144", 144, 4, FieldKind::Number4};
inline constexpr FieldDef At148{"At148", 148, 4, FieldKind::Number4};
inline constexpr FieldDef At152{"At152", 152, 4, FieldKind::Number4};
inline constexpr FieldDef At156{"At156", 156, 4, FieldKind::Number4};
inline constexpr FieldDef At160{"At160", 160, 4, FieldKind::Number4};
inline constexpr FieldDef At164{"At164", 164, 4, FieldKind::Number4};
inline constexpr FieldDef At168{"At168", 168, 4, FieldKind::Number4};
inline constexpr FieldDef At172{"At172", 172, 4, FieldKind::Number4};
inline constexpr FieldDef At176{"At176", 176, 4, FieldKind::Number4};
inline constexpr FieldDef At180{"At180", 180, 4, FieldKind::Number4};
inline constexpr FieldDef At184{"At184", 184, 4, FieldKind::Number4};
inline constexpr FieldDef At188{"At188", 188, 2, FieldKind::Int16};
inline constexpr FieldDef At192{"At192", 192, 4, FieldKind::Number4};
inline constexpr FieldDef Spare1{"Spare1", 196, 1, FieldKind::Text};
inline constexpr FieldDef At200{"At200", 200, 4, FieldKind::Number4};
inline constexpr FieldDef At204{"At204", 204, 4, FieldKind::Number4};
inline constexpr FieldDef At208{"At208", 208, 4, FieldKind::Number4};
inline constexpr FieldDef At212{"At212", 212, 4, FieldKind::Number4};
inline constexpr FieldDef At216{"At216", 216, 4, FieldKind::Number4};
inline constexpr FieldDef At220{"At220", 220, 4, FieldKind::Number4};
// Its last 8 characters lie past the record length and are not stored.
inline constexpr FieldDef At224{"At224", 224, 284, FieldKind::Text};

inline constexpr FieldDef kFields[] = {
    Code,
    DateCreated,
    DateModified,
    At32,
    Size,
    Duration,
    State,
    {"", 141, 3, FieldKind::Padding},
    At144,
    At148,
    At152,
    At156,
    At160,
    At164,
    At168,
    At172,
    At176,
    At180,
    At184,
    At188,
    {"", 190, 2, FieldKind::Padding},
    At192,
    Spare1,
    {"", 197, 3, FieldKind::Padding},
    At200,
    At204,
    At208,
    At212,
    At216,
    At220,
    At224,
};
inline constexpr RecordLayout Layout{"SoundInfoRecord", 37, 500, 508, kFields};
}  // namespace SoundInfoRecord

// File 40: tracks not broadcast.
namespace UnplayedTrackRecord {
inline constexpr FieldDef At0{"At0", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 8, FieldKind::Text};
inline constexpr FieldDef At16{"At16", 16, 6, FieldKind::Text};
inline constexpr FieldDef At22{"At22", 22, 2, FieldKind::Text};
inline constexpr FieldDef At24{"At24", 24, 250, FieldKind::Text};
inline constexpr FieldDef At274{"At274", 274, 8, FieldKind::Text};
inline constexpr FieldDef At282{"At282", 282, 6, FieldKind::Text};
inline constexpr FieldDef At288{"At288", 288, 612, FieldKind::Text};

inline constexpr FieldDef kFields[] = {At0, At8, At16, At22, At24, At274, At282, At288};
inline constexpr RecordLayout Layout{"UnplayedTrackRecord", 40, 900, 900, kFields};
}  // namespace UnplayedTrackRecord

// File 41: conversion headers.
namespace ConvertHeaderRecord {
inline constexpr FieldDef At0{"At0", 0, 10, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 50, FieldKind::Text};
inline constexpr FieldDef At60{"At60", 60, 14, FieldKind::Text};
inline constexpr FieldDef At74{"At74", 74, 14, FieldKind::Text};
inline constexpr FieldDef At88{"At88", 88, 10, FieldKind::Text};
inline constexpr FieldDef At98{"At98", 98, 1, FieldKind::Text};
inline constexpr FieldDef At99{"At99", 99, 50, FieldKind::Text};
inline constexpr FieldDef At149{"At149", 149, 255, FieldKind::Text};
inline constexpr FieldDef At404{"At404", 404, 255, FieldKind::Text};
inline constexpr FieldDef At659{"At659", 659, 1, FieldKind::Text};
inline constexpr FieldDef At660{"At660", 660, 240, FieldKind::Text};

inline constexpr FieldDef kFields[] = {At0,  At10,  At60,  At74,  At88, At98,
                                       At99, At149, At404, At659, At660};
inline constexpr RecordLayout Layout{"ConvertHeaderRecord", 41, 900, 900, kFields};
}  // namespace ConvertHeaderRecord

// File 42: conversion details.
namespace ConvertDetailRecord {
inline constexpr FieldDef At0{"At0", 0, 10, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 10, FieldKind::Text};
inline constexpr FieldDef At20{"At20", 20, 14, FieldKind::Text};
inline constexpr FieldDef At34{"At34", 34, 10, FieldKind::Text};
inline constexpr FieldDef At44{"At44", 44, 14, FieldKind::Text};
inline constexpr FieldDef At58{"At58", 58, 14, FieldKind::Text};
inline constexpr FieldDef At72{"At72", 72, 1, FieldKind::Text};
inline constexpr FieldDef At73{"At73", 73, 100, FieldKind::Text};
// Its last character lies past the record length and is not stored.
inline constexpr FieldDef At173{"At173", 173, 728, FieldKind::Text};

inline constexpr FieldDef kFields[] = {At0, At10, At20, At34, At44, At58, At72, At73, At173};
inline constexpr RecordLayout Layout{"ConvertDetailRecord", 42, 900, 901, kFields};
}  // namespace ConvertDetailRecord

// File 43: one record per podcast emission; the publisher reads its channel, FTP and feed
// settings from here.
namespace PodcastEmissionRecord {
inline constexpr FieldDef EmissionCode{"EmissionCode", 0, 8, FieldKind::Text};
// Also the title of the feeds' channel.
inline constexpr FieldDef EmissionLabel{"EmissionLabel", 8, 60, FieldKind::Text};
inline constexpr FieldDef ChannelSubtitle{"ChannelSubtitle", 68, 100, FieldKind::Text};
// "O" publishes; anything else refuses the emission.
inline constexpr FieldDef Active{"Active", 168, 1, FieldKind::Text};
inline constexpr FieldDef ChannelDescription{"ChannelDescription", 169, 1536, FieldKind::Text};
inline constexpr FieldDef ChannelSummary{"ChannelSummary", 1705, 512, FieldKind::Text};
inline constexpr FieldDef ChannelLink{"ChannelLink", 2217, 255, FieldKind::Text};
inline constexpr FieldDef At2472{"At2472", 2472, 8, FieldKind::Text};
inline constexpr FieldDef At2480{"At2480", 2480, 6, FieldKind::Text};
inline constexpr FieldDef FtpServer{"FtpServer", 2486, 100, FieldKind::Text};
inline constexpr FieldDef FtpUserName{"FtpUserName", 2586, 20, FieldKind::Text};
inline constexpr FieldDef FtpPassword{"FtpPassword", 2606, 20, FieldKind::Text};
inline constexpr FieldDef FtpRemoteFolder{"FtpRemoteFolder", 2626, 100, FieldKind::Text};
inline constexpr FieldDef At2726{"At2726", 2726, 2, FieldKind::Int16};
inline constexpr FieldDef At2728{"At2728", 2728, 40, FieldKind::Text};
inline constexpr FieldDef Copyright{"Copyright", 2768, 40, FieldKind::Text};
inline constexpr FieldDef At2808{"At2808", 2808, 40, FieldKind::Text};
inline constexpr FieldDef ChannelCategory{"ChannelCategory", 2848, 80, FieldKind::Text};
inline constexpr FieldDef At2928{"At2928", 2928, 2, FieldKind::Int16};
inline constexpr FieldDef At2930{"At2930", 2930, 2, FieldKind::Int16};
inline constexpr FieldDef ChannelAuthor{"ChannelAuthor", 2932, 40, FieldKind::Text};
inline constexpr FieldDef At2972{"At2972", 2972, 1, FieldKind::Text};
inline constexpr FieldDef At2973{"At2973", 2973, 255, FieldKind::Text};
inline constexpr FieldDef At3228{"At3228", 3228, 1, FieldKind::Text};
// The FTP name of the feed, without extension.
inline constexpr FieldDef RemoteFeedName{"RemoteFeedName", 3229, 255, FieldKind::Text};
// Digits.
inline constexpr FieldDef FtpPort{"FtpPort", 3484, 5, FieldKind::Text};
// Digits: 1 standard feed, 5 iTunes feed, 10 group post, 11 and 12 further variants.
inline constexpr FieldDef EmissionType{"EmissionType", 3489, 5, FieldKind::Text};
inline constexpr FieldDef At3494{"At3494", 3494, 1, FieldKind::Text};
inline constexpr FieldDef At3495{"At3495", 3495, 1, FieldKind::Text};
inline constexpr FieldDef At3496{"At3496", 3496, 5, FieldKind::Text};
// Digits, passed to the FTP connection after the port.
inline constexpr FieldDef SecondFtpNumber{"SecondFtpNumber", 3501, 5, FieldKind::Text};
// "O" or "N".
inline constexpr FieldDef FtpPassiveMode{"FtpPassiveMode", 3506, 1, FieldKind::Text};
// One digit: 2 selects the second variant, anything else the first.
inline constexpr FieldDef VariantSetting{"VariantSetting", 3507, 1, FieldKind::Text};
// One character per station 1 to 10; "N" excludes the station.
inline constexpr FieldDef Stations{"Stations", 3508, 10, FieldKind::Text};
// Digits: 0, this program writes the RSS 2.0 feed; 10, a feed prepared outside and named in the
// article.
inline constexpr FieldDef FeedKind{"FeedKind", 3518, 2, FieldKind::Text};
// "1": the picture and the feed take the sound's base name.
inline constexpr FieldDef SameNameFlag{"SameNameFlag", 3520, 1, FieldKind::Text};
inline constexpr FieldDef Keywords{"Keywords", 3521, 100, FieldKind::Text};
inline constexpr FieldDef ExplicitContent{"ExplicitContent", 3621, 1, FieldKind::Text};
inline constexpr FieldDef At3622{"At3622", 3622, 378, FieldKind::Text};

inline constexpr FieldDef kFields[] = {
    EmissionCode,    EmissionLabel,  ChannelSubtitle, Active,   ChannelDescription,
    ChannelSummary,  ChannelLink,    At2472,          At2480,   FtpServer,
    FtpUserName,     FtpPassword,    FtpRemoteFolder, At2726,   At2728,
    Copyright,       At2808,         ChannelCategory, At2928,   At2930,
    ChannelAuthor,   At2972,         At2973,          At3228,   RemoteFeedName,
    FtpPort,         EmissionType,   At3494,          At3495,   At3496,
    SecondFtpNumber, FtpPassiveMode, VariantSetting,  Stations, FeedKind,
    SameNameFlag,    Keywords,       ExplicitContent, At3622,
};
inline constexpr RecordLayout Layout{"PodcastEmissionRecord", 43, 4000, 4000, kFields};
}  // namespace PodcastEmissionRecord

// File 44: one record per article of an emission. The publisher reads the item from here and
// writes back the GUID, the publication date and time and the published mark.
namespace PodcastArticleRecord {
inline constexpr FieldDef ArticleCode{"ArticleCode", 0, 8, FieldKind::Text};
// Key 1 begins with it.
inline constexpr FieldDef EmissionCode{"EmissionCode", 8, 8, FieldKind::Text};
inline constexpr FieldDef ArticleSequence{"ArticleSequence", 16, 5, FieldKind::Text};
// The article's sound; may be blank.
inline constexpr FieldDef SongId{"SongId", 21, 8, FieldKind::Text};
// Also the title of the feed item.
inline constexpr FieldDef ArticleLabel{"ArticleLabel", 29, 60, FieldKind::Text};
// Also part of the item description.
inline constexpr FieldDef Subtitle{"Subtitle", 89, 100, FieldKind::Text};
inline constexpr FieldDef Description{"Description", 189, 1536, FieldKind::Text};
inline constexpr FieldDef Summary{"Summary", 1725, 512, FieldKind::Text};
inline constexpr FieldDef ArticleLink{"ArticleLink", 2237, 255, FieldKind::Text};
inline constexpr FieldDef ScheduledDate{"ScheduledDate", 2492, 8, FieldKind::Text};
inline constexpr FieldDef At2500{"At2500", 2500, 6, FieldKind::Text};
// The FTP name of the sound, without extension.
inline constexpr FieldDef RemoteSoundName{"RemoteSoundName", 2506, 255, FieldKind::Text};
// The local feed file published when the emission's feed kind is 10.
inline constexpr FieldDef ExternalFeedFile{"ExternalFeedFile", 2761, 255, FieldKind::Text};
// 1 for MP3.
inline constexpr FieldDef SoundFormat{"SoundFormat", 3016, 2, FieldKind::Int16};
inline constexpr FieldDef At3018{"At3018", 3018, 4, FieldKind::Text};
// Hertz.
inline constexpr FieldDef SamplingFrequency{"SamplingFrequency", 3024, 4, FieldKind::Int32};
// Kilobits per second.
inline constexpr FieldDef BitRate{"BitRate", 3028, 2, FieldKind::Int16};
inline constexpr FieldDef Author{"Author", 3030, 40, FieldKind::Text};
inline constexpr FieldDef At3070{"At3070", 3070, 100, FieldKind::Text};
// The local file whose size is the enclosure length of media types 1 to 6.
inline constexpr FieldDef MediaFile{"MediaFile", 3170, 100, FieldKind::Text};
inline constexpr FieldDef CategoryFirstPart{"CategoryFirstPart", 3270, 40, FieldKind::Text};
inline constexpr FieldDef CategorySecondPart{"CategorySecondPart", 3310, 40, FieldKind::Text};
inline constexpr FieldDef Domain{"Domain", 3350, 40, FieldKind::Text};
inline constexpr FieldDef At3390{"At3390", 3390, 2, FieldKind::Int16};
// Given once, when missing.
inline constexpr FieldDef Guid{"Guid", 3392, 40, FieldKind::Text};
inline constexpr FieldDef Journalist{"Journalist", 3432, 40, FieldKind::Text};
inline constexpr FieldDef At3472{"At3472", 3472, 1, FieldKind::Text};
// Bytes, for media type 0.
inline constexpr FieldDef EnclosureLength{"EnclosureLength", 3476, 4, FieldKind::Int32};
inline constexpr FieldDef At3480{"At3480", 3480, 1, FieldKind::Text};
inline constexpr FieldDef PublishedFileName{"PublishedFileName", 3481, 255, FieldKind::Text};
// One digit 1 to 5; 0 is taken as 5.
inline constexpr FieldDef PublicationMode{"PublicationMode", 3736, 1, FieldKind::Text};
// "yyyymmdd" and "hhmmss".
inline constexpr FieldDef LastPublicationDate{"LastPublicationDate", 3737, 8, FieldKind::Text};
inline constexpr FieldDef LastPublicationTime{"LastPublicationTime", 3745, 6, FieldKind::Text};
inline constexpr FieldDef At3751{"At3751", 3751, 14, FieldKind::Text};
inline constexpr FieldDef At3765{"At3765", 3765, 14, FieldKind::Text};
// "O" once the sound has been published.
inline constexpr FieldDef SonPublie{"SonPublie", 3779, 1, FieldKind::Text};
inline constexpr FieldDef SecondSongId{"SecondSongId", 3780, 8, FieldKind::Text};
inline constexpr FieldDef ThirdSongId{"ThirdSongId", 3788, 8, FieldKind::Text};
inline constexpr FieldDef FourthSongId{"FourthSongId", 3796, 8, FieldKind::Text};
inline constexpr FieldDef At3804{"At3804", 3804, 1, FieldKind::Text};
// "O" or "N": whether MixLevel is given to the sound mix.
inline constexpr FieldDef LevelSettingInUse{"LevelSettingInUse", 3805, 1, FieldKind::Text};
inline constexpr FieldDef MixLevel{"MixLevel", 3806, 2, FieldKind::Int16};
inline constexpr FieldDef At3808{"At3808", 3808, 2, FieldKind::Text};
inline constexpr FieldDef Keywords{"Keywords", 3810, 100, FieldKind::Text};
inline constexpr FieldDef ExplicitContent{"ExplicitContent", 3910, 1, FieldKind::Text};
inline constexpr FieldDef Block{"Block", 3911, 1, FieldKind::Text};
inline constexpr FieldDef ItemOrder{"ItemOrder", 3912, 2, FieldKind::Int16};
// A digit: 0 MP3, 1 M4A, 2 MP4, 3 M4V, 4 QuickTime, 5 PDF, 6 EPUB.
inline constexpr FieldDef MediaType{"MediaType", 3914, 1, FieldKind::Text};
// Only its first 85 characters lie inside the record length and are stored.
inline constexpr FieldDef At3915{"At3915", 3915, 90, FieldKind::Text};

inline constexpr FieldDef kFields[] = {
    ArticleCode,
    EmissionCode,
    ArticleSequence,
    SongId,
    ArticleLabel,
    Subtitle,
    Description,
    Summary,
    ArticleLink,
    ScheduledDate,
    At2500,
    RemoteSoundName,
    ExternalFeedFile,
    SoundFormat,
    At3018,
    {"", 3022, 2, FieldKind::Padding},
    SamplingFrequency,
    BitRate,
    Author,
    At3070,
    MediaFile,
    CategoryFirstPart,
    CategorySecondPart,
    Domain,
    At3390,
    Guid,
    Journalist,
    At3472,
    {"", 3473, 3, FieldKind::Padding},
    EnclosureLength,
    At3480,
    PublishedFileName,
    PublicationMode,
    LastPublicationDate,
    LastPublicationTime,
    At3751,
    At3765,
    SonPublie,
    SecondSongId,
    ThirdSongId,
    FourthSongId,
    At3804,
    LevelSettingInUse,
    MixLevel,
    At3808,
    Keywords,
    ExplicitContent,
    Block,
    ItemOrder,
    MediaType,
    At3915,
    {"", 4005, 3, FieldKind::Padding},
};
inline constexpr RecordLayout Layout{"PodcastArticleRecord", 44, 4000, 4008, kFields};
}  // namespace PodcastArticleRecord

// File 45: one record per podcast picture. The record is 4 bytes longer than the image.
namespace PodcastImageRecord {
inline constexpr FieldDef PictureCode{"PictureCode", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 60, FieldKind::Text};
inline constexpr FieldDef At68{"At68", 68, 2048, FieldKind::Text};
inline constexpr FieldDef At2116{"At2116", 2116, 255, FieldKind::Text};
inline constexpr FieldDef ItemPictureFile{"ItemPictureFile", 2371, 255, FieldKind::Text};
inline constexpr FieldDef ItunesPictureAddress{"ItunesPictureAddress", 2626, 255, FieldKind::Text};
inline constexpr FieldDef At2882{"At2882", 2882, 2, FieldKind::Int16};
inline constexpr FieldDef At2884{"At2884", 2884, 2, FieldKind::Int16};
inline constexpr FieldDef At2886{"At2886", 2886, 2, FieldKind::Int16};
inline constexpr FieldDef At2888{"At2888", 2888, 2, FieldKind::Int16};
inline constexpr FieldDef At2890{"At2890", 2890, 1, FieldKind::Text};
inline constexpr FieldDef At2892{"At2892", 2892, 4, FieldKind::Number4};
inline constexpr FieldDef At2896{"At2896", 2896, 4, FieldKind::Number4};
inline constexpr FieldDef At2900{"At2900", 2900, 1094, FieldKind::Text};

inline constexpr FieldDef kFields[] = {
    PictureCode,
    At8,
    At68,
    At2116,
    ItemPictureFile,
    ItunesPictureAddress,
    {"", 2881, 1, FieldKind::Padding},
    At2882,
    At2884,
    At2886,
    At2888,
    At2890,
    {"", 2891, 1, FieldKind::Padding},
    At2892,
    At2896,
    At2900,
    {"", 3994, 2, FieldKind::Padding},
};
inline constexpr RecordLayout Layout{"PodcastImageRecord", 45, 4000, 3996, kFields};
}  // namespace PodcastImageRecord

// File 46: track equivalences. The record is 12 bytes longer than the image.
namespace TrackEquivalenceRecord {
inline constexpr FieldDef At0{"At0", 0, 5, FieldKind::Text};
inline constexpr FieldDef At5{"At5", 5, 130, FieldKind::Text, 26};
inline constexpr FieldDef At135{"At135", 135, 208, FieldKind::Text, 26};
inline constexpr FieldDef At343{"At343", 343, 157, FieldKind::Text};

inline constexpr FieldDef kFields[] = {At0, At5, At135, At343};
inline constexpr RecordLayout Layout{"TrackEquivalenceRecord", 46, 512, 500, kFields};
}  // namespace TrackEquivalenceRecord

// File 47: one record per artist or track; deleting the artist or the track removes it.
namespace BroadcastCodeRecord {
// "A" for an artist, "M" for a track; with the code, key 0.
inline constexpr FieldDef Kind{"Kind", 0, 1, FieldKind::Text};
inline constexpr FieldDef Code{"Code", 1, 10, FieldKind::Text};
inline constexpr FieldDef At11{"At11", 11, 1, FieldKind::Text};
inline constexpr FieldDef At12{"At12", 12, 1, FieldKind::Text};
inline constexpr FieldDef At14{"At14", 14, 2, FieldKind::Int16};
inline constexpr FieldDef At16{"At16", 16, 4032, FieldKind::Text};
// Its last 3 characters lie past the record length and are not stored.
inline constexpr FieldDef At4048{"At4048", 4048, 37, FieldKind::Text};

inline constexpr FieldDef kFields[] = {
    Kind,
    Code,
    At11,
    At12,
    {"", 13, 1, FieldKind::Padding},
    At14,
    At16,
    At4048,
    {"", 4085, 1, FieldKind::Padding},
};
inline constexpr RecordLayout Layout{"BroadcastCodeRecord", 47, 4082, 4086, kFields};
}  // namespace BroadcastCodeRecord

// File 48: the title table.
namespace TitleTableRecord {
inline constexpr FieldDef At0{"At0", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 3, FieldKind::Text};
inline constexpr FieldDef At11{"At11", 11, 40, FieldKind::Text};
inline constexpr FieldDef At51{"At51", 51, 49, FieldKind::Text};

inline constexpr FieldDef kFields[] = {At0, At8, At11, At51};
inline constexpr RecordLayout Layout{"TitleTableRecord", 48, 100, 100, kFields};
}  // namespace TitleTableRecord

// File 49: broadcast-history gaps. The record is 10 bytes longer than the image.
namespace BroadcastGapRecord {
inline constexpr FieldDef At0{"At0", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 48, FieldKind::Int16, 24};
inline constexpr FieldDef At56{"At56", 56, 48, FieldKind::Int16, 24};
inline constexpr FieldDef At104{"At104", 104, 48, FieldKind::Int16, 24};
inline constexpr FieldDef At152{"At152", 152, 48, FieldKind::Int16, 24};
inline constexpr FieldDef At200{"At200", 200, 48, FieldKind::Int16, 24};
inline constexpr FieldDef At248{"At248", 248, 48, FieldKind::Int16, 24};
inline constexpr FieldDef At296{"At296", 296, 48, FieldKind::Int16, 24};
inline constexpr FieldDef At344{"At344", 344, 48, FieldKind::Int16, 24};
inline constexpr FieldDef At392{"At392", 392, 24, FieldKind::Text, 24};
inline constexpr FieldDef At416{"At416", 416, 24, FieldKind::Text};

inline constexpr FieldDef kFields[] = {At0,   At8,   At56,  At104, At152, At200,
                                       At248, At296, At344, At392, At416};
inline constexpr RecordLayout Layout{"BroadcastGapRecord", 49, 450, 440, kFields};
}  // namespace BroadcastGapRecord
