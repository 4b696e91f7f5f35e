// Drive and system-folder queries for the destination page and the
// package extractor.
#pragma once

#include <cstdint>
#include <string>

namespace stp {

// Bytes free to the calling user (quota applied) on the drive named by
// Drive, or -1 when that cannot be read. The drive number is the low 8 bits
// of the code minus 64, modulo 256: "@" (number 0) is the current drive,
// "C" and "c" both drive C; a character that names no drive gives -1.
std::int64_t DriveFreeSpace(char16_t Drive);

// Upper-case letters of the fixed drives in alphabetical order, e.g. "CD".
std::u16string GetFixedDriveLetters();

// The Windows system folder ending with a backslash, or "".
std::u16string GetSystemFolder();

}  // namespace stp
