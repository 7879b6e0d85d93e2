# Turns the resource manifest into a table of (type, id, bytes) built into the program.
# Each line of the manifest: TYPE ID FILE (FILE relative to the manifest); '#' starts a comment.
function(vornik_embed_resources manifest table_cpp data_asm files_var)
  get_filename_component(base ${manifest} DIRECTORY)
  file(STRINGS ${manifest} lines)
  set(asm ".section .rodata\n")
  set(decls "")
  set(rows "")
  set(files "")
  set(index 0)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX MATCH "^([A-Za-z0-9_]+)[ \t]+([0-9]+)[ \t]+(.+)$" ok "${line}")
    if(NOT ok)
      message(FATAL_ERROR "${manifest}: cannot read line '${line}' (want: TYPE ID FILE)")
    endif()
    set(type ${CMAKE_MATCH_1})
    set(id ${CMAKE_MATCH_2})
    set(file ${base}/${CMAKE_MATCH_3})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${manifest}: ${type} ${id}: no file ${file}")
    endif()
    list(APPEND files ${file})
    string(APPEND asm ".balign 16\n.global vornik_res_${index}\nvornik_res_${index}:\n.incbin \"${file}\"\n"
                      ".global vornik_res_${index}_end\nvornik_res_${index}_end:\n")
    string(APPEND decls "extern \"C\" const unsigned char vornik_res_${index}[], vornik_res_${index}_end[];\n")
    string(APPEND rows "    {u\"${type}\", ${id}, vornik_res_${index}, vornik_res_${index}_end},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND asm ".section .note.GNU-stack,\"\",@progbits\n")
  if(rows STREQUAL "")
    set(rows "    {u\"\", 0, nullptr, nullptr},\n")
  endif()
  file(CONFIGURE OUTPUT ${data_asm} CONTENT "${asm}")
  file(CONFIGURE OUTPUT ${table_cpp} CONTENT "// Generated from the resource manifest; do not edit.
#include \"platform/os/files/resource_table.h\"

${decls}
const EmbeddedResource kEmbeddedResources[] = {
${rows}};
const std::size_t kEmbeddedResourceCount = ${index};
" @ONLY)
  set(${files_var} ${files} PARENT_SCOPE)
endfunction()
