; SCREEN.COM: the screen as the program before it left it, for tests in DOSBox.
;
;   SCREEN /D NAME   writes NAME: the 4000 bytes of text screen memory (80 x 25
;                    cells of character and attribute, from B800:0000, or from
;                    B000:0000 when the BIOS video mode is 7), then the cursor's
;                    column and row on page 0 and the BIOS video mode: 4003 bytes
;   SCREEN /C hh     fills the screen with blanks in attribute hh (hexadecimal)
;                    and puts the cursor at the top left corner
;   SCREEN /M hh     sets BIOS video mode hh (VideoSetMode)
;   SCREEN /P rr cc  puts the cursor of page 0 at row rr, column cc (hexadecimal)
;   SCREEN /A NAME   writes NAME: one byte, the VGA attribute controller's mode
;                    control register; AttributeBlinkBit set, bit 7 of an
;                    attribute blinks, clear, it selects a bright background
;
; Exit code 0, or 1 for a command it does not know or a file it cannot write.
; It changes nothing on the screen when it dumps it.

%include "pc_services.inc"

        cpu     8086
        org     100h

DumpBytes           equ ScreenBytes + 3 ; the cells, the cursor, the mode
ExitDone            equ 0
ExitFailed          equ 1

; ----------------------------------------------------------------------------
; Start: the program: reads the command letter and runs Dump, Clear, SetMode,
; SetPosition or AttributeMode.
;
; Call with:  the command tail at PspTail
; Returns:    never; every command ends with ExitDone or ExitFailed
; Affects:    everything
; ----------------------------------------------------------------------------

Start:
        cld
        mov     si, PspTail
        call    SkipBlanks
        lodsb
        cmp     al, '/'
        jne     Fail
        lodsb
        and     al, 0DFh                ; a capital
        mov     [Command], al
        call    SkipBlanks
        mov     al, [Command]
        cmp     al, 'D'
        je      Dump
        cmp     al, 'C'
        je      Clear
        cmp     al, 'M'
        je      SetMode
        cmp     al, 'P'
        je      SetPosition
        cmp     al, 'A'
        je      AttributeMode
Fail:
        mov     ax, (DosTerminate << 8) | ExitFailed
        int     DosInt

; ----------------------------------------------------------------------------
; ScreenSegment: the text screen memory of the current video mode.
;
; Call with:  nothing
; Returns:    ES = MonoSegment in BIOS video mode 7, else ColourSegment
; Affects:    AX, BX
; ----------------------------------------------------------------------------

ScreenSegment:
        mov     ax, ColourSegment
        push    ds
        mov     bx, BiosDataSegment
        mov     ds, bx
        cmp     byte [BiosVideoMode], MonoTextMode
        pop     ds
        jne     .colour
        mov     ax, MonoSegment
.colour:
        mov     es, ax
        ret

; The commands, each entered from Start with SI at its argument.
Dump:
        call    CutName
        jc      Fail
        ; Copy screen memory, the cursor and the mode behind this program's code.
        call    ScreenSegment
        push    ds
        push    es
        pop     ds
        pop     es
        xor     si, si
        mov     di, Buffer
        mov     cx, ScreenBytes / 2
        rep     movsw
        push    es
        pop     ds
        push    dx
        mov     ah, VideoReadCursorPos
        xor     bh, bh                  ; DisplayPage
        int     VideoInt
        mov     [di], dl                ; column
        mov     [di + 1], dh            ; row
        mov     ah, VideoReadMode
        int     VideoInt
        mov     [di + 2], al            ; mode
        pop     dx

        mov     si, Buffer
        mov     cx, DumpBytes
        call    WriteFile
        jc      Fail
        mov     ax, (DosTerminate << 8) | ExitDone
        int     DosInt

Clear:
        call    ReadHex
        mov     [Attribute], al
        call    ScreenSegment
        xor     di, di
        mov     ah, [Attribute]
        mov     al, Blank
        mov     cx, ScreenBytes / 2
        rep     stosw
        mov     ah, VideoSetCursorPos
        xor     bh, bh                  ; DisplayPage
        xor     dx, dx                  ; row 0, column 0
        int     VideoInt
        mov     ax, (DosTerminate << 8) | ExitDone
        int     DosInt

SetMode:
        call    ReadHex
        xor     ah, ah                  ; VideoSetMode
        int     VideoInt
        mov     ax, (DosTerminate << 8) | ExitDone
        int     DosInt

SetPosition:
        call    ReadHex
        mov     [Row], al
        call    SkipBlanks
        call    ReadHex
        mov     dl, al
        mov     dh, [Row]
        mov     ah, VideoSetCursorPos
        xor     bh, bh                  ; DisplayPage
        int     VideoInt
        mov     ax, (DosTerminate << 8) | ExitDone
        int     DosInt

AttributeMode:
        call    CutName
        jc      Fail
        push    dx
        cli                             ; no interrupt between index and data
        mov     dx, ColourStatusPort
        in      al, dx                  ; the controller now takes an index
        mov     dx, AttributePort
        mov     al, AttributeModeIndex | AttributeVideoOn
        out     dx, al
        mov     dx, AttributeReadPort
        in      al, dx
        mov     [Buffer], al
        mov     dx, ColourStatusPort
        in      al, dx                  ; and takes an index again, as before
        sti
        pop     dx
        mov     si, Buffer
        mov     cx, 1
        call    WriteFile
        jc      Fail
        mov     ax, (DosTerminate << 8) | ExitDone
        int     DosInt

%include "helper_routines.inc"

Command         db 0
Row             db 0
Attribute       db 0
Buffer:
