; ============================================================================
; Quillet Viewer: the program at the head of every generated file.
;
; DOS loads a generated file as a .COM program and starts it at 100h.  The
; Viewer shows the text stored behind it, 24 lines a page, with a key legend on
; row 24, and pages through it on PgDn, PgUp, Up, Down, Home and End until Esc.
;
; Assembled with NASM for the 8086 (cpu 8086 rejects any later instruction).
; The build turns the 1350 bytes into the ViewerTemplate table of the Generator.
;
; Memory map of the Viewer's segment (CS = DS = ES = SS, set by DOS):
;
;   0000h - 00FFh   program segment prefix; command tail count at 80h,
;                   the characters typed after the program's name from 81h
;   0100h - 0475h   code, 886 bytes including padding (CodeAreaSize)
;   0476h - 0645h   data block, 464 bytes: every field of the Viewer's state
;                   and its three texts (data_block.inc)
;   0646h - ...     the text: line records, a length byte L (1..255) and L
;                   characters each, back to back; LineCount of them
;   ... - FFFFh     free, then the stack DOS placed at the top of the segment
;
; Outside its segment the Viewer touches screen memory at B800h (colour) or
; B000h (monochrome) and reads the BIOS video mode byte at 0040h:0049h.
;
; Exit codes: 0 after Esc; 1 when start-up stops (an unrecognised option, or
; the key legend could not be written).
; ============================================================================

%include "file_layout.inc"
%include "pc_services.inc"

        cpu     8086
        org     LoadAddress

; ----------------------------------------------------------------------------
; The code area.  Until the Viewer proper lands, it ends at once.
; ----------------------------------------------------------------------------

StartViewer:
        mov     ax, (DosTerminate << 8) | 0
        int     DosInt

CodeEnd:
CodeBytesUsed   equ     CodeEnd - $$

; Padding to the fixed size of the code area.  "TIMES value ... is negative"
; here means the code has outgrown CodeAreaSize.
        times   CodeAreaSize - ($ - $$) db 0

%include "data_block.inc"
