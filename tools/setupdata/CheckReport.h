#pragma once
// The check command's report on a setup data file.

#include <ostream>

#include "core/uScramble.h"

// Prints what the setup will make of this setup data. Returns false when the setup could not
// start with it (its default language is unknown or not among its languages).
bool WriteCheckReport(TScrambeledMemIniFile setupData, std::ostream& out);
