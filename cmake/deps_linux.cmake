# The libraries of Debian's own -dev packages, under the names the units link.
find_package(PkgConfig REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)

add_library(vexmoor_dep_zip INTERFACE)
target_link_libraries(vexmoor_dep_zip INTERFACE PkgConfig::LIBZIP)
# What the platform layer needs of the system: GIO opens addresses in the browser.
add_library(vexmoor_dep_system INTERFACE)
target_link_libraries(vexmoor_dep_system INTERFACE PkgConfig::GIO)

# The in-process test servers: Debian's cpp-httplib ships as a library.
function(vexmoor_httplib_target)
  if(NOT TARGET vexmoor_dep_httplib)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
    add_library(vexmoor_dep_httplib INTERFACE IMPORTED GLOBAL)
    target_link_libraries(vexmoor_dep_httplib INTERFACE PkgConfig::HTTPLIB)
  endif()
endfunction()
