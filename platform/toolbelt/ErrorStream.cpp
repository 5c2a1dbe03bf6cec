/*
 * Gathers pieces of text, numbers being turned into strings first, in one pending line until endl
 * passes it on. Every overload ends in the QString one, the single place where the pending text
 * grows.
 */
#include "ErrorStream.h"

#include <QDebug>

namespace Kalvor {

ErrorStream errstream;

ErrorStream& ErrorStream::operator<<(const QString& text)
{
  m_pending += text;
  return *this;
}

ErrorStream& ErrorStream::operator<<(const char* text) { return *this << QString::fromUtf8(text); }
ErrorStream& ErrorStream::operator<<(double value) { return *this << QString::number(value); }
ErrorStream& ErrorStream::operator<<(int value) { return *this << QString::number(value); }

// Ending a line with nothing pending still logs and keeps an empty line.
void ErrorStream::endLine()
{
  qWarning().noquote() << m_pending;
  m_lines.append(m_pending);
  m_pending.clear();
}

ErrorStream& endl(ErrorStream& stream)
{
  stream.endLine();
  return stream;
}

} // namespace Kalvor
