// The decoding of web answers that arrive as UTF-8 bytes held one byte per character (the form in
// which the program reads an HTTP answer's text) into the characters they encode.
#pragma once

#include <QString>

namespace Lib_Web {

// Each character of text stands for its byte in the Windows-1252 code page; those bytes are
// decoded as UTF-8 (a malformed sequence gives U+FFFD). Never fails towards its caller.
QString UTF82ASCII(const QString& text);

}  // namespace Lib_Web
