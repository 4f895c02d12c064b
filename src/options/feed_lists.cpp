// The feed languages and encodings of feed_lists.h, in index order. The texts are those the
// dialog shows and the feeds read; the encodings keep their two equal entries 43 and 44.
#include "options/feed_lists.h"

namespace FeedLists {

// An English language name, ": ", the code a feed receives.
const std::array<const char*, 96> kLanguages{
    "Afrikaans: af",                        // 0
    "Albanian: sq",                         // 1
    "Basque: eu",                           // 2
    "Belarusian: be",                       // 3
    "Bulgarian: bg",                        // 4
    "Catalan: ca",                          // 5
    "Chinese (Simplified): zh-cn",          // 6
    "Chinese (Traditional): zh-tw",         // 7
    "Croatian: hr",                         // 8
    "Czech: cs",                            // 9
    "Danish: da",                           // 10
    "Dutch: nl",                            // 11
    "Dutch (Belgium): nl-be",               // 12
    "Dutch (Netherlands): nl-nl",           // 13
    "English: en",                          // 14
    "English (Australia): en-au",           // 15
    "English (Belize): en-bz",              // 16
    "English (Canada): en-ca",              // 17
    "English (Ireland): en-ie",             // 18
    "English (Jamaica): en-jm",             // 19
    "English (New Zealand): en-nz",         // 20
    "English (Phillipines): en-ph",         // 21
    "English (South Africa): en-za",        // 22
    "English (Trinidad): en-tt",            // 23
    "English (United Kingdom): en-gb",      // 24
    "English (United States): en-us",       // 25
    "English (Zimbabwe): en-zw",            // 26
    "Estonian: et",                         // 27
    "Faeroese: fo",                         // 28
    "Finnish: fi",                          // 29
    "French: fr",                           // 30
    "French (Belgium): fr-be",              // 31
    "French (Canada): fr-ca",               // 32
    "French (France): fr-fr",               // 33
    "French (Luxembourg): fr-lu",           // 34
    "French (Monaco): fr-mc",               // 35
    "French (Switzerland): fr-ch",          // 36
    "Galician: gl",                         // 37
    "Gaelic: gd",                           // 38
    "German: de",                           // 39
    "German (Austria): de-at",              // 40
    "German (Germany): de-de",              // 41
    "German (Liechtenstein): de-li",        // 42
    "German (Luxembourg): de-lu",           // 43
    "German (Switzerland): de-ch",          // 44
    "Greek: El",                            // 45
    "Hawaiian: haw",                        // 46
    "Hungarian: hu",                        // 47
    "Icelandic: is",                        // 48
    "Indonesian: in",                       // 49
    "Irish: ga",                            // 50
    "Italian: it",                          // 51
    "Italian (Italy): it-it",               // 52
    "Italian (Switzerland): it-ch",         // 53
    "Japanese: ja",                         // 54
    "Korean: ko",                           // 55
    "Macedonian: mk",                       // 56
    "Norwegian: no",                        // 57
    "Polish: pl",                           // 58
    "Portuguese: pt",                       // 59
    "Portuguese (Brazil): pt-br",           // 60
    "Portuguese (Portugal): pt-pt",         // 61
    "Romanian: ro",                         // 62
    "Romanian (Moldova): ro-mo",            // 63
    "Romanian (Romania): ro-ro",            // 64
    "Russian: ru",                          // 65
    "Russian (Moldova): ru-mo",             // 66
    "Russian (Russia): ru-ru",              // 67
    "Serbian: sr",                          // 68
    "Slovak: sk",                           // 69
    "Slovenian: sl",                        // 70
    "Spanish: es",                          // 71
    "Spanish (Argentina): es-ar",           // 72
    "Spanish (Bolivia): es-bo",             // 73
    "Spanish (Chile): es-cl",               // 74
    "Spanish (Colombia): es-co",            // 75
    "Spanish (Costa Rica): es-cr",          // 76
    "Spanish (Dominican Republic): es-do",  // 77
    "Spanish (Ecuador): es-ec",             // 78
    "Spanish (El Salvador): es-sv",         // 79
    "Spanish (Guatemala): es-gt",           // 80
    "Spanish (Honduras): es-hn",            // 81
    "Spanish (Mexico): es-mx",              // 82
    "Spanish (Nicaragua): es-ni",           // 83
    "Spanish (Panama): es-pa",              // 84
    "Spanish (Paraguay): es-py",            // 85
    "Spanish (Peru): es-pe",                // 86
    "Spanish (Puerto Rico): es-pr",         // 87
    "Spanish (Spain): es-es",               // 88
    "Spanish (Uruguay): es-uy",             // 89
    "Spanish (Venezuela): es-ve",           // 90
    "Swedish: sv",                          // 91
    "Swedish (Finland): sv-fi",             // 92
    "Swedish (Sweden): sv-se",              // 93
    "Turkish: tr",                          // 94
    "Ukranian: uk",                         // 95
};

// The position in the array is the stored value, so the names cannot be sorted again, and a new
// one leaves the others in place only at the end. Taking out one of the twin entries 43 and 44
// would move all that follow down by one: kDefaultEncoding, 108, would then mean "US-ASCII"
// instead of "Unicode (UTF-8)". A search by text stops at 43, so 44 can be told apart only by its
// index. The size is part of the type and is repeated in the header: one name too many does not
// compile, while one too few leaves a null pointer at the end.
const std::array<const char*, 116> kEncodings{
    "Arabic (ASMO 708)",                           // 0
    "Arabic (DOS)",                                // 1
    "Arabic (ISO)",                                // 2
    "Arabic (Mac)",                                // 3
    "Arabic (Windows)",                            // 4
    "Baltic (DOS)",                                // 5
    "Baltic (ISO)",                                // 6
    "Baltic (Windows)",                            // 7
    "Central European",                            // 8
    "Central European (ISO)",                      // 9
    "Central European (Mac)",                      // 10
    "Central European (Windows)",                  // 11
    "Chinese Simplified (EUC)",                    // 12
    "Chinese Simplified (GB2312)",                 // 13
    "Chinese Simplified (HZ)",                     // 14
    "Chinese Simplified (Mac)",                    // 15
    "Chinese Traditional (Big5)",                  // 16
    "Chinese Traditional (CNS)",                   // 17
    "Chinese Traditional (Eten)",                  // 18
    "Chinese Traditional (Mac)",                   // 19
    "Cyrillic (DOS)",                              // 20
    "Cyrillic (ISO)",                              // 21
    "Cyrillic (KOI8-R)",                           // 22
    "Cyrillic (KOI8-U)",                           // 23
    "Cyrillic (Mac)",                              // 24
    "Cyrillic (Windows)",                          // 25
    "German (IA5)",                                // 26
    "Greek (DOS)",                                 // 27
    "Greek (ISO)",                                 // 28
    "Greek (Mac)",                                 // 29
    "Greek (Windows)",                             // 30
    "Greek, Modern (DOS)",                         // 31
    "Hebrew (DOS)",                                // 32
    "Hebrew (ISO-Logical)",                        // 33
    "Hebrew (ISO-Visual)",                         // 34
    "Hebrew (Mac)",                                // 35
    "Hebrew (Windows)",                            // 36
    "IBM EBCDIC (Arabic)",                         // 37
    "IBM EBCDIC (Cyrillic Russian)",               // 38
    "IBM EBCDIC (Cyrillic Serbian-Bulgarian)",     // 39
    "IBM EBCDIC (Denmark-Norway)",                 // 40
    "IBM EBCDIC (Denmark-Norway-Euro)",            // 41
    "IBM EBCDIC (Finland-Sweden)",                 // 42
    "IBM EBCDIC (Finland-Sweden-Euro)",            // 43
    "IBM EBCDIC (Finland-Sweden-Euro)",            // 44
    "IBM EBCDIC (France-Euro)",                    // 45
    "IBM EBCDIC (Germany)",                        // 46
    "IBM EBCDIC (Germany-Euro)",                   // 47
    "IBM EBCDIC (Greek Modern)",                   // 48
    "IBM EBCDIC (Greek)",                          // 49
    "IBM EBCDIC (Hebrew)",                         // 50
    "IBM EBCDIC (Icelandic)",                      // 51
    "IBM EBCDIC (Icelandic-Euro)",                 // 52
    "IBM EBCDIC (International-Euro)",             // 53
    "IBM EBCDIC (Italy)",                          // 54
    "IBM EBCDIC (Italy-Euro)",                     // 55
    "IBM EBCDIC (Japanese and Japanese Kaakana)",  // 56
    "IBM EBCDIC (Japanese and Japanese-Latin)",    // 57
    "IBM EBCDIC (Japanese and US-Canada)",         // 58
    "IBM EBCDIC (Japanese katakana)",              // 59
    "IBM EBCDIC (Korean and Korean Extended)",     // 60
    "IBM EBCDIC (Korean Extended)",                // 61
    "IBM EBCDIC (Multilingual Latin-2)",           // 62
    "IBM EBCDIC (Simplified Chinese)",             // 63
    "IBM EBCDIC (Spain)",                          // 64
    "IBM EBCDIC (Spain-Euro)",                     // 65
    "IBM EBCDIC (Thai)",                           // 66
    "IBM EBCDIC (Traditional Chinese)",            // 67
    "IBM EBCDIC (Turkish Latin-5)",                // 68
    "IBM EBCDIC (Turkish)",                        // 69
    "IBM EBCDIC (UK)",                             // 70
    "IBM EBCDIC (UK-Euro)",                        // 71
    "IBM EBCDIC (US-Canada)",                      // 72
    "IBM EBCDIC (US-Canada-Euro)",                 // 73
    "Icelandic (DOS)",                             // 74
    "Icelandic (Mac)",                             // 75
    "ISCII Assamese",                              // 76
    "ISCII Bengali",                               // 77
    "ISCII Devanagari",                            // 78
    "ISCII Gujarathi",                             // 79
    "ISCII Kannada",                               // 80
    "ISCII Malayalam",                             // 81
    "ISCII Oriya",                                 // 82
    "ISCII Panjabi",                               // 83
    "ISCII Tamil",                                 // 84
    "ISCII Telugu",                                // 85
    "Japanese (EUC)",                              // 86
    "Japanese (JIS)",                              // 87
    "Japanese (JIS-Allow 1 byte Kana - SO/SI)",    // 88
    "Japanese (JIS-Allow 1 byte Kana)",            // 89
    "Japanese (Mac)",                              // 90
    "Japanese (Shift-JIS)",                        // 91
    "Korean (EUC)",                                // 92
    "Korean (ISO)",                                // 93
    "Korean (Johab)",                              // 94
    "Korean (Mac)",                                // 95
    "Latin 3 (ISO)",                               // 96
    "Latin 9 (ISO)",                               // 97
    "Norwegian (IA5)",                             // 98
    "OEM United States",                           // 99
    "Swedish (IA5)",                               // 100
    "Thai (Windows)",                              // 101
    "Turkish (DOS)",                               // 102
    "Turkish (ISO)",                               // 103
    "Turkish (Mac)",                               // 104
    "Turkish (Windows)",                           // 105
    "Unicode (Big-Endian)",                        // 106
    "Unicode (UTF-7)",                             // 107
    "Unicode (UTF-8)",                             // 108
    "US-ASCII",                                    // 109
    "Vietnamese (Windows)",                        // 110
    "Western European (DOS)",                      // 111
    "Western European (IA5)",                      // 112
    "Western European (ISO)",                      // 113
    "Western European (Mac)",                      // 114
    "Western European (Windows)",                  // 115
};

}  // namespace FeedLists
