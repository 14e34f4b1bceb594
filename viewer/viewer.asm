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
;
; The source, in the order it is assembled:
;   viewer.asm         this header, Main, the padding, the data block
;   page_layout.inc    the rows of the page and the legend
;   startup.inc        StartViewer, ReadOption, ShowLegend, WriteOutput,
;                      RestoreCursor, HideCursor, SetCursorShape
;   screen.inc         PrepareScreen, FillScreen, ClearTextArea, ClearScreen,
;                      BlankWindow, DetectAdapter, WaitForRetrace
;   keys.inc           the key rules, ReadKeyCode, HandleKey
;   page_drawing.inc   DrawPageDirect, DrawPageToOutput, FindPage, FindLine,
;                      WriteLineCells
;   data_block.inc     every field of the state, the three texts
;
; Conventions: every routine says what it needs (Call with), what it gives
; back (Returns: a routine that can fail or stop says so in the carry flag,
; set for stop or leave) and which registers it changes (Affects).  DS, SS
; and the direction flag (cleared once, at the start) stay as DOS and Main
; set them.  Some BIOSes change BP and more in INT 10h, so no routine keeps
; a value in a register across a BIOS video call.
; ============================================================================

%include "file_layout.inc"
%include "pc_services.inc"
%include "page_layout.inc"

        cpu     8086
        org     LoadAddress

ExitAfterEsc        equ 0
ExitStopped         equ 1

; ----------------------------------------------------------------------------
; Main: the program.  DOS starts it at 100h.
;
; Runs StartViewer; when that stops, ends with ExitStopped.  Otherwise draws
; the page at TopLine whenever RedrawPending asks for it, in screen memory or
; through standard output as DirectVideo says, and hands every key to
; HandleKey until it reports Esc; then blanks the screen and ends with
; ExitAfterEsc.  Either way the cursor shape is restored first.
;
; Call with:  CS = DS = ES = SS = the program's segment, as DOS sets them
; Returns:    never; ends with ExitAfterEsc or ExitStopped
; Affects:    everything
; ----------------------------------------------------------------------------

Main:
        cld                             ; every string instruction goes upward
        call    StartViewer
        mov     al, ExitStopped
        jc      .end                    ; TopLine is 0, as the file stores it
.pass:
        cmp     byte [RedrawPending], 1
        jne     .key
        cmp     byte [DirectVideo], 0
        je      .through_dos
        call    DrawPageDirect
        jmp     short .key
.through_dos:
        call    DrawPageToOutput
.key:
        call    HandleKey
        jnc     .pass
        call    ClearScreen
        mov     al, ExitAfterEsc
.end:
        push    ax
        call    RestoreCursor
        pop     ax
        mov     ah, DosTerminate
        int     DosInt

%include "startup.inc"
%include "screen.inc"
%include "keys.inc"
%include "page_drawing.inc"

CodeEnd:
CodeBytesUsed   equ     CodeEnd - $$    ; in the listing: the padding's offset

; Padding to the fixed size of the code area.  "TIMES value ... is negative"
; here means the code has outgrown CodeAreaSize.
        times   CodeAreaSize - ($ - $$) db 0

%include "data_block.inc"

; The text: the first line record lies right behind the data block.
FirstRecord:
