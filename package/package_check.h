// Checking a setup package for everything a sound one has: a readable
// trailer, a table text that deciphers, rows the extractor can use with
// contained paths, streams that inflate to exactly their sizes with good
// check values, and streams that end where the table text begins.
#pragma once

#include <string>

#include "package/package_source.h"

namespace stp {

// The first problem found, as one line ("row 3 (sub\a.txt): ..."), or the
// empty text when there is none. Only the first is reported because a
// problem early in the streams misplaces every later one.
std::u16string CheckSetupPackage(TPackageSource& Package, const std::u16string& KeyText);

}  // namespace stp
