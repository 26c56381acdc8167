# SPDX-License-Identifier: MIT
# Install rules: the programs, the static library with its public header, a CMake package
# (find_package(libzu) gives the target zu::zu), a pkg-config file and the manual pages.
if(NOT ZU_INSTALL)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZU_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/libzu)

install(TARGETS server client RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# INCLUDES DESTINATION puts the installed include directory on zu::zu for its users.
install(TARGETS zu EXPORT libzuTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Only the public headers: the engine's headers are internal to the library.
install(FILES ${PROJECT_SOURCE_DIR}/libzu/includes/libzu.h
              ${PROJECT_SOURCE_DIR}/libzu/includes/libzu.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT libzuTargets NAMESPACE zu:: DESTINATION ${ZU_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/libzuConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/libzuConfig.cmake
                              INSTALL_DESTINATION ${ZU_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/libzuConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/libzuConfig.cmake
              ${PROJECT_BINARY_DIR}/libzuConfigVersion.cmake
        DESTINATION ${ZU_CMAKE_DIR})

# The .pc file finds its prefix from its own place, so that it stays right whatever prefix
# `cmake --install --prefix` is given.
file(RELATIVE_PATH ZU_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" ZU_PC_TO_PREFIX ${ZU_PC_TO_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/libzu.pc.in ${PROJECT_BINARY_DIR}/libzu.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/libzu.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/man/server.1 ${PROJECT_SOURCE_DIR}/man/client.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# zu_printf(3) is the page of the whole family; each other name has a page that points to it.
set(ZU_FAMILY zu_vprintf zu_dprintf zu_vdprintf zu_snprintf zu_vsnprintf zu_asprintf zu_vasprintf)
list(TRANSFORM ZU_FAMILY PREPEND ${PROJECT_SOURCE_DIR}/man/ OUTPUT_VARIABLE ZU_FAMILY_PAGES)
list(TRANSFORM ZU_FAMILY_PAGES APPEND .3)
install(FILES ${PROJECT_SOURCE_DIR}/man/zu_printf.3 ${ZU_FAMILY_PAGES}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
