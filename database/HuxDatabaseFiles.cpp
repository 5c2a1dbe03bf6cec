/*
 * Keeps one process-wide record of open connections with their files, and of callbacks that make
 * holders close theirs, and deletes a database file once nothing holds it. Removal first runs the
 * callbacks, then counts the connections left, and only at zero deletes the file and its
 * companions. One mutex guards the record; it is not recursive, so callbacks run without it.
 */
#include "HuxDatabaseFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <mutex>

namespace Kalvor {

namespace {

struct Registry {
  std::mutex mutex;
  // The pointer serves as a key only and is not dereferenced here.
  QMap<const void*, QString> connections;
  QMap<int, HuxDatabaseFiles::Releaser> releasers;
  int nextId = 1;
};

// Built on first use, which C++ makes thread-safe, so static initializers elsewhere can register
// too.
Registry& registry()
{
  static Registry r;
  return r;
}

QString canonical(const QString& file) { return QFileInfo(file).absoluteFilePath(); }

} // namespace

void HuxDatabaseFiles::opened(const void* connection, const QString& file)
{
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().connections.insert(connection, canonical(file));
}

void HuxDatabaseFiles::closed(const void* connection)
{
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().connections.remove(connection);
}

int HuxDatabaseFiles::openCount(const QString& file)
{
  const QString name = canonical(file);
  std::lock_guard<std::mutex> lock(registry().mutex);
  int count = 0;
  for (const QString& open : registry().connections)
    count += open == name ? 1 : 0;
  return count;
}

int HuxDatabaseFiles::addReleaser(Releaser releaser)
{
  std::lock_guard<std::mutex> lock(registry().mutex);
  const int id = registry().nextId++;
  registry().releasers.insert(id, std::move(releaser));
  return id;
}

void HuxDatabaseFiles::removeReleaser(int id)
{
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().releasers.remove(id);
}

void HuxDatabaseFiles::release(const QString& file)
{
  QList<Releaser> releasers;
  {
    std::lock_guard<std::mutex> lock(registry().mutex);
    // Working on a copy lets a callback add or remove releasers. One removed meanwhile by another
    // thread may still be called.
    releasers = registry().releasers.values();
  }
  // Outside the lock: releasing closes connections, which reports back here.
  const QString name = canonical(file);
  for (const Releaser& releaser : releasers)
    releaser(name);
}

bool HuxDatabaseFiles::remove(const QString& file, QString* reason)
{
  auto fail = [reason](const char* text) {
    if (reason)
      *reason = QString::fromLatin1(text);
    return false;
  };
  if (file.isEmpty())
    return fail("No database file.");
  release(file);
  if (openCount(file) > 0)
    return fail("The database is in use by a running job.");
  // The database goes first: if that fails, its log stays beside it, as it may hold committed
  // data.
  if (!QFile::remove(file))
    return fail("The file cannot be removed.");
  // A log left by a crash would otherwise be replayed into a new file of the same name.
  for (const char* companion : {"-wal", "-shm", "-journal"})
    QFile::remove(file + QLatin1String(companion));
  return true;
}

} // namespace Kalvor
