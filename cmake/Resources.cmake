# quendel_add_resources(<target> <script.rc> [INCLUDE_DIRS dir...])
#
# Compiles a resource script with quendel-rc at build time and adds the generated
# source to <target>, which registers the resources as those of the program's module
# before main() runs. <target> must be an executable (a program or a test): in a static
# library the registration would be dropped by the linker.
#
# The script is compiled again whenever it, a file it includes, or a bitmap or icon it
# names changes (quendel-rc writes a dependency file). The .RES file lands beside the
# generated source in the target's binary directory, as <name>.res.
function(quendel_add_resources target script)
  cmake_parse_arguments(Q "" "" "INCLUDE_DIRS" ${ARGN})
  get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(name ${script_path} NAME_WE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(cpp ${out_dir}/${name}_resources.cpp)
  set(res ${out_dir}/${name}.res)
  set(dep ${out_dir}/${name}.d)
  set(include_args)
  foreach(dir IN LISTS Q_INCLUDE_DIRS)
    get_filename_component(dir_path ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND include_args -I ${dir_path})
  endforeach()
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${cpp} ${res}
    COMMAND quendel-rc ${include_args} -o ${res} -c ${cpp} -d ${dep} ${script_path}
    DEPENDS quendel-rc ${script_path}
    DEPFILE ${dep}
    COMMENT "Compiling resources ${name}.rc for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${cpp})
  target_link_libraries(${target} PRIVATE platform_kernel)
endfunction()
