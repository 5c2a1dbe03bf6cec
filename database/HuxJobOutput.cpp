/*
 * Decides whether a job's output may take a name, and moves the finished output into place. The
 * name check reads the schema and catalogue once, then tests the name, and for a session its two
 * companion names, against reserved names, the run's inputs and other outputs, and existing
 * tables. A HuxStagedTable clears its staging name when built; the caller fills that table, and
 * publish swaps it in inside one transaction, its own or the caller's. Until publish succeeds, the
 * destructor tries to drop the staged table.
 */
#include "HuxJobOutput.h"

#include "HuxAttributeNames.h"

#include "HuxConstants.h"
#include "HuxDatabase.h"
#include "HuxDatasetType.h"
#include "HuxSqlIdentifier.h"

#include <stdexcept>

namespace Kalvor {

const QString HuxStagingPrefix = QStringLiteral("hux_staging:");

namespace {

const QString KeyIndexPrefix = QStringLiteral("hux_key:");
const QString PoolSuffix = QStringLiteral("_surfacepool");
const QString PolygonSuffix = QStringLiteral("_polygon");

// Both sides are folded, so HUX_STAGING:x counts as a staging name too.
bool startsWithKey(const QString& name, const QString& prefix)
{
  return huxTableNameKey(name).startsWith(huxTableNameKey(prefix));
}

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

struct Schema {
  QStringList names; // every table, index and view of the file
  QStringList sessions;
};

Schema readSchema(HuxDatabase& db)
{
  Schema schema;
  if (HuxTablePtr rows = db.query(QStringLiteral("SELECT name FROM sqlite_master")))
    for (const QVector<QString>& row : rows->rows)
      schema.names.append(row.value(0));
  // Sessions by their catalogue rows: a session's companions may not be made yet.
  QStringList catalogued = schema.names;
  if (HuxTablePtr rows = db.query(QStringLiteral("SELECT DATASET FROM %1").arg(huxQuoteIdentifier(HuxDatasetDescTable))))
    for (const QVector<QString>& row : rows->rows)
      catalogued.append(row.value(0));
  // A name found both in the schema and in the catalogue would otherwise list its session twice.
  catalogued.removeDuplicates();
  for (const QString& name : catalogued)
    if (db.datasetType(name) == InterpretationSession)
      schema.sessions.append(name);
  return schema;
}

// The clash of one table name; own says which existing table may be replaced:
// the output's own earlier version (a dataset of its kind) or, for a
// session's companion, an uncatalogued table of exactly that name.
QString clashOf(HuxDatabase& db, const Schema& schema, const QString& name, int datasetType, bool companion,
                const QStringList& inputs, const QStringList& siblings)
{
  const QString key = huxTableNameKey(name);
  if (key == huxTableNameKey(HuxDatasetDescTable) || startsWithKey(name, QStringLiteral("sqlite_")) ||
      startsWithKey(name, HuxStagingPrefix) || startsWithKey(name, KeyIndexPrefix) ||
      key == huxTableNameKey(QStringLiteral("TMP_SUR")))
    return QStringLiteral("The name %1 is reserved for the module's own tables.").arg(quoted(name));
  for (const QString& input : inputs)
    if (huxTableNameKey(input) == key)
      return QStringLiteral("The output %1 would replace the input %2 of this run.").arg(quoted(name), quoted(input));
  for (const QString& sibling : siblings)
    if (huxTableNameKey(sibling) == key)
      return QStringLiteral("Two outputs of this run are named %1 and %2.").arg(quoted(name), quoted(sibling));
  // A session claims both companion names even before the tables exist: with a session S1, a grid
  // named s1_POLYGON is refused. The exception is the check of S1's own companions, which must
  // spell the name exactly.
  for (const QString& session : schema.sessions)
    for (const QString& table : {huxSessionPoolTable(session), huxSessionPolygonTable(session)})
      if (huxTableNameKey(table) == key && !(companion && table == name))
        return QStringLiteral("The name %1 is taken by the table %2 of the interpretation session %3.")
            .arg(quoted(name), quoted(table), quoted(session));
  for (const QString& existing : schema.names) {
    if (huxTableNameKey(existing) != key)
      continue;
    const int type = db.datasetType(existing);
    // Spelling must match exactly here, though the key ignores case: an AttributeGrid A may
    // replace the AttributeGrid A, but not one called a, nor a session called A. For a companion,
    // any catalogued kind is a clash.
    const bool own = existing == name && (companion ? type == NoDataset : type == datasetType);
    if (!own)
      return QStringLiteral("The name %1 is taken by the dataset %2.").arg(quoted(name), quoted(existing));
  }
  return QString();
}

} // namespace

QString huxTableNameKey(const QString& name)
{
  // QString::toLower would also fold letters such as Ä, and so join names that SQLite keeps apart.
  QString key = name;
  for (QChar& c : key)
    if (c.unicode() >= 'A' && c.unicode() <= 'Z')
      c = QChar(c.unicode() + ('a' - 'A'));
  return key;
}

bool huxIsStagingName(const QString& name) { return startsWithKey(name, HuxStagingPrefix); }

QString huxSessionPoolTable(const QString& session) { return session + PoolSuffix; }
QString huxSessionPolygonTable(const QString& session) { return session + PolygonSuffix; }

QString huxOutputNameClash(HuxDatabase& db, const QString& name, int datasetType, const QStringList& inputs,
                           const QStringList& siblings)
{
  if (name.trimmed().isEmpty())
    return QStringLiteral("The output dataset has no name.");
  // The message shows the NUL as a backslash and a zero, since a real one would cut the text short
  // wherever it is read as a C string.
  if (name.contains(QChar(0)))
    return QStringLiteral("The name %1 holds a NUL character, which a dataset name cannot hold.")
        .arg(quoted(QString(name).replace(QChar(0), QStringLiteral("\\0"))));
  // Other datasets' parameters hold dataset names.
  const QString refused = huxDatasetNameRefusal(name);
  if (!refused.isEmpty())
    return refused;
  const Schema schema = readSchema(db);
  QString clash = clashOf(db, schema, name, datasetType, false, inputs, siblings);
  // The companions pass through the same tests, with NoDataset as their kind; the first clash
  // found is the one reported.
  if (clash.isEmpty() && datasetType == InterpretationSession)
    for (const QString& table : {huxSessionPoolTable(name), huxSessionPolygonTable(name)})
      if (clash.isEmpty())
        clash = clashOf(db, schema, table, NoDataset, true, inputs, siblings);
  return clash;
}

void huxRequireOutputName(HuxDatabase& db, const QString& name, int datasetType, const QStringList& inputs,
                          const QStringList& siblings)
{
  const QString clash = huxOutputNameClash(db, name, datasetType, inputs, siblings);
  if (!clash.isEmpty())
    throw std::runtime_error(clash.toStdString());
}

HuxStagedTable::HuxStagedTable(HuxDatabase& db, const QString& name)
    : m_db(db), m_name(name), m_staging(HuxStagingPrefix + name)
{
  m_db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(huxQuoteIdentifier(m_staging)));
}

