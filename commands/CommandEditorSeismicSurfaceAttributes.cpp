/*
 * Collects the settings of a surface attribute command and checks the attribute name before any of
 * them is stored. The chosen type drives the rest of the form: it selects the page with the
 * matching parameters and proposes a name. The seismic cube has to be filled in before a surface
 * can be browsed, because the surface list is asked for on that cube. Names are tested twice,
 * while the text changes and again in updateCommand, where the cube and surface are known as well.
 */
#include "CommandEditorSeismicSurfaceAttributes.h"

#include "CommandSeismicSurfaceAttributes.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "HuxAttributeNames.h"
#include "HuxCommandEditorBrowse.h"
#include "HuxSeismicObject.h"
#include "HuxSurfaceReference.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

const char* const Title = "Seismic Surface Attributes";
// The surface dataset kind of the module database.
constexpr int SurfaceDataset = 5;

// Registers the editor as a side effect of initialising the constant when the module loads. The
// factory relies on being given a surface attributes command, since the cast result is not tested.
const bool installed = [] {
  CommandSeismicSurfaceAttributes::setEditorFactory(
      [](AbstractCommand* command, DBaseRef<DBaseObject> object, QWidget* parent) -> CommandEditor* {
        return new CommandEditorSeismicSurfaceAttributes(qobject_cast<CommandSeismicSurfaceAttributes*>(command),
                                                         std::move(object), parent);
      });
  return true;
}();

// The message hook may be empty, in which case the warning is dropped and the caller carries on as
// if it had been shown.
void warn(const HuxDialogHooks& hooks, const QString& text)
{
  if (hooks.message)
    hooks.message(HuxMessage{HuxMessage::Warning, QString::fromLatin1(Title), text});
}

} // namespace

