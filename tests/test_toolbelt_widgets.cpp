// The small widgets and data-set helpers of toolbelt, and kalvorbase's
// progress bar, used as a user and the dialogs use them.

#include <ColorPaletteWidget.h>
#include <ColorTableModel.h>
#include <DataBounds.h>
#include <DoubleLineEdit.h>
#include <LocalOrigo.h>
#include <OKCancelDialog.h>
#include <ProgressBar.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPointData.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Kalvor;

namespace {

// One typed entry with the text, number flag and value expected after Return; value is 0 where no
// number is left.
struct TypedCase {
  double bottom, top;
  int decimals;
  const char* typed;
  const char* shownAfterEnter;
  bool hasNumber;
  double value;
};

// Types into a fresh field and presses Return, as a user finishes an edit.
QString typeAndFinish(DoubleLineEdit& field, const char* keys)
{
  // Keys are sent one at a time, so a refused key is dropped while the ones around it stay. The
  // text is read only after Return, because finishing the edit may still change it, as when 150
  // becomes 100.
  field.clear();
  QTest::keyClicks(&field, keys);
  QTest::keyClick(&field, Qt::Key_Return);
  return field.text();
}

} // namespace

TEST(DoubleLineEdit, TypedTextIsCheckedAgainstRangeAndDecimals)
{
  // Range ends this large check that a very wide range still lets ordinary numbers be typed.
  const double big = 3.4028234663852886e+38;
  const TypedCase cases[] = {
      {0.001, 100, 2, "8", "8", true, 8},
      {0.001, 100, 2, "12.345", "12.34", true, 12.34},  // third decimal refused
      {0.001, 100, 2, "abc", "", false, 0},
      {0.001, 100, 2, "-3", "3", true, 3},  // no minus sign when bottom >= 0
      {0.001, 100, 2, "150", "100", true, 100},  // brought to the top on Return
      {0.001, 100, 2, "0", "0.01", true, 0.01},  // 0.001 cannot be written with 2 decimals
      {0, 1, 4, "0.05", "0.05", true, 0.05},
      {0, big, 1, "123456.7", "123456.7", true, 123456.7},
      {-big, big, 1000, "-1234.5678", "-1234.5678", true, -1234.5678},
      {-big, big, 1000, "1,5", "15", true, 15},  // no group separators
  };
  for (const TypedCase& c : cases) {
    DoubleLineEdit field(c.bottom, c.top, c.decimals);
    field.show();
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(typeAndFinish(field, c.typed), QString(c.shownAfterEnter));
    EXPECT_EQ(field.hasNumber(), c.hasNumber);
    // Starts as the opposite of the expected answer, so the check below fails if value() leaves
    // the flag untouched.
    bool ok = !c.hasNumber;
    EXPECT_DOUBLE_EQ(field.value(&ok), c.value);
    EXPECT_EQ(ok, c.hasNumber);
  }
}

TEST(DoubleLineEdit, ValuesSetInCodeAreRoundedAndKeptInRange)
{
  DoubleLineEdit field(0.001, 100, 2);
  // Values set in code are rounded, 8.126 to 8.13, whereas typing cuts off the extra digit, as
  // 12.345 becomes 12.34 in the cases above.
  field.setValue(8.126);
  EXPECT_EQ(field.text(), "8.13");
  field.setValue(250);
  EXPECT_EQ(field.text(), "100");
  // The bottom, 0.001, has no form with two decimals, so the field takes 0.01, the smallest such
  // number within the range.
  field.setValue(0.0001);
  EXPECT_EQ(field.text(), "0.01");
  EXPECT_TRUE(field.hasAcceptableInput());

  QSignalSpy changes(&field, &QLineEdit::textChanged);
  field.setValue(3);
  // One call must give one textChanged signal; clearing the field first and then filling it would
  // give listeners two.
  EXPECT_EQ(changes.count(), 1);

  // A number still out of range while typing is read within the range.
  field.setText("250");
  // QLineEdit does not run setText through the validator, so the field holds 250 while value()
  // returns the top, 100.
  EXPECT_TRUE(field.hasNumber());
  EXPECT_DOUBLE_EQ(field.value(), 100);

  field.setRange(0, 3.4028234663852886e+38, 1);
  // The top of the range has to survive the trip through text. Rounding it upward would put it out
  // of range, and losing digits would change the value read back.
  field.setValue(3.4028234663852886e+38);
  EXPECT_TRUE(field.hasAcceptableInput()) << field.text().toStdString();
  EXPECT_DOUBLE_EQ(field.value(), 3.4028234663852886e+38);

  // Without arguments there is no range given, and a tiny negative number must still be written in
  // a form the field itself accepts and reads back unchanged.
  DoubleLineEdit free;
  free.setValue(-0.000012345);
  EXPECT_TRUE(free.hasAcceptableInput()) << free.text().toStdString();
  EXPECT_DOUBLE_EQ(free.value(), -0.000012345);
  free.clear();
  EXPECT_FALSE(free.hasNumber());
}

