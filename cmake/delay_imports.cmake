# Libraries that a program loads on its first call into them, not at its start: delay-import
# libraries made with dlltool from a small .def of the entries the tree calls (MinGW's linker has
# no delay-load switch; MinGW-w64's runtime brings the helper that binds them). The names of
# the .def files carry the 32-bit stdcall decoration; the 64-bit build drops it.
#   qx_delay_import(TARGET DLL DEF): an INTERFACE target that links the delay-import library.
function(qx_delay_import target dll def)
  set(dir ${CMAKE_BINARY_DIR}/delay_imports)
  set(lib ${dir}/lib${target}.a)
  set(kill_at "")
  set(def_used ${def})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    file(READ ${def} text)
    string(REGEX REPLACE "@[0-9]+" "" text "${text}")
    set(def_used ${dir}/${target}.def)
    file(WRITE ${def_used}.in "${text}")
    configure_file(${def_used}.in ${def_used} COPYONLY)
  else()
    set(kill_at --kill-at)
  endif()
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def_used} --dllname ${dll} ${kill_at} --output-delaylib ${lib}
    DEPENDS ${def_used} COMMENT "delay-import library of ${dll}")
  add_custom_target(${target}_library DEPENDS ${lib})
  add_library(${target} INTERFACE)
  add_dependencies(${target} ${target}_library)
  target_link_libraries(${target} INTERFACE ${lib})
  # Each entry's member holds its import slot and the stub that slot first points to. A caller
  # through a header that declares the entry dllimport names only the slot, and ld then drops
  # the stub: the slot stays 0 and the first call jumps to address 0. Naming every stub keeps it.
  file(STRINGS ${def} lines)
  set(in_exports FALSE)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "EXPORTS")
      set(in_exports TRUE)
    elseif(in_exports AND line MATCHES "^[A-Za-z_]")
      if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        string(REGEX REPLACE "@[0-9]+$" "" stub "${line}")
      else()
        set(stub "_${line}")
      endif()
      target_link_options(${target} INTERFACE "LINKER:--undefined=${stub}")
    endif()
  endforeach()
endfunction()

if(WIN32)
  # The screen reader's and the file-version entries: neither is needed before the first paint.
  qx_delay_import(delayed_oleacc oleacc.dll ${CMAKE_CURRENT_LIST_DIR}/delay_imports/oleacc.def)
  qx_delay_import(delayed_version version.dll ${CMAKE_CURRENT_LIST_DIR}/delay_imports/version.def)
endif()
