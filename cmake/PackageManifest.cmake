# The Windows Package Manager manifest of an installer (tools/make-package-manifest.py).
#
#   NORVANE_MANIFEST_INSTALLER_URL  the manifest's InstallerUrl: where the
#                                   published installer is downloaded from
#
# norvane_add_package_manifest(TARGET target SIGNED_COPY file OUT directory
#                              PRINTER norvane-exit-codes [DEPENDS target...])
#   Writes the manifest's three files into OUT after every build of the
#   installer that ships: TARGET's file, or with signing configured
#   (cmake/Signing.cmake) the signed copy SIGNED_COPY that
#   norvane_add_signed_copy makes. PRINTER is the native program that prints
#   the exit-code table, made by the DEPENDS targets. The manifest's
#   ReleaseDate is the source's date: SOURCE_DATE_EPOCH when set, otherwise
#   the date of the source folder's last commit.

set(NORVANE_MANIFEST_INSTALLER_URL "https://norvane.invalid/NorvaneSetup.exe" CACHE STRING
  "where the published installer is downloaded from: the package manifest's InstallerUrl")
set(NORVANE_MANIFEST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../tools/make-package-manifest.py)
set(NORVANE_MANIFEST_APPS_ENTRY ${CMAKE_CURRENT_LIST_DIR}/../installation/AppsEntry.h)

function(norvane_add_package_manifest)
  cmake_parse_arguments(M "" "TARGET;SIGNED_COPY;OUT;PRINTER" "DEPENDS" ${ARGN})
  if(NORVANE_SIGNING)
    set(installer ${M_SIGNED_COPY})
    set(installerTarget ${M_TARGET}_signed)
  else()
    set(installer $<TARGET_FILE:${M_TARGET}>)
    set(installerTarget ${M_TARGET})
  endif()
  set(files ${M_OUT}/Norvane.Norvane.yaml ${M_OUT}/Norvane.Norvane.installer.yaml
    ${M_OUT}/Norvane.Norvane.locale.zh-CN.yaml)
  add_custom_command(OUTPUT ${files}
    COMMAND python3 ${NORVANE_MANIFEST_SCRIPT} --installer ${installer}
      --exit-codes ${M_PRINTER} --apps-entry ${NORVANE_MANIFEST_APPS_ENTRY}
      --url ${NORVANE_MANIFEST_INSTALLER_URL} --source-dir ${CMAKE_SOURCE_DIR} --out ${M_OUT}
    DEPENDS ${installerTarget} ${installer} ${M_DEPENDS} ${M_PRINTER} ${NORVANE_MANIFEST_SCRIPT}
      ${NORVANE_MANIFEST_APPS_ENTRY}
    COMMENT "Writing the package manifest into ${M_OUT}"
    VERBATIM)
  add_custom_target(${M_TARGET}_manifest ALL DEPENDS ${files})
endfunction()
