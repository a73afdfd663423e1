# How the module's libraries are built and installed as the package PlateFinForms: the core
# library with the public headers, and optional components (find_package(PlateFinForms
# COMPONENTS <name>)), each with its own export set and a file that finds what it needs.

set(PLATEFIN_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(PLATEFIN_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/PlateFinForms)
# The interface version of the shared libraries: every minor release may change it while the
# major version is 0.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(PLATEFIN_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  set(PLATEFIN_COMPATIBILITY SameMinorVersion)
else()
  set(PLATEFIN_SOVERSION ${PROJECT_VERSION_MAJOR})
  set(PLATEFIN_COMPATIBILITY SameMajorVersion)
endif()

# The include directories, warnings and language level of a library built from the module's
# sources.
function(platefin_module_library target)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_options(${target} PRIVATE ${PLATEFIN_WARNINGS})
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# A shared build exports only what the public headers mark PLATEFIN_API, and carries the
# interface version.
function(platefin_shared_library target)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "SHARED_LIBRARY")
    return()
  endif()
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PLATEFIN_SOVERSION})
endfunction()

# Installs header directories (every *.h below each, less the EXCLUDE directories) and single
# header files, at the same place under the include directory as in the source tree.
function(platefin_install_headers)
  cmake_parse_arguments(arg "" "COMPONENT" "DIRECTORIES;FILES;EXCLUDE" ${ARGN})
  if(NOT arg_COMPONENT)
    set(arg_COMPONENT Development)
  endif()
  set(excluded "")
  foreach(dir IN LISTS arg_EXCLUDE)
    list(APPEND excluded REGEX "^${PROJECT_SOURCE_DIR}/${dir}(/.*)?$" EXCLUDE)
  endforeach()
  foreach(dir IN LISTS arg_DIRECTORIES)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${dir}
            COMPONENT ${arg_COMPONENT}
            FILES_MATCHING PATTERN "*.h" ${excluded})
  endforeach()
  foreach(file IN LISTS arg_FILES)
    get_filename_component(dir ${file} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${file}
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${dir}
            COMPONENT ${arg_COMPONENT})
  endforeach()
endfunction()

function(platefin_install_targets export)
  install(TARGETS ${ARGN} EXPORT ${export}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
                  NAMELINK_COMPONENT Development
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  install(EXPORT ${export} NAMESPACE PlateFinForms:: DESTINATION ${PLATEFIN_PACKAGE_DIR}
          COMPONENT Development)
endfunction()

# The core library: its targets and a pkg-config file.
function(platefin_install_core)
  platefin_install_targets(PlateFinFormsTargets ${ARGN})
  # The prefix is found from where the file lies, so an install moved elsewhere (or made with
  # cmake --install --prefix) still works.
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(PLATEFIN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  else()
    file(RELATIVE_PATH up "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
    string(REGEX REPLACE "/$" "" up "${up}")
    set(PLATEFIN_PC_PREFIX "\${pcfiledir}/${up}")
  endif()
  foreach(kind LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
      set(PLATEFIN_PC_${kind} "${CMAKE_INSTALL_${kind}}")
    else()
      set(PLATEFIN_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
    endif()
  endforeach()
  configure_file(${PLATEFIN_CMAKE_DIR}/platefin_forms.pc.in
                 ${PROJECT_BINARY_DIR}/platefin_forms.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/platefin_forms.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
endfunction()

# platefin_package_component(<name> TARGETS <target>... [HEADER_DIRECTORIES <dir>...]
#                            [HEADERS <file>...] [COMPONENT_FILE <file>])
# An optional package component. COMPONENT_FILE finds what the component needs and sets
# PlateFinForms_<name>_FOUND (see PlateFinForms_memory_host.cmake); without one the component
# needs nothing beyond the core library.
function(platefin_package_component name)
  cmake_parse_arguments(arg "" "COMPONENT_FILE" "TARGETS;HEADER_DIRECTORIES;HEADERS" ${ARGN})
  platefin_install_targets(PlateFinForms_${name}Targets ${arg_TARGETS})
  platefin_install_headers(DIRECTORIES ${arg_HEADER_DIRECTORIES} FILES ${arg_HEADERS})
  set(file ${PROJECT_BINARY_DIR}/PlateFinForms_${name}.cmake)
  if(arg_COMPONENT_FILE)
    configure_file(${PROJECT_SOURCE_DIR}/${arg_COMPONENT_FILE} ${file} COPYONLY)
  else()
    file(WRITE ${file}
         "include(\"\${CMAKE_CURRENT_LIST_DIR}/PlateFinForms_${name}Targets.cmake\")\n"
         "set(PlateFinForms_${name}_FOUND TRUE)\n")
  endif()
  install(FILES ${file} DESTINATION ${PLATEFIN_PACKAGE_DIR} COMPONENT Development)
endfunction()

# The package configuration and version files.
function(platefin_install_package)
  include(CMakePackageConfigHelpers)
  configure_package_config_file(${PLATEFIN_CMAKE_DIR}/PlateFinFormsConfig.cmake.in
    ${PROJECT_BINARY_DIR}/PlateFinFormsConfig.cmake
    INSTALL_DESTINATION ${PLATEFIN_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/PlateFinFormsConfigVersion.cmake
    COMPATIBILITY ${PLATEFIN_COMPATIBILITY})
  install(FILES ${PROJECT_BINARY_DIR}/PlateFinFormsConfig.cmake
                ${PROJECT_BINARY_DIR}/PlateFinFormsConfigVersion.cmake
          DESTINATION ${PLATEFIN_PACKAGE_DIR} COMPONENT Development)
endfunction()