HuxStagedTable::~HuxStagedTable()
{
  if (!m_published)
    discard();
}

void HuxStagedTable::discard()
{
  if (m_published || !m_db.isOpen())
    return;
  try {
    m_db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(huxQuoteIdentifier(m_staging)));
  } catch (const std::exception&) {
    // A full disk may refuse even the drop: the next open removes the table.
  }
}

void HuxStagedTable::publish(const QString& parameters)
{
  // With a transaction already open, publish neither commits nor rolls back: on a throw the caller
  // must roll back to get the earlier version again.
  const bool own = !m_db.inTransaction();
  if (own && !m_db.beginTransaction())
    throw std::runtime_error(m_db.errorText());
  try {
    // The earlier version only: a name that differs in case is refused before the run.
    if (HuxTablePtr found = m_db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? "
                                                      "COLLATE NOCASE"),
                                       {m_name}))
      for (const QVector<QString>& row : found->rows) {
        if (row.value(0) != m_name)
          throw std::runtime_error(
              QStringLiteral("The name %1 is taken by the dataset %2.").arg(quoted(m_name), quoted(row.value(0))).toStdString());
        m_db.exec(QStringLiteral("DROP TABLE %1").arg(huxQuoteIdentifier(m_name)));
      }
    // The rename needs the name free, hence the drop before it. SQLite moves the indexes along
    // with the table but leaves their names, so the query below finds them under the new table
    // name.
    m_db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(huxQuoteIdentifier(m_staging), huxQuoteIdentifier(m_name)));
    // Key indexes are named after their table: the staged names go.
    if (HuxTablePtr indexes = m_db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=?"),
                                         {m_name}))
      for (const QVector<QString>& row : indexes->rows) {
        const QString index = row.value(0);
        const QString tail = QStringLiteral(":") + m_staging;
        if (!index.startsWith(KeyIndexPrefix) || !index.endsWith(tail))
          continue;
        // An index is named by prefix, column, colon and staging name. For column COL of output A,
        // hux_key:COL:hux_staging:A has 25 characters; less 8 for the prefix and 14 for the tail,
        // 3 remain: COL.
        const QString column = index.mid(KeyIndexPrefix.size(), index.size() - KeyIndexPrefix.size() - tail.size());
        // SQLite has no statement to rename an index, so it is dropped and built again, in the
        // example as hux_key:COL:A.
        m_db.exec(QStringLiteral("DROP INDEX %1").arg(huxQuoteIdentifier(index)));
        m_db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                      .arg(huxQuoteIdentifier(KeyIndexPrefix + column + QLatin1Char(':') + m_name),
                           huxQuoteIdentifier(m_name), huxQuoteIdentifier(column)));
      }
    // Written before the commit, so that the table and its catalogue row change together.
    m_db.setParameters(m_name, parameters);
    if (own && !m_db.commitTransaction())
      throw std::runtime_error(m_db.errorText());
  } catch (...) {
    if (own)
      m_db.rollbackTransaction();
    throw;
  }
  // Set only here, so that any throw above leaves the destructor to try the drop.
  m_published = true;
}

HuxTransaction::HuxTransaction(HuxDatabase& db) : m_db(db)
{
  // A throw here means the destructor does not run, so a transaction that someone else opened is
  // not rolled back.
  if (!m_db.beginTransaction())
    throw std::runtime_error(m_db.errorText());
}

HuxTransaction::~HuxTransaction()
{
  if (!m_done)
    m_db.rollbackTransaction();
}

void HuxTransaction::commit()
{
  // A failed commit leaves m_done false, and the destructor then rolls back.
  if (!m_db.commitTransaction())
    throw std::runtime_error(m_db.errorText());
  m_done = true;
}

void huxDropStagedTables(HuxDatabase& db)
{
  // The first failure ends the loop: staged tables after it stay until another call.
  try {
    HuxTablePtr rows = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    if (!rows)
      return;
    for (const QVector<QString>& row : rows->rows)
      if (huxIsStagingName(row.value(0)))
        db.exec(QStringLiteral("DROP TABLE %1").arg(huxQuoteIdentifier(row.value(0))));
  } catch (const std::exception&) {
  }
}

} // namespace Kalvor
