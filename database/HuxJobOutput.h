#pragma once
// The output of a job appears whole or not at all. Its table is written under
// a staging name that no dataset can take and put in place by one
// transaction that drops the earlier version, renames the staged table and
// writes its catalogue row: a kill, a full disk or an error at any write
// leaves the earlier result as it was. Staged tables a killed job left behind
// are dropped by the next connection that is alone on the file.
//
// Names are compared the way SQLite compares them (ASCII letters without
// case): an output may replace only its own earlier version, never another
// dataset, the catalogue, a session's companion table or one of its inputs.

#include <QString>
#include <QStringList>

namespace Kalvor {

class HuxDatabase;

// The key SQLite looks a table name up by: ASCII letters folded, the rest as it is.
QString huxTableNameKey(const QString& name);
// The prefix of staged tables; datasetNames never lists them.
extern const QString HuxStagingPrefix;
bool huxIsStagingName(const QString& name);

// The companion tables of an interpretation session.
QString huxSessionPoolTable(const QString& session);
QString huxSessionPolygonTable(const QString& session);

// Why name cannot take an output of the dataset kind (HuxDatasetType), empty
// when it can: empty or holding a NUL, reserved, an input or another output of
// the same run (inputs, siblings), or taken by a table that is not this
// output's own earlier version. A session's companion names are checked with it.
QString huxOutputNameClash(HuxDatabase& db, const QString& name, int datasetType, const QStringList& inputs = {},
                           const QStringList& siblings = {});

// Throws std::runtime_error with the clash's message.
void huxRequireOutputName(HuxDatabase& db, const QString& name, int datasetType, const QStringList& inputs = {},
                          const QStringList& siblings = {});

class HuxStagedTable {
public:
  // Drops a staged table of the same name left by an earlier run; the caller
  // creates table() and writes it.
  HuxStagedTable(HuxDatabase& db, const QString& name);
  // Not published: the staged table is dropped (best effort).
  ~HuxStagedTable();
  HuxStagedTable(const HuxStagedTable&) = delete;
  HuxStagedTable& operator=(const HuxStagedTable&) = delete;

  const QString& table() const { return m_staging; }
  const QString& name() const { return m_name; }
  bool published() const { return m_published; }

  // One transaction (or a part of the caller's, when one is open): the
  // earlier version goes, the staged table takes the name, its key indexes
  // their names and its catalogue row the parameters. Throws and leaves the
  // earlier version on failure.
  void publish(const QString& parameters);
  // Drops the staged table now (best effort).
  void discard();

private:
  HuxDatabase& m_db;
  QString m_name;
  QString m_staging;
  bool m_published = false;
};

// A transaction that is rolled back unless committed: several steps of a
// save stored together or not at all.
class HuxTransaction {
public:
  // Throws std::runtime_error when the transaction cannot begin.
  explicit HuxTransaction(HuxDatabase& db);
  ~HuxTransaction();
  HuxTransaction(const HuxTransaction&) = delete;
  HuxTransaction& operator=(const HuxTransaction&) = delete;
  // Throws std::runtime_error with SQLite's message when the commit fails.
  void commit();
  // Now rather than at the end of the scope: what the caller reads next is the earlier state.
  void rollback();

private:
  HuxDatabase& m_db;
  bool m_done = false;
};

// Drops every staged table of the database (best effort).
void huxDropStagedTables(HuxDatabase& db);

} // namespace Kalvor
