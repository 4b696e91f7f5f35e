/*
 * Builds the writer's entry list either by walking a source folder or by parsing a tab-separated
 * list file. The extractor joins folder and name directly, so both give folder texts that use "\"
 * and end with one where needed. The walk sorts its entries, while the list keeps line order and
 * stops at the first bad line with EConvertError.
 */
#include "package/pack_input.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/errors.h"
#include "common/text.h"
#include "package/file_system.h"
#include "package/package_paths.h"

namespace fs = std::filesystem;

namespace stp {
namespace {

std::u16string ReadWholeFile(const std::u16string& fileName) {
  const std::unique_ptr<TPackageSource> in = OpenFileSource(fileName);
  std::string bytes(static_cast<std::size_t>(in->Size()), '\0');
  ReadExact(*in, bytes.data(), bytes.size());
  std::string_view text = bytes;
  // A leading UTF-8 byte-order mark is dropped so that it does not become part of the first
  // SOURCE.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return FromUtf8(text);
}

std::vector<std::u16string> SplitFields(std::u16string_view line) {
  std::vector<std::u16string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find(u'\t', start);
    // A length of npos takes the rest of the line, and a trailing TAB still adds an empty field:
    // "a\tb\t" gives "a", "b" and "".
    fields.emplace_back(line.substr(start, tab == std::u16string_view::npos ? tab : tab - start));
    if (tab == std::u16string_view::npos) return fields;
    start = tab + 1;
  }
}

// The extractor glues the name straight onto the folder text, so every
// folder text but the system folder itself ("$System$" alone: that folder
// ends with a separator already) must end with "\".
std::u16string FolderTextOf(std::u16string folder) {
  // "sub/dir" becomes "sub\dir" here and gets its closing "\" below. An empty text stays empty and
  // means the target folder.
  std::replace(folder.begin(), folder.end(), u'/', u'\\');
  if (folder.empty() || folder.back() == u'\\') return folder;
  // With "$System$\drivers" the rest is "drivers", so a "\" is added. With "$System$" alone the
  // rest is empty and the text is returned unchanged.
  if (IsSystemFolderEntry(folder)) {
    const std::optional<std::u16string_view> rest = SystemFolderRest(folder);
    // A text that is not a sound system folder text is left for the writer
    // to refuse, as written.
    if (!rest || rest->empty()) return folder;
  }
  return folder + u'\\';
}

[[noreturn]] void ThrowListError(std::size_t lineNumber, std::u16string_view what) {
  throw EConvertError(FormatText2(u"List file line %d: %s",
                                  IntToText(static_cast<std::int64_t>(lineNumber)), what));
}

}  // namespace

std::vector<TPackEntry> ScanSourceFolder(const std::u16string& SourceFolder,
                                         const std::u16string& Exclude) {
  const fs::path root = ToFsPath(SourceFolder);
  std::error_code ec;
  // The error_code form keeps a missing or unreadable folder from throwing a filesystem error;
  // both become EFOpenError.
  if (!fs::is_directory(root, ec)) {
    throw EFOpenError(FormatText1(u"Cannot open folder \"%s\"", SourceFolder));
  }
  const fs::path excluded = Exclude.empty() ? fs::path() : ToFsPath(Exclude);
  std::vector<TPackEntry> entries;
  fs::recursive_directory_iterator it(root, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // A top-level folder named "$..." would give folder texts beginning with
    // "$", which the installer takes for the system folder.
    if (it.depth() == 0 && it->is_directory(ec) &&
        IsSystemFolderEntry(FromFsPath(it->path().filename()))) {
      // Only depth 0 is refused, because a deeper folder named "$x" ends up inside the text, as in
      // "sub\$x\", not at its start.
      throw EUnsafePathError(FormatText1(
          u"Folder \"%s\" begins with \"$\", which marks the system folder; system-folder "
          u"entries come only from a list file (stp pack --list)",
          FromFsPath(it->path())));
    }
    if (!it->is_regular_file(ec)) continue;
    if (!excluded.empty() && fs::equivalent(it->path(), excluded, ec)) continue;
    TPackEntry e;
    e.SourceFile = FromFsPath(it->path());
    const fs::path relative = it->path().lexically_relative(root);
    // For "sub/dir/a.txt" the folder text is "sub\dir\" and the name is "a.txt". A file of the
    // root has an empty parent path and so gets folder text "".
    for (const fs::path& part : relative.parent_path()) e.Folder += FromFsPath(part) + u"\\";
    e.Name = FromFsPath(relative.filename());
    entries.push_back(std::move(e));
  }
  if (ec)
    throw EFOpenError(
        FormatText2(u"Cannot read folder \"%s\". %s", SourceFolder, FromUtf8(ec.message())));
  std::sort(entries.begin(), entries.end(), [](const TPackEntry& a, const TPackEntry& b) {
    return a.Folder != b.Folder ? a.Folder < b.Folder : a.Name < b.Name;
  });
  return entries;
}

std::vector<TPackEntry> ReadPackList(const std::u16string& ListFileName,
                                     const std::u16string& BaseFolder) {
  const std::u16string text = ReadWholeFile(ListFileName);
  const fs::path base = ToFsPath(BaseFolder);
  std::vector<TPackEntry> entries;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string_view line(text.data() + start, end - start);
    // A final line without a newline is still read. A closing newline adds no extra line, because
    // start then equals the size.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    if (line.empty() || line.front() == u'#') continue;

    const std::vector<std::u16string> fields = SplitFields(line);
    if (fields.size() < 2) ThrowListError(lineNumber, u"expected SOURCE, TAB, FOLDER");
    if (fields.size() > 4) ThrowListError(lineNumber, u"more than four fields");
    if (fields[0].empty()) ThrowListError(lineNumber, u"empty SOURCE");
    TPackEntry e;
    const fs::path source = ToFsPath(fields[0]);
    // A SOURCE of "bin/x.dll" with BaseFolder "/src" resolves to "/src/bin/x.dll"; an absolute
    // SOURCE is kept as it is.
    e.SourceFile = FromFsPath(source.is_absolute() ? source : base / source);
    e.Folder = FolderTextOf(fields[1]);
    e.Name = fields.size() > 2 && !fields[2].empty() ? fields[2] : FromFsPath(source.filename());
    if (fields.size() > 3) e.Fifth = fields[3];
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace stp
