/*
 * Edits one setting of the horizons command, its result folder, and registers the form as that
 * command's editor during static initialisation. The folder text is read from the command by
 * update_gui_from_object and stored by updateCommand, while the browse slot also passes the
 * command's own folder reference to the chooser.
 */
#include "CommandEditorSeismicHorizons.h"

#include "CommandSeismicHorizons.h"
#include "HuxCommandEditorBrowse.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

// The horizons editor shares the extrema editor's folder box.
const char* const Title = "HUX Seismic Extrema Generation";

// Initialising this constant runs the registration, so it takes effect on load without a call from
// elsewhere. The cast yields null for any other command class, and the editor does not test for
// that.
const bool installed = [] {
  CommandSeismicHorizons::setEditorFactory(
      [](AbstractCommand* command, DBaseRef<DBaseObject> object, QWidget* parent) -> CommandEditor* {
        return new CommandEditorSeismicHorizons(qobject_cast<CommandSeismicHorizons*>(command), std::move(object),
                                                parent);
      });
  return true;
}();

} // namespace

CommandEditorSeismicHorizons::CommandEditorSeismicHorizons(CommandSeismicHorizons* command,
                                                           DBaseRef<DBaseObject> object, QWidget* parent,
                                                           Qt::WindowFlags flags)
    : CommandEditor(command, object, parent, flags), hooks(HuxDialogHooks::modal(this)), command_(command)
{
  auto* layout = new QVBoxLayout(this);
  resultDir_ = new QLineEdit(this);
  auto* button = new QPushButton(QStringLiteral("..."), this);
  layout->addWidget(huxEditorRow(this, QStringLiteral("Result Folder:"), {resultDir_, button}));
  resultDir_->setObjectName(QStringLiteral("resultDir"));
  button->setObjectName(QStringLiteral("resultDirBrowse"));
  connect(button, &QPushButton::pressed, this, &CommandEditorSeismicHorizons::resultDirBrowserClicked);
}

CommandEditorSeismicHorizons::~CommandEditorSeismicHorizons() = default;

// Stores the text as typed and accepts an empty folder too.
bool CommandEditorSeismicHorizons::updateCommand()
{
  command_->setResultDir(resultDir_->text());
  return true;
}

void CommandEditorSeismicHorizons::update_gui_from_object() { resultDir_->setText(command_->getResultDir()); }

void CommandEditorSeismicHorizons::resultDirBrowserClicked()
{
  huxChooseHostObject(hooks, QString::fromLatin1(Title), HuxDialogHooks::Folders,
                      QStringLiteral("Select Result Folder"), resultDir_, command_->resultFolderRef_);
}

} // namespace Kalvor
