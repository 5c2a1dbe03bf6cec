/*
 * A chosen line fills both combo boxes with the names of its attribute grids. Plot and Covariance
 * then each open the line's database afresh, load the grids they need in an inner scope and pass
 * them to attributeObservations, whose result has a row per observation and a column per grid.
 * Plot draws two such columns as a curve, while Covariance reduces the columns of all the names to
 * one matrix for showMatrix. The checkbox is read only when one of these two runs, so toggling it
 * alone changes nothing on screen.
 */
#include "HuxAttributeXplot.h"

#include "DBaseSeismicLine.h"
#include "DoubleMatrix.h"
#include "HuxAttributeGridReader.h"
#include "HuxAttributeLineChoice.h"
#include "HuxCovarianceDialog.h"
#include "HuxScopedDatabase.h"
#include "HuxSeismicObject.h"
#include "Plot2D.h"
#include "Plot2DItemCurve.h"
#include "Plot2DView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace Kalvor {

namespace {
const QString ErrorTitle = QStringLiteral("HUX Attribute Crossplot: Error");
}

HuxAttributeXplot::HuxAttributeXplot(QWidget* parent)
    : QWidget(parent), hooks(HuxDialogHooks::modal(this)), m_reference(new QLineEdit), m_x(new QComboBox),
      m_y(new QComboBox), m_check(new QCheckBox(tr("Normalize / correlation"))), m_plot(new Plot2D),
      m_curve(new Plot2DItemCurve)
{
  setWindowTitle(tr("HUX Attribute Crossplot"));
  m_reference->setReadOnly(true);
  m_x->setObjectName(QStringLiteral("x"));
  m_y->setObjectName(QStringLiteral("y"));
  m_check->setObjectName(QStringLiteral("check"));
  m_plot->axesShown = true;
  m_curve->setLineShown(false);
  m_curve->attach(m_plot);
  // Held in a member so that a caller can replace it after construction; this default blocks in
  // exec() until the dialog is closed.
  showMatrix = [this](const DoubleMatrix& matrix, const QStringList& names) {
    HuxCovarianceDialog dialog(this, matrix, names);
    dialog.exec();
  };
  auto* browseButton = new QPushButton(QIcon(QStringLiteral(":/folderopen")), tr("Browse"));
  auto* plotButton = new QPushButton(tr("Plot"));
  auto* covarianceButton = new QPushButton(tr("Covariance"));
  auto* top = new QHBoxLayout;
  top->addWidget(m_reference);
  top->addWidget(browseButton);
  auto* form = new QFormLayout;
  form->addRow(tr("X:"), m_x);
  form->addRow(tr("Y:"), m_y);
  form->addRow(m_check);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(plotButton);
  buttons->addWidget(covarianceButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(form);
  layout->addWidget(m_plot, 1);
  layout->addLayout(buttons);
  connect(browseButton, &QPushButton::clicked, this, &HuxAttributeXplot::browse);
  connect(plotButton, &QPushButton::clicked, this, &HuxAttributeXplot::updatePlot);
  connect(covarianceButton, &QPushButton::clicked, this, &HuxAttributeXplot::covariance);
}

// Runs without huxGuarded, so an error from the database reaches a direct caller; browse wraps its
// call in the guard.
void HuxAttributeXplot::setLine(const QString& project, const DBaseRef<DBaseObject>& line)
{
  m_reference->setText(project + QStringLiteral(" : ") + line.path_as_string());
  m_line = line;
  // Emptied before the database opens: if that throws, covariance finds no names and returns
  // early.
  m_names.clear();
  HuxScopedDatabase database{HuxSeismicObject(line)};
  database.open(false);
  m_names = attributeGridNames(database);
  m_x->clear();
  m_y->clear();
  // Filling an empty combo box selects its first entry, so with grids A, B and C both boxes start
  // at A and a plot made at once pairs A with itself.
  m_x->addItems(m_names);
  m_y->addItems(m_names);
}

void HuxAttributeXplot::browse()
{
  huxGuarded(hooks, ErrorTitle, [this] {
    HuxHostChoice choice;
    if (!chooseAttributeLine(hooks, choice))
      return;
    setLine(choice.project, choice.ref);
  });
}

void HuxAttributeXplot::updatePlot()
{
  huxGuarded(hooks, ErrorTitle, [this] {
    if (m_line.null())
      return;
    QList<HuxAttributeGridSlice> grids;
    {
      HuxScopedDatabase database{HuxSeismicObject(m_line)};
      database.open(false);
      // The order matters: the first grid becomes column 0 and so x, the second column 1 and so y.
      grids << loadAttributeGrid(database, m_x->currentText()) << loadAttributeGrid(database, m_y->currentText());
    }
    // Refuses grids of different sizes before any value is paired; the pairs
    // of defined cells only.
    const DoubleMatrix pairs = attributeObservations(grids, {m_x->currentText(), m_y->currentText()});
    // Cleared only after loading and pairing have succeeded, so an error there leaves the former
    // plot standing.
    m_plot->clear();
    std::vector<double> x(std::size_t(pairs.rows())), y(std::size_t(pairs.rows()));
    // Splits the rows into one array per axis: rows (1, 10) and (2, 20) give x = 1, 2 and y = 10,
    // 20.
    for (int i = 0; i < pairs.rows(); ++i) {
      x[std::size_t(i)] = pairs[i][0];
      y[std::size_t(i)] = pairs[i][1];
    }
    // Each axis is normalised by itself, over the paired cells only.
    if (m_check->isChecked()) {
      x = normalised(x);
      y = normalised(y);
    }
    m_curve->setData(x.data(), y.data(), int(x.size()));
    // The one curve serves every plot, so it is attached again if it no longer belongs to one.
    if (!m_curve->plot())
      m_curve->attach(m_plot);
    m_plot->view()->fitInWindow();
    m_plot->replot();
  });
}

void HuxAttributeXplot::covariance()
{
  huxGuarded(hooks, ErrorTitle, [this] {
    if (m_line.null() || m_names.isEmpty())
      return;
    QList<HuxAttributeGridSlice> grids;
    {
      HuxScopedDatabase database{HuxSeismicObject(m_line)};
      database.open(false);
      // Loaded in the order of m_names, so that the matrix's rows and columns match the labels
      // passed to showMatrix.
      for (const QString& name : m_names)
        grids << loadAttributeGrid(database, name);
    }
    const DoubleMatrix observations = attributeObservations(grids, m_names);
    showMatrix(m_check->isChecked() ? correlationMatrix(observations) : covarianceMatrix(observations), m_names);
  });
}

} // namespace Kalvor
