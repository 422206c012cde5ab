// The build's check against the installer: every archive that
// norvane-check-archive's rules accept must install completely, answering 1
// with every listed entry present byte for byte under its name; an archive
// the installer cannot install completely must be one the rules refuse.
// The rules are the checker's own sources, built for Windows into this
// test; the installer is the real extractor over minizip. The archives: the
// hostile cases, a seeded run of mutations over a small product-like archive
// (names, flags, attributes, sizes, records, data, truncations), and a
// product tree packed at test time by Info-ZIP zip, 7-Zip and bsdtar.
#include <windows.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/extraction/ExtractionRun.h"
#include "tests/extraction/hostile/HostileCases.h"
#include "tests/support/FileTree.h"
#include "tests/support/ZipFixture.h"
#include "tools/host/ArchiveCheck.h"

namespace {

// One path of an installed or expected tree, keyed by its UTF-16 relative
// path ("\" separators, ASCII letters folded as Windows compares them).
struct TreeItem {
  std::wstring path;  // as written
  bool isDirectory = false;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};
using Tree = std::map<std::wstring, TreeItem>;

// Makes the map key only; the item keeps its own spelling. A listed "top/A.txt" and a file found
// as "TOP\a.txt" both get the key "TOP\A.TXT" and so meet in CompareTrees.
std::wstring FoldKey(std::wstring path) {
  for (wchar_t& c : path) {
    if (c >= L'a' && c <= L'z') {
      c = static_cast<wchar_t>(c - L'a' + L'A');
    }
  }
  return path;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                      nullptr, nullptr);
  return out;
}

// Starting from 0 gives the CRC-32 that ZIP headers carry, so the result compares directly with a
// listed value; an empty content gives 0.
std::uint32_t CrcOf(const std::uint8_t* bytes, std::size_t length) {
  return static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(length)));
}

// The tree under `root` as the wide file functions list it: names as the
// file system keeps them, not as the ANSI functions would map them back.
void ReadTree(const std::wstring& root, const std::wstring& relative, Tree& tree) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = root + (relative.empty() ? L"" : L"\\" + relative) + L"\\*";
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  // A folder that cannot be listed adds nothing, which CompareTrees then reports as missing
  // entries.
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") {
      // In a do-while loop, continue goes to the FindNextFileW condition, so the search still
      // advances.
      continue;
    }
    TreeItem item;
    item.path = relative.empty() ? name : relative + L"\\" + name;
    item.isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (item.isDirectory) {
      ReadTree(root, item.path, tree);
    } else {
      const std::wstring full = root + L"\\" + item.path;
      HANDLE file = CreateFileW(full.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
      // A file that cannot be opened keeps size 0 and CRC 0, so it differs from an entry listed
      // with content.
      if (file != INVALID_HANDLE_VALUE) {
        std::vector<std::uint8_t> buffer(65536);
        DWORD read = 0;
        while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) &&
               read > 0) {
          // crc32 carries the running value from piece to piece, so the 64 KiB reads give the same
          // result as one pass over the whole file.
          item.crc = static_cast<std::uint32_t>(crc32(item.crc, buffer.data(), read));
          item.size += read;
        }
        CloseHandle(file);
      }
    }
    tree[FoldKey(item.path)] = item;
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Adds the entry `gbkName` to an expected tree, with the folders its path
// passes through; false when the name has no UTF-16 form in code page 936.
bool AddExpected(Tree& tree, const std::string& gbkName, bool isDirectory, std::uint64_t size,
                 std::uint32_t crc) {
  std::wstring wide;
  // MultiByteToWideChar fails on a zero length, so an empty name skips the conversion. It then has
  // no components and adds nothing, yet counts as converted.
  if (!gbkName.empty()) {
    const int length = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, gbkName.data(),
                                           static_cast<int>(gbkName.size()), nullptr, 0);
    if (length <= 0) {
      return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, gbkName.data(), static_cast<int>(gbkName.size()),
                        wide.data(), length);
  }
  std::vector<std::wstring> components;
  std::wstring current;
  // Splitting after the conversion to UTF-16 keeps a GBK character whose second byte is 0x5C in
  // one piece. Empty runs are dropped: "a//b/" gives "a" and "b".
  for (const wchar_t c : wide) {
    if (c == L'/' || c == L'\\') {
      if (!current.empty()) {
        components.push_back(current);
      }
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) {
    components.push_back(current);
  }
  // A final separator makes the entry a directory even when its attributes do not say so.
  isDirectory = isDirectory || (!wide.empty() && (wide.back() == L'/' || wide.back() == L'\\'));
  std::wstring path;
  for (std::size_t i = 0; i < components.size(); ++i) {
    path += (i == 0 ? L"" : L"\\") + components[i];
    const bool last = i + 1 == components.size();
    // Only the last component carries the entry's kind, size and CRC. For a file "top/a.txt" of 5
    // bytes, the first round adds the directory "top" with size 0 and the second adds "top\a.txt"
    // with size 5.
    TreeItem item{path, !last || isDirectory, last ? size : 0, last ? crc : 0};
    // A parent that is already there keeps its item, whatever kind it is. The last component is
    // written regardless, so of two entries with the same key the later one stands.
    if (!last && tree.count(FoldKey(path)) != 0) {
      continue;
    }
    tree[FoldKey(path)] = item;
  }
  return true;
}

