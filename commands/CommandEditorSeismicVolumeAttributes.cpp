/*
 * Offers the volume attributes by category and enables just the inputs that the selected attribute
 * asks for. A change of category refills the attribute list, and the attribute then sets the
 * enabled state and the default output name. Structural attributes are listed only if the edited
 * object has both time dip children, which the constructor looks up before showing a category. The
 * seismic text is where the trackline choosers find their cube. Signals are blocked around list
 * changes so that this chain runs once, on a complete list.
 */
#include "CommandEditorSeismicVolumeAttributes.h"

#include "CommandSeismicVolumeAttributes.h"
#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "HuxCommandEditorBrowse.h"
#include "HuxSurfaceReference.h"
#include "HuxVolumeAttributeRun.h"
#include "SeismicVolumeAttributeFactory.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

const char* const Title = "Seismic Volume Attributes";

// Stepping by 2 from 11 gives odd sizes such as 9, 11 and 13, which have a centre sample. A typed
// number is held to the range but not to odd values.
QSpinBox* windowBox(QWidget* parent)
{
  auto* box = new QSpinBox(parent);
  box->setRange(CommandSeismicVolumeAttributes::MinWindowSize, CommandSeismicVolumeAttributes::MaxWindowSize);
  box->setSingleStep(2);
  box->setValue(11);
  return box;
}

// The title is a parameter because the callers here use different ones.
void warn(const HuxDialogHooks& hooks, const QString& title, const QString& text)
{
  if (hooks.message)
    hooks.message(HuxMessage{HuxMessage::Warning, title, text});
}

// The command shows this editor, and the run's boxes are real ones, once the
// module's interface is loaded.
const bool installed = [] {
  CommandSeismicVolumeAttributes::setEditorFactory(
      [](AbstractCommand* command, DBaseRef<DBaseObject> object, QWidget* parent) -> CommandEditor* {
        return new CommandEditorSeismicVolumeAttributes(qobject_cast<CommandSeismicVolumeAttributes*>(command),
                                                        std::move(object), parent);
      });
  setVolumeAttributeInform([](const QString& title, const QString& text) {
    QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
  });
  return true;
}();

} // namespace

