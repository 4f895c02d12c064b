// The tagged text messages the programs exchange by UDP ("<Do:Podcast><EmissionId:12>"): the
// one parser of their values, and the small text helpers of the podcast feeds.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Public {

// The value after the first occurrence of key (compared without case) up to the next ">";
// defaultValue when there is none.
QString ExtraireBalise(const QString& text, const QString& key, const QString& defaultValue = {});

// A new GUID: 36 upper-case hexadecimal digits in groups, without braces.
QString GetGUID();

// Accented letters folded to their plain letters; optionally punctuation replaced by blanks.
QString RemoveAccent(const QString& text, bool replacePunctuation, bool keepAt, bool keepColon);

// "Western European (ISO)" -> "ISO"; "French (Canada): fr-ca" -> "fr-ca".
QString ExtraireEncodage(const QString& text);
QString ExtraireLanguage(const QString& text);

// The fixed first lines of a feed file (0 to 3); empty for any other line number.
QString EnteteFichierXML(int16_t line);

}  // namespace Lib_Public
