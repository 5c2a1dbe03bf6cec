/*
 * Builds the form that edits an extrema command and registers it with the command class during
 * static initialisation. The command then creates the editor through that factory. Folder and name
 * travel as text, into the form by update_gui_from_object and back by updateCommand. The browse
 * slots take another path: they hand the chooser both a line edit and a reference held by the
 * command.
 */
#include "CommandEditorSeismicExtrema.h"

#include "CommandSeismicExtrema.h"
#include "HuxCommandEditorBrowse.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

const char* const Title = "HUX Seismic Extrema Generation";

// The bool exists to run the lambda at load time. The module must be linked in and loaded for the
// command to have this editor. qobject_cast gives null for a command of another class, and the
// editor uses the pointer unchecked, so the factory must get an extrema command.
const bool installed = [] {
  CommandSeismicExtrema::setEditorFactory(
      [](AbstractCommand* command, DBaseRef<DBaseObject> object, QWidget* parent) -> CommandEditor* {
        return new CommandEditorSeismicExtrema(qobject_cast<CommandSeismicExtrema*>(command), std::move(object),
                                               parent);
      });
  return true;
}();

} // namespace

CommandEditorSeismicExtrema::CommandEditorSeismicExtrema(CommandSeismicExtrema* command, DBaseRef<DBaseObject> object,
                                                         QWidget* parent, Qt::WindowFlags flags)
    : CommandEditor(command, object, parent, flags), hooks(HuxDialogHooks::modal(this)), command_(command)
{
  auto* layout = new QVBoxLayout(this);
  type_ = new QComboBox(this);
  type_->addItem(QStringLiteral("Maxima"));
  layout->addWidget(huxEditorRow(this, QStringLiteral("Type:"), {type_}));
  geoTime_ = new QLineEdit(this);
  auto* geoTimeButton = new QPushButton(QStringLiteral("..."), this);
  layout->addWidget(huxEditorRow(this, QStringLiteral("GeoTime:"), {geoTime_, geoTimeButton}));
  resultDir_ = new QLineEdit(this);
  auto* resultDirButton = new QPushButton(QStringLiteral("..."), this);
  layout->addWidget(huxEditorRow(this, QStringLiteral("Result Folder:"), {resultDir_, resultDirButton}));
  resultName_ = new QLineEdit(this);
  layout->addWidget(huxEditorRow(this, QStringLiteral("Result Name:"), {resultName_}));

  // Object names let a test find the widgets with findChild; renaming one breaks such lookups.
  geoTime_->setObjectName(QStringLiteral("geoTime"));
  geoTimeButton->setObjectName(QStringLiteral("geoTimeBrowse"));
  resultDir_->setObjectName(QStringLiteral("resultDir"));
  resultDirButton->setObjectName(QStringLiteral("resultDirBrowse"));
  resultName_->setObjectName(QStringLiteral("resultName"));

  connect(geoTimeButton, &QPushButton::pressed, this, &CommandEditorSeismicExtrema::idtBrowserClicked);
  connect(resultDirButton, &QPushButton::pressed, this, &CommandEditorSeismicExtrema::resultDirBrowserClicked);
}

CommandEditorSeismicExtrema::~CommandEditorSeismicExtrema() = default;

// Copies the two text fields without checking them, so it does not refuse. The GeoTime text is not
// among them.
bool CommandEditorSeismicExtrema::updateCommand()
{
  command_->setResultDir(resultDir_->text());
  command_->setResultName(resultName_->text());
  return true;
}

void CommandEditorSeismicExtrema::update_gui_from_object()
{
  resultDir_->setText(command_->getResultDir());
  resultName_->setText(command_->getResultName());
}

// Works on the command's folder reference directly, apart from the text that updateCommand copies
// later.
void CommandEditorSeismicExtrema::resultDirBrowserClicked()
{
  huxChooseHostObject(hooks, QString::fromLatin1(Title), HuxDialogHooks::Folders,
                      QStringLiteral("Select Result Folder"), resultDir_, command_->resultFolderRef_);
}

void CommandEditorSeismicExtrema::idtBrowserClicked()
{
  huxChooseHostObject(hooks, QString::fromLatin1(Title), HuxDialogHooks::Seismics, QStringLiteral("Select GeoTime:"),
                      geoTime_, command_->geoTimeRef_);
}

} // namespace Kalvor