CommandEditorSeismicVolumeAttributes::CommandEditorSeismicVolumeAttributes(CommandSeismicVolumeAttributes* command,
                                                                           DBaseRef<DBaseObject> object,
                                                                           QWidget* parent, Qt::WindowFlags flags)
    : CommandEditor(command, object, parent, flags), hooks(HuxDialogHooks::modal(this)), command_(command)
{
  auto* layout = new QVBoxLayout(this);
  category_ = new QComboBox(this);
  category_->addItems(volumeAttributeCategoryNames());
  layout->addWidget(huxEditorRow(this, QStringLiteral("Category:"), {category_}));
  attribute_ = new QComboBox(this);
  layout->addWidget(huxEditorRow(this, QStringLiteral("Attribute:"), {attribute_}));

  auto* input = new QGroupBox(QStringLiteral("Input"), this);
  auto* grid = new QGridLayout(input);
  // Takes the pointers by reference, so the members themselves are set. The edits are read-only:
  // their text comes from the browse slots or from code, not from typing.
  const auto inputRow = [&](int r, const QString& label, QLineEdit*& edit, QPushButton*& button) {
    edit = new QLineEdit(input);
    edit->setReadOnly(true);
    button = new QPushButton(QStringLiteral("..."), input);
    grid->addWidget(new QLabel(label, input), r, 0);
    grid->addWidget(edit, r, 1);
    grid->addWidget(button, r, 2);
  };
  inputRow(1, QStringLiteral("Seismic"), seismic_, seismicButton_);
  inputRow(2, QStringLiteral("Inl Tracklines"), inlTracklines_, inlButton_);
  inputRow(3, QStringLiteral("Crl Tracklines"), crlTracklines_, crlButton_);
  layout->addWidget(input);

  window_ = new QGroupBox(QStringLiteral("Window"), this);
  auto* wgrid = new QGridLayout(window_);
  windowX_ = windowBox(window_);
  windowY_ = windowBox(window_);
  windowT_ = windowBox(window_);
  wgrid->addWidget(new QLabel(QStringLiteral("Window size inline direction [samples]:"), window_), 0, 0);
  wgrid->addWidget(windowX_, 0, 1);
  wgrid->addWidget(new QLabel(QStringLiteral("Window size crossline direction [samples]:"), window_), 1, 0);
  wgrid->addWidget(windowY_, 1, 1);
  wgrid->addWidget(new QLabel(QStringLiteral("Window size time direction [samples]:"), window_), 2, 0);
  wgrid->addWidget(windowT_, 2, 1);
  layout->addWidget(window_);
  outputName_ = new QLineEdit(this);
  layout->addWidget(huxEditorRow(this, QStringLiteral("Output Name:"), {outputName_}));

  // Names for scripts and tests that drive the editor.
  category_->setObjectName(QStringLiteral("category"));
  attribute_->setObjectName(QStringLiteral("attribute"));
  seismic_->setObjectName(QStringLiteral("seismic"));
  inlTracklines_->setObjectName(QStringLiteral("inlTracklines"));
  crlTracklines_->setObjectName(QStringLiteral("crlTracklines"));
  window_->setObjectName(QStringLiteral("window"));
  outputName_->setObjectName(QStringLiteral("outputName"));

  connect(seismicButton_, &QPushButton::pressed, this, &CommandEditorSeismicVolumeAttributes::browseSeismic);
  connect(inlButton_, &QPushButton::pressed, this, &CommandEditorSeismicVolumeAttributes::browseIT);
  connect(crlButton_, &QPushButton::pressed, this, &CommandEditorSeismicVolumeAttributes::browseCT);

  // The time dips are found before the first category is shown, so that a
  // cube that has them is not told it has none.
  const DBaseRef<DBaseObject> target = this->object();
  bool inl = false, crl = false;
  // A null object has no children to search and counts as having no time dips. Each dip found goes
  // to the command at once, even if the other one turns out to be absent.
  if (!target.null())
    target.for_each_child([&](DBaseRef<DBaseObject> child) {
      if (child.name() == QLatin1String("InlTimeDip")) {
        command_->setITDRef(DBaseRef<DBaseSeismicBrickCube>(child));
        inl = true;
      } else if (child.name() == QLatin1String("CrlTimeDip")) {
        command_->setCTDRef(DBaseRef<DBaseSeismicBrickCube>(child));
        crl = true;
      }
      return true;
    });
  // One dip is not enough: categoryChanged lists the structural attributes when both are there.
  hasTimeDips_ = inl && crl;

  connect(category_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CommandEditorSeismicVolumeAttributes::categoryChanged);
  connect(attribute_, &QComboBox::currentTextChanged, this, &CommandEditorSeismicVolumeAttributes::attributeChanged);
  // Called by hand because the box already stands at index 0 and was filled before the connection,
  // so no signal would come. It must run before update_gui_from_object, which looks for the
  // command's attribute in the list filled here.
  categoryChanged(0);
  update_gui_from_object();
  // The form browseSeismic writes, so the trackline choosers find the cube
  // before the user has browsed.
  if (!target.null() && target.dbase())
    seismic_->setText(target.dbase()->name() + QStringLiteral("/") + target.path_as_string());
}

CommandEditorSeismicVolumeAttributes::~CommandEditorSeismicVolumeAttributes() = default;

// The attribute is stored by its displayed text, so an empty list stores an empty name. The
// seismic text is not copied; it serves the trackline browsers.
bool CommandEditorSeismicVolumeAttributes::updateCommand()
{
  command_->setCategory(category_->currentIndex());
  command_->setAttributeName(attribute_->currentText());
  command_->setOutputName(outputName_->text());
  command_->setInlTracklines(inlTracklines_->text());
  command_->setCrlTracklines(crlTracklines_->text());
  command_->setWindowSizeX(windowX_->value());
  command_->setWindowSizeY(windowY_->value());
  command_->setWindowSizeT(windowT_->value());
  return true;
}

