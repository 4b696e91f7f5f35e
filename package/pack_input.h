// What goes into a package: every file of a source folder, or the files a
// list file names. Both give the writer's entries.
#pragma once

#include <string>
#include <vector>

#include "package/package_writer.h"

namespace stp {

// Every regular file below SourceFolder, ordered by folder text, then by
// name (UTF-16 code units), so the same tree always packs alike. Folder
// texts use "\" and end with one; files of SourceFolder itself have "".
// A file that is the same file as Exclude (the package being written) is
// left out. Raises EFOpenError when the folder cannot be read, and
// EUnsafePathError for a folder of SourceFolder itself whose name begins
// with "$": system-folder entries come only from a list file.
std::vector<TPackEntry> ScanSourceFolder(const std::u16string& SourceFolder,
                                         const std::u16string& Exclude = {});

// A list file: UTF-8 (a byte-order mark is allowed), one file a line,
// fields separated by TAB:
//
//   SOURCE <TAB> FOLDER [<TAB> NAME [<TAB> FIFTH]]
//
// SOURCE is relative to BaseFolder unless absolute. FOLDER is the folder
// text: empty for the target folder, "sub\dir\" for a folder below it,
// "$System$\" for the system folder, "$System$\drivers" below it; "/" is
// read as "\", and every folder but "$System$" or "$Third$" alone gets a
// closing "\" when it lacks one. An empty or missing NAME is
// SOURCE's file name. FIFTH, when present, is the fifth cell ("-1" puts the
// file straight into the target folder). Empty lines and lines starting
// with "#" are skipped; entries keep the order of the lines. Raises
// EConvertError naming the line.
std::vector<TPackEntry> ReadPackList(const std::u16string& ListFileName,
                                     const std::u16string& BaseFolder);

}  // namespace stp