namespace {

// Stands in for a dialog that checks its input: accept() counts each call but passes it to the
// base class, which closes the dialog, only when allow is set.
class CheckingDialog : public OKCancelDialog {
public:
  int accepts = 0;
  bool allow = false;
  void accept() override
  {
    ++accepts;
    if (allow)
      OKCancelDialog::accept();
  }
};

// Searches the dialog's children for the button box, so tests click the real buttons. The box must
// exist, since the result is used without a null check.
QPushButton* dialogButton(OKCancelDialog& dialog, QDialogButtonBox::StandardButton which)
{
  return dialog.findChild<QDialogButtonBox*>()->button(which);
}

} // namespace

TEST(OKCancelDialog, OkGoesThroughTheDerivedAcceptAndCancelRejects)
{
  CheckingDialog dialog;
  auto* layout = new QVBoxLayout(dialog.contentsArea());
  auto* label = new QLabel("Dataset selection");
  // Adding the label to the layout makes it a child of the contents area, which then owns it. The
  // ancestor check shows that this area lies inside the dialog.
  layout->addWidget(label);
  EXPECT_TRUE(dialog.isAncestorOf(label));

  // show() returns at once, unlike exec(), so the test can go on and click.
  dialog.show();
  QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dialog.accepts, 1);
  EXPECT_TRUE(dialog.isVisible()) << "the derived accept refused";

  dialog.allow = true;
  QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dialog.accepts, 2);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  dialog.show();
  QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
  // Cancel must not pass through accept(), so the count stays at 2 while the result changes from
  // Accepted to Rejected.
  EXPECT_EQ(dialog.accepts, 2);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

