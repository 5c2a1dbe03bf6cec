#pragma once
// Runs a real job in a forked child and stops it the way a user's machine
// does: killed at its n-th file write or after a fixed delay, or held to a
// file-size limit. The parent then reopens the files and compares what is
// stored with the states before and after a complete run.
//
// OpenMP's threads do not survive a fork: the parent runs with one thread
// (omp_set_num_threads(1) before its first parallel loop), children with the
// thread count given.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <omp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// The file system as a killed process leaves it: once armed, the n-th write
// tells the parent through a pipe that it is under way and waits there to be
// killed. Installed in the child only.
struct WriteTrap {
  static inline sqlite3_vfs vfs;
  static inline sqlite3_vfs* real = nullptr;
  static inline std::map<const sqlite3_io_methods*, sqlite3_io_methods> patched;
  static inline int (*realWrite)(sqlite3_file*, const void*, int, sqlite3_int64) = nullptr;
  static inline int writesLeft = -1;
  static inline int pipe = -1;

  static int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at)
  {
    if (writesLeft > 0 && --writesLeft == 0) {
      const char inside = 'c';
      (void)::write(pipe, &inside, 1);
      for (;;)
        pause();
    }
    return realWrite(f, data, n, at);
  }
  static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
  {
    const int rc = real->xOpen(real, name, f, flags, outFlags);
    if (rc == SQLITE_OK && f->pMethods) {
      auto found = patched.find(f->pMethods);
      if (found == patched.end()) {
        sqlite3_io_methods copy = *f->pMethods;
        realWrite = copy.xWrite;
        copy.xWrite = &WriteTrap::write;
        found = patched.emplace(f->pMethods, copy).first;
      }
      f->pMethods = &found->second;
    }
    return rc;
  }
  static void install(int writeFd)
  {
    pipe = writeFd;
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = "write-trap";
    vfs.xOpen = &WriteTrap::open;
    sqlite3_vfs_register(&vfs, 1);
  }
};

// How a forked job ended.
enum class JobEnd { Killed, Completed, Failed };

// Runs job in a child with `threads` OpenMP threads. With writes > 0 the
// child is killed at that write; with delayMs > 0 after that delay (or
// earlier completion). A child that does neither within a minute fails.
inline JobEnd runKilled(const std::function<void()>& job, int writes, int delayMs, int threads = 1)
{
  int fds[2];
  if (::pipe(fds) != 0)
    return JobEnd::Failed;
  const pid_t child = fork();
  if (child < 0)
    return JobEnd::Failed;
  if (child == 0) {
    ::close(fds[0]);
    alarm(60);
    omp_set_num_threads(threads);
    WriteTrap::install(fds[1]);
    WriteTrap::writesLeft = writes > 0 ? writes : -1;
    job();
    WriteTrap::writesLeft = -1;
    const char done = 'd';
    (void)::write(fds[1], &done, 1);
    _exit(0);
  }
  ::close(fds[1]);
  char signal = 0;
  if (delayMs > 0) {
    // Waits up to the delay for the child's word; killed where it stands.
    const int flags = fcntl(fds[0], F_GETFL);
    fcntl(fds[0], F_SETFL, flags | O_NONBLOCK);
    for (int waited = 0; waited < delayMs && signal == 0; ++waited) {
      if (::read(fds[0], &signal, 1) == 1)
        break;
      signal = 0;
      const timespec ms{0, 1000000};
      nanosleep(&ms, nullptr);
    }
  } else if (::read(fds[0], &signal, 1) != 1) {
    signal = 0;
  }
  ::close(fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (signal == 'd')
    return JobEnd::Completed;
  if (signal == 'c' || (delayMs > 0 && signal == 0))
    return JobEnd::Killed;
  return JobEnd::Failed;
}

// Runs job in a child whose files may not grow beyond limitBytes (the
// signal ignored, so that writes fail as on a full disk). True when the
// child came back normally with exit code 0; what it reported goes to report.
inline bool runWithFileLimit(const std::function<QString()>& job, rlim_t limitBytes, QString& report, int threads = 1)
{
  int fds[2];
  if (::pipe(fds) != 0)
    return false;
  const pid_t child = fork();
  if (child < 0)
    return false;
  if (child == 0) {
    ::close(fds[0]);
    alarm(60);
    omp_set_num_threads(threads);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{limitBytes, limitBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    const QByteArray text = job().toUtf8();
    (void)::write(fds[1], text.constData(), size_t(text.size()));
    ::close(fds[1]);
    _exit(0);
  }
  ::close(fds[1]);
  QByteArray text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, int(n));
  ::close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  report = QString::fromUtf8(text);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every table of an SQLite file as its rows' bytes in row order, and the
// catalogue rows by dataset name: what a byte-for-byte comparison needs.
struct StoredFile {
  QMap<QString, QList<QByteArray>> tables;
  QMap<QString, QString> catalogue;
  QString integrity;

  static StoredFile read(const QString& file)
  {
    StoredFile out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return out;
    }
    const auto each = [&](const QString& sql, const std::function<void(sqlite3_stmt*)>& row) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
          row(st);
      sqlite3_finalize(st);
    };
    const auto text = [](sqlite3_stmt* st, int c) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    each(QStringLiteral("PRAGMA integrity_check"), [&](sqlite3_stmt* st) { out.integrity += text(st, 0); });
    QStringList names;
    each(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"),
         [&](sqlite3_stmt* st) { names.append(text(st, 0)); });
    for (const QString& name : names) {
      QList<QByteArray>& rows = out.tables[name];
      QString quoted = name;
      quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
      each(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quoted), [&](sqlite3_stmt* st) {
        QByteArray bytes;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
          const int n = sqlite3_column_bytes(st, c);
          bytes += QByteArray::number(sqlite3_column_type(st, c)) + ':' + QByteArray::number(n) + ':';
          bytes += QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), n);
        }
        rows.append(bytes);
      });
    }
    each(QStringLiteral("SELECT DATASET, PARAMETERS FROM DATASETDESC ORDER BY id"),
         [&](sqlite3_stmt* st) { out.catalogue.insert(text(st, 0), text(st, 1)); });
    sqlite3_close(db);
    return out;
  }
  // One dataset as stored: its rows (absent: no table) and its catalogue row.
  bool sameDataset(const StoredFile& other, const QString& name) const
  {
    return tables.contains(name) == other.tables.contains(name) && tables.value(name) == other.tables.value(name) &&
           catalogue.value(name) == other.catalogue.value(name) &&
           catalogue.contains(name) == other.catalogue.contains(name);
  }
};

