# Import libraries that bind a system DLL on the first call into it rather
# than when the program is mapped (MinGW's "delay-load" libraries, made from
# the toolchain's own import libraries). Setup.exe uses them for the DLLs
# that would otherwise be mapped before its first line runs, when the
# loader still searches the program's own folder: see
# src/installer/system_dlls_win.cpp.
#   delay_import_library(DLL) makes the imported library <DLL>_delay
find_program(SETUP_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
find_program(SETUP_NM NAMES x86_64-w64-mingw32-nm REQUIRED)

function(delay_import_library dll)
  find_library(import_library_${dll} NAMES ${dll} REQUIRED)
  set(folder ${CMAKE_BINARY_DIR}/delay_import)
  set(library ${folder}/lib${dll}_delay.a)
  if(NOT EXISTS ${library} OR ${import_library_${dll}} IS_NEWER_THAN ${library})
    file(MAKE_DIRECTORY ${folder})
    execute_process(COMMAND ${SETUP_NM} ${import_library_${dll}} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "I __imp_[A-Za-z0-9_@?$]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE "^I __imp_" "")
    list(REMOVE_DUPLICATES imports)
    list(SORT imports)
    list(JOIN imports "\n" exports)
    file(WRITE ${folder}/${dll}.def "EXPORTS\n${exports}\n")
    execute_process(COMMAND ${SETUP_DLLTOOL} --def ${folder}/${dll}.def --dllname ${dll}.dll
                            --output-delaylib ${library} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  add_library(${dll}_delay STATIC IMPORTED GLOBAL)
  set_target_properties(${dll}_delay PROPERTIES IMPORTED_LOCATION ${library})
endfunction()
