# SPDX-License-Identifier: MIT
# The icon's PNGs as the window and the icon theme need them: pumprate-N.png is N x N, and the
# 32-pixel one, shown on the window and the task-bar button, is a palette image of at most 16
# colours with a transparent background.
#   -DICON_DIR=<dir> -DSIZES=<list of sizes>
cmake_minimum_required(VERSION 3.25)

function(read_u32 hex offset out)  # big-endian, offset in bytes
  math(EXPR at "${offset} * 2")
  string(SUBSTRING "${hex}" ${at} 8 word)
  math(EXPR value "0x${word}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(read_u8 hex offset out)
  math(EXPR at "${offset} * 2")
  string(SUBSTRING "${hex}" ${at} 2 byte)
  math(EXPR value "0x${byte}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

set(failures "")
foreach(size IN LISTS SIZES)
  set(png "${ICON_DIR}/pumprate-${size}.png")
  if(NOT EXISTS "${png}")
    string(APPEND failures "\n  ${png}: missing")
    continue()
  endif()
  file(READ "${png}" hex HEX)
  string(SUBSTRING "${hex}" 0 32 head)
  if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452")  # signature, then the IHDR chunk
    string(APPEND failures "\n  ${png}: not a PNG file")
    continue()
  endif()
  read_u32("${hex}" 16 width)
  read_u32("${hex}" 20 height)
  if(NOT width EQUAL size OR NOT height EQUAL size)
    string(APPEND failures "\n  ${png}: ${width} x ${height}, wanted ${size} x ${size}")
  endif()
  if(NOT size EQUAL 32)
    continue()
  endif()

  read_u8("${hex}" 25 colour_type)
  if(NOT colour_type EQUAL 3)
    string(APPEND failures "\n  ${png}: PNG colour type ${colour_type}, wanted 3 (palette)")
    continue()
  endif()
  # Walk the chunks up to the image data for the palette and its transparency.
  string(LENGTH "${hex}" hex_length)
  set(offset 8)
  set(palette_entries -1)
  set(has_transparency FALSE)
  while(offset LESS hex_length)
    read_u32("${hex}" ${offset} chunk_length)
    math(EXPR type_at "(${offset} + 4) * 2")
    string(SUBSTRING "${hex}" ${type_at} 8 type)
    if(type STREQUAL "504c5445")  # PLTE
      math(EXPR palette_entries "${chunk_length} / 3")
    elseif(type STREQUAL "74524e53")  # tRNS
      set(has_transparency TRUE)
    elseif(type STREQUAL "49444154")  # IDAT
      break()
    endif()
    math(EXPR offset "${offset} + 12 + ${chunk_length}")
  endwhile()
  if(palette_entries LESS 1 OR palette_entries GREATER 16)
    string(APPEND failures "\n  ${png}: ${palette_entries} palette entries, wanted 1 to 16")
  endif()
  if(NOT has_transparency)
    string(APPEND failures "\n  ${png}: no transparent colour")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "icon images:${failures}")
endif()
