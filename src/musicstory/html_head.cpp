// The page head of html_head.h, one fixed table of lines.
#include "musicstory/html_head.h"

#include <array>

#include "core/error_reporter.h"

namespace Lib_MusicStory {
namespace {

// Holds the page head as constant text and hands it out as a fresh list of lines on each call,
// without changing any shared state. An element is one output line: literals with no comma between
// them join into one, so the document type declaration and the long style rules each count once
// among the 20. The count must follow the entries, since a size too large would leave null
// pointers at the end.
constexpr std::array<const char*, 20> kHead{
    R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" )"
    R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">)",
    R"(<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="fr" lang="fr">)",
    "<head>",
    "<title>Ondivox 3: Zunder</title>",
    R"(<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1" />)",
    R"(<style type="text/css">)",
    "  body    { font: small arial, verdana, sans-serif; color: #5E2800; background-color: "
    "#FFB073 }",
    "  a:link    { color: #A64800; background-color: #FFB073 }",
    "  a:visited { color: #FF6F00; background-color: #FFB073 }",
    "  a:active  { color: #FF9340; background-color: #FFB073 }",
    R"(  tt    { font: small "courier new", monospace })",
    "  li    { margin-top: 0.15em; margin-bottom: 0.15em }",
    "  div.bluehead  { text-align: center; color: #A64800; background-color: #FF9340; padding: "
    "5px; font: 24pt Arial; font-weight: bold }",
    "  .head1    { font-size: xx-large }",
    "  .head2    { font-size: large }",
    "  .ver    { text-align: center; color: #A64800; font: 16pt Arial; font-weight: bold; "
    "Text-decoration: Underline }",
    "  .date   { text-align: center; color: #A64800; font: 16pt Arial; font-weight: bold; "
    "Text-decoration: Underline }",
    "</style>",
    "</head>",
    "<body>",
};

}  // namespace

QStringList CreerEnteteHTML() {
    Lib_Public::EntryTrace(QStringLiteral("Lib_MusicStory:CreerEnteteHTML"));
    QStringList lines;
    // Latin-1 decoding agrees with the charset the meta line declares, so a character above 127
    // added to the table must be written as its Latin-1 byte.
    for (const char* line : kHead) lines.append(QString::fromLatin1(line));
    return lines;
}

}  // namespace Lib_MusicStory
