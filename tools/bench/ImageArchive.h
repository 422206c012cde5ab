#pragma once
// The archive as the installer holds it before the install step: bytes of
// the program image, written out in one piece.

#include <cstdint>

#include "text/ByteBlock.h"

struct ImageArchive {
  const std::uint8_t* bytes = nullptr;  // null when the archive could not be read
  std::uint32_t length = 0;
  bool fromImage = false;  // ArchiveBytes of this program; false: the file read once into memory
  ByteBlock copy;          // holds the file's bytes when not fromImage
};

// ArchiveBytes when the file at archivePath holds exactly those bytes (the
// build's product archive), else the file's bytes, read here once.
ImageArchive LoadImageArchive(const char* archivePath);
