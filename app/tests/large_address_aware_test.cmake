# The shipped program is large-address-aware: the i686 executable's COFF header has
# IMAGE_FILE_LARGE_ADDRESS_AWARE. Its setup fails when the executable is missing or is not a 32-bit x86
# Windows program.
# Run as a test: cmake -DEXE=<the i686 build's "Velk PDF Removal Tool.exe"> -P large_address_aware_test.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT EXE)
  message(FATAL_ERROR "Give the i686 executable (-DEXE=<path>)")
endif()
if(NOT EXISTS "${EXE}")
  message(FATAL_ERROR "The i686 build's executable is missing: ${EXE}\n"
                      "scripts/build.sh i686 (or all, as scripts/test.sh runs it) makes it.")
endif()

# The little-endian number of count bytes at offset of the file.
function(read_number offset count var)
  file(READ "${EXE}" hex OFFSET ${offset} LIMIT ${count} HEX)
  string(LENGTH "${hex}" length)
  math(EXPR expected "${count} * 2")
  if(NOT length EQUAL expected)
    message(FATAL_ERROR "${EXE}: ends before byte ${offset} + ${count}: not a Windows program")
  endif()
  set(big "")
  math(EXPR last "${count} - 1")
  foreach(at RANGE ${last})
    math(EXPR from "${at} * 2")
    string(SUBSTRING "${hex}" ${from} 2 byte)
    string(PREPEND big "${byte}")
  endforeach()
  math(EXPR number "0x${big}")
  set(${var} ${number} PARENT_SCOPE)
endfunction()

# The DOS header ("MZ") gives the offset of the PE signature ("PE\0\0"), which the COFF header follows:
# Machine (2 bytes), NumberOfSections (2), TimeDateStamp (4), PointerToSymbolTable (4), NumberOfSymbols
# (4), SizeOfOptionalHeader (2), Characteristics (2).
read_number(0 2 dos_signature)
if(NOT dos_signature EQUAL 0x5A4D)
  message(FATAL_ERROR "${EXE}: no DOS header (MZ): not a Windows program")
endif()
read_number(60 4 pe_offset)
read_number(${pe_offset} 4 pe_signature)
if(NOT pe_signature EQUAL 0x4550)
  message(FATAL_ERROR "${EXE}: no PE signature at ${pe_offset}: not a Windows program")
endif()
math(EXPR machine_offset "${pe_offset} + 4")
read_number(${machine_offset} 2 machine)
if(NOT machine EQUAL 0x14C)
  message(FATAL_ERROR "${EXE}: machine ${machine}, not IMAGE_FILE_MACHINE_I386 (332): not the i686 build")
endif()
math(EXPR characteristics_offset "${pe_offset} + 22")
read_number(${characteristics_offset} 2 characteristics)
math(EXPR large_address_aware "${characteristics} & 0x20")
math(EXPR characteristics_hex "${characteristics}" OUTPUT_FORMAT HEXADECIMAL)
if(NOT large_address_aware)
  message(FATAL_ERROR "${EXE}: not large-address-aware (COFF characteristics ${characteristics_hex}, "
                      "without IMAGE_FILE_LARGE_ADDRESS_AWARE 0x20)")
endif()
message(STATUS "${EXE}: large-address-aware (COFF characteristics ${characteristics_hex})")