// A run stopped at each of these: a kill at a write count, or after a delay,
// with a thread count for the child.
struct JobStop {
  int writes, delayMs, threads;
};

// How often the stops left every dataset as before, every one complete, or some of each.
struct KillCounts {
  int old = 0, complete = 0, mixed = 0;
};

// Runs job from the file as copy holds it, stopped at each stop, then has
// reopen reread the file and checks that each named dataset is as before or
// as after; a child that completes must leave every one as after.
inline KillCounts killAtEveryStop(const QString& file, const QString& copy, const std::function<void()>& job,
                                  const std::function<StoredFile()>& reopen, const QStringList& names,
                                  const StoredFile& before, const StoredFile& after, const std::vector<JobStop>& stops,
                                  const std::function<void(const std::string&)>& fail)
{
  KillCounts counts;
  // Datasets a run leaves as they were count neither way.
  int changing = 0;
  for (const QString& name : names)
    changing += before.sameDataset(after, name) ? 0 : 1;
  for (const JobStop& stop : stops) {
    const std::string where =
        " at write " + std::to_string(stop.writes) + " / " + std::to_string(stop.delayMs) + " ms";
    for (const char* tail : {"", "-wal", "-shm", "-journal"})
      QFile::remove(file + QLatin1String(tail));
    if (!QFile::copy(copy, file)) {
      fail("cannot restore " + file.toStdString());
      return counts;
    }
    const JobEnd end = runKilled(job, stop.writes, stop.delayMs, stop.threads);
    if (end == JobEnd::Failed)
      fail("the job neither ended nor was killed" + where);
    const StoredFile now = reopen();
    if (now.integrity != QLatin1String("ok"))
      fail("integrity " + now.integrity.toStdString() + where);
    for (const QString& table : now.tables.keys())
      if (table.startsWith(QLatin1String("hux_staging:")))
        fail(table.toStdString() + " left behind" + where);
    int asBefore = 0;
    for (const QString& name : names) {
      const bool wasBefore = now.sameDataset(before, name), isAfter = now.sameDataset(after, name);
      if (!wasBefore && !isAfter)
        fail(name.toStdString() + " half written" + where + ": " + std::to_string(now.tables.value(name).size()) +
             " rows");
      asBefore += wasBefore && !isAfter ? 1 : 0;
    }
    if (end == JobEnd::Completed && asBefore != 0)
      fail("a complete run left an earlier dataset" + where);
    if (stop.writes == 1 && asBefore != changing)
      fail("the run stored something before its first write");
    counts.old += asBefore == changing;
    counts.complete += asBefore == 0;
    counts.mixed += asBefore > 0 && asBefore < changing;
  }
  return counts;
}
