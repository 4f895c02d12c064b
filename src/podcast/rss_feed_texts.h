// The texts one publication writes into its emission's RSS 2.0 feed, gathered from the
// publication, its two records and the podcast settings, each already in the form the file holds
// (free texts converted for the feed, links, names and dates escaped as they are).
#pragma once

#include <QString>

#include "podcast/rss_feed.h"

namespace Podcast::Rss {

struct Texts {
    // The channel.
    QString generator;
    QString channelTitle;
    QString channelDescription;
    QString now;
    QString copyright;
    QString channelCategory;
    QString webmaster;
    QString channelImageLink;
    // The optional channel lines of a new feed: whether their text, as typed, is not blank.
    bool hasChannelDescription = false;
    bool hasCopyright = false;
    bool hasChannelCategory = false;
    bool hasWebmaster = false;

    // The article's item.
    QString guid;
    bool hasGuid = false;
    QString itemTitle;
    QString itemDescription;
    QString itemLink;
    QString author;
    QString itemCategory;
    QString domain;
    QString journalist;
    QString articleLink;
};

Texts TextsOf(const RssPublication& publication);

// A remote name or link of the publication with its placeholders expanded.
QString ExpandedName(const RssPublication& publication, const QString& name);

}  // namespace Podcast::Rss