// Why `actual` is not `expected`, or empty.
std::string CompareTrees(const Tree& expected, const Tree& actual) {
  // Two passes: the first finds listed items that are missing or different, the second finds items
  // nobody listed. Sizes and CRCs count for files only, and since items are matched by key, a name
  // that differs just in ASCII letter case passes.
  for (const auto& [key, item] : expected) {
    const auto found = actual.find(key);
    if (found == actual.end()) {
      return "\"" + Narrow(item.path) + "\" is missing";
    }
    if (found->second.isDirectory != item.isDirectory) {
      return "\"" + Narrow(item.path) + "\" is " +
             (found->second.isDirectory ? "a directory" : "a file");
    }
    if (!item.isDirectory && (found->second.size != item.size || found->second.crc != item.crc)) {
      return "\"" + Narrow(item.path) + "\" holds " + std::to_string(found->second.size) +
             " bytes that differ from the listed " + std::to_string(item.size);
    }
  }
  for (const auto& [key, item] : actual) {
    if (expected.count(key) == 0) {
      return "\"" + Narrow(item.path) + "\" is no entry of the listing";
    }
  }
  return {};
}

// The tree an archive's listing promises: every central entry at its name,
// a directory by its attributes (0x10, 0x40000000) or a final separator, a
// file with its listed size and CRC-32. Empty `problem` when it can be read.
Tree ListedTree(const ByteBlock& bytes, std::string& problem) {
  Tree tree;
  // Neither reader checks bounds; the code below must make sure the bytes exist before it calls
  // them.
  const auto le16 = [&](std::size_t at) -> std::uint32_t {
    return bytes[at] | (bytes[at + 1] << 8);
  };
  const auto le32 = [&](std::size_t at) { return le16(at) | (le16(at + 2) << 16); };
  // The end record as minizip finds it: the last signature in the file.
  std::size_t end = bytes.size() >= 22 ? bytes.size() - 4 : 0;
  // The scan starts 4 bytes before the end, so that le32 stays inside the block, and moves towards
  // the front.
  while (end > 0 && le32(end) != 0x06054B50) {
    --end;
  }
  // An end record without comment takes 22 bytes. The size test must come first: for a shorter
  // block it stops the condition before le32 reads anything.
  if (bytes.size() < 22 || end + 22 > bytes.size() || le32(end) != 0x06054B50) {
    problem = "its listing cannot be read";
    return tree;
  }
  std::size_t record = le32(end + 16);
  // Offset 10 of the end record holds the total entry count, and offset 16, read above, the start
  // of the central directory.
  for (std::uint32_t i = 0; i < le16(end + 10); ++i) {
    if (record + 46 > bytes.size() || le32(record) != 0x02014B50) {
      problem = "its listing cannot be read";
      return tree;
    }
    const std::size_t nameLength = le16(record + 28);
    if (record + 46 + nameLength > bytes.size()) {
      problem = "its listing cannot be read";
      return tree;
    }
    const std::string name(reinterpret_cast<const char*>(&bytes[record + 46]), nameLength);
    // 0x10 is the DOS directory bit; 0x40000000 is the directory bit of a Unix mode kept in the
    // high half. 0x41ED0000 (mode 040755) matches the mask, 0x81A40000 (a regular file, 0100644)
    // does not.
    const bool isDirectory = (le32(record + 38) & 0x40000010) != 0;
    // The walk goes on after a name that cannot be converted, but the problem stays set, and Judge
    // then does not try to install the archive.
    if (!AddExpected(tree, name, isDirectory, le32(record + 24), le32(record + 16))) {
      problem = "an entry name has no form in code page 936";
    }
    // The name, the extra field and the comment follow the 46 fixed bytes; their lengths are at
    // offsets 28, 30 and 32.
    record += 46 + nameLength + le16(record + 30) + le16(record + 32);
  }
  return tree;
}