// Widgets are filled first and connected last. Adding the first type moves the combo box from
// index -1 to 0, and with the slot already connected that would run attributeTypeChanged while
// pages_ and name_ are still unset.
CommandEditorSeismicSurfaceAttributes::CommandEditorSeismicSurfaceAttributes(CommandSeismicSurfaceAttributes* command,
                                                                             DBaseRef<DBaseObject> object,
                                                                             QWidget* parent, Qt::WindowFlags flags)
    : CommandEditor(command, object, parent, flags), hooks(HuxDialogHooks::modal(this)), command_(command),
      reservedWarning_(QStringLiteral("Whitespace is not allowed. TIME, AMP, ABSAMP are system reserved names.")),
      functionHelp_(QStringLiteral("Function of: AMP, TIME, INL, CRL, X, Y using standard mathematical operations "
                                   "and functions\nand conditional statements: if(test, true_result, false_result)."))
{
  auto* layout = new QVBoxLayout(this);

  auto* surfaces = new QGroupBox(QStringLiteral("Surfaces"), this);
  auto* surfacesLayout = new QVBoxLayout(surfaces);
  source_ = new QComboBox(surfaces);
  source_->addItem(QStringLiteral("HUX DataBase"));
  surfacesLayout->addWidget(huxEditorRow(surfaces, QStringLiteral("Surfaces from:"), {source_}));
  auto* grid = new QGridLayout();
  surfacesLayout->addLayout(grid);
  seismic_ = new QLineEdit(surfaces);
  auto* seismicButton = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"), surfaces);
  surface_ = new QLineEdit(surfaces);
  auto* surfaceButton = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"), surfaces);
  grid->addWidget(new QLabel(tr("Seismic Dataset:"), surfaces), 0, 0);
  grid->addWidget(seismic_, 0, 1);
  grid->addWidget(seismicButton, 0, 2);
  grid->addWidget(new QLabel(tr("Surface Dataset:"), surfaces), 1, 0);
  grid->addWidget(surface_, 1, 1);
  grid->addWidget(surfaceButton, 1, 2);
  layout->addWidget(surfaces);

  type_ = new QComboBox(this);
  // The position in the box is the type number itself: updateCommand stores currentIndex as the
  // type, so entries must stay in the order 0 to 4.
  for (int type = 0; type <= 4; ++type)
    type_->addItem(CommandSeismicSurfaceAttributes::attributeTypeString(type));
  layout->addWidget(huxEditorRow(this, QStringLiteral("Attribute Type:"), {type_}));

  // Page order matters to pageOfType in attributeTypeChanged: 0 is empty, 1 holds the time window,
  // 2 is empty, 3 holds the function. A page inserted in between shifts those numbers.
  pages_ = new QStackedWidget(this);
  pages_->addWidget(new QWidget(pages_));
  auto* windowPage = new QWidget(pages_);
  auto* windowGrid = new QGridLayout(windowPage);
  top_ = new QLineEdit(tr("10"), windowPage);
  bottom_ = new QLineEdit(tr("30"), windowPage);
  windowGrid->addWidget(new QLabel(tr("Time Window Top(ms):"), windowPage), 0, 0);
  windowGrid->addWidget(top_, 0, 1);
  windowGrid->addWidget(new QLabel(tr("Time Window Bottom(ms):"), windowPage), 1, 0);
  windowGrid->addWidget(bottom_, 1, 1);
  pages_->addWidget(windowPage);
  pages_->addWidget(new QWidget(pages_));
  function_ = new QLineEdit(pages_);
  function_->setToolTip(functionHelp_);
  pages_->addWidget(huxEditorRow(pages_, QStringLiteral("Function:"), {function_}));
  pages_->setCurrentIndex(0);
  layout->addWidget(pages_);

  name_ = new QLineEdit(this);
  name_->setToolTip(reservedWarning_);
  layout->addWidget(huxEditorRow(this, QStringLiteral("Attribute Name:"), {name_}));

  // Names for scripts and tests that drive the editor.
  seismic_->setObjectName(QStringLiteral("seismic"));
  seismicButton->setObjectName(QStringLiteral("seismicBrowse"));
  surface_->setObjectName(QStringLiteral("surface"));
  surfaceButton->setObjectName(QStringLiteral("surfaceBrowse"));
  type_->setObjectName(QStringLiteral("attributeType"));
  pages_->setObjectName(QStringLiteral("pages"));
  top_->setObjectName(QStringLiteral("top"));
  bottom_->setObjectName(QStringLiteral("bottom"));
  function_->setObjectName(QStringLiteral("function"));
  name_->setObjectName(QStringLiteral("attributeName"));

  connect(seismicButton, &QPushButton::clicked, this, &CommandEditorSeismicSurfaceAttributes::seismicBrowserClicked);
  connect(surfaceButton, &QPushButton::clicked, this, &CommandEditorSeismicSurfaceAttributes::surfaceBrowserClicked);
  connect(type_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CommandEditorSeismicSurfaceAttributes::attributeTypeChanged);
  connect(function_, &QLineEdit::textChanged, this, &CommandEditorSeismicSurfaceAttributes::functionChanged);
  connect(name_, &QLineEdit::textChanged, this, &CommandEditorSeismicSurfaceAttributes::attributeNameChanged);
}

CommandEditorSeismicSurfaceAttributes::~CommandEditorSeismicSurfaceAttributes() = default;

// Stores all the settings or none: a refused name returns false before the first setter runs, so
// the command keeps its former state.
bool CommandEditorSeismicSurfaceAttributes::updateCommand()
{
  // A name the surface dataset cannot hold is refused before the command holds it.
  const DBaseRef<DBaseObject> seismic = resolveSeismicReference(seismic_->text());
  // If the seismic text does not resolve, the name alone can be checked; otherwise the check also
  // takes the cube and the surface dataset. An unresolved cube is not itself a reason to refuse
  // here.
  const QString refused =
      seismic.null() ? huxAttributeNameRefusal(name_->text())
                     : huxAttributePageRefusal(HuxSeismicObject(seismic), surface_->text(), name_->text());
  if (!refused.isEmpty()) {
    warn(hooks, refused);
    return false;
  }
  command_->setAttributeType(type_->currentIndex());
  // Text that is no number stores 0.
  command_->setTimeAbove(top_->text().toFloat());
  // toFloat reads the C locale, so "12.5" gives 12.5 while "12,5" counts as no number.
  command_->setTimeBelow(bottom_->text().toFloat());
  command_->setSurfaceSeismic(seismic_->text());
  command_->setSurfaceDataset(surface_->text());
  command_->setAttributeName(name_->text());
  command_->setUserFunction(function_->text());
  return true;
}

