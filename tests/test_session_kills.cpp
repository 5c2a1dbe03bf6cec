// Saving an existing interpretation session, killed at any write or held to
// a file-size limit: the session's tables read back as the earlier save left
// them or as the new save makes them, never a destroyed or half session.

#include "KilledJob.h"
#include "ProjectFixture.h"

#include "DBaseSeismicCube.h"
#include "HostInterp.h"
#include "HuxDatabase.h"
#include "HuxInterpretationCenter.h"
#include "HuxScopedDatabase.h"
#include "HuxSurface.h"
#include "HuxTableView.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Kalvor;

namespace {

// Makes a surface whose time rises by 0.5 per inline number, on inlines il0 to il1 in steps of 2
// and crosslines 200 to 240 in steps of 4. The loops use the same steps as the two deltas and must
// change with them. With 10, 30 and 100 it has 11 * 11 = 121 points, with times from 105 to 115.
HuxSurface flatSurface(const std::string& name, int il0, int il1, double time)
{
  HuxSurface s;
  s.setName(name);
  s.deltaInline = 2;
  s.deltaCrossline = 4;
  HuxPointList points;
  for (int il = il0; il <= il1; il += 2)
    for (int xl = 200; xl <= 240; xl += 4)
      points.append(HuxPoint(il, xl, time + 0.5 * il, 1.0f));
  s.setPoints(points);
  return s;
}

class KilledSessionSave : public ProjectFixture {
public:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_session_kills"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  static inline std::unique_ptr<HostInterp> s_interp;

protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    m_cube = DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("cube"),
                                                namedSamplesVolume(10, 30, 2, 200, 240, 4, 60));
    HuxScopedDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    db.createSurfaceTable(QStringLiteral("SURF"));
    db.setParameters(QStringLiteral("SURF"), QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=2;DELTA_CROSSLINE=4;"));
    int k = 0;
    for (const char* name : {"A", "B", "C"}) {
      // k sets the surfaces apart: A starts at inline 10 with base time 100, B at 12 with 160, C
      // at 14 with 220, so no two are alike.
      HuxSurface s = flatSurface(name, 10 + 2 * k, 30, 100.0 + 60.0 * k);
      db.saveSurface(QStringLiteral("SURF"), s, s.toStructuredPoints(HuxSeismicObject(m_cube)), false, -1);
      ++k;
    }
  }

  // In the child: the window on the session, the rows of these surfaces sent
  // to its pool, the session saved.
  std::function<void()> save(const QStringList& names)
  {
    // Only builds the job; nothing is opened until it is run. The names are copied into it, as the
    // caller's list is a temporary.
    return [this, names] {
      auto w = std::make_unique<HuxInterpretationCenter>();
      HuxDialogHooks hooks;
      hooks.message = [](const HuxMessage&) { return 0; };
      w->setDialogHooks(hooks);
      w->setSeismicDataset(m_cube);
      w->openSession(session);
      w->datasetEdit()->setText(QStringLiteral("SURF"));
      QTableView* table = w->attributeTable()->tableView();
      QAbstractItemModel* model = table->model();
      for (int r = 0; r < model->rowCount(); ++r)
        if (names.contains(model->index(r, 1).data().toString()))
          table->selectionModel()->select(model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
      // Both slots run directly, being called in the window's own thread, so the pool is filled
      // before the save begins.
      QMetaObject::invokeMethod(w.get(), "sendSelectedGridsIntoSelectionPool");
      QMetaObject::invokeMethod(w.get(), "saveCurrentSession");
    };
  }
  StoredFile reopened()
  {
    // Opening after a kill lets SQLite recover from what the killed process left beside the file,
    // and closing merges a leftover log, so the read that follows sees settled tables.
    HuxScopedDatabase db{HuxSeismicObject(m_cube)};
    db.open(true);
    db.close();
    return StoredFile::read(HuxDatabase::fileName(HuxSeismicObject(m_cube)));
  }

  DBaseRef<DBaseSeismicCube> m_cube;
  const QString session = QString::fromUtf8("Sitzung_\xc3\xbc");
};

TEST_F(KilledSessionSave, AKillAtAnyWriteLeavesTheEarlierSaveOrTheWholeNewOne)
{
  const QString file = HuxDatabase::fileName(HuxSeismicObject(m_cube));
  const QString copy = dirPath() + QStringLiteral("/before.sqlite");
  // With 0 and 0 the job runs to its end. A alone gives the pool 1 row; the second save opens the
  // same session again and adds B and C, hence 3.
  ASSERT_EQ(runKilled(save({QStringLiteral("A")}), 0, 0), JobEnd::Completed);
  const StoredFile before = reopened();
  const QString pool = session + QStringLiteral("_surfacepool");
  ASSERT_EQ(before.tables.value(pool).size(), 1);
  ASSERT_EQ(before.tables.value(session).size(), 1);
  // Copied after reopened() has closed the database, so this one file holds the whole earlier save
  // without its side files.
  ASSERT_TRUE(QFile::copy(file, copy));
  ASSERT_EQ(runKilled(save({QStringLiteral("B"), QStringLiteral("C")}), 0, 0), JobEnd::Completed);
  const StoredFile after = reopened();
  ASSERT_EQ(after.tables.value(pool).size(), 3);

  std::vector<JobStop> stops;
  for (int writes = 1; writes <= 12; ++writes)
    stops.push_back({writes, 0, 1});
  for (int delay : {2, 8, 30})
    stops.push_back({0, delay, 1});
  // The session, its pool and its polygons are one save: they go together.
  const QStringList names = {session, pool, session + QStringLiteral("_polygon")};
  const KillCounts counts =
      killAtEveryStop(file, copy, save({QStringLiteral("B"), QStringLiteral("C")}), [&] { return reopened(); },
                      names, before, after, stops, [](const std::string& what) { ADD_FAILURE() << what; });
  // At least one kill must have come early enough to leave the earlier save, or the stops would
  // have missed the write itself.
  EXPECT_GT(counts.old, 0);
  EXPECT_EQ(counts.mixed, 0);

  // A file-size limit: the save fails with its message, the host lives, the earlier save stays.
  for (const char* tail : {"", "-wal", "-shm"})
    QFile::remove(file + QLatin1String(tail));
  // A leftover log could be applied to the restored file, and QFile::copy refuses an existing
  // target, so all three are removed first.
  ASSERT_TRUE(QFile::copy(copy, file));
  QString report;
  ASSERT_TRUE(runWithFileLimit(
      [&] {
        QString shown;
        auto w = std::make_unique<HuxInterpretationCenter>();
        HuxDialogHooks hooks;
        hooks.message = [&](const HuxMessage& m) {
          shown += m.text;
          return 0;
        };
        w->setDialogHooks(hooks);
        w->setSeismicDataset(m_cube);
        w->openSession(session);
        QMetaObject::invokeMethod(w.get(), "saveCurrentSession");
        return shown;
      },
      rlim_t(60000), report));
  // SQLite words such a failure as a full disk or a disk I/O error, so either word will do.
  EXPECT_TRUE(report.contains(QStringLiteral("disk")) || report.contains(QStringLiteral("full")))
      << report.toStdString();
  const StoredFile now = reopened();
  for (const QString& name : names)
    EXPECT_TRUE(now.sameDataset(before, name)) << name.toStdString();
}

} // namespace
