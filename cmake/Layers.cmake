# The command lines sit at the edge. No calculation, session, study or store
# library links a command-line library, directly or through another one (and
# so none can include its headers): the configuration stops when one does.

# Every target `target` links, directly or through others, in `out`.
function(steam_linked_targets target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(NOT TARGET "${t}" OR "${t}" IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${t}")
    get_target_property(direct "${t}" LINK_LIBRARIES)
    get_target_property(interface "${t}" INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS direct interface)
      if(lib)
        list(APPEND todo "${lib}")
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

set(STEAM_COMMAND_LINE_LIBRARIES platform_cli shed_cli kestrow_cli prenmoor_cli)
set(STEAM_CORE_LIBRARIES
    platform_core shed
    kestrow_core kestrow_session kestrow_study kestrow_design kestrow_live kestrow_samples
    prenmoor_steam steam_if97 prenmoor_model prenmoor_run prenmoor_session prenmoor_study prenmoor_sample_engines)
foreach(core IN LISTS STEAM_CORE_LIBRARIES)
  if(NOT TARGET ${core})
    message(FATAL_ERROR "${core} is listed among the core libraries in cmake/Layers.cmake but not built")
  endif()
  steam_linked_targets(${core} linked)
  foreach(cli IN LISTS STEAM_COMMAND_LINE_LIBRARIES)
    if(cli IN_LIST linked)
      message(FATAL_ERROR "${core} links the command-line library ${cli}: the command lines use the cores, "
                          "never the other way round")
    endif()
  endforeach()
endforeach()