// Setting the type comes first. If it differs from the current index, attributeTypeChanged runs,
// switches the page and writes that type's default name into the name field.
void CommandEditorSeismicSurfaceAttributes::update_gui_from_object()
{
  type_->setCurrentIndex(command_->getAttributeType());
  // Six significant digits are kept, so 1234.567 shows as 1234.57, and that rounded value is what
  // updateCommand would store.
  top_->setText(QString::number(command_->getTimeAbove(), 'g', 6));
  bottom_->setText(QString::number(command_->getTimeBelow(), 'g', 6));
  seismic_->setText(command_->getSurfaceSeismic());
  surface_->setText(command_->getSurfaceDataset());
  function_->setText(command_->getUserFunction());
}

void CommandEditorSeismicSurfaceAttributes::attributeTypeChanged(int index)
{
  // RMS and Facies share the time window page.
  static const int pageOfType[] = {0, 1, 1, 2, 3};
  // A combo box reports -1 when nothing is selected; the test keeps that out of the table.
  if (index < 0 || index > 4)
    return;
  pages_->setCurrentIndex(pageOfType[index]);
  // Spaces are removed because setText triggers attributeNameChanged, which would warn about a
  // name with a space and clear it.
  name_->setText(CommandSeismicSurfaceAttributes::attributeTypeString(index).remove(QLatin1Char(' ')));
}

// Runs on every change of the text, whether typed or set by code. The reserved names are compared
// as whole words with case: "TIME" is refused, while "time" or a pasted "TIMES" passes this test.
// Clearing the field changes the text again, so the slot is entered once more with an empty name.
void CommandEditorSeismicSurfaceAttributes::attributeNameChanged(QString name)
{
  if (name == QLatin1String("TIME") || name == QLatin1String("AMP") || name == QLatin1String("ABSAMP") ||
      name.contains(QLatin1Char(' '))) {
    warn(hooks, reservedWarning_);
    name_->clear();
  } else if (huxHoldsListSeparator(name)) {
    // The list separators of the dataset's parameters, refused as every page refuses them.
    warn(hooks, huxAttributeNameRefusal(name));
    name_->clear();
  }
}

void CommandEditorSeismicSurfaceAttributes::functionChanged(QString) {}

void CommandEditorSeismicSurfaceAttributes::seismicBrowserClicked()
{
  huxGuarded(hooks, QString::fromLatin1(Title), [this] {
    const HuxHostChoice choice = huxBrowseHostObject(hooks, QString::fromLatin1(Title), HuxDialogHooks::Seismics,
                                                     QStringLiteral("Select seismic dataset"));
    if (!choice.valid)
      return;
    // Regular and bricked cubes are both accepted. Any other object is refused with a warning, and
    // the field keeps its earlier text.
    if (!choice.ref.is_a(DBaseSeismicCube::staticTypeName()) &&
        !choice.ref.is_a(DBaseSeismicBrickCube::staticTypeName())) {
      warn(hooks, QStringLiteral("You did not select a seismic cube!\nSelection cancelled"));
      return;
    }
    // Written as "project : path", the text that updateCommand and surfaceBrowserClicked later
    // hand to resolveSeismicReference.
    seismic_->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
  });
}

void CommandEditorSeismicSurfaceAttributes::surfaceBrowserClicked()
{
  huxGuarded(hooks, QString::fromLatin1(Title), [this] {
    // Without a seismic text or a chooser there is nothing to list, so the click ends quietly, as
    // it does below for a text that does not resolve.
    if (seismic_->text().isEmpty() || !hooks.chooseDataset)
      return;
    const DBaseRef<DBaseObject> object = resolveSeismicReference(seismic_->text());
    if (object.null())
      return;
    QString name;
    // A false result leaves the surface field untouched.
    if (hooks.chooseDataset(object, SurfaceDataset, name))
      surface_->setText(name);
  });
}

} // namespace Kalvor
