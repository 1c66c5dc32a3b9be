# Compile flags per processor path. A source's path is its name's suffix:
# name_sse2.cpp, name_sse3.cpp, name_ssse3.cpp, name_sse41.cpp; anything else
# is generic code that must run on any x86 processor. Nothing is built for
# the build machine: no -march=native, no AVX, no FMA.

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(ZEL32_X86_32 TRUE)
else()
  set(ZEL32_X86_32 FALSE)
endif()

if(ZEL32_X86_32)
  # Callers on 32-bit Windows keep only 4-byte stack alignment: every
  # function that needs more realigns its own frame.
  set(ZEL32_COMMON_FLAGS -mincoming-stack-boundary=2)
  set(ZEL32_FLAGS_generic -march=pentiumpro -mfpmath=387)
  set(ZEL32_FLAGS_sse2 -march=pentiumpro -msse2 -mfpmath=sse)
  set(ZEL32_FLAGS_sse3 -march=pentiumpro -msse3 -mfpmath=sse)
  set(ZEL32_FLAGS_ssse3 -march=pentiumpro -mssse3 -mfpmath=sse)
  set(ZEL32_FLAGS_sse41 -march=pentiumpro -msse4.1 -mfpmath=sse)
else()
  set(ZEL32_COMMON_FLAGS)
  set(ZEL32_FLAGS_generic)
  set(ZEL32_FLAGS_sse2 -msse2)
  set(ZEL32_FLAGS_sse3 -msse3)
  set(ZEL32_FLAGS_ssse3 -mssse3)
  set(ZEL32_FLAGS_sse41 -msse4.1)
endif()

# One rounding per operation, as written; the kernels' loops stay loops.
list(APPEND ZEL32_COMMON_FLAGS -ffp-contract=off -fno-fast-math -fno-tree-loop-distribute-patterns)

function(zel32_path_of_source out source)
  get_filename_component(name "${source}" NAME_WE)
  if(name MATCHES "_sse41$")
    set(path sse41)
  elseif(name MATCHES "_ssse3$")
    set(path ssse3)
  elseif(name MATCHES "_sse3$")
    set(path sse3)
  elseif(name MATCHES "_sse2$")
    set(path sse2)
  else()
    set(path generic)
  endif()
  set(${out} ${path} PARENT_SCOPE)
endfunction()

function(zel32_apply_path_flags)
  foreach(source IN LISTS ARGN)
    zel32_path_of_source(path "${source}")
    set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_OPTIONS
                 ${ZEL32_COMMON_FLAGS} ${ZEL32_FLAGS_${path}})
  endforeach()
endfunction()
