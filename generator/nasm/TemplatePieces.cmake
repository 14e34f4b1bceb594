# cmake -DBINARY=viewer.bin -DOUTPUT=template_pieces.inc -P TemplatePieces.cmake
#
# The Viewer template as QUILGEN.COM carries it: the bytes of viewer.bin
# included as they are, but for its long runs of zero bytes (the code area's
# padding, the unused room of the help text), which only the table of pieces
# notes.  A piece is a count of the bytes that follow in TemplateBytes and a
# count of zero bytes behind them.
set(MinimumZeroRun 8)
file(READ "${BINARY}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")

set(pieces "")  # "stored zeros" pairs, with the offset each stored run starts at
set(bytes "")
set(start 0)
set(at 0)
while(at LESS size)
  math(EXPR digit "${at} * 2")
  string(SUBSTRING "${hex}" ${digit} 2 byte)
  if(byte STREQUAL "00")
    set(run_end ${at})
    while(run_end LESS size)
      math(EXPR digit "${run_end} * 2")
      string(SUBSTRING "${hex}" ${digit} 2 byte)
      if(NOT byte STREQUAL "00")
        break()
      endif()
      math(EXPR run_end "${run_end} + 1")
    endwhile()
    math(EXPR run "${run_end} - ${at}")
    if(run GREATER_EQUAL MinimumZeroRun)
      math(EXPR stored "${at} - ${start}")
      string(APPEND bytes "        incbin  \"viewer.bin\", ${start}, ${stored}\n")
      string(APPEND pieces "        dw      ${stored}, ${run}\n")
      set(start ${run_end})
    endif()
    set(at ${run_end})
  else()
    math(EXPR at "${at} + 1")
  endif()
endwhile()
math(EXPR stored "${size} - ${start}")
string(APPEND bytes "        incbin  \"viewer.bin\", ${start}, ${stored}\n")
string(APPEND pieces "        dw      ${stored}, 0\n")

file(WRITE "${OUTPUT}" "; Generated from viewer.bin by generator/nasm/TemplatePieces.cmake.  Do not edit.
TemplateSizeCarried equ ${size}
TemplateBytes:
${bytes}TemplatePieces:
${pieces}TemplatePiecesEnd:
")
