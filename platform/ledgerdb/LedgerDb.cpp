// The host's project database library.
#include "SeismicVolumeData.h"
