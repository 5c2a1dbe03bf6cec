#pragma once
// Every host command that reached the host interpreter, in order, as its
// words. A command reads back as its words joined by single spaces, which is
// the text the sender meant once its quoting is undone.

#include <QList>
#include <QStringList>

namespace Kalvor {

class HostCommandLog {
public:
  static HostCommandLog& instance();

  void record(const QStringList& words);
  void clear() { m_entries.clear(); }

  QStringList commands() const;
  const QList<QStringList>& entries() const { return m_entries; }

private:
  HostCommandLog() = default;
  QList<QStringList> m_entries;
};

} // namespace Kalvor
