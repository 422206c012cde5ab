/*
 * Converts texts between code-page bytes, UTF-16 blocks and wide strings. AnsiToWide and
 * WideToAnsi stop at the first zero and answer an empty value on failure, which a caller cannot
 * tell from an empty text; the GBK shorthands are built on them. GbkToWideExact and WideToGbkExact
 * answer a bool instead and refuse invalid or lossy input. The Windows conversions run twice,
 * first for the size and then for the data, and both calls need the same flags for the size to
 * fit.
 */
#include "text/TextConversion.h"

#include <windows.h>

#include <utility>

namespace {

// WC_NO_BEST_FIT_CHARS wherever the code page takes it: without it a
// character the code page lacks may come out as a look-alike of its own
// (code page 936 writes U+0100 as 0xA8 0xA1, which reads back as U+0101),
// not as the default character. UTF-7, UTF-8 and the stateful and GB18030
// code pages refuse every flag.
DWORD NoBestFitFlags(std::uint32_t codePage) {
  switch (codePage) {
    case 42:
    case 50220:
    case 50221:
    case 50222:
    case 50225:
    case 50227:
    case 50229:
    case 52936:
    case 54936:
    case CP_UTF7:
    case CP_UTF8:
      return 0;
    default:
      return codePage >= 57002 && codePage <= 57011 ? 0 : WC_NO_BEST_FIT_CHARS;
  }
}

}  // namespace

ByteBlock AnsiToWide(const ByteBlock& bytes, std::uint32_t codePage) {
  // A copy with a zero byte appended, so that a block without a terminator
  // still reads as a zero-terminated string.
  std::string source(bytes.begin(), bytes.end());
  source.push_back('\0');
  if (source[0] == '\0') {
    return {};
  }
  // The length -1 makes the count include the terminator, so the block ends with a zero unit: "A"
  // gives 2 units, the bytes 41 00 00 00.
  const int units = MultiByteToWideChar(codePage, 0, source.c_str(), -1, nullptr, 0);
  if (units <= 0) {
    return {};
  }
  ByteBlock result(static_cast<std::size_t>(units) * 2, 0);
  if (MultiByteToWideChar(codePage, 0, source.c_str(), -1,
                          reinterpret_cast<wchar_t*>(result.data()), units) == 0) {
    return {};
  }
  return result;
}

ByteBlock TextToWide(const AnsiText& text, bool cutAtNul) {
  ByteBlock wide = AnsiToWide(ByteBlock(text.begin(), text.end()), kGbkCodePage);
  // The conversion has already stopped at the first zero byte, so the trim here takes off the
  // terminator: "A" shrinks from 4 bytes to 2.
  if (cutAtNul) {
    return WideTrimAtNul(wide, false);
  }
  return wide;
}

AnsiText WideToAnsi(const ByteBlock& block, std::uint32_t codePage) {
  std::wstring source = WideString(block);
  if (source.empty()) {
    return {};
  }
  const DWORD flags = NoBestFitFlags(codePage);
  const int bytes =
      WideCharToMultiByte(codePage, flags, source.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) {
    return {};
  }
  std::string buffer(static_cast<std::size_t>(bytes), '\0');
  if (WideCharToMultiByte(codePage, flags, source.c_str(), -1, buffer.data(), bytes, nullptr,
                          nullptr) == 0) {
    return {};
  }
  // The buffer's last byte is the terminator, counted in bytes; building from c_str() leaves it
  // out.
  return AnsiText(buffer.c_str());
}

AnsiText WideToText(const ByteBlock& block) {
  return WideToAnsi(block, kGbkCodePage);
}

ByteBlock WideTrimAtNul(const ByteBlock& block, bool addTerminator) {
  const std::size_t length = block.size();
  if (length < 2) {
    return {};
  }
  std::size_t end = 0;
  // Steps by whole units, because two neighbouring zero bytes may belong to different ones: 41 00
  // 00 4E is U+0041 U+4E00 and has no end in it. An odd last byte is dropped.
  while (end + 2 <= length && (block[end] != 0 || block[end + 1] != 0)) {
    end += 2;
  }
  if (end == 0) {
    return {};
  }
  ByteBlock result(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(end));
  if (addTerminator) {
    result.push_back(0);
    result.push_back(0);
  }
  return result;
}

