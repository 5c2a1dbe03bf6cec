#pragma once
// A scripted session without a display has nobody to answer a message box:
// every box that opens takes its default answer at once, and its text and
// the answer go to the error stream (the session's log).

class QString;

namespace Kalvor {

// True for the platforms that show nothing (offscreen, minimal).
bool hostHasNoDisplay(const QString& platformName);

// From now on every message box of the application answers itself.
void answerMessageBoxesUnattended();

} // namespace Kalvor
