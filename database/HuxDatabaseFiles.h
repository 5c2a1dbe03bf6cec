#pragma once
// Which module database files have open connections, and who can let go of
// theirs. Removing a file that a connection still holds would leave later
// writes going into an unlinked file, so a file is removed only after every
// holder has released it and no connection of the module is left on it.

#include <QString>

#include <functional>

namespace Kalvor {

class HuxDatabaseFiles {
public:
  // Called with a file name; a holder closes whatever it keeps open on it.
  using Releaser = std::function<void(const QString& file)>;

  // Connections of HuxDatabase, counted per file (thread-safe).
  static void opened(const void* connection, const QString& file);
  static void closed(const void* connection);
  static int openCount(const QString& file);

  // Long-lived holders (dialogs, table views) register how to let go of a file.
  static int addReleaser(Releaser releaser);
  static void removeReleaser(int id);
  static void release(const QString& file);

  // Releases the file, then removes it when no connection is left on it.
  // False with a reason when it is still in use or cannot be removed.
  static bool remove(const QString& file, QString* reason = nullptr);
};

} // namespace Kalvor
