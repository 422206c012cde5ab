#include "tools/host/NameRules.h"

#include <cstdint>
#include <cstdio>

#include "tools/host/GbkText.h"

namespace {

const char kTopFolder[] = "Norvane/";

bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

bool IsTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

bool IsSeparator(unsigned char byte) {
  return byte == '/' || byte == '\\';
}

// Calls `visit(position, width)` for each character of `text`: two bytes
// where a lead byte is followed by a trail byte, otherwise one.
template <typename Visit>
void ForEachCharacter(const std::string& text, Visit visit) {
  std::size_t position = 0;
  while (position < text.size()) {
    const bool pair = position + 1 < text.size() &&
                      IsLeadByte(static_cast<unsigned char>(text[position])) &&
                      IsTrailByte(static_cast<unsigned char>(text[position + 1]));
    const std::size_t width = pair ? 2 : 1;
    visit(position, width);
    position += width;
  }
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsReservedDeviceName(const std::string& component) {
  // The device name is the part before the first dot, trailing spaces
  // dropped: "nul.txt", "Aux.tar.gz" and "CON .txt" open devices as surely as
  // "NUL". The extractor refuses the same set.
  std::string base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') {
    base.pop_back();
  }
  for (char& c : base) {
    c = AsciiUpper(c);
  }
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") {
    return true;
  }
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

std::string ByteText(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof(text), "0x%02X", byte);
  return text;
}

// The fault of one component as Windows sees a file name, or empty.
std::string FindComponentFault(const std::string& component) {
  std::string fault;
  ForEachCharacter(component, [&](std::size_t position, std::size_t width) {
    if (!fault.empty() || width != 1) {
      return;
    }
    const unsigned char byte = static_cast<unsigned char>(component[position]);
    if (byte < 0x20) {
      fault = "holds the control character " + ByteText(byte);
    } else if (std::string("<>:\"|?*").find(static_cast<char>(byte)) != std::string::npos) {
      fault = std::string("holds the character '") + static_cast<char>(byte) + "'";
    }
  });
  if (!fault.empty()) {
    return fault;
  }
  if (component.back() == '.') {
    return "ends in a dot";
  }
  if (component.back() == ' ') {
    return "ends in a space";
  }
  if (IsReservedDeviceName(component)) {
    return "is a reserved device name";
  }
  return {};
}

// The offset of the first lead byte that no trail byte follows, or npos.
std::size_t FindLoneLeadByte(const std::string& name) {
  std::size_t found = std::string::npos;
  ForEachCharacter(name, [&](std::size_t position, std::size_t width) {
    if (found == std::string::npos && width == 1 &&
        IsLeadByte(static_cast<unsigned char>(name[position]))) {
      found = position;
    }
  });
  return found;
}

}  // namespace

bool EndsWithSeparator(const std::string& name) {
  bool separator = false;
  ForEachCharacter(name, [&](std::size_t position, std::size_t width) {
    separator = width == 1 && IsSeparator(static_cast<unsigned char>(name[position]));
  });
  return separator;
}

std::string EntryNameKey(const std::string& name) {
  std::string key;
  for (const std::string& component : SplitNameComponents(name)) {
    if (!key.empty()) {
      key += '/';
    }
    const std::size_t start = key.size();
    key += component;
    ForEachCharacter(component, [&](std::size_t position, std::size_t width) {
      if (width == 1) {
        key[start + position] = AsciiUpper(key[start + position]);
      }
    });
  }
  return key;
}

bool IsUtf8BeyondAscii(const std::string& text) {
  bool beyondAscii = false;
  std::size_t position = 0;
  while (position < text.size()) {
    const unsigned char first = static_cast<unsigned char>(text[position]);
    std::size_t length = 1;
    std::uint32_t minimum = 0;
    std::uint32_t code = first;
    if (first >= 0xF0 && first <= 0xF4) {
      length = 4;
      minimum = 0x10000;
      code = first & 0x07;
    } else if (first >= 0xE0) {
      length = first <= 0xEF ? 3 : 0;
      minimum = 0x800;
      code = first & 0x0F;
    } else if (first >= 0xC2) {
      length = 2;
      minimum = 0x80;
      code = first & 0x1F;
    } else if (first >= 0x80) {
      length = 0;  // a continuation byte or an overlong start
    }
    if (length == 0 || text.size() - position < length) {
      return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned char next = static_cast<unsigned char>(text[position + i]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    beyondAscii = beyondAscii || length > 1;
    position += length;
  }
  return beyondAscii;
}

std::vector<std::string> SplitNameComponents(const std::string& name) {
  std::vector<std::string> components;
  std::string current;
  ForEachCharacter(name, [&](std::size_t position, std::size_t width) {
    if (width == 1 && IsSeparator(static_cast<unsigned char>(name[position]))) {
      if (!current.empty()) {
        components.push_back(current);
      }
      current.clear();
    } else {
      current.append(name, position, width);
    }
  });
  if (!current.empty()) {
    components.push_back(current);
  }
  return components;
}

std::string FindNameFault(const std::string& name, bool markedUtf8) {
  if (name.empty()) {
    return "names: the name is empty";
  }
  if (name.size() > kMaximumNameLength) {
    return "names: " + std::to_string(name.size()) + " bytes, more than " +
           std::to_string(kMaximumNameLength);
  }
  const bool driveLetter =
      name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (IsSeparator(static_cast<unsigned char>(name[0])) || driveLetter) {
    return "names: not a relative path";
  }
  const std::vector<std::string> components = SplitNameComponents(name);
  for (const std::string& component : components) {
    if (component == "..") {
      return "names: a component is the parent directory \"..\"";
    }
  }
  if (name.compare(0, sizeof(kTopFolder) - 1, kTopFolder) != 0) {
    return "top folder: the name does not begin with \"Norvane/\"";
  }
  if (markedUtf8 && IsUtf8BeyondAscii(name)) {
    return "names: the name is marked UTF-8 (general-purpose bit 11) and is UTF-8 beyond ASCII; "
           "the installer reads every name as code page 936 and would write other characters";
  }
  const std::size_t loneLead = FindLoneLeadByte(name);
  if (loneLead != std::string::npos) {
    return "names: the lead byte " + ByteText(static_cast<unsigned char>(name[loneLead])) +
           " at offset " + std::to_string(loneLead) +
           " has no trail byte; the installer would read it with the byte after it as one "
           "character";
  }
  for (const std::string& component : components) {
    const std::string fault = FindComponentFault(component);
    if (!fault.empty()) {
      return "Windows file name: the component " + DisplayName(component) + " " + fault;
    }
  }
  return {};
}