// Sets two verdicts on each archive side by side: what FindArchiveFault says, and whether a real
// install matches an expected tree. Only an accepted archive that fails to install is a
// disagreement; a refused one that installs is merely counted, since the checker may be stricter
// than the installer.
class CheckerAgreement : public testing::Test {
 protected:
  struct Counts {
    int accepted = 0;
    int refused = 0;
    int refusedInstallable = 0;  // refused, though this install went through
    int disagreements = 0;
  };

  // Installs `bytes` into a fresh destination; why it did not install as
  // `expected`, or empty. Every install gets a directory of its own: what a
  // refused archive left behind (a name with a trailing space, say) may be
  // more than the ANSI file functions can remove.
  std::string Install(const ByteBlock& bytes, const Tree& expected) {
    const std::string destination = scratch / ("d" + std::to_string(installs++));
    CreateDirectoryA(destination.c_str(), nullptr);
    const std::string archive = scratch / "archive.zip";
    if (!WriteFixtureFile(archive, bytes)) {
      return "the archive cannot be written";
    }
    const ExtractionRun run = RunExtraction(archive, destination);
    // Any answer but 1 ends the comparison here; the files the run may have left are not looked
    // at.
    if (run.result != 1) {
      return "the extractor answered " + std::to_string(run.result);
    }
    Tree actual;
    // Widens byte by byte, which gives the right path only while the scratch path is plain ASCII.
    std::wstring root(destination.begin(), destination.end());
    ReadTree(root, L"", actual);
    return CompareTrees(expected, actual);
  }

  // Judges one archive against its own listing and counts the verdict.
  void Judge(const std::string& what, const ByteBlock& bytes, Counts& counts) {
    const std::string fault = FindArchiveFault(bytes);
    std::string problem;
    const Tree expected = ListedTree(bytes, problem);
    // An unreadable listing leaves nothing to compare with, so no install is tried and the problem
    // stands. If the checker accepts such an archive, that is a disagreement too. Refused archives
    // are installed as well, to fill refusedInstallable.
    if (problem.empty()) {
      problem = Install(bytes, expected);
    }
    if (!fault.empty()) {
      ++counts.refused;
      counts.refusedInstallable += problem.empty() ? 1 : 0;
      return;
    }
    ++counts.accepted;
    if (!problem.empty()) {
      ++counts.disagreements;
      ADD_FAILURE() << what << ": the checker accepts it, but " << problem;
    }
  }

  static void Print(const char* run, const Counts& counts) {
    // Judge puts each archive into exactly one of accepted and refused, so their sum is the number
    // of archives.
    std::printf(
        "%s: %d archives, %d accepted, %d refused (%d of them installed anyway), "
        "%d disagreements\n",
        run, counts.accepted + counts.refused, counts.accepted, counts.refused,
        counts.refusedInstallable, counts.disagreements);
  }

  ScratchDirectory scratch{"checker-agreement"};
  int installs = 0;
};

