// ArchiveBytes in the read-only data section: the count word 1, the length
// the assembler measures, then the archive file itself. NORVANE_ARCHIVE_FILE
// is the archive's path, a quoted string given by the build. i686 C symbols
// carry a leading underscore.
        .section .rdata,"dr"
        .globl  _ArchiveBytes
        .p2align 2
_ArchiveBytes:
        .long   1
        .long   archiveEnd - archiveStart
archiveStart:
        .incbin NORVANE_ARCHIVE_FILE
archiveEnd:
