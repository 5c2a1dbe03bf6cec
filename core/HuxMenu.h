#pragma once

namespace Kalvor {

class HuxModule;

// Builds the "HUX" menu in the host's main window and every dialog it shows.
void buildHuxMenu(HuxModule& module);

} // namespace Kalvor