std::wstring WideString(const ByteBlock& block) {
  std::wstring result;
  // The bound lets a block without a terminator end the loop, and an odd last byte is ignored.
  for (std::size_t i = 0; i + 2 <= block.size(); i += 2) {
    const wchar_t unit = static_cast<wchar_t>(block[i] | (block[i + 1] << 8));
    if (unit == 0) {
      break;
    }
    result.push_back(unit);
  }
  return result;
}

std::wstring GbkToWideString(const AnsiText& text) {
  // WideString stops at the first zero unit, so the result is the same with or without a
  // terminator in the block.
  return WideString(TextToWide(text));
}

bool GbkToWideExact(const AnsiText& text, std::wstring& wide) {
  wide.clear();
  const std::size_t end = text.find('\0');
  const int length = static_cast<int>(end == AnsiText::npos ? text.size() : end);
  // The empty text needs its own answer, since MultiByteToWideChar fails for a length of 0.
  if (length == 0) {
    return true;
  }
  // An explicit length keeps the terminator out of the count, and MB_ERR_INVALID_CHARS makes a
  // malformed byte sequence fail instead of being replaced.
  const int units =
      MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (units <= 0) {
    return false;
  }
  wide.resize(static_cast<std::size_t>(units));
  if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(),
                          units) != units) {
    wide.clear();
    return false;
  }
  return true;
}

bool WideToGbkExact(const std::wstring& wide, AnsiText& text) {
  // Cleared first and set only after every check has passed, so a false answer leaves text empty.
  text.clear();
  const std::wstring source(wide.c_str());
  if (source.empty()) {
    return true;
  }
  const int length = static_cast<int>(source.size());
  BOOL usedDefault = FALSE;
  const int bytes = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, source.data(), length,
                                        nullptr, 0, nullptr, &usedDefault);
  if (bytes <= 0 || usedDefault) {
    return false;
  }
  AnsiText converted(static_cast<std::size_t>(bytes), '\0');
  if (WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, source.data(), length,
                          converted.data(), bytes, nullptr, &usedDefault) != bytes ||
      usedDefault) {
    return false;
  }
  // The used-default flag does not cover every lossy case (a lone surrogate
  // half, for one): the text must read back as the very same units.
  std::wstring back;
  if (!GbkToWideExact(converted, back) || back != source) {
    return false;
  }
  text = std::move(converted);
  return true;
}

bool ProcessCodePageHolds(const std::wstring& wide) {
  const std::wstring source(wide.c_str());
  if (source.empty()) {
    return true;
  }
  const int length = static_cast<int>(source.size());
  // The flags need the real number from GetACP: CP_ACP itself would fall into the default case,
  // and a process running on UTF-8 would then refuse the call.
  const DWORD flags = NoBestFitFlags(GetACP());
  // No used-default pointer is passed, because UTF-8 refuses that too; reading the bytes back
  // decides instead.
  const int bytes =
      WideCharToMultiByte(CP_ACP, flags, source.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) {
    return false;
  }
  std::string converted(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, flags, source.data(), length, converted.data(), bytes, nullptr,
                      nullptr);
  const int units = MultiByteToWideChar(CP_ACP, 0, converted.data(), bytes, nullptr, 0);
  std::wstring back(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, converted.data(), bytes, back.data(), units);
  // A failed conversion back leaves a text unlike source, so it answers false as well.
  return back == source;
}

ByteBlock WideBlockOfUnits(const wchar_t* units, std::size_t count) {
  if (count == 0) {
    return {};
  }
  // One unit more than count, zero-filled, serves as the terminator: the single unit 0x4E57
  // becomes 57 4E 00 00. Zero units among the input are copied like others.
  ByteBlock block((count + 1) * 2, 0);
  for (std::size_t i = 0; i < count; ++i) {
    block[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
    block[2 * i + 1] = static_cast<std::uint8_t>((units[i] >> 8) & 0xFF);
  }
  return block;
}
