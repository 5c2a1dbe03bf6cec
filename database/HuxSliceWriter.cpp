/*
 * Stores slices in sequence order on one background thread, though they may be submitted in
 * another order. submit parks a row in a map guarded by the mutex; run takes out the row numbered
 * m_next and stores it with the lock released. After a first error rows are still taken but no
 * longer stored, so submitters are not left waiting, and finish returns the error.
 */
#include "HuxSliceWriter.h"

#include "HuxDatabase.h"
#include "HuxStatement.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <vector>

namespace Kalvor {

HuxSliceWriter::HuxSliceWriter(HuxDatabase& db, const QString& table, int window, double commitBytes)
    : m_db(db), m_insert(db.prepareSliceInsert(table)), m_window(window < 1 ? 1 : window), m_commitBytes(commitBytes)
{
  m_thread = std::thread([this] { run(); });
}

HuxSliceWriter::~HuxSliceWriter() { finish(); }

void HuxSliceWriter::submit(int sequence, HuxSliceRow row)
{
  std::unique_lock<std::mutex> lock(m_mutex);
  // With m_next 10 and a window of 4, row 13 enters and 14 waits. Row 10 itself never waits, so
  // the thread can move on.
  m_room.wait(lock, [&] { return sequence < m_next + m_window || m_finishing; });
  if (sequence < m_next || m_finishing)
    return;
  m_pending.emplace(sequence, std::move(row));
  if (sequence == m_next)
    m_ready.notify_one();
}

std::string HuxSliceWriter::finish()
{
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finishing = true;
  }
  m_ready.notify_all();
  m_room.notify_all();
  if (m_thread.joinable())
    m_thread.join();
  // The statement goes only after the join, since the thread uses it until then.
  m_insert.reset();
  return m_error;
}

void HuxSliceWriter::run()
{
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_ready.wait(lock, [&] { return m_finishing || (!m_pending.empty() && m_pending.begin()->first == m_next); });
    // When finishing, a gap left by a missing number is skipped: the rows behind it are kept.
    if (m_pending.empty())
      break;
    auto first = m_pending.begin();
    const HuxSliceRow row = std::move(first->second);
    // Advanced before the insert, so submitters gain room while it runs.
    m_next = first->first + 1;
    m_pending.erase(first);
    m_room.notify_all();
    lock.unlock();
    store(row);
    lock.lock();
  }
}

void HuxSliceWriter::store(const HuxSliceRow& row)
{
  if (row.empty() || !m_error.empty())
    return;
  const auto start = std::chrono::steady_clock::now();
  try {
    m_db.insertSliceRow(*m_insert, row);
  } catch (const std::exception& e) {
    m_error = e.what();
  }
  const double bytes = double(row.raw.size()) + double(row.display.size());
  m_bytes += bytes;
  m_uncommitted += bytes;
  // A limit of zero or less, or no open transaction, means no commit here.
  if (m_error.empty() && m_commitBytes > 0.0 && m_uncommitted >= m_commitBytes && m_db.inTransaction()) {
    m_uncommitted = 0.0;
    // A commit that fails (a full disk, a file-size limit) ends the rows, not the process.
    try {
      if (!m_db.commitTransaction() || !m_db.beginTransaction())
        m_error = m_db.errorText();
    } catch (const std::exception& e) {
      m_error = e.what();
    }
  }
  m_writeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace Kalvor
