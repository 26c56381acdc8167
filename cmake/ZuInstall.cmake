# SPDX-License-Identifier: MIT
# Install rules, in the components that the Debian packages are made of:
#   zu_runtime      the shared library libzu.so.1 (a shared build);
#   zu_development  the headers, libzu.a, libzu.so, the CMake package (find_package(libzu)
#                   gives the targets zu::zu and zu::zu_static), the pkg-config file and the
#                   section 3 pages;
#   zu_programs     server and client, in a directory of libzu's own, and their pages.
# The licence goes with a plain install; the packages carry a copyright file instead.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZU_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/libzu)

# The library and its CMake package, also when libzu is added to another project: a library
# of that project that links zu::zu can then be exported and installed, and its users find
# zu::zu beside it. A shared build's libzu.a is exported too, as zu::zu_static.
install(TARGETS zu zu_static EXPORT libzuTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT zu_development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT zu_runtime
                NAMELINK_COMPONENT zu_development
        FILE_SET HEADERS COMPONENT zu_development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT libzuTargets NAMESPACE zu:: DESTINATION ${ZU_CMAKE_DIR}
        COMPONENT zu_development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/libzuConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/libzuConfig.cmake
                              INSTALL_DESTINATION ${ZU_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/libzuConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/libzuConfig.cmake
              ${PROJECT_BINARY_DIR}/libzuConfigVersion.cmake
        DESTINATION ${ZU_CMAKE_DIR} COMPONENT zu_development)
if(NOT ZU_INSTALL)
  return()
endif()

# The programs' names are too generic for bin/, where they could take another command's
# place: they go to libexec/libzu/, off the command path, and their pages are libzu-server(1)
# and libzu-client(1).
set(ZU_PROGRAMS_DIR ${CMAKE_INSTALL_LIBEXECDIR}/libzu)
if(ZU_BUILD_PROGRAMS)
  install(TARGETS zu_server zu_client RUNTIME DESTINATION ${ZU_PROGRAMS_DIR} COMPONENT zu_programs)
  if(BUILD_SHARED_LIBS)
    # The installed programs find the installed library from their own place, under any prefix.
    file(RELATIVE_PATH ZU_PROGRAMS_TO_LIB /${ZU_PROGRAMS_DIR} /${CMAKE_INSTALL_LIBDIR})
    set_target_properties(zu_server zu_client PROPERTIES INSTALL_RPATH $ORIGIN/${ZU_PROGRAMS_TO_LIB})
  endif()
endif()

# The prefix line is made again when the install runs, with the prefix it is given (`cmake
# --install --prefix`): the paths are then plain ones, and pkgconf leaves out the system's
# include directory.
configure_file(${CMAKE_CURRENT_LIST_DIR}/libzu.pc.in ${PROJECT_BINARY_DIR}/libzu.pc.in @ONLY)
install(CODE "file(READ [[${PROJECT_BINARY_DIR}/libzu.pc.in]] pc)
  string(REPLACE [[prefix=${CMAKE_INSTALL_PREFIX}]] \"prefix=\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
  file(WRITE [[${PROJECT_BINARY_DIR}/libzu.pc]] \"\${pc}\")" COMPONENT zu_development)
install(FILES ${PROJECT_BINARY_DIR}/libzu.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT zu_development)

# Every page is installed compressed, as Debian ships them; gzip -n leaves the name and the
# time out, so that the same page makes the same bytes. A changed page reconfigures.
function(zu_install_man_page page installed_name component)
  cmake_path(GET page EXTENSION LAST_ONLY extension)
  string(SUBSTRING ${extension} 1 -1 section)
  set(compressed ${PROJECT_BINARY_DIR}/man/man${section}/${installed_name}.${section}.gz)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man/man${section})
  execute_process(COMMAND gzip -9nc ${page} OUTPUT_FILE ${compressed} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
          COMPONENT ${component})
endfunction()
file(GLOB ZU_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.3)
foreach(page ${ZU_MAN_PAGES})
  cmake_path(GET page STEM name)
  zu_install_man_page(${page} ${name} zu_development)
endforeach()
if(ZU_BUILD_PROGRAMS)
  foreach(program server client)
    zu_install_man_page(${PROJECT_SOURCE_DIR}/man/${program}.1 libzu-${program} zu_programs)
  endforeach()
endif()

# The licence of a plain install stays out of the packages (see cmake/ZuPackage.cmake).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT zu_licence)
