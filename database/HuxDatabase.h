#pragma once
// The connection to the module database of one host seismic object: an
// SQLite file beside the host project holding the datasets the module
// computed for that object. Every dataset table is named by the user and
// always appears in statements as a quoted identifier; every name, text and
// number from users or data is a bound value. Text travels as UTF-8.

#include "HuxSeismicObject.h"
#include "HuxSliceRow.h"
#include "HuxStatement.h"
#include "HuxTablePtr.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QVector>
#include <QString>
#include <QStringList>

#include <vtkDataSet.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

#include <functional>
#include <memory>
#include <string>

struct sqlite3;

namespace Kalvor {

struct HuxAttributeGridSlice;
class HuxBrickTracking;
struct HuxSurfacePoolRow;
class HuxSlice;
class HuxSurface;

class HuxDatabase {
public:
  HuxDatabase();
  explicit HuxDatabase(const HuxSeismicObject& object);
  ~HuxDatabase();
  HuxDatabase(const HuxDatabase&) = delete;
  HuxDatabase& operator=(const HuxDatabase&) = delete;

  // Connection.
  static QString fileName(const QString& projectFile, const QString& objectName);
  static QString fileName(const HuxSeismicObject& object);
  // With checkIntegrity a file that fails SQLite's integrity check is an error.
  bool open(bool checkIntegrity = false);
  void close();
  bool isOpen() const { return m_connection != nullptr; }
  void setObject(const HuxSeismicObject& object);
  const HuxSeismicObject& object() const { return m_object; }

  // Statements.
  int exec(const QString& sql, const HuxSqlValues& values = {});
  bool beginTransaction();
  bool commitTransaction();
  // Rolls back the open transaction; never throws (a failed commit may have ended it already).
  bool rollbackTransaction();
  // A transaction begun and not yet committed.
  bool inTransaction() const;
  std::string errorText() const;
  HuxTablePtr query(const QString& sql, const HuxSqlValues& values = {});
  QStringList select(const QString& table, const QStringList& columns, const QString& condition);
  QStringList tableColumns(const QString& table);
  // The blob goes to the statement's "@blob" parameter (the first parameter
  // when it has none); values go to the others in order.
  int readBlob(const QString& sql, QByteArray& bytes, int& size, const HuxSqlValues& values = {});
  int writeBlob(const QString& sql, const QByteArray& bytes, int size, const HuxSqlValues& values = {});
  // readBlob without a copy: use gets the first column's bytes of the first
  // row (null and 0 for a NULL), valid during the call only; not called without a row.
  int readBlobInto(const QString& sql, const std::function<void(const char*, int)>& use,
                   const HuxSqlValues& values = {});
  // The blob or text of one cell by row id, read straight into bytes (whose
  // buffer is reused); false, bytes untouched, for NULL, other values or no row.
  bool readBlobCell(const QString& table, const QString& column, qint64 row, QByteArray& bytes);
  // At most maxBytes of the cell from its start, the same way.
  bool readBlobCellHead(const QString& table, const QString& column, qint64 row, int maxBytes, QByteArray& bytes);

  // Catalogue.
  QString parameters(const QString& dataset);
  void setParameters(const QString& dataset, const QString& parameters);
  int datasetType(const QString& dataset);
  QStringList datasetNames();
  bool hasTable(const QString& name);
  void removeDataset(const QString& dataset);
  int maxId(const QString& table);
  void deleteRow(const QString& table, int id);
  void vacuum();
  void addAttributeNames(const QString& dataset, const QStringList& names);

  // Tracking slice tables.
  void createTrackingTable(const QString& name);
  void addSlice(const QString& table, HuxSlice& slice);
  // addSlice in two steps: the row (any thread, no connection needed; the
  // slice gets display data only where its bytes cannot be written directly),
  // then its insert with a statement kept for many rows.
  HuxSliceRow sliceRow(HuxSlice& slice) const;
  // Throws std::runtime_error when the statement cannot be prepared or a row not stored.
  std::unique_ptr<HuxStatement> prepareSliceInsert(const QString& table);
  void insertSliceRow(HuxStatement& insert, const HuxSliceRow& row);
  HuxSlice loadSlice(const QString& table, const QString& sliceId);
  vtkSmartPointer<vtkPolyData> loadVtkData(const QString& table, const QString& value, const QString& column);
  void addTrackingRecord(const QString& table, const QString& sliceId, vtkSmartPointer<vtkPolyData> data);
  void updateSliceVtkData(const QString& table, const QString& lineName, vtkSmartPointer<vtkPolyData> data);
  // The key a slice is stored under in this database; empty for objects
  // whose slices are not stored.
  QString sliceKey(const HuxSlice& slice) const;

  // Brick tracking tables.
  void createBrickTrackingTable(const QString& name);
  void addBrickTracking(const QString& table, HuxBrickTracking& record);
  void loadBrickTracking(const QString& table, int brickId, int trackingType, HuxBrickTracking& out);

