#include "tools/host/NameRules.h"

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
  // The device name is the part before the first dot: "nul.txt" and
  // "Aux.tar.gz" open devices as surely as "NUL".
  std::string base = component.substr(0, component.find('.'));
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

}  // namespace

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

std::string FindNameFault(const std::string& name) {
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
  for (const std::string& component : components) {
    const std::string fault = FindComponentFault(component);
    if (!fault.empty()) {
      return "Windows file name: the component " + DisplayName(component) + " " + fault;
    }
  }
  return {};
}
