#pragma once
// Stores the rows of one tracking table from a thread of its own, in the
// order of their sequence numbers whatever order the workers finish in, so
// that a run gives the same file on any number of threads. One insert
// statement serves every row. Workers hand over each sequence number from 0
// up exactly once (an empty row for a slice that stores nothing); a worker
// waits only when its row is `window` numbers ahead of the next one due.
// The caller holds the transaction around the writer's life. With a commit
// size the writer commits that transaction and begins the next one after
// each so many bytes: the log is copied into the file (a checkpoint) by the
// writer's own thread while the workers go on, instead of all at the end.

#include "HuxSliceRow.h"

#include <QString>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Kalvor {

class HuxDatabase;
class HuxStatement;

class HuxSliceWriter {
public:
  // Throws std::runtime_error when the insert cannot be prepared.
  HuxSliceWriter(HuxDatabase& db, const QString& table, int window, double commitBytes = 0.0);
  ~HuxSliceWriter();
  HuxSliceWriter(const HuxSliceWriter&) = delete;
  HuxSliceWriter& operator=(const HuxSliceWriter&) = delete;

  void submit(int sequence, HuxSliceRow row);
  // Stores what is left and stops the thread; the first failure's message,
  // empty when every row was stored. Rows after a failure are dropped.
  std::string finish();

  // Time the thread spent inserting, and the bytes of the blobs it stored.
  double writeSeconds() const { return m_writeSeconds; }
  double bytesWritten() const { return m_bytes; }

private:
  void run();
  void store(const HuxSliceRow& row);

  HuxDatabase& m_db;
  std::unique_ptr<HuxStatement> m_insert;
  int m_window;
  double m_commitBytes;
  double m_uncommitted = 0.0;
  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::condition_variable m_room;
  std::map<int, HuxSliceRow> m_pending;
  int m_next = 0;
  bool m_finishing = false;
  std::string m_error;
  double m_writeSeconds = 0.0;
  double m_bytes = 0.0;
  std::thread m_thread;
};

} // namespace Kalvor
