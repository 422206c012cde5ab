/*
 * Converts between an extra field's raw bytes and its blocks, each a 4-byte header followed by its
 * data.
 */
#include "tools/host/ZipFormat.h"

bool SplitExtraField(const std::string& extra, std::vector<ExtraBlock>& blocks) {
  blocks.clear();
  std::size_t position = 0;
  while (position < extra.size()) {
    // One to three trailing bytes cannot hold a header, so the field is refused.
    if (extra.size() - position < sizeof(ExtraFieldHeader)) {
      return false;
    }
    ExtraFieldHeader header;
    std::memcpy(&header, extra.data() + position, sizeof(header));
    position += sizeof(header);
    if (extra.size() - position < header.dataSize) {
      return false;
    }
    blocks.push_back({header.headerId, extra.substr(position, header.dataSize)});
    position += header.dataSize;
  }
  return true;
}

// The size field has 16 bits, so `data` must not exceed 65535 bytes; 9 bytes of data add 13 to
// `extra`.
void AppendExtraBlock(std::string& extra, std::uint16_t headerId, const std::string& data) {
  ExtraFieldHeader header{headerId, static_cast<std::uint16_t>(data.size())};
  extra.append(reinterpret_cast<const char*>(&header), sizeof(header));
  extra += data;
}