void CommandEditorSeismicVolumeAttributes::update_gui_from_object()
{
  // Keeps setCurrentIndex from calling categoryChanged, which is called directly below instead, so
  // the list is refilled once and a warning does not appear twice.
  const QSignalBlocker blockCategory(category_);
  if (category_->currentIndex() != command_->getCategory()) {
    category_->setCurrentIndex(command_->getCategory());
    categoryChanged(category_->currentIndex());
  }
  // An unknown name gives -1, which clears the selection. The attribute box is not blocked here,
  // so a real change runs attributeChanged and rewrites the output name.
  const int index = attribute_->findText(command_->getAttributeName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  attribute_->setCurrentIndex(index);
  windowX_->setValue(command_->getWindowSizeX());
  windowY_->setValue(command_->getWindowSizeY());
  windowT_->setValue(command_->getWindowSizeT());
}

// Empties the list first, so that a structural category without time dips ends with no attribute
// to choose. On that path attributeChanged is not called, and the inputs and output name stay as
// they were.
void CommandEditorSeismicVolumeAttributes::categoryChanged(int category)
{
  {
    const QSignalBlocker block(attribute_);
    attribute_->clear();
  }
  if (category == ISeismicVolumeAttribute::Structural && !hasTimeDips_) {
    warn(hooks, QString::fromLatin1(Title),
         QStringLiteral("The Seismic Cube does not have an InlTimeDip and a CrlTimeDip attribute."));
    return;
  }
  {
    // Adding to an empty box selects the first entry and would signal it; that is blocked, and
    // attributeChanged is called once below.
    const QSignalBlocker block(attribute_);
    attribute_->addItems(SeismicVolumeAttributeFactory::instance()->attributeNames(
        static_cast<ISeismicVolumeAttribute::Category>(category)));
  }
  attributeChanged(attribute_->currentText());
}

void CommandEditorSeismicVolumeAttributes::attributeChanged(QString attributeName)
{
  // The name is looked up before createAttribute, so the result is used below without a null test
  // for names the factory does not hold.
  if (attributeName.isNull() || !SeismicVolumeAttributeFactory::instance()->contains(attributeName))
    return;
  SeismicVolumeAttributeArgs args;
  // Made with default arguments just to ask which inputs it needs, and destroyed when the slot
  // returns.
  const std::unique_ptr<ISeismicVolumeAttribute> attribute =
      SeismicVolumeAttributeFactory::instance()->createAttribute(attributeName, args);
  window_->setEnabled(attribute->usesWindow());
  // Each bit stands for one input. An attribute whose mask holds only InputSeismic leaves both
  // trackline rows disabled.
  const int mask = attribute->inputMask();
  seismic_->setEnabled(mask & ISeismicVolumeAttribute::InputSeismic);
  seismicButton_->setEnabled(mask & ISeismicVolumeAttribute::InputSeismic);
  inlTracklines_->setEnabled(mask & ISeismicVolumeAttribute::InputInlineTracklines);
  inlButton_->setEnabled(mask & ISeismicVolumeAttribute::InputInlineTracklines);
  crlTracklines_->setEnabled(mask & ISeismicVolumeAttribute::InputCrosslineTracklines);
  crlButton_->setEnabled(mask & ISeismicVolumeAttribute::InputCrosslineTracklines);
  // Works on a copy, as remove changes the string in place: "A B" becomes "AB". A name the user
  // typed earlier is overwritten.
  outputName_->setText(QString(attributeName).remove(QLatin1Char(' ')));
}

void CommandEditorSeismicVolumeAttributes::browseSeismic()
{
  huxGuarded(hooks, QStringLiteral("HUX Volume Attributes"), [this] {
    const HuxHostChoice choice = huxBrowseHostObject(
        hooks, QStringLiteral("HUX Volume Attributes"), HuxDialogHooks::Seismics, QStringLiteral("Select seismic dataset"));
    if (!choice.valid)
      return;
    // Lines are accepted here as well as regular and bricked cubes; anything else leaves the field
    // as it was.
    if (!choice.ref.is_a(DBaseSeismicCube::staticTypeName()) && !choice.ref.is_a(DBaseSeismicLine::staticTypeName()) &&
        !choice.ref.is_a(DBaseSeismicBrickCube::staticTypeName())) {
      warn(hooks, QStringLiteral("HUX Data Generation"),
           QStringLiteral("You did not select a seismic dataset!\nSelection cancelled"));
      return;
    }
    seismic_->setText(choice.project + QStringLiteral("/") + choice.ref.path_as_string());
  });
}

void CommandEditorSeismicVolumeAttributes::browseIT() { browseTracklines(seismic_->text(), inlTracklines_, 0); }

void CommandEditorSeismicVolumeAttributes::browseCT() { browseTracklines(seismic_->text(), crlTracklines_, 1); }

// Serves both trackline rows: target is the field to fill and direction the dataset kind passed to
// the chooser.
void CommandEditorSeismicVolumeAttributes::browseTracklines(const QString& seismic, QLineEdit* target, int direction)
{
  huxGuarded(hooks, QString::fromLatin1(Title), [&] {
    // Keeps what stands before the first "->", or the whole text if there is none, then turns "//"
    // into " : ". So "P//A->B" becomes "P//A" and then "P : A". A double slash arises when
    // browseSeismic joins a project to a path that begins with a slash.
    QString text = seismic.section(QStringLiteral("->"), 0, 0);
    text.replace(QStringLiteral("//"), QStringLiteral(" : "));
    if (text.isEmpty() || !hooks.chooseDataset)
      return;
    const DBaseRef<DBaseObject> object = resolveSeismicReference(text);
    if (object.null())
      return;
    // 0 inline, 1 crossline tracking datasets.
    QString name;
    // The field changes only when the chooser returns true, so a cancelled choice keeps the
    // earlier dataset.
    if (hooks.chooseDataset(object, direction, name))
      target->setText(name);
  });
}

} // namespace Kalvor
