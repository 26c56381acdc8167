# SPDX-License-Identifier: MIT
# Install rules: the programs, the library with its public header, a CMake package
# (find_package(libzu) gives the target zu::zu), a pkg-config file, the manual pages and
# the licence.
if(NOT ZU_INSTALL)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZU_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/libzu)

if(ZU_BUILD_PROGRAMS)
  install(TARGETS zu_server zu_client RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(BUILD_SHARED_LIBS)
    # The installed programs find the installed library from their own place, under any prefix.
    file(RELATIVE_PATH ZU_BIN_TO_LIB /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
    set_target_properties(zu_server zu_client PROPERTIES INSTALL_RPATH $ORIGIN/${ZU_BIN_TO_LIB})
  endif()
endif()
# INCLUDES DESTINATION puts the installed include directory on zu::zu for its users.
install(TARGETS zu EXPORT libzuTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Only the public headers, and the grammar that libzu.hpp's check shares with the engine:
# the engine's own headers are internal to the library.
install(FILES ${PROJECT_SOURCE_DIR}/libzu/includes/libzu.h
              ${PROJECT_SOURCE_DIR}/libzu/includes/libzu.hpp
              ${PROJECT_SOURCE_DIR}/libzu/includes/libzu_grammar.hpp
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

foreach(section 1 3)
  file(GLOB ZU_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.${section})
  install(FILES ${ZU_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
