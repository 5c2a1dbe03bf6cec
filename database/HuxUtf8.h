#pragma once
// Text of the module database and its records is UTF-8 throughout. These
// conversions keep every character, a byte-order mark included (Qt's own
// fromUtf8 drops a leading one, so a name would change on each round trip).

#include <QByteArray>
#include <QString>

#include <string>

namespace Kalvor {

// Exact decode; an invalid sequence becomes U+FFFD.
QString huxFromUtf8(const char* data, int size);
inline QString huxFromUtf8(const std::string& text) { return huxFromUtf8(text.data(), int(text.size())); }
inline QString huxFromUtf8(const QByteArray& text) { return huxFromUtf8(text.constData(), text.size()); }
// True when the bytes are valid UTF-8.
bool huxIsUtf8(const char* data, int size);
// Text read from a module database: UTF-8, or Latin-1 where older files
// wrote bytes that are not UTF-8.
QString huxFromStoredText(const char* data, int size);
// Names held as std::string are UTF-8.
inline std::string huxToUtf8String(const QString& text) { return text.toUtf8().toStdString(); }

} // namespace Kalvor
