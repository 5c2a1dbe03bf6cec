// A scripted session without a display: every message box answers itself
// with its default button and the question and answer go to the log.

#include "ErrorStream.h"
#include "HostUnattended.h"

#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Kalvor;

TEST(HostUnattended, PlatformsWithoutADisplay)
{
  const struct {
    const char* platform;
    bool none;
  } cases[] = {{"offscreen", true}, {"minimal", true}, {"xcb", false}, {"wayland", false}, {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(hostHasNoDisplay(QString::fromLatin1(c.platform)), c.none) << c.platform;
}

TEST(HostUnattended, BoxesTakeTheirDefaultAnswerAndAreLogged)
{
  answerMessageBoxesUnattended();
  answerMessageBoxesUnattended(); // once is enough; a second call changes nothing
  errstream.clearLines();

  EXPECT_EQ(QMessageBox::information(nullptr, "Attribute", "Directory /x exists."), QMessageBox::Ok);
  EXPECT_EQ(QMessageBox::question(nullptr, "Save", "Overwrite?", QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
            QMessageBox::No);
  // Without a default, the button that accepts.
  EXPECT_EQ(QMessageBox::question(nullptr, "Go", "Go on?", QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes);
  QMessageBox box(QMessageBox::Warning, "Pick", "Which one?");
  box.addButton("First", QMessageBox::AcceptRole);
  QPushButton* second = box.addButton("Second", QMessageBox::AcceptRole);
  box.setDefaultButton(second);
  box.exec();
  EXPECT_EQ(box.clickedButton(), second);

  EXPECT_EQ(errstream.lines(), (QStringList{"Attribute: Directory /x exists. [answered OK]",
                                            "Save: Overwrite? [answered No]", "Go: Go on? [answered Yes]",
                                            "Pick: Which one? [answered Second]"}));
}