TEST_F(CheckerAgreement, HostileCases) {
  Counts counts;
  // "d0" is the directory the first Install of a test gets, as the counter starts at 0; this path
  // has to follow the naming there.
  for (const HostileCase& c : HostileCases(scratch / "d0")) {
    Judge(c.what, c.archive, counts);
  }
  Print("hostile cases", counts);
  EXPECT_EQ(counts.disagreements, 0);
}

// Mutations of the product-like archive, made on its entries before it is
// laid out (so that the archive stays consistent where the mutation does not
// touch it) or on its bytes afterwards.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random(seed) {}

  // One to three changes; `how` tells which.
  ByteBlock Mutate(std::string& how) {
    // Each round starts from a fresh set of entries, so changes add up within a round but not from
    // one round to the next.
    std::vector<ZipFixtureEntry> entries = ProductLikeEntries();
    ZipFixtureEnd end;
    // Changes to raw bytes wait here until BuildZip has laid the archive out, because the offsets
    // they need do not exist before that.
    std::vector<std::function<void(ByteBlock&, const ZipFixture&)>> byteChanges;
    const std::size_t changes = 1 + random.Below(3);
    for (std::size_t change = 0; change < changes; ++change) {
      // The reference stays valid through the change, since none of the helpers adds or removes
      // entries. Several changes in a round may hit the same entry.
      ZipFixtureEntry& entry = entries[random.Below(entries.size())];
      switch (random.Below(8)) {
        // Two of the eight numbers lead to names, so names change twice as often as any other
        // kind.
        case 0:
        case 1:
          ChangeName(entries, entry, how);
          break;
        case 2:
          ChangeFlags(entry, how);
          break;
        case 3: {
          static const std::uint32_t kAttributes[] = {
              0x10, 0x20, 0x40000000, 0x41ED0000, 0x81A40000, 0x41ED0010,
              0x01, 0x02, 0x04,       0x00800020, 0x10000000};
          // One time in four any 32-bit value is used; otherwise one from the table, where the
          // directory bits, the plain Unix modes and single DOS bits get their turn.
          entry.externalAttributes = random.Below(4) == 0
                                         ? random.Next()
                                         : kAttributes[random.Below(std::size(kAttributes))];
          how += " attributes(" + entry.name + ")=" + std::to_string(entry.externalAttributes);
          break;
        }
        case 4:
          ChangeSizes(entry, how);
          break;
        case 5:
          ChangeRecords(entry, end, how);
          break;
        case 6: {
          // The lambda takes the entry's index, not the entry, to find its data in the finished
          // layout. The raw offset is reduced to the length of the data only there, and the mask
          // runs from 1 to 255 because XOR with 0 would change nothing.
          const std::size_t index = static_cast<std::size_t>(&entry - entries.data());
          const std::size_t offset = random.Next();
          const auto mask = static_cast<std::uint8_t>(1 + random.Below(255));
          how += " data-flip(" + entry.name + ")";
          byteChanges.push_back([index, offset, mask](ByteBlock& bytes, const ZipFixture& zip) {
            const std::size_t start = zip.dataOffsets[index];
            const std::size_t stop = index + 1 < zip.localHeaderOffsets.size()
                                         ? zip.localHeaderOffsets[index + 1]
                                         : zip.centralDirectoryOffset;
            if (stop > start) {
              bytes[start + offset % (stop - start)] ^= mask;
            }
          });
          break;
        }
        default: {
          // One draw serves either way: as the new length for a cut, or as the position of a flip
          // whose mask comes from the bits above the 24th. Adding 1 after the modulo keeps that
          // mask from being 0.
          const std::size_t length = random.Next();
          const bool truncate = random.Below(2) == 0;
          how += truncate ? " truncated" : " byte-flip";
          byteChanges.push_back([length, truncate](ByteBlock& bytes, const ZipFixture&) {
            if (truncate) {
              bytes.resize(length % bytes.size());
            } else {
              bytes[length % bytes.size()] ^= static_cast<std::uint8_t>(1 + (length >> 24) % 255);
            }
          });
          break;
        }
      }
    }
    const ZipFixture zip = BuildZip(entries, end);
    ByteBlock bytes = zip.bytes;
    for (const auto& change : byteChanges) {
      change(bytes, zip);
    }
    return bytes;
  }

 private:
  std::string Pick(const std::vector<std::string>& choices) {
    return choices[random.Below(choices.size())];
  }

  void ChangeName(std::vector<ZipFixtureEntry>& entries, ZipFixtureEntry& entry, std::string& how) {
    // Components that Windows or the installer take differently from the
    // listing, and a few that are fine.
    static const std::vector<std::string> kComponents = {"CON",      "con.txt",
                                                         "CON .txt", "COM1 .log",
                                                         "nul  .a",  "Aux",
                                                         "lpt9.x",   "x.",
                                                         "x ",       "..",
                                                         "...",      ".",
                                                         "a:b",      "C:",
                                                         "a*b",      "a?b",
                                                         "a<b",      "a|b",
                                                         "a\"b",     "tab\t",
                                                         "nul\x01",  "a\x81",
                                                         "\x81",     "\xB5\x7F",
                                                         "\xB5\xFF", "\xE6\x96\x87\xE6\xA1\xA3",
                                                         "\x81\x5C", "\x95",
                                                         "ok",       "CONSOLE",
                                                         "COM10",    ".config",
                                                         "a..b",     "\xCE\xC4\xB5\xB5",
                                                         " lead",    "NUL\xA1\xA1"};
    std::string& name = entry.name;
    const std::string before = name;
    switch (random.Below(7)) {
      case 0: {  // a component replaced, or one more put in
        std::size_t slash = name.find('/');
        // Works on the component after the first separator. In "top/a/b", "CON" is put in as
        // "top/CON/a/b" or replaces "a" to give "top/CON/b". A name without a separator has it
        // appended: "a.txt" becomes "a.txtCON/" or "a.txtCON".
        const std::size_t afterTop = slash == std::string::npos ? name.size() : slash + 1;
        const std::string component = Pick(kComponents);
        if (random.Below(2) == 0) {
          name.insert(afterTop, component + "/");
        } else {
          std::size_t stop = name.find('/', afterTop);
          name.replace(afterTop, (stop == std::string::npos ? name.size() : stop) - afterTop,
                       component);
        }
        break;
      }
      case 1:  // another entry's name, as is or in other case
        // The entry may pick its own name, which then changes nothing unless the upper-casing
        // follows. That works on bytes, so a GBK trail byte between a and z changes as well and
        // makes a different character.
        name = entries[random.Below(entries.size())].name;
        if (random.Below(2) == 0) {
          for (char& c : name) {
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
          }
        }
        break;
      case 2:  // the final separator taken away or added
        if (!name.empty() && name.back() == '/') {
          name.pop_back();
        } else {
          name += '/';
        }
        break;
      case 3:  // separators as backslashes
        for (char& c : name) {
          // Each slash has its own draw, so one name can mix both separators.
          c = c == '/' && random.Below(2) == 0 ? '\\' : c;
        }
        break;
      case 4:
        name = Pick({"/", "\\", "C:", "../", "norvane/", "Norvane/../"}) + name;
        break;
      case 5: {  // one byte put in or replaced
        static const char kBytes[] = {'\0',   '\x81', '\x5C', '/', ' ', '.',
                                      '\x7F', '\xFF', '\x80', ':', 'A', '\xA1'};
        // The position may be one past the last byte, where there is nothing to replace; the byte
        // is then inserted, which also covers an empty name. A NUL byte is kept, because the
        // insertion takes a count.
        const std::size_t at = random.Below(name.size() + 1);
        const char byte = kBytes[random.Below(sizeof(kBytes))];
        if (random.Below(2) == 0 || at == name.size()) {
          name.insert(at, 1, byte);
        } else {
          name[at] = byte;
        }
        break;
      }
      default:
        name.clear();
        break;
    }
    how += " name(" + before + ")->(" + name + ")";
  }

  void ChangeFlags(ZipFixtureEntry& entry, std::string& how) {
    static const std::uint16_t kFlags[] = {0x0800, 0x0800, 0x0008, 0x0808,
                                           0x0001, 0x0040, 0x0002, 0x0004};
    const std::uint16_t flag = kFlags[random.Below(std::size(kFlags))];
    // XOR toggles the flag, so drawing the same one twice for an entry in a round puts it back.
    entry.flags ^= flag;
    // 0x0800 declares a name to be UTF-8. Half of the time the name is replaced by one with UTF-8
    // bytes in it; otherwise the flag changes over the name as it was.
    if (flag == 0x0800 && random.Below(2) == 0) {
      entry.name = "Norvane/\xE6\x96\x87\xE6\xA1\xA3/" + std::to_string(random.Below(100));
    }
    how += " flags(" + entry.name + ")^" + std::to_string(flag);
  }

  void ChangeSizes(ZipFixtureEntry& entry, std::string& how) {
    const std::uint32_t delta = 1 + static_cast<std::uint32_t>(random.Below(3));
    // The true sizes are worked out here so that the overrides miss them by only 1 to 3 bytes.
    // Only method 8 compresses, so with any other the two sizes are equal.
    const std::uint32_t compressed = static_cast<std::uint32_t>(
        entry.method == 8 ? DeflateRaw(entry.data).size() : entry.data.size());
    const std::uint32_t size = static_cast<std::uint32_t>(entry.data.size());
    const std::uint32_t crc = FixtureCrc32(entry.data);
    // The first four cases put the same false size in both headers, so that the headers agree with
    // each other but not with the data. Reductions stop at 0 instead of wrapping: size 2 less
    // delta 3 gives 0. The last two cases falsify the CRC, in both headers or in the local one
    // alone; delta is at least 1, so the XOR alters it.
    switch (random.Below(6)) {
      case 0:
        entry.compressedSize = compressed + delta;
        entry.localCompressedSize = compressed + delta;
        break;
      case 1:
        entry.compressedSize = compressed > delta ? compressed - delta : 0;
        entry.localCompressedSize = entry.compressedSize;
        break;
      case 2:
        entry.uncompressedSize = size + delta;
        entry.localUncompressedSize = size + delta;
        break;
      case 3:
        entry.uncompressedSize = size > delta ? size - delta : 0;
        entry.localUncompressedSize = entry.uncompressedSize;
        break;
      case 4:
        entry.crc = crc ^ delta;
        break;
      default:
        entry.localCrc = crc ^ delta;
        break;
    }
    how += " sizes(" + entry.name + ")";
  }

  void ChangeRecords(ZipFixtureEntry& entry, ZipFixtureEnd& end, std::string& how) {
    switch (random.Below(12)) {
      case 0: {
        // The fixture compresses for method 8 alone, so with 12 or 99 the data is stored plain
        // under a method number that does not describe it.
        static const std::uint16_t kMethods[] = {0, 8, 12, 99};
        entry.method = kMethods[random.Below(std::size(kMethods))];
        how += " method=" + std::to_string(entry.method);
        return;
      }
      case 1:
        // Flips exactly one of the 32 bits, so the signature is always wrong.
        entry.localSignature = 0x04034B50 ^ (1u << random.Below(32));
        break;
      case 2:
        entry.localMethod = entry.method == 8 ? 0 : 8;
        break;
      case 3:
        entry.localNameLength = static_cast<std::uint16_t>(entry.name.size() + 1);
        break;
      case 4:
        entry.versionNeeded = static_cast<std::uint16_t>(random.Next());
        entry.versionMadeBy = static_cast<std::uint16_t>(random.Next());
        break;
      case 5:
        // The block's size word says 9 bytes (0x09, 0x00) but only one follows, so its declared
        // end lies beyond its data.
        entry.centralExtra = Concat({entry.centralExtra, ByteBlock{0x75, 0x70, 0x09, 0x00, 1}});
        break;
      case 6:
        entry.localExtra = Concat({entry.localExtra, UtExtraBlock(1, {0x12345678})});
        break;
      case 7:
        // The false total is 15, 16 or 17. Half of the time the count for this disk repeats it;
        // otherwise that count keeps its default and the two may differ.
        end.totalEntries = static_cast<std::uint16_t>(15 + random.Below(3));
        end.entriesOnDisk =
            random.Below(2) == 0 ? end.totalEntries : std::optional<std::uint16_t>();
        break;
      case 8:
        // The third choice is itself a bare end record: 4 signature bytes and 18 zeros make 22.
        // With nothing after it, ListedTree meets it first when scanning from the end, reads a
        // count of 0 and expects an empty tree.
        end.comment = Pick({"x", "product", std::string("PK\x05\x06", 4) + std::string(18, '\0')});
        break;
      case 9:
        end.trailingBytes = FixtureBytes(Pick({"junk", "\n"}));
        break;
      case 10:
        end.leadingBytes = FixtureBytes("SFX!");
        break;
      default:
        end.diskNumber = 1;
        break;
    }
    how += " records(" + entry.name + ")";
  }

  // All random choices of the class draw from this one generator, so adding, removing or
  // reordering a draw changes the mutations that come after it.
  SeededBytes random;
};

