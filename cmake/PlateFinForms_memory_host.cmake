# Component memory_host of PlateFinForms: the in-memory stand-in host,
# PlateFinForms::platefin_memory_host. It alone needs nlohmann_json (its case files).
find_package(nlohmann_json 3.11 CONFIG QUIET)
if(NOT nlohmann_json_FOUND)
  set(PlateFinForms_memory_host_FOUND FALSE)
  set(PlateFinForms_memory_host_NOT_FOUND_MESSAGE
      "component memory_host needs nlohmann_json 3.11 or later (Debian: nlohmann-json3-dev)")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/PlateFinForms_memory_hostTargets.cmake")
set(PlateFinForms_memory_host_FOUND TRUE)
