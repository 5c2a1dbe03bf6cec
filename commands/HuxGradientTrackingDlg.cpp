/*
 * Lets the user pick a seismic cube and starts the gradient tracking output for it.
 * seismicBrowserClicked stores the chosen cube in m_cube and shows its path in the line edit; run
 * later works from m_cube alone, so text typed into the field does not change which cube is used.
 * Both slots do their work inside huxGuarded with the dialog's hooks.
 */
#include "HuxGradientTrackingDlg.h"

#include "HuxGradientTracking.h"
#include "HuxSeismicBrowse.h"

#include "DBaseSeismicCube.h"
#include "Projects.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>

namespace Kalvor {

namespace {

QString refusedText()
{
  return QStringLiteral("You did not select a seismic dataset!\n") + QStringLiteral("Selection cancelled");
}
// Makes browseHostObject refuse other object types, so the chosen reference can be turned into a
// cube reference afterwards.
bool isCube(const DBaseRefIFace& r) { return r.is_a(DBaseSeismicCube::staticTypeName()); }

// Starting at 1 with a step of 2, the arrows give the odd sizes 1, 3, 5 and so on; an even number
// can still be typed in.
QSpinBox* windowBox(QWidget* parent)
{
  auto* box = new QSpinBox(parent);
  box->setMinimum(1);
  box->setSingleStep(2);
  return box;
}

} // namespace

HuxGradientTrackingDlg::HuxGradientTrackingDlg(QWidget* parent) : QDialog(parent), hooks(HuxDialogHooks::modal(this))
{
  setWindowTitle(tr("HUX Gradient Tracking"));
  auto* layout = new QVBoxLayout(this);
  auto* row1 = new QHBoxLayout;
  row1->addWidget(new QLabel(tr("Seismic cube:"), this));
  m_seismic = new QLineEdit(this);
  row1->addWidget(m_seismic);
  auto* browse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), tr("Browse"), this);
  browse->setToolTip(tr("Select seismic cube"));
  row1->addWidget(browse);
  layout->addLayout(row1);
  auto* row2 = new QHBoxLayout;
  m_t = windowBox(this);
  m_x = windowBox(this);
  m_y = windowBox(this);
  row2->addWidget(new QLabel(tr("T:"), this));
  row2->addWidget(m_t);
  row2->addWidget(new QLabel(tr("X:"), this));
  row2->addWidget(m_x);
  row2->addWidget(new QLabel(tr("Y:"), this));
  row2->addWidget(m_y);
  layout->addLayout(row2);
  auto* row3 = new QHBoxLayout;
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  auto* cancel = new QPushButton(tr("Cancel"), this);
  row3->addWidget(ok);
  row3->addWidget(cancel);
  layout->addLayout(row3);
  connect(browse, &QPushButton::clicked, this, &HuxGradientTrackingDlg::seismicBrowserClicked);
  // OK leads to run rather than to accept, and run itself does not close the dialog.
  connect(ok, &QPushButton::clicked, this, &HuxGradientTrackingDlg::run);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

HuxGradientTrackingDlg::~HuxGradientTrackingDlg() = default;

void HuxGradientTrackingDlg::seismicBrowserClicked()
{
  const QString title = QStringLiteral("HUX Data Generation");
  huxGuarded(hooks, title, [&] {
    QString text;
    DBaseRef<DBaseObject> ref;
    // A cancelled or refused choice leaves the earlier cube and its text in place, so the two stay
    // in step.
    if (!browseHostObject(hooks, title, isCube, refusedText(), text, ref))
      return;
    m_cube = DBaseRef<DBaseSeismicCube>(ref);
    m_seismic->setText(text);
  });
}

void HuxGradientTrackingDlg::run()
{
  const QString title = tr("HUX Gradient Tracking");
  if (m_cube.null()) {
    // Nothing chosen yet: say so instead of reaching through a null reference.
    tellUser(hooks, HuxMessage::Warning, title, refusedText());
    return;
  }
  huxGuarded(hooks, title, [&] {
    // The first inline's image supplies the dimensions; when there is no image, m_dims keeps its
    // previous values and the output is still written.
    if (vtkSmartPointer<vtkImageData> image = m_cube->iline(m_cube->geometry().inlineRange[0]))
      image->GetDimensions(m_dims);
    // The window sizes are read but take no part yet.
    (void)m_t->value();
    (void)m_x->value();
    (void)m_y->value();
    writeGradientTracking(m_cube);
  });
}

} // namespace Kalvor