  // Surface tables.
  void createSurfaceTable(const QString& name);
  void createTemporarySurfaceTable();
  void saveSurface(const QString& table, HuxSurface& surface, vtkSmartPointer<vtkStructuredPoints> grid,
                   bool replace, int brickId);
  void updateSurfaceAttributes(const QString& table, const QString& surface, vtkSmartPointer<vtkDataSet> grid,
                               const QStringList& names);
  void updateSurfaceVtkData(const QString& table, const QString& surface, vtkSmartPointer<vtkDataSet> grid);
  // By row: rows that share a surface name keep their own grids and columns.
  void updateSurfaceAttributesById(const QString& table, int id, vtkSmartPointer<vtkDataSet> grid,
                                   const QStringList& names);
  void updateSurfaceVtkDataById(const QString& table, int id, vtkSmartPointer<vtkDataSet> grid);
  // Both of the above for one attribute on many rows through one statement
  // (its columns are added when missing): the grid's stored bytes and the
  // attribute's MIN_/MAX_/AVG_ as scalarRange gives them.
  std::unique_ptr<HuxStatement> prepareSurfaceGridUpdate(const QString& table, const QString& attribute);
  void updateSurfaceGridRow(HuxStatement& update, int id, const QByteArray& gridBytes, const double range[3]);
  // The row ids of "SELECT id FROM '<table>' <clause>", in the database's order.
  QList<int> surfaceIds(const QString& table, const QString& clause);
  // The dataset's grid steps; throws when its parameters lack a valid one.
  void surfaceDeltas(const QString& table, int& deltaInline, int& deltaCrossline);
  // A stored grid's own steps, from its spacing over the cube's trace
  // spacing: the truth where the dataset's deltas differ. Throws, naming
  // the surface, when the spacing is no whole number of the cube's lines.
  void gridDeltas(const QString& surface, const double spacing[2], int& deltaInline, int& deltaCrossline) const;
  // The steps of a row's grid (the dataset's when the row has none or the
  // object is no cube).
  void rowDeltas(const QString& table, qint64 row, int& deltaInline, int& deltaCrossline);
  HuxSurface loadSurface(const QString& table, const QString& surface);
  HuxSurface loadSurfaceById(const QString& table, int id);
  vtkSmartPointer<vtkStructuredPoints> loadSurfaceVtkData(const QString& table, const QString& surface);
  vtkSmartPointer<vtkStructuredPoints> loadSurfaceVtkDataById(const QString& table, int id);
  bool surfaceName(const QString& table, int id, QString& name);
  QStringList surfaceNames(const QString& table, const QString& clause);
  QStringList orderedKeys(const QString& table, const QString& orderColumn, bool ascending, int datasetType);
  QStringList distinctSliceIds(const QString& table, int datasetType);
  vtkSmartPointer<vtkStructuredPoints> findSurfaceAtPoint(const QString& table, double x, double y, double time,
                                                          double maxDifference, int* id);

  // Attribute grid tables: the values as raw doubles in the machine's byte
  // order, the outline as VTK bytes. Without such a row the load gives an
  // empty record (no values, no outline).
  void createAttributeGridTable(const QString& name);
  void addAttributeGridSlice(const QString& table, int sliceId, const HuxAttributeGridSlice& slice);
  std::unique_ptr<HuxAttributeGridSlice> loadAttributeGridSlice(const QString& table, int sliceId);

  // Interpretation sessions: the session table, its "_surfacepool" table and
  // (kept when present) its "_polygon" table.
  void createInterpretationSession(const QString& session);
  // Polygons pass as their points (a QPolygonF is one).
  void savePolygon(const QString& session, const QString& name, const QVector<QPointF>& polygon);
  // table is the session name followed by "_polygon"; empty without such a polygon.
  QVector<QPointF> loadPolygon(const QString& table, const QString& name);
  QStringList polygonNames(const QString& session);
  // The session row with the selection pool's bytes, and the map grids.
  void saveSessionInfo(const QString& session, const QString& surfaceStorage, const QString& surfaceDataset,
                       const QByteArray& selectionPool);
  // The last row's texts; the first row's pool bytes (empty without a row).
  QByteArray loadSessionInfo(const QString& session, QString& surfaceStorage, QString& surfaceDataset);
  void saveSurfacePool(const QString& session, const QList<HuxSurfacePoolRow>& rows);
  // Throws DBaseException when the database's object is not a cube.
  QList<HuxSurfacePoolRow> loadSurfacePool(const QString& session);

private:
  void requireIntact();
  void updateAttributesWhere(const QString& table, const QString& where, const QVariant& key,
                             vtkSmartPointer<vtkDataSet> grid, const QStringList& names);
  void runOrThrow(const QString& sql, const char* failure, const HuxSqlValues& values = {});
  // The MIN_/MAX_/AVG_ columns of an attribute, added to the table where columns lacks them.
  QStringList attributeColumns(const QString& table, QStringList& columns, const QString& name);
  void addKeyIndexes();
  void addKeyIndex(const QString& table, const QString& column);
  QStringList firstColumn(const QString& sql, const HuxSqlValues& values = {});
  // The stored record alone; surfaceFromRow adds its dataset's grid steps.
  HuxSurface recordFromRow(const QString& table, const QString& where, const HuxSqlValues& key);
  HuxSurface surfaceFromRow(const QString& table, const QString& where, const HuxSqlValues& key);
  vtkSmartPointer<vtkStructuredPoints> gridFromRow(const QString& table, const QString& where,
                                                   const HuxSqlValues& key);

  HuxSeismicObject m_object;
  sqlite3* m_connection = nullptr;
};

} // namespace Kalvor
