// UninstallerBytes in the read-only data section, laid out as ArchiveBytes:
// the count word 1, the length the assembler measures, then the uninstaller
// program Uninstall.exe. NORVANE_UNINSTALLER_FILE is its path, a quoted
// string given by the build. i686 C symbols carry a leading underscore.
        .section .rdata,"dr"
        .globl  _UninstallerBytes
        .p2align 2
_UninstallerBytes:
        .long   1
        .long   uninstallerEnd - uninstallerStart
uninstallerStart:
        .incbin NORVANE_UNINSTALLER_FILE
uninstallerEnd:
