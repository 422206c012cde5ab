# The sources of the checker's rules (norvane-check-archive's FindArchiveFault
# and what it uses), relative to tools/host. The native build links them into
# the build-time programs; the cross build compiles the same files for the
# agreement test, which runs the rules beside the real extractor under Wine.
# Each build adds its own GBK conversion: GbkConversion.cpp (iconv) natively,
# GbkConversionWindows.cpp (code page 936 through UTF-16) for Windows.
set(NORVANE_CHECK_RULE_SOURCES
  ArchiveCheck.cpp EntryData.cpp GbkText.cpp NameRules.cpp ZipCatalog.cpp ZipFormat.cpp)
