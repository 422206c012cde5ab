/*
 * Converts a record's GBK path exactly, then gives it the long-path form.
 */
#include "extraction/WideFileCalls.h"

#include "text/TextConversion.h"
#include "win/WidePath.h"

std::wstring RecordPathForm(const AnsiText& path) {
  std::wstring wide;
  if (path.empty() || !GbkToWideExact(path, wide)) {
    return {};
  }
  return LongPathForm(wide);
}
