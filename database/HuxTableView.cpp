/*
 * Turns the ticked column boxes into a SELECT and shows its result in the table. Setting a model
 * rebuilds the boxes from the table's columns, and both that and each click on a box end in
 * updateView, which hands the statement to the model for later sorting and runs it. The SQLite
 * connection is registered under the file's path and opened on demand, and a callback registered
 * with HuxDatabaseFiles lets it be closed again when the file has to be released.
 */
#include "HuxTableView.h"

#include "HuxDatabaseFiles.h"
#include "HuxSqlIdentifier.h"
#include "HuxTableModel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMap>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

bool isKeyColumn(const QString& name)
{
  return name == QLatin1String("id") || name == QLatin1String("SLICE_ID") || name == QLatin1String("SURFACE") ||
         name == QLatin1String("BRICK_ID");
}

bool isBlobColumn(const QString& name)
{
  return name == QLatin1String("VTK_DATA") || name == QLatin1String("RAW_DATA");
}

// The connection named after the file, registered on first use.
QSqlDatabase connectionFor(const QString& name)
{
  if (name.isEmpty())
    return QSqlDatabase();
  // addDatabase replaces a connection that already has the name, which would cut off its users, so
  // it is called only for a new one.
  if (!QSqlDatabase::contains(name)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(name);
  }
  return QSqlDatabase::database(name, true);
}

// Paints the frame in the window's background colour, in all three colour groups, so that the box
// keeps its layout but shows no border.
void hideFrame(QGroupBox* box)
{
  QPalette palette = box->palette();
  const QBrush window = palette.brush(QPalette::Active, QPalette::Window);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    for (auto role : {QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Mid, QPalette::Shadow})
      palette.setBrush(group, role, window);
  box->setPalette(palette);
}

} // namespace

HuxTableView::HuxTableView(QWidget* parent)
    : QWidget(parent), m_columnBox(new QGroupBox), m_table(new QTableView), m_columnGrid(new QGridLayout)
{
  m_columnBox->setFlat(true);
  m_columnBox->setLayout(m_columnGrid);
  m_columnBox->hide();
  hideFrame(m_columnBox);

  auto* setting = new QGroupBox(tr("View Setting"));
  setting->setFlat(true);
  setting->setCheckable(true);
  setting->setChecked(false);
  // clicked comes from the user and not from setChecked, so the panel is hidden separately above
  // to agree with the unchecked start.
  connect(setting, &QGroupBox::clicked, m_columnBox, &QWidget::setVisible);

  m_table->setSortingEnabled(true);
  m_table->verticalHeader()->hide();
  m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(setting);
  layout->addWidget(m_columnBox);
  layout->addWidget(m_table);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  m_inform = [this](const QString& title, const QString& text) {
    QMessageBox::information(this, title, text, QMessageBox::Ok);
  };
  // The callback captures this, so the destructor must remove it by the number kept here.
  m_releaser = HuxDatabaseFiles::addReleaser([this](const QString& file) { releaseFile(file); });
}

HuxTableView::~HuxTableView() { HuxDatabaseFiles::removeReleaser(m_releaser); }

QList<QCheckBox*> HuxTableView::columnChecks() const { return m_columnBox->findChildren<QCheckBox*>(); }

// The model is not owned and must stay alive while it is set. Passing the same model again after
// changing its table name rebuilds the boxes; null just removes them.
void HuxTableView::setModel(HuxTableModel* model)
{
  m_model = model;
  m_table->setModel(model);
  buildChecks();
}

void HuxTableView::buildChecks()
{
  // The ticks are remembered by column name only while the boxes are rebuilt; a column that the
  // new table lacks loses its state.
  QMap<QString, bool> kept;
  for (QCheckBox* box : columnChecks()) {
    kept.insert(box->text(), box->isChecked());
    m_columnGrid->removeWidget(box);
    delete box;
  }
  if (!m_model || m_model->connectionName.isNull())
    return;
  QSqlDatabase db = connectionFor(m_model->connectionName);
  if (!db.isValid() || !db.isOpen())
    return;
  const QSqlRecord columns = db.record(m_model->tableName);
  for (int i = 0; i < columns.count(); ++i) {
    const QString name = columns.fieldName(i);
    if (isBlobColumn(name))
      continue;
    auto* box = new QCheckBox(name, m_columnBox);
    // Columns not seen before start hidden. Key columns are ticked after this, whatever was kept,
    // and disabled so that they cannot be switched off.
    box->setChecked(kept.value(name, false));
    if (isKeyColumn(name)) {
      box->setChecked(true);
      box->setEnabled(false);
    }
    connect(box, &QCheckBox::clicked, this, &HuxTableView::updateView);
    // Four boxes to a row, placed by table position: column 5 goes to row 1, column 1. A skipped
    // blob column leaves its cell empty.
    m_columnGrid->addWidget(box, i / 4, i % 4);
  }
  updateView();
}

// Needs a model; updateView checks for one before calling.
QString HuxTableView::selectStatement() const
{
  QStringList names;
  // In grid order, which is table order.
  for (int i = 0; i < m_columnGrid->count(); ++i)
    if (auto* box = qobject_cast<QCheckBox*>(m_columnGrid->itemAt(i)->widget()))
      if (box->isChecked())
        names << huxQuoteIdentifier(box->text());
  // Both texts go in with one arg call, so a column name that itself holds %2 is not replaced by
  // the table name.
  return QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), huxQuoteIdentifier(m_model->tableName));
}

void HuxTableView::updateView()
{
  if (!m_model)
    return;
  QSqlDatabase db = connectionFor(m_model->connectionName);
  if (!db.isValid()) {
    m_inform(QStringLiteral("Kalvor"),
             QStringLiteral("The database connection %1 is not valid").arg(m_model->connectionName));
    return;
  }
  m_model->clear();
  const QString sql = selectStatement();
  // Stored without ordering, so that a later click on a header can build on the columns now shown.
  m_model->setStatement(sql);
  m_model->setQuery(sql, db);
  m_table->setModel(m_model);
  m_table->resizeColumnsToContents();
}

void HuxTableView::releaseFile(const QString& file)
{
  if (!m_model || m_model->connectionName.isNull())
    return;
  // Compares absolute paths, so a relative and an absolute name of one file match. Symbolic links
  // are not resolved.
  if (QFileInfo(m_model->connectionName).absoluteFilePath() != QFileInfo(file).absoluteFilePath())
    return;
  // The model's query uses the connection, so it has to go before the connection is closed and
  // removed.
  m_model->clear();
  const QString name = m_model->connectionName;
  if (QSqlDatabase::contains(name)) {
    // false avoids opening a closed connection just to close it. The handle is a temporary that is
    // gone before removeDatabase, which expects no handle to remain in use.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
  }
}

} // namespace Kalvor
