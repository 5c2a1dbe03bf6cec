#include "HuxUtf8.h"

#include <QTextCodec>

namespace Kalvor {

namespace {

QString decode(const char* data, int size, int* invalid)
{
  // IgnoreHeader: a byte-order mark is a character like any other.
  QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
  static QTextCodec* const codec = QTextCodec::codecForMib(106);
  QString text = codec->toUnicode(data, size, &state);
  // A sequence cut off at the end is held in the state, not counted.
  if (state.remainingChars > 0) {
    text += QChar(QChar::ReplacementCharacter);
    ++state.invalidChars;
  }
  if (invalid)
    *invalid = state.invalidChars;
  return text;
}

} // namespace

QString huxFromUtf8(const char* data, int size)
{
  if (size <= 0)
    return QLatin1String("");
  return decode(data, size, nullptr);
}

bool huxIsUtf8(const char* data, int size)
{
  int invalid = 0;
  if (size > 0)
    decode(data, size, &invalid);
  return invalid == 0;
}

QString huxFromStoredText(const char* data, int size)
{
  if (size <= 0)
    return QLatin1String("");
  int invalid = 0;
  const QString text = decode(data, size, &invalid);
  return invalid == 0 ? text : QString::fromLatin1(data, size);
}

} // namespace Kalvor
