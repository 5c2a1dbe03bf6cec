/*
 * Gives each test a database already open on a cube object. Calling openAs again moves the same
 * fixture to another kind or name, while the file stays north.db in the test's own folder.
 */
#pragma once
// A module database in a fresh temporary folder, for one test.

#include "HuxDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Kalvor {

inline HuxSeismicObject testObject(HuxSeismicObject::Kind kind, const QString& projectFile, const QString& name)
{
  HuxSeismicObject object;
  object.kind = kind;
  object.projectFile = projectFile;
  object.name = name;
  object.geometry.inlineRange[0] = 100;
  object.geometry.inlineRange[1] = 200;
  object.geometry.crosslineRange[0] = 10;
  object.geometry.crosslineRange[1] = 90;
  object.geometry.timeRange[1] = 4000.0;
  object.geometry.timeRange[2] = 4.0;
  return object;
}

class DatabaseTest : public ::testing::Test {
protected:
  HuxSeismicObject object(HuxSeismicObject::Kind kind = HuxSeismicObject::SeismicCube,
                          const QString& name = QStringLiteral("cube_A")) const
  {
    return testObject(kind, dir.filePath(QStringLiteral("north.db")), name);
  }

  // Opens the database of an object of the given kind.
  void openAs(HuxSeismicObject::Kind kind, const QString& name = QStringLiteral("cube_A"))
  {
    // The database from SetUp or an earlier openAs is closed before its object is replaced.
    db.close();
    db.setObject(object(kind, name));
    ASSERT_TRUE(db.open(false));
  }

  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    openAs(HuxSeismicObject::SeismicCube);
  }

  // Declared before db, so db is destroyed first and the folder is removed only after that.
  QTemporaryDir dir;
  HuxDatabase db;
};

} // namespace Kalvor
