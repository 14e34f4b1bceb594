; ============================================================================
; Quillet extended Viewer: the program at the head of every extended file.
;
; It shows the text stored behind it as the standard Viewer does, 24 lines a
; page with a key legend on row 24, with the standard Viewer's PgDn, PgUp, Up,
; Down, Home, End and Esc and its options /s, /c and /p; but the text is packed
; (LZ4) and may be far longer than one segment: at start it is unpacked into
; the memory behind the program, with a table of line starts, so that every
; move is one look-up in that table.
;
; Assembled with NASM for the 8086 (cpu 8086 rejects any later instruction).
; The build turns the bytes into the ExtendedViewerImage table of quillet,
; which appends the packed text and fills in the text header.
;
; The file is an EXE program under a .COM name (extended_layout.inc): DOS tells
; the format by its "MZ", whatever the name, and loads all of it, the packed
; text too, behind the program segment prefix.  The header starts it with
; CS = DS = ES = SS = the PSP's segment, so the image runs from 100h on as a
; .COM program would.
;
; Memory map, in paragraphs from the PSP's segment (P):
;
;   P:0000 - 00FFh  program segment prefix; command tail count at 80h, the
;                   characters typed after the program's name from 81h
;   P:0100 - 013Fh  the text header: signature, LineCount, sizes (header.inc)
;   P:0140 - ...    code, data block, stack (StackRoom bytes)
;   TextSegment     = P + PackedStream / 16: at load the packed text; after
;                   Unpack the DOS text, every line's characters and CR LF,
;                   TextBytes of them (the packed bytes, moved up first by
;                   UnpackMargin paragraphs, are consumed from below as the
;                   text grows behind them)
;   TableSegment    = TextSegment + TextParagraphs: the line table, LineCount
;                   + 1 far pointers (offset, then segment, the offset below
;                   16), the start of every line and then the text's end
;   P + MemoryParagraphs: the end of the program's memory, claimed at start
;
; Outside its memory the Viewer touches screen memory at B800h (colour) or
; B000h (monochrome) and reads the BIOS video mode byte at 0040h:0049h.
;
; It points INT 24h, the critical-error handler, at its own for as long as it
; runs (DOS takes the vector back from the PSP at the end).
;
; Exit codes: 0 after Esc; 1 when start-up stops (an unrecognised option, or
; the key legend could not be written); ExitNoMemory when DOS has less free
; memory than the text needs (the message says how much).
;
; The source, in the order it is assembled:
;   extended_viewer.asm  this header, Main, the data block, the stack
;   header.inc           the EXE header and the text header
;   viewer/page_layout.inc, startup.inc, screen.inc: the standard Viewer's
;                        rows, start-up, options, legend and screen, shared
;   memory.inc           ClaimMemory, ReportShortMemory, WriteKilobytes,
;                        AppendDecimal
;   unpack.inc           Unpack, MovePackedUp, UnpackBlock, BuildLineTable
;   line_table.inc       LineAddress
;   keys.inc             ReadKey, HandleKey, the table of extended keys
;   page_drawing.inc     DrawPageDirect, DrawPageToOutput, PageLength
;   legend.inc           WriteLegendCells, BlankLegendCells, RestoreLegend,
;                        ShowPosition, ShowMessage, PromptOnLegend
;   find.inc             Find, FindNext, FindPrevious, ShowFound, ShowMatch,
;                        ClearMatch,
;                        SearchForward, SearchBackward, SearchLine, FoldCase
;   go_to_line.inc       GoToLine
;   help.inc             ShowHelp
;   print.inc            CriticalErrorHandler, InstallCriticalErrorHandler,
;                        WriteChecked, PrintText
;   save.inc             SaveText, WriteWholeText, ShowNamedMessage
;
; Conventions as in the standard Viewer: every routine says what it needs
; (Call with), what it gives back (Returns: the carry flag set for stop or
; leave) and which registers it changes (Affects).  DS and SS are the PSP's
; segment and the direction flag is clear, except inside a routine that says
; otherwise and restores them; no routine keeps a value in a register across
; a BIOS video call.
; ============================================================================

%include "file_layout.inc"
%include "extended_layout.inc"
%include "pc_services.inc"
%include "viewer/page_layout.inc"

        cpu     8086

ExitAfterEsc        equ 0
ExitStopped         equ 1
ExitNoMemory        equ 8       ; DOS's own number for too little memory
StackRoom           equ 512

%include "header.inc"

; ----------------------------------------------------------------------------
; Main: the program.  DOS starts it at Main with CS = DS = ES = SS = the PSP.
;
; Claims the memory the text needs and unpacks it; then, as the standard
; Viewer, runs StartViewer, draws the page at TopLine whenever RedrawPending
; asks for it and hands every key to HandleKey until it reports Esc.  In
; screen memory a page drawn is followed by the match found on it and the
; extended legend with the position.
;
; Call with:  CS = DS = ES = SS = the PSP's segment, as the header asks
; Returns:    never; ends with ExitAfterEsc, ExitStopped or ExitNoMemory
; Affects:    everything
; ----------------------------------------------------------------------------

Main:
        cld                             ; every string instruction goes upward
        call    ClaimMemory
        jc      .end                    ; AL = ExitNoMemory
        call    Unpack
        call    BuildLineTable
        call    InstallCriticalErrorHandler
        call    StartViewer
        mov     al, ExitStopped
        jc      .end
.pass:
        cmp     byte [RedrawPending], 1
        jne     .key
        cmp     byte [DirectVideo], 0
        je      .through_dos
        call    DrawPageDirect
        call    ShowMatch
        call    RestoreLegend           ; with the page's position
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

%include "viewer/startup.inc"
%include "viewer/screen.inc"
%include "memory.inc"
%include "unpack.inc"
%include "line_table.inc"
%include "keys.inc"
%include "page_drawing.inc"
%include "legend.inc"
%include "find.inc"
%include "go_to_line.inc"
%include "help.inc"
%include "print.inc"
%include "save.inc"

%include "data_block.inc"

; The stack, inside the image: the packed text lies right behind it.
StackBottom:
        times   StackRoom db 0
StackTop:

        align   16, db 0
PackedStream:
