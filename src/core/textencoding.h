// One-byte texts of the program's data files (Windows-1252) and the record delimiters.
// Every byte maps to one code point and back, so a file read and written again is unchanged.
#pragma once

#include <QByteArray>
#include <QString>

// The text of one byte: bytes 0x80..0x9F take their Windows-1252 meaning ("€" for 0x80); the
// five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the code
// points of the same number, as do all other bytes. Never fails.
QString DecodeWindows1252(const QByteArray &bytes);

// The bytes of a text. A character without a Windows-1252 byte becomes "?" and clears `*ok`
// (when given); otherwise `*ok` is set.
QByteArray EncodeWindows1252(const QString &text, bool *ok = nullptr);

// The character of one byte value (0..255) as a text, as the record formats name their
// delimiters: Chr(255) is U+00FF, Chr(129) is U+0081, Chr(128) is "€". Other values give "".
QString Chr(int code);

// The byte value of the first character of a text (0 for an empty text or a character
// without a Windows-1252 byte).
int Asc(const QString &text);

// Delimiters of the program's records, as they appear in memory.
inline constexpr char16_t Delimiter127 = 0x007F; // name lists
inline constexpr char16_t Delimiter129 = 0x0081;
inline constexpr char16_t Delimiter141 = 0x008D;
inline constexpr char16_t Delimiter255 = 0x00FF; // circuit records and document values
