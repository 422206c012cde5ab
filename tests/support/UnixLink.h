#pragma once
// Unix symbolic links inside the Wine prefix, for the cases that put a link
// where a program must not pass through it. Wine 8's CreateSymbolicLinkW
// makes nothing (and says it did) and junctions cannot be made, so the links
// are made and removed by the Unix programs ln and rm, which Wine starts
// when CreateProcessW is given them. Such a process cannot be waited for:
// the link's coming and going is watched through its Windows path instead.
//
// Every file function of Wine follows such a link, deletes included: a
// link is removed by rm only, never by a Windows removal of its path, so the
// link goes before the scratch directory that holds it.

#include <string>

// The Unix path Wine maps a Windows path to (wine_get_unix_file_name); empty
// when there is none.
std::string UnixPathOf(const std::wstring& windowsPath);

// The prefix's dosdevices folder, where each drive letter is a link.
std::string DosDevicesFolder();

class ScopedUnixLink {
 public:
  // Makes the Unix link `link` (a Unix path) pointing at `target` (a Unix
  // path), and waits until it shows at `shownAs` (its Windows path). Nothing
  // may stand at `link`: Wine maps a Windows name to an existing Unix name
  // in another letter case, and ln never makes the link inside a folder
  // found there (-T).
  ScopedUnixLink(const std::string& target, const std::string& link, const std::wstring& shownAs);
  // Removes the link itself and waits until it is gone.
  ~ScopedUnixLink();
  ScopedUnixLink(const ScopedUnixLink&) = delete;
  ScopedUnixLink& operator=(const ScopedUnixLink&) = delete;

  bool Made() const { return made_; }

 private:
  std::string link_;
  std::wstring shownAs_;
  bool made_ = false;
};
