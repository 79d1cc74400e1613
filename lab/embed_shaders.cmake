# Writes OUT, a C++ fragment defining shipped_vertex_source and
# shipped_fragment_source as the texts of the files VERT and FRAG: the lab's A/B split
# draws with the shipped pair as the repository has it, from one source.
#   cmake -DVERT=lighting.vert -DFRAG=lighting.frag -DOUT=shipped_shaders.inc -P embed_shaders.cmake
file(READ ${VERT} vertex)
file(READ ${FRAG} fragment)
get_filename_component(vert_name ${VERT} NAME)
get_filename_component(frag_name ${FRAG} NAME)
foreach(text vertex fragment)
  string(FIND "${${text}}" ")glsl\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${text} shader holds )glsl\", which ends the raw string it is embedded in")
  endif()
endforeach()
file(WRITE ${OUT} "// Generated at build time from ${vert_name} and ${frag_name}: edit those.
const char* const shipped_vertex_source = R\"glsl(${vertex})glsl\";
const char* const shipped_fragment_source = R\"glsl(${fragment})glsl\";
")
