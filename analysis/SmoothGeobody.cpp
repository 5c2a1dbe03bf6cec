/*
 * Lets the user pick a surface of the project, smooths it and stores the result as a new sibling.
 * The chooser's valueChanged signal brings the picked object to inputChanged(), which keeps it in
 * m_input; run() later reads that reference together with the two parameter fields. Both slots do
 * their work inside huxGuarded() with the dialog's hooks and title.
 */
#include "SmoothGeobody.h"

#include "CreateUniqueChildname.h"
#include "DoubleLineEdit.h"
#include "GeobodyDialogRows.h"
#include "GeobodySmoothing.h"
#include "HuxVtkDownCast.h"
#include "MainWindow.h"
#include "ProjectInputConnector.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace Kalvor {

namespace {

const QString kTitle = QStringLiteral("Geobody Smoothing");

} // namespace

SmoothGeobody::SmoothGeobody()
    : QDialog(MainWindow::instance()), hooks(HuxDialogHooks::modal(this)),
      m_field(new QLineEdit),
      m_relaxation(new DoubleLineEdit(0.0, 1.0, 4)), m_iterations(new QSpinBox), m_run(new QPushButton(tr("Run")))
{
  setWindowTitle(kTitle);
  auto* grid = new QGridLayout(this);
  auto* browse = new QPushButton(tr("..."));
  // Without focus the field takes no typing, so its text comes from the chooser.
  m_field->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(new QLabel(tr("Geobody:")), 0, 0);
  grid->addWidget(m_field, 0, 1);
  grid->addWidget(browse, 0, 2);
  grid->addWidget(new QLabel(tr("Relaxation:")), 1, 0);
  m_relaxation->setValue(0.05);
  m_relaxation->setToolTip(tr("The larger the Relaxation; the smoother the result. Remember to increase the number "
                              "of Max Iterations when increasing the Relaxation."));
  grid->addWidget(m_relaxation, 1, 1);
  grid->addWidget(new QLabel(tr("Max Iterations:")), 2, 0);
  // The lower bound of 1 keeps a run from being asked for zero iterations.
  m_iterations->setRange(1, 1000);
  m_iterations->setValue(40);
  grid->addWidget(m_iterations, 2, 1);
  grid->addLayout(geobodyRunCloseRow(this, m_run), 3, 1, 1, 2);

  // The type name limits the choice to the dataset type that PolyDataRef refers to and that run()
  // creates for the result.
  m_chooser = connect_project_input_button(
      browse, m_field, {DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>::staticTypeName()});
  connect(m_chooser, &ProjectInputConnector::valueChanged, this, &SmoothGeobody::inputChanged);
  connect(m_run, &QPushButton::pressed, this, &SmoothGeobody::run);
}

void SmoothGeobody::inputChanged(DBaseRef<DBaseObject> ref)
{
  huxGuarded(hooks, kTitle, [&] { m_input = PolyDataRef(ref); });
}

void SmoothGeobody::run()
{
  // Override cursors stack, so this one needs exactly one restore; the returns and steps of the
  // work stay inside the lambda and cannot skip it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  huxGuarded(hooks, kTitle, [&] {
    // The smart pointer holds the dataset for the whole lambda, because surface below is only a
    // plain pointer into it.
    vtkSmartPointer<vtkDataSet> data = m_input->getVtkData();
    vtkPolyData* surface = vtkDownCast<vtkPolyData>(data);
    const vtkSmartPointer<vtkPolyData> smoothed =
        smoothGeobody(surface, m_relaxation->value(), m_iterations->value());
    const DBaseRef<DBaseObject> parent = m_input.parent();
    // An input named Top asks for Top_Smooth.
    const QString name = create_unique_childname(parent, m_input.name() + QStringLiteral("_Smooth"), QString(), 1);
    PolyDataRef child(parent.create_child(DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>::staticTypeName(), name,
                                          QString(), true));
    child->setVtkData(smoothed);
    parent.mark_modified();
  });
  QApplication::restoreOverrideCursor();
}

} // namespace Kalvor