namespace {

// Answers the colour dialog that the click opens: picks a colour or cancels.
void answerColorDialog(const QColor& pick)
{
  // Call this before the click. The click does not return until the modal colour dialog closes,
  // and the queued timer fires inside that dialog's event loop. The colour is captured by value
  // because this function has ended by then.
  QTimer::singleShot(0, [pick] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // An invalid colour is the signal to cancel.
    if (pick.isValid()) {
      dialog->setCurrentColor(pick);
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
}

} // namespace

TEST(ColorPaletteWidget, ColourIsSetInCodeOrChosenByTheUser)
{
  ColorPaletteWidget chooser;
  EXPECT_FALSE(chooser.get_color().isValid());
  QSignalSpy updates(&chooser, &ColorPaletteWidget::colorUpdated);

  chooser.set_color(QColor(255, 255, 0));
  chooser.set_color(QColor(255, 255, 0));
  EXPECT_EQ(chooser.get_color(), QColor(255, 255, 0));
  ASSERT_EQ(updates.count(), 1) << "no signal when the colour stays";

  chooser.show();
  auto* button = chooser.findChild<QToolButton*>();
  answerColorDialog(QColor(0, 128, 0));
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(chooser.get_color(), QColor(0, 128, 0));
  ASSERT_EQ(updates.count(), 2);
  // The signal carries the new colour as its first argument.
  EXPECT_EQ(updates.last().at(0).value<QColor>(), QColor(0, 128, 0));

  answerColorDialog(QColor());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(chooser.get_color(), QColor(0, 128, 0)) << "cancel keeps the colour";
  EXPECT_EQ(updates.count(), 2);
}

TEST(DataBounds, ScalarAndPointBoundsOfDataSets)
{
  double min = 0, max = 0;
  // Without a data set both outputs keep the values the caller gave them.
  GetScalarBounds(nullptr, min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);

  vtkNew<vtkImageData> image;
  // 3 x 2 x 1 gives six points, one for each of the six amplitudes below.
  image->SetDimensions(3, 2, 1);
  GetScalarBounds(image, min, max);  // no scalars: left alone
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
  vtkNew<vtkFloatArray> amplitudes;
  for (float a : {0.5f, -2.25f, 7.0f, 1.0f, 0.0f, 3.0f})
    amplitudes->InsertNextValue(a);
  image->GetPointData()->SetScalars(amplitudes);
  GetScalarBounds(image, min, max);
  EXPECT_DOUBLE_EQ(min, -2.25);
  EXPECT_DOUBLE_EQ(max, 7.0);

  vtkNew<vtkPolyData> outline;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(10, -4, 100);
  points->InsertNextPoint(2, 6, 250);
  outline->SetPoints(points);
  // Ordered as minimum and maximum for x, then y, then z: the x values 10 and 2 give 2, 10.
  const std::array<double, 6> expected{2, 10, -4, 6, 100, 250};
  EXPECT_EQ(GetDataBounds(outline), expected);
  // A null data set gives six zeros.
  EXPECT_EQ(GetDataBounds(nullptr), (std::array<double, 6>{}));
}

TEST(LocalOrigo, StoredWithTheDataSetAndZeroWithoutOne)
{
  vtkNew<vtkPolyData> line;
  // Starts at 9 so that the zeros checked below prove the function writes them when no origin is
  // stored.
  double origo[3] = {9, 9, 9};
  EXPECT_FALSE(hasLocalOrigo(line));
  EXPECT_FALSE(getLocalOrigo(line, origo));
  EXPECT_EQ(origo[0], 0);
  EXPECT_EQ(origo[2], 0);

  const double stored[3] = {456000.5, 6780000.25, 0};
  setLocalOrigo(line, stored);
  const double moved[3] = {456100.5, 6780100.25, 4};
  setLocalOrigo(line, moved);  // replaces, never adds a second origin
  EXPECT_TRUE(hasLocalOrigo(line));
  EXPECT_TRUE(getLocalOrigo(line, origo));
  EXPECT_EQ(origo[0], 456100.5);
  // Compared exactly, which needs storage in double: a float near 6.8 million has steps of 0.5 and
  // would lose the .25.
  EXPECT_EQ(origo[1], 6780100.25);
  EXPECT_EQ(origo[2], 4);

  vtkNew<vtkPolyData> copy;
  // The origin belongs to the data set, so a deep copy has to bring it along.
  copy->DeepCopy(line);
  EXPECT_TRUE(getLocalOrigo(copy, origo));
  EXPECT_EQ(origo[1], 6780100.25);
  EXPECT_FALSE(hasLocalOrigo(nullptr));
}

TEST(ProgressBar, CancelPressedDuringTheLoopIsSeenByTheLoop)
{
  ProgressBar progress;
  progress.set_total_number_of_steps(10);
  auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
  int stepsDone = 0;
  for (int step = 0; step < 10; ++step) {
    // Asked before each step, so a cancel pressed during step 3 ends the loop at the start of step
    // 4, with steps 0 to 3 done.
    if (progress.was_canceled())
      break;
    progress.set_progress(step);
    ++stepsDone;
    if (step == 3) {
      // The window must already be the active modal widget by the fourth step, however quickly the
      // loop runs.
      auto* shown = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr) << "the progress window is shown at once";
      dialog = shown;
      QPushButton* cancel = dialog->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      QTest::mouseClick(cancel, Qt::LeftButton);
    }
  }
  EXPECT_EQ(stepsDone, 4);
  // The cancel is still reported after the loop has ended.
  EXPECT_TRUE(progress.was_canceled());
}

// The host's colour tables as a combo box offers them: by label, the table
// behind each row, and tables added later showing up in the open combo.
TEST(ColorTableModel, CombosListTheTablesByLabelAndReachEachTable)
{
  ColorTableModel* model = ColorTableModel::instance();
  QComboBox combo;
  combo.setModel(model);
  const int defaultRow = model->indexOf(QStringLiteral("Default"));
  // Stops if the label is missing, as the row is used to select and fetch a table below.
  ASSERT_GE(defaultRow, 0);
  combo.setCurrentIndex(defaultRow);
  EXPECT_EQ(combo.currentText(), QStringLiteral("Default"));
  ColorTable* table = model->cTable(combo.currentIndex());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->getVtkTable(), nullptr);
  EXPECT_GT(table->getVtkTable()->GetNumberOfTableValues(), 1);
  // Each row its own table.
  EXPECT_NE(model->cTable(model->indexOf(QStringLiteral("Grey"))), table);
  // Checks the rows just outside both ends, -1 and rowCount(), which give null. An unknown label
  // gives -1, so looking up its table gives null too.
  for (int row : {-1, model->rowCount()})
    EXPECT_EQ(model->cTable(row), nullptr) << row;
  EXPECT_EQ(model->indexOf(QStringLiteral("No such table")), -1);
  EXPECT_FALSE(model->data(model->index(defaultRow), Qt::DecorationRole).isValid());

  // The instance is shared, so the test compares with the count found here instead of assuming a
  // fixed number of tables.
  const int before = combo.count();
  auto added = std::make_unique<ColorTable>();
  // Keeps the address before ownership moves to the model, to check later that the very same table
  // is returned.
  ColorTable* raw = added.get();
  model->addTable(QStringLiteral("Added in test"), std::move(added));
  ASSERT_EQ(combo.count(), before + 1);
  // The old count is the index of the new last row, so this shows the table was appended.
  EXPECT_EQ(combo.itemText(before), QStringLiteral("Added in test"));
  EXPECT_EQ(model->cTable(model->indexOf(QStringLiteral("Added in test"))), raw);
  // Adding a table must not disturb what the user has selected in an open combo.
  EXPECT_EQ(combo.currentText(), QStringLiteral("Default"));
}

