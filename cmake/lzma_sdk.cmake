# LZMA, as the LZMA SDK's own C sources that Debian ships in lzma-dev
# (/usr/include/lzma), built here for every target: the installer links
# the decoder alone, the packer and the tests the encoder too. The files
# are copied into the build tree so that nothing else in that folder (it
# also holds liblzma's headers) can stand in for one of ours.
set(LZMA_SDK_SOURCE_DIR /usr/include/lzma CACHE PATH "The LZMA SDK's C sources (Debian: lzma-dev)")
set(lzma_sdk_dir ${CMAKE_BINARY_DIR}/lzma_sdk)
foreach(file Types.h LzmaDec.h LzmaDec.c LzmaEnc.h LzmaEnc.c LzFind.h LzFind.c LzHash.h)
  if(NOT EXISTS ${LZMA_SDK_SOURCE_DIR}/${file})
    message(FATAL_ERROR "${LZMA_SDK_SOURCE_DIR}/${file} is missing: install Debian's lzma-dev")
  endif()
  configure_file(${LZMA_SDK_SOURCE_DIR}/${file} ${lzma_sdk_dir}/${file} COPYONLY)
endforeach()

# Not our code: its warnings are not ours to mend.
add_library(lzma_decoder STATIC ${lzma_sdk_dir}/LzmaDec.c)
add_library(lzma_encoder STATIC ${lzma_sdk_dir}/LzmaEnc.c ${lzma_sdk_dir}/LzFind.c)
foreach(library lzma_decoder lzma_encoder)
  target_include_directories(${library} SYSTEM PUBLIC ${lzma_sdk_dir})
  target_compile_options(${library} PRIVATE -w)
endforeach()
# One block is encoded per thread; the SDK's own threads are not shipped.
target_compile_definitions(lzma_encoder PUBLIC _7ZIP_ST)