TEST_F(CheckerAgreement, SeededMutationsOfAProductLikeArchive) {
  Counts counts;
  Judge("the product-like archive", BuildZip(ProductLikeEntries()).bytes, counts);
  // If the unchanged archive were refused, most mutations would be refused with it and the run
  // would prove little, so the test stops here and shows the fault.
  ASSERT_EQ(counts.accepted, 1) << FindArchiveFault(BuildZip(ProductLikeEntries()).bytes);
  // The fixed seed makes each run try the same mutations, so a round named in a failure can be
  // repeated.
  Mutator mutator(0x436B6572);
  for (int round = 0; round < 400; ++round) {
    std::string how;
    const ByteBlock bytes = mutator.Mutate(how);
    Judge("round " + std::to_string(round) + how, bytes, counts);
  }
  Print("mutations", counts);
  EXPECT_EQ(counts.disagreements, 0);
}

// The archives make-tool-archives.sh packed before this test, and the tree
// each must install (tree.txt).
TEST_F(CheckerAgreement, ArchivesMadeByRealTools) {
  const std::string directory = NORVANE_TOOL_ARCHIVES;
  std::ifstream listing(directory + "\\tree.txt");
  ASSERT_TRUE(listing) << directory << "\\tree.txt";
  // Names and contents are in hexadecimal so that spaces, line ends and GBK bytes survive the
  // reading by whitespace: "CEC4" becomes the two bytes 0xCE 0xC4. An empty file has no third
  // field, which gives an empty content.
  const auto unhex = [](const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
      bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
  };
  Tree expected;
  std::string line;
  while (std::getline(listing, line)) {
    std::istringstream fields(line);
    std::string kind, name, content;
    fields >> kind >> name >> content;
    const std::string bytes = unhex(content);
    ASSERT_TRUE(
        AddExpected(expected, unhex(name), kind == "D", bytes.size(),
                    CrcOf(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())))
        << line;
  }
  // Guards against a listing with few or no lines, which would leave hardly anything to compare.
  ASSERT_GT(expected.size(), 10u);
  Counts counts;
  for (const char* tool : {"info-zip.zip", "info-zip-streamed.zip", "7-zip.zip", "bsdtar.zip"}) {
    SCOPED_TRACE(tool);
    const ByteBlock bytes = ReadFixtureFile(directory + "\\" + tool);
    ASSERT_FALSE(bytes.empty());
    const std::string fault = FindArchiveFault(bytes);
    EXPECT_EQ(fault, "");
    ++(fault.empty() ? counts.accepted : counts.refused);
    // Judge is not used here: the expected tree comes from tree.txt and not from the archive's own
    // listing, so a listing that is itself wrong shows up too. The install runs even after a
    // refusal, but refusedInstallable is not counted and prints as 0.
    const std::string problem = Install(bytes, expected);
    EXPECT_EQ(problem, "");
    counts.disagreements += fault.empty() && !problem.empty() ? 1 : 0;
  }
  Print("archives made by zip, 7-Zip and bsdtar", counts);
}

}  // namespace
