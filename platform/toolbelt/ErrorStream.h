#pragma once
// The error stream for display warnings: text is gathered until endl, which
// writes the line as a warning. The lines written are kept for inspection.

#include <QString>
#include <QStringList>

namespace Kalvor {

class ErrorStream {
public:
  ErrorStream& operator<<(const QString& text);
  ErrorStream& operator<<(const char* text);
  ErrorStream& operator<<(double value);
  ErrorStream& operator<<(int value);
  ErrorStream& operator<<(ErrorStream& (*manipulator)(ErrorStream&)) { return manipulator(*this); }

  // Ends the line: writes it and keeps it.
  void endLine();
  const QStringList& lines() const { return m_lines; }
  void clearLines() { m_lines.clear(); }

private:
  QString m_pending;
  QStringList m_lines;
};

extern ErrorStream errstream;

ErrorStream& endl(ErrorStream& stream);

} // namespace Kalvor
