# SPDX-License-Identifier: MIT
# Debian packages from a shared build installed under /usr (tools/package makes them):
# `cpack -G DEB` writes libzu1, libzu-dev and libzu-programs, one for each install component.
set(CPACK_PACKAGE_NAME libzu)
set(CPACK_PACKAGE_VENDOR "The libzu authors")
set(CPACK_PACKAGE_CONTACT "The libzu authors <libzu@users.noreply.invalid>")
set(CPACK_DEBIAN_PACKAGE_SOURCE libzu)
# Left empty, so that each package's description begins with its own summary line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs' libzu.so.1 is in the library's package, not in theirs: dpkg-shlibdeps is
# shown where cpack stages that package, and their dependency on it is libzu1's own.
set(CPACK_PACKAGE_FILE_NAME libzu-${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${PROJECT_BINARY_DIR}/_CPack_Packages/${CMAKE_SYSTEM_NAME}/DEB/${CPACK_PACKAGE_FILE_NAME}/zu_runtime${CMAKE_INSTALL_FULL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_STRIP_FILES ON)
# The licence file of a plain install is not packaged: each package has its copyright file.
set(CPACK_COMPONENTS_ALL zu_runtime zu_development zu_programs)

# Each component: its package's name, section, the components it depends on, and its
# description (a summary line, then the long description).
function(zu_package component name section depends summary)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${name} PARENT_SCOPE)
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section} PARENT_SCOPE)
  set(CPACK_COMPONENT_${upper}_DEPENDS ${depends} PARENT_SCOPE)
  list(JOIN ARGN "\n" long)
  set(CPACK_COMPONENT_${upper}_DESCRIPTION "${summary}\n${long}" PARENT_SCOPE)
  # Each package's copyright file and changelog, in Debian's places; a plain install has none.
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${name} COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()

set(ZU_ABOUT "libzu is a small library for C and C++ of memory and string routines,"
             "conversions between numbers and text, direct output that is safe in a"
             "signal handler, and a formatted-output family with a format language of its"
             "own.")
zu_package(zu_runtime libzu${PROJECT_VERSION_MAJOR} libs ""
           "small utility library with its own formatted output" ${ZU_ABOUT}
           "This package holds the shared library.")
zu_package(zu_development libzu-dev libdevel zu_runtime
           "small utility library with its own formatted output (development files)" ${ZU_ABOUT}
           "This package holds the C header, the C++ header whose calls check their"
           "formats when they compile, the static library, the CMake package, the"
           "pkg-config file and the manual pages.")
zu_package(zu_programs libzu-programs utils zu_runtime
           "two programs on libzu that talk through SIGUSR1 and SIGUSR2" ${ZU_ABOUT}
           "This package holds its two demonstration programs, in /usr/libexec/libzu/:"
           "server prints its process ID and a line for every SIGUSR1 or SIGUSR2 it"
           "receives, and client sends one of those signals to it.")

# The copyright file in Debian's machine-readable format, made from LICENSE: its notice
# line, and its text as the licence's paragraphs.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE ZU_LICENCE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ ${ZU_LICENCE})
set(ZU_COPYRIGHT_HOLDER ${CMAKE_MATCH_1})
string(REGEX REPLACE "^.*Copyright [^\n]+\n\n" "" ZU_LICENCE_TEXT ${ZU_LICENCE})
string(STRIP ${ZU_LICENCE_TEXT} ZU_LICENCE_TEXT)
string(REPLACE "\n\n" "\n.\n" ZU_LICENCE_TEXT ${ZU_LICENCE_TEXT})
string(REPLACE "\n" "\n " ZU_LICENCE_TEXT ${ZU_LICENCE_TEXT})
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/changelog COMMAND_ERROR_IS_FATAL ANY)

# What this build lacks of the one that tools/package makes; cpack -G DEB refuses to pack
# it then (cmake/ZuPackageCheck.cmake).
set(CPACK_ZU_NOT_FOR_PACKAGES "")
if(NOT BUILD_SHARED_LIBS)
  list(APPEND CPACK_ZU_NOT_FOR_PACKAGES "the shared library (BUILD_SHARED_LIBS is off)")
endif()
if(NOT ZU_BUILD_PROGRAMS)
  list(APPEND CPACK_ZU_NOT_FOR_PACKAGES "the programs (ZU_BUILD_PROGRAMS is off)")
endif()
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  list(APPEND CPACK_ZU_NOT_FOR_PACKAGES "the prefix /usr (it is ${CMAKE_INSTALL_PREFIX})")
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/ZuPackageCheck.cmake)

# The loader's cache is brought up to date by libc's trigger. (cpack's own postinst and
# postrm also run ldconfig, which lintian warns of: it is harmless.)
file(WRITE ${PROJECT_BINARY_DIR}/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_ZU_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/triggers)

include(CPack)
