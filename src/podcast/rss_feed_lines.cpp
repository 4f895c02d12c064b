// The feed lines of rss_feed_lines.h. The file is line-oriented, one element per line: an update
// works on whole lines by their beginnings, without an XML parser, so that an old feed's lines
// this program does not know pass through unchanged.
#include "podcast/rss_feed_lines.h"

#include <iterator>

namespace Podcast::Rss {
namespace {

// One line of a new feed. Without a value, text is the whole line; with one, text names the
// element that holds the value, and the line is left out when shown is given and clear.
template <class Source>
struct FeedLine {
    const char* text;
    QString Source::*value = nullptr;
    bool Source::*shown = nullptr;
};

constexpr FeedLine<Texts> kChannel[] = {
    {R"(<?xml version="1.0" encoding="UTF-8" ?>)"},
    {R"(<rss version="2.0">)"},
    {"<channel>"},
    {"generator", &Texts::generator},
    {"title", &Texts::channelTitle},
    {"description", &Texts::channelDescription, &Texts::hasChannelDescription},
    {"pubdate", &Texts::now},
    {"copyright", &Texts::copyright, &Texts::hasCopyright},
    {"category", &Texts::channelCategory, &Texts::hasChannelCategory},
    {"<language>fr-fr</language>"},
    {"webmaster", &Texts::webmaster, &Texts::hasWebmaster},
    {"<image>"},
    {"<title></title>"},
    {"<description></description>"},
    {"link", &Texts::channelImageLink},
    {"<url></url>"},
    {"<width></width>"},
    {"<height></height>"},
    {"</image>"},
};

// The item up to its picture block and "</item>", in a new feed and in an update alike.
constexpr FeedLine<Texts> kItem[] = {
    {"<item>"},
    {"guid", &Texts::guid},
    {"title", &Texts::itemTitle},
    {"description", &Texts::itemDescription},
    {"link", &Texts::itemLink},
    {"soundfile", &Texts::itemLink},
    {"author", &Texts::author},
    {"category", &Texts::itemCategory},
    {"domain", &Texts::domain},
    {"journalist", &Texts::journalist},
    {"articlelink", &Texts::articleLink},
    {"<url></url>"},
    {"<urlname></urlname>"},
};

constexpr FeedLine<ItemPicture> kItemPicture[] = {
    {"<image>"},
    {"<title></title>"},
    {"description", &ItemPicture::description},
    {"link", &ItemPicture::link},
    {"<url></url>"},
    {"<width></width>"},
    {"<height></height>"},
    {"</image>"},
};
const QString kNoItemPicture = QStringLiteral("<image></image>");
const QString kItemEnd = QStringLiteral("</item>");

constexpr const char* kFeedEnd[] = {"</item>", "</channel>", "</rss>"};

// When a rule of the update applies to a line that has its beginning.
enum class When { Always, InChannel, InItems, InOwnItem, ItemToAdd };
// What the rule does besides giving the line its new value.
enum class Then { Nothing, EnterItem, MatchGuid, LeaveItem, AddItemBefore };

struct UpdateRule {
    const char* beginning;  // compared without regard to case
    When when;
    QString Texts::*value;  // null: the line stays as it is
    Then then;
};

// No beginning is the beginning of another, so the first rule whose beginning and condition
// both hold is the line's rule; a line without one stays as it is.
constexpr UpdateRule kUpdateRules[] = {
    {"<generator>", When::Always, &Texts::generator, Then::Nothing},
    {"<description>", When::InChannel, &Texts::channelDescription, Then::Nothing},
    {"<description>", When::InOwnItem, &Texts::itemDescription, Then::Nothing},
    {"<pubdate>", When::InChannel, &Texts::now, Then::Nothing},
    {"<item>", When::Always, nullptr, Then::EnterItem},
    {"<guid>", When::InItems, nullptr, Then::MatchGuid},
    {"<title>", When::InOwnItem, &Texts::itemTitle, Then::Nothing},
    {"<link>", When::InOwnItem, &Texts::itemLink, Then::Nothing},
    {"<soundfile>", When::InOwnItem, &Texts::itemLink, Then::Nothing},
    {"</item>", When::Always, nullptr, Then::LeaveItem},
    {"</channel>", When::ItemToAdd, nullptr, Then::AddItemBefore},
};

QString Element(const QString& name, const QString& value) {
    return u'<' + name + u'>' + value + QStringLiteral("</") + name + u'>';
}

template <class Source, size_t N>
void Append(QStringList& lines, const FeedLine<Source> (&table)[N], const Source& source) {
    for (const FeedLine<Source>& line : table) {
        const QString text = QString::fromUtf8(line.text);
        if (line.value == nullptr) {
            lines << text;
        } else if (line.shown == nullptr || source.*line.shown) {
            lines << Element(text, source.*line.value);
        }
    }
}

// Where an update stands in the old feed.
struct UpdateState {
    bool addItem = true;
    bool inItems = false;
    bool ownItem = false;

    bool Holds(When when) const {
        switch (when) {
            case When::Always: return true;
            case When::InChannel: return !inItems;
            case When::InItems: return inItems;
            case When::InOwnItem: return inItems && ownItem;
            case When::ItemToAdd: return addItem;
        }
        return false;
    }
};

const UpdateRule* RuleOf(const QString& line, const UpdateState& state) {
    for (const UpdateRule& rule : kUpdateRules) {
        if (line.startsWith(QLatin1StringView(rule.beginning), Qt::CaseInsensitive) &&
            state.Holds(rule.when)) {
            return &rule;
        }
    }
    return nullptr;
}

// The item's guid line holds the GUID as this writer escapes it; a blank GUID is no article's.
bool IsOwnGuidLine(const QString& line, const Texts& texts) {
    return texts.hasGuid && line.contains(texts.guid, Qt::CaseInsensitive);
}

}  // namespace

QStringList NewFeed(const Texts& texts, const ItemPicture& picture) {
    QStringList lines;
    Append(lines, kChannel, texts);
    Append(lines, kItem, texts);
    switch (picture.record) {
        case ItemPicture::Record::Found: Append(lines, kItemPicture, picture); break;
        case ItemPicture::Record::Missing: lines << kNoItemPicture; break;
        case ItemPicture::Record::Unread: break;
    }
    for (const char* line : kFeedEnd) lines << QString::fromUtf8(line);
    return lines;
}

QStringList UpdatedFeed(const QStringList& oldLines, const Texts& texts) {
    QStringList lines;
    lines.reserve(oldLines.size() + std::size(kItem) + 1);
    UpdateState state;
    for (const QString& oldLine : oldLines) {
        const UpdateRule* rule = RuleOf(oldLine, state);
        if (rule == nullptr) {
            lines << oldLine;
            continue;
        }
        switch (rule->then) {
            case Then::Nothing: break;
            case Then::EnterItem: state.inItems = true; break;
            case Then::MatchGuid:
                state.ownItem = IsOwnGuidLine(oldLine, texts);
                if (state.ownItem) state.addItem = false;
                break;
            case Then::LeaveItem:
                state.inItems = false;
                state.ownItem = false;
                break;
            case Then::AddItemBefore:
                Append(lines, kItem, texts);
                lines << kItemEnd;
                break;
        }
        if (rule->value == nullptr) {
            lines << oldLine;
        } else {
            const QString beginning = QString::fromUtf8(rule->beginning);
            lines << Element(beginning.mid(1, beginning.size() - 2), texts.*rule->value);
        }
    }
    return lines;
}

}  // namespace Podcast::Rss
